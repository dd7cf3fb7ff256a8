#include "hardware/kds/formatter.h"

#include <optional>
#include <string>
#include <string_view>

#include "base/format.h"
#include "hardware/checks/field_checks.h"
#include "hardware/checks/item_checks.h"
#include "hardware/item_extras.h"

namespace zorvu {
namespace {

constexpr std::string_view kDefaultStation = "KITCHEN";
constexpr std::size_t kTimeBytes = 5;

Check validate_kds_item(const KdsItem& item, std::size_t i) {
  ZORVU_CHECK(check_item_name_and_quantity(item.name, item.quantity, i));
  if (item.modifiers.size() > kKdsMaxModifiers) return Err{item_label(i, " has too many modifiers")};
  return check_item_modifier_and_note_texts(item.modifiers, item.notes, i);
}

void line(ByteBuffer& out, std::string_view text) {
  out.text(text);
  out.text("\r\n");
}

void ruler(ByteBuffer& out, char c) {
  out.repeat(c, kKdsWidth);
  out.text("\r\n");
}

// The five bytes after the first 'T' (hour and minute of an ISO-8601 time, as written). A text
// too short for them, or whose fifth byte would split a character, has no time to show.
std::optional<std::string_view> ticket_time(std::string_view created_at) {
  const std::size_t t = created_at.find('T');
  if (t == std::string_view::npos) return std::nullopt;
  const std::string_view rest = created_at.substr(t + 1);
  if (rest.size() < kTimeBytes) return std::nullopt;
  if (rest.size() > kTimeBytes && (static_cast<unsigned char>(rest[kTimeBytes]) & 0xC0) == 0x80) return std::nullopt;
  return rest.substr(0, kTimeBytes);
}

}  // namespace

Check validate_kds_ticket(const KdsTicket& t) {
  ZORVU_CHECK(validate_text_field("order_number", t.order_number, 64));
  ZORVU_CHECK(validate_optional_text_field("station", t.station, 40));
  ZORVU_CHECK(validate_optional_text_field("order_type", t.order_type, 40));
  ZORVU_CHECK(validate_optional_text_field("table_number", t.table_number, 20));
  ZORVU_CHECK(validate_optional_text_field("created_at", t.created_at, 40));
  if (t.items.empty()) return Err{"KDS ticket must contain at least one item"};
  if (t.items.size() > kKdsMaxItems) {
    return Err{fill("Too many items on KDS ticket ({} > {})", {decimal(t.items.size()), decimal(kKdsMaxItems)})};
  }
  for (std::size_t i = 0; i < t.items.size(); ++i) ZORVU_CHECK(validate_kds_item(t.items[i], i));
  return pass();
}

ByteBuffer format_kds_ticket(const KdsTicket& t) {
  ByteBuffer out(kKdsReserve);
  ruler(out, '=');

  const std::string order = "ORDER #" + t.order_number;
  const std::string_view station = t.station ? std::string_view(*t.station) : kDefaultStation;
  out.text(order);
  if (order.size() + station.size() < kKdsWidth) out.repeat(' ', kKdsWidth - order.size() - station.size());
  line(out, station);

  if (t.order_type) {
    out.text(*t.order_type);
    if (t.table_number && !t.table_number->empty()) {
      out.text(" | TABLE ");
      out.text(*t.table_number);
    }
    out.text("\r\n");
  }
  if (t.created_at) {
    if (auto time = ticket_time(*t.created_at)) {
      out.text("Time: ");
      line(out, *time);
    }
  }
  ruler(out, '-');

  for (const KdsItem& item : t.items) {
    out.text(quantity_text(item.quantity));
    out.text("x ");
    line(out, item.name);
    item_extras(out, item.modifiers, item.notes, "   ", "\r\n");
  }
  ruler(out, '=');
  return out;
}

}  // namespace zorvu
