/*
 * Builds the starting state of the two fixtures and splits written text for the tests to compare.
 * The checks here are non-fatal, so a helper that finds something wrong marks the test as failed
 * and still returns what it has.
 */
#include "testing/fixtures.h"

namespace quorvo {

std::vector<std::string> CrLfLines(const std::string& content) {
  EXPECT_FALSE(content.empty()) << "nothing was written";
  std::vector<std::string> lines;
  size_t start = 0;
  // `start` stays just past the last CR LF found, so a tail without one is left out of the lines:
  // "a\r\nb" gives one line and stops at 3 of 4 characters, which the check after the loop
  // reports.
  for (size_t at; (at = content.find("\r\n", start)) != std::string::npos; start = at + 2) {
    lines.push_back(content.substr(start, at - start));
  }
  EXPECT_EQ(start, content.size()) << "every line ends with CR LF";
  return lines;
}

std::vector<std::string> LinesAfter(const std::vector<std::string>& lines, const std::string& marker) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == marker)
      return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1, lines.end());
  }
  ADD_FAILURE() << "no line " << marker;
  return {};
}

HostTest::HostTest() {
  program_.directory = "C:\\prog";
  program_.base_name = "quorvo";
  program_.settings_beside_when_writable = true;
  program_.major = 1;
  fs_.AddDirectory("C:\\prog");
}

std::vector<std::string> HostTest::Captions() const {
  const std::string title = ApplicationTitle(program_);
  std::vector<std::string> out;
  for (const std::string& c : ui_.Texts(RecordingWindowSystem::Event::kCaption)) {
    // Searching back from position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(c.rfind(title, 0), 0u) << c;
    out.push_back(c.substr(title.size()));
  }
  return out;
}

SettingsTest::SettingsTest() {
  program_.directory = "/opt/quorvo";
  program_.base_name = "quorvo";
  program_.settings_beside_when_writable = true;
  fs_.AddDirectory("/opt/quorvo");
  fs_.AddDirectory("/srv/site");
}

DialogFields SettingsTest::Loaded(ParametersDialog* dialog) {
  DialogFields fields;
  Message message;
  EXPECT_TRUE((dialog != nullptr ? *dialog : dialog_).Load(&fields, &message)) << message.text;
  return fields;
}

}  // namespace quorvo
