#include "bridge/bridge_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace zorvu {
namespace {

HardwareBodies echo_bodies() {
  HardwareBodies b = unbuilt_hardware_bodies();
  b.open_cash_drawer = [](const std::string& name) -> Result<std::string> { return "Drawer opened on " + name; };
  return b;
}

TEST(BridgeLine, AnswersEachCallWithOkOrError) {
  const HardwareBodies bodies = echo_bodies();
  const struct {
    std::string line, answer;
  } cases[] = {
      {R"({"cmd": "open_cash_drawer", "args": {"printerName": "Front"}})", R"({"ok":"Drawer opened on Front"})"},
      {R"({"cmd": "open_cash_drawer", "args": {}})",
       R"({"error":"invalid args `printerName` for command `open_cash_drawer`: command open_cash_drawer missing required key printerName"})"},
      {R"({"cmd": "open_cash_drawer"})",
       R"({"error":"invalid args `printerName` for command `open_cash_drawer`: command open_cash_drawer missing required key printerName"})"},
      {R"({"cmd": "open_cash_drawer", "raw": "AAEC"})",
       R"({"error":"invalid args `printerName` for command `open_cash_drawer`: command open_cash_drawer expected a value for key printerName but the IPC call used a bytes payload"})"},
      {R"({"cmd": "openCashDrawer", "args": {}})", R"({"error":"Command openCashDrawer not found"})"},
      {R"({"cmd": "list_printers"})", R"({"error":"list_printers is not available in this build"})"},
      {R"({"cmd": "open_cash_drawer", "raw": "***"})", R"({"error":"\"raw\" is not valid base64"})"},
      {R"({"cmd": "x", "args": {}, "raw": ""})", R"({"error":"line has both \"args\" and \"raw\""})"},
      {R"({"args": {}})", R"({"error":"line has no \"cmd\" string"})"},
      {"[1, 2]", R"({"error":"line is not a JSON object"})"},
      {"{\"cmd\": ", R"({"error":"line is not valid JSON"})"},
      {"{\"cmd\": \"\xff\"}", R"({"error":"line is not valid JSON"})"},
  };
  for (const auto& c : cases) {
    const auto answer = handle_bridge_line(c.line, bodies);
    ASSERT_TRUE(answer.has_value()) << c.line;
    EXPECT_EQ(*answer, c.answer) << c.line;
  }
  EXPECT_FALSE(handle_bridge_line("  \r", bodies).has_value());
}

// Inputs at the edges of JSON that the bridge has always read one way: a byte order mark, a
// repeated key (the last counts), integers beyond 64 bits (floating point), deep nesting.
TEST(BridgeLine, ReadsTheEdgesOfJsonAsItAlwaysHas) {
  const HardwareBodies bodies = echo_bodies();
  const std::string deep = std::string(3000, '[') + std::string(3000, ']');
  const std::string key_error = "invalid args `printerName` for command `open_cash_drawer`: ";
  const struct {
    std::string line, answer;
  } cases[] = {
      {"\xEF\xBB\xBF{\"cmd\": \"open_cash_drawer\", \"args\": {\"printerName\": \"A\"}}", R"({"ok":"Drawer opened on A"})"},
      {"\xEF\xBB\xBF", R"({"error":"line is not valid JSON"})"},
      {R"({"cmd": "x", "cmd": "open_cash_drawer", "args": {"printerName": "A", "printerName": "B"}})",
       R"({"ok":"Drawer opened on B"})"},
      {R"({"cmd": "open_cash_drawer", "args": {"printerName": 18446744073709551616}})",
       R"({"error":")" + key_error + R"(invalid type: floating point `18446744073709551616.0`, expected a string"})"},
      {R"({"cmd": "open_cash_drawer", "args": {"printerName": -9223372036854775809}})",
       R"({"error":")" + key_error + R"(invalid type: floating point `-9223372036854775808.0`, expected a string"})"},
      {R"({"cmd": "open_cash_drawer", "args": {"printerName": 18446744073709551615}})",
       R"({"error":")" + key_error + R"(invalid type: integer `18446744073709551615`, expected a string"})"},
      {R"({"cmd": "open_cash_drawer", "args": {"printerName": "18446744073709551616"}})",
       R"({"ok":"Drawer opened on 18446744073709551616"})"},
      {R"({"cmd": "open_cash_drawer", "args": {"printerName": 1e400}})", R"({"error":"line is not valid JSON"})"},
      {R"({"cmd": "nope", "args": )" + deep + "}", R"({"error":"Command nope not found"})"},
      // A lone surrogate escape is read (as U+FDD0, for the field checks to refuse); a pair is
      // the character it stands for.
      {R"({"cmd": "open_cash_drawer", "args": {"printerName": "A\ud83d"}})", "{\"ok\":\"Drawer opened on A\xEF\xB7\x90\"}"},
      {R"({"cmd": "open_cash_drawer", "args": {"printerName": "\ude00B\\ud83d"}})",
       "{\"ok\":\"Drawer opened on \xEF\xB7\x90" "B\\\\ud83d\"}"},
      {R"({"cmd": "open_cash_drawer", "args": {"printerName": "\ud83d\ude00"}})", "{\"ok\":\"Drawer opened on \xF0\x9F\x98\x80\"}"},
  };
  for (const auto& c : cases) {
    const auto answer = handle_bridge_line(c.line, bodies);
    ASSERT_TRUE(answer.has_value()) << c.line;
    EXPECT_EQ(*answer, c.answer) << c.line;
  }
}

// The build that runs its tests on this system names the program; the Windows build's program
// is driven from the Linux side under wine instead.
#ifdef ZORVU_BRIDGE_PATH
TEST(BridgeProgram, ReadsLinesUntilEndOfInputAndExitsZero) {
  const std::string input = testing::TempDir() + "bridge_input.jsonl";
  // A body whose answer does not depend on this machine's devices: the prefix is refused first.
  std::ofstream(input) << R"({"cmd": "nope"})" << "\n\n"
                       << R"({"cmd": "discover_network_hardware", "args": {"subnetPrefix": "127.0.0.1", "timeoutMs": 50}})"
                       << "\n";
  FILE* pipe = popen((std::string(ZORVU_BRIDGE_PATH) + " < " + input).c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_EQ(output,
            "{\"error\":\"Command nope not found\"}\n"
            "{\"error\":\"Invalid subnet prefix '127.0.0.1' - expected format: \\\"192.168.1\\\"\"}\n");
}
#endif

}  // namespace
}  // namespace zorvu
