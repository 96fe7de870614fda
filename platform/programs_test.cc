#include "platform/programs.h"

#include <gtest/gtest.h>

namespace quorvo {
namespace {

// Each argument comes back whole in a Windows program: quoted only when it
// must be, its quotes and the backslashes before them escaped.
TEST(WindowsCommandLineTest, ArgumentsAreQuotedByTheWindowsRules) {
  struct Case {
    std::vector<std::string> arguments;
    const char* line;
  } cases[] = {
      {{"log", "-z", "--format=%x01%ct"}, "log -z --format=%x01%ct"},
      {{}, ""},
      {{""}, "\"\""},
      {{"a", "", "b"}, "a \"\" b"},
      {{"C:\\Mes sites\\club"}, "\"C:\\Mes sites\\club\""},
      {{"C:\\Mes sites\\club\\"}, "\"C:\\Mes sites\\club\\\\\""},
      {{"C:\\site\\"}, "C:\\site\\"},
      {{"a\\\\b"}, "a\\\\b"},
      {{"dit \"oui\""}, "\"dit \\\"oui\\\"\""},
      {{"a\"b"}, "\"a\\\"b\""},
      {{"a\\\"b"}, "\"a\\\\\\\"b\""},
      {{"tab\there"}, "\"tab\there\""},
      {{"caf\xe9", "\x81" "00732b"}, "caf\xe9 \x81" "00732b"},
  };
  for (const Case& c : cases) EXPECT_EQ(WindowsCommandLine(c.arguments), c.line) << c.line;
}

}  // namespace
}  // namespace quorvo
