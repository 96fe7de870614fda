// Fixtures shared by the tests: a host made of fakes, the settings of a
// program in /opt/quorvo, and the splitting of written pages into lines.
#ifndef QUORVO_TESTING_FIXTURES_H_
#define QUORVO_TESTING_FIXTURES_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host.h"
#include "settings/parameters_dialog.h"
#include "testing/fixed_clock.h"
#include "testing/memory_file_system.h"
#include "testing/recording_window_system.h"

namespace quorvo {

// The lines of a text whose every line ends with CR LF; a test failure when
// the text is empty or ends without CR LF.
std::vector<std::string> CrLfLines(const std::string& content);

// The lines that follow the first line equal to `marker` (a test failure, and
// none, when no line is).
std::vector<std::string> LinesAfter(const std::vector<std::string>& lines, const std::string& marker);

// A host of fakes: the program "quorvo" 1.0.0 in C:\prog, which keeps its
// settings beside it, a Wednesday afternoon on the clock.
class HostTest : public ::testing::Test {
 protected:
  HostTest();
  // The caption texts less the application title.
  std::vector<std::string> Captions() const;

  MemoryFileSystem fs_;
  FixedClock clock_{DateTime{2024, 3, 6, 15, 30, 0}};
  RecordingWindowSystem ui_;
  ProgramInfo program_;
  Host host_{fs_, clock_, ui_, program_};
};

// The parameters dialog of the program "quorvo" in /opt/quorvo, which keeps
// its settings beside it, with the folder /srv/site on the disk.
class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest();
  // The settings file's content.
  std::string Ini() const { return fs_.Content("/opt/quorvo\\quorvo.INI"); }
  // What `dialog` (the fixture's by default) shows once loaded; a test
  // failure when the settings cannot be read.
  DialogFields Loaded(ParametersDialog* dialog = nullptr);

  MemoryFileSystem fs_;
  ProgramInfo program_;
  SiteSettings settings_;
  ParametersDialog dialog_{fs_, program_, settings_};
};

}  // namespace quorvo

#endif  // QUORVO_TESTING_FIXTURES_H_
