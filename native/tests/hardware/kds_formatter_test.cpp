#include "hardware/kds/formatter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fakes/sample_records.h"
#include "hardware/records/record_readers.h"

namespace zorvu {
namespace {

using fakes::worked_example_ticket;

const std::string kEquals = std::string(40, '=') + "\r\n";
const std::string kDashes = std::string(40, '-') + "\r\n";

KdsTicket decode(const Json& ticket) {
  auto decoded = read_kds_ticket_arg(as_tree(ticket));
  EXPECT_TRUE(decoded.ok()) << decoded.error();
  return decoded.value();
}

std::string format(const Json& ticket) { return format_kds_ticket(decode(ticket)).str(); }

TEST(KdsFormatter, WorkedExampleByteForByte) {
  const std::string expected = kEquals +
                               "ORDER #12" + std::string(24, ' ') + "KITCHEN\r\n" +
                               "Dine-in | TABLE 5\r\n" +
                               "Time: 18:05\r\n" +
                               kDashes +
                               "2x Soup\r\n" +
                               "   + No onion\r\n" +
                               "   * Hot\r\n" +
                               kEquals;
  EXPECT_EQ(format(worked_example_ticket()), expected);
}

// Each case changes the worked example and gives the lines between the top ruler and the
// middle one, or the item lines.
TEST(KdsFormatter, HeaderAndItemLines) {
  const struct {
    const char* what;
    std::function<void(Json&)> change;
    std::string lines;
  } cases[] = {
      {"empty station", [](Json& t) { t["station"] = ""; },
       "ORDER #12" + std::string(31, ' ') + "\r\nDine-in | TABLE 5\r\nTime: 18:05\r\n"},
      {"station and order touch", [](Json& t) { t["station"] = "GRILL"; t["order_number"] = std::string(28, '1'); },
       "ORDER #" + std::string(28, '1') + "GRILL\r\n"},
      {"empty table", [](Json& t) { t["table_number"] = ""; }, "KITCHEN\r\nDine-in\r\nTime"},
      {"table without order type", [](Json& t) { t.erase("order_type"); }, "KITCHEN\r\nTime: 18:05\r\n" + kDashes},
      {"no T", [](Json& t) { t["created_at"] = "18:05"; }, "Dine-in | TABLE 5\r\n" + kDashes},
      {"offset time as written", [](Json& t) { t["created_at"] = "2025-03-14T09:30:00.000+02:00"; }, "Time: 09:30\r\n"},
      {"first T only", [](Json& t) { t["created_at"] = "T12:34T56:78"; }, "Time: 12:34\r\n"},
      {"exactly five bytes", [](Json& t) { t["created_at"] = "2025-03-14T12:34"; }, "Time: 12:34\r\n"},
      {"four bytes after T", [](Json& t) { t["created_at"] = "2025-03-14T12:3"; }, "Dine-in | TABLE 5\r\n" + kDashes},
      {"T at the end", [](Json& t) { t["created_at"] = "2025-03-14T"; }, "Dine-in | TABLE 5\r\n" + kDashes},
      {"a lone T", [](Json& t) { t["created_at"] = "T"; }, "Dine-in | TABLE 5\r\n" + kDashes},
      {"cut inside a character", [](Json& t) { t["created_at"] = "T12:3\xC3\xA9"; }, "Dine-in | TABLE 5\r\n" + kDashes},
      {"character ends at the cut", [](Json& t) { t["created_at"] = "T12:\xC3\xA9"; }, "Time: 12:\xC3\xA9\r\n"},
      {"half a portion", [](Json& t) { t["items"][0]["quantity"] = 0.5; }, kDashes + "0.5x Soup\r\n"},
      {"two and a half", [](Json& t) { t["items"][0]["quantity"] = 2.5; }, kDashes + "2.5x Soup\r\n"},
      {"a whole hundred thousand", [](Json& t) { t["items"][0]["quantity"] = 100000; }, kDashes + "100000x Soup\r\n"},
      {"empty note, empty modifier", [](Json& t) { t["items"][0]["notes"] = ""; t["items"][0]["modifiers"] = Json::array({""}); },
       "2x Soup\r\n   + \r\n" + kEquals},
  };
  for (const auto& c : cases) {
    Json ticket = worked_example_ticket();
    c.change(ticket);
    const std::string text = format(ticket);
    EXPECT_NE(text.find(c.lines), std::string::npos) << c.what << "\n" << text;
  }
}

}  // namespace
}  // namespace zorvu
