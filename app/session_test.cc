/*
 * Drives a Session over an in-memory file system and a fixed clock, by the two ways a run starts.
 * One loads the dialog's fields, presses OK and runs; the other parses arguments, hands them over
 * and runs unattended. The results are read back from the file system object the session was
 * given.
 */
#include "app/session.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "testing/fixed_clock.h"
#include "testing/fixtures.h"
#include "testing/memory_programs.h"
#include "testing/recording_window_system.h"

namespace quorvo {
namespace {

// A session over the fakes, as main builds one over the real platform: the
// first "OK" writes the pages; the next "OK" with the same names asks
// nothing, since the pages it would replace are the program's own.
TEST(SessionTest, TheDialogDoesNotAskAboutThePagesTheProgramWrote) {
  MemoryFileSystem fs;
  FixedClock clock(DateTime{2024, 5, 17, 10, 30, 0});
  MemoryPrograms programs;
  ProgramInfo program;
  program.directory = "/opt/quorvo";
  program.base_name = "quorvo";
  program.settings_beside_when_writable = true;
  fs.AddDirectory("/opt/quorvo");
  fs.AddFile("/opt/quorvo\\meta_r.txt", "script();");
  fs.AddFile("/srv/site\\voyage.htm", "<title>Mon voyage</title>");
  Session session(program, fs, clock, programs);

  // Loads the fields afresh on each call; a question is recorded and answered no. EXPECT is used
  // because ASSERT does not compile in a lambda that returns a value.
  const auto ok = [&](std::vector<std::string>* asked) {
    DialogFields fields;
    Message message;
    EXPECT_TRUE(session.dialog().Load(&fields, &message)) << message.text;
    fields.base_folder = "/srv/site";
    return session.dialog().Ok(fields, [&](std::string_view question) {
      asked->emplace_back(question);
      return false;
    });
  };
  std::vector<std::string> asked;
  ASSERT_TRUE(ok(&asked).start_run);
  RecordingWindowSystem ui;
  session.RunAfterDialog(ui);
  // Stops here if a page is missing: the second OK would have nothing to replace, and its silence
  // would prove nothing.
  ASSERT_TRUE(fs.Exists("/srv/site\\recent.htm"));
  ASSERT_TRUE(fs.Exists("/srv/site\\all.htm"));
  EXPECT_EQ(asked, std::vector<std::string>{});

  const DialogOutcome again = ok(&asked);
  EXPECT_EQ(asked, std::vector<std::string>{});
  EXPECT_TRUE(again.start_run);
}

// The command line as parsed reaches the runs: the log tells the arguments
// the options left, and --no-cache keeps the site's cache unwritten.
TEST(SessionTest, TheRunsTakeTheCommandLineAsParsed) {
  struct Case {
    std::vector<std::string> arguments;
    bool cached;
  } cases[] = {
      {{"/opt/quorvo/quorvo", "/auto"}, true},
      {{"/opt/quorvo/quorvo", "--no-cache", "-q", "/auto"}, false},
  };
  for (const Case& c : cases) {
    MemoryFileSystem fs;
    FixedClock clock(DateTime{2024, 5, 17, 10, 30, 0});
    MemoryPrograms programs;
    ProgramInfo program;
    program.directory = "/opt/quorvo";
    program.base_name = "quorvo";
    program.settings_beside_when_writable = true;
    program.state_home = "/home/ana/.local/state";
    program.cache_home = "/home/ana/.cache";
    fs.AddDirectory("/opt/quorvo");
    fs.AddFile("/opt/quorvo\\meta_r.txt", "script();");
    // An unattended run has no dialog to fill in the site folder; in this test only these settings
    // name it.
    fs.AddFile("/opt/quorvo\\quorvo.INI",
               "REPERTOIRE=/srv/site\\\r\nACTIF=0\r\nNEWS=recent.htm\r\nALL=all.htm\r\nSEARCH=search.htm\r\n");
    fs.AddFile("/srv/site\\voyage.htm", "<title>Mon voyage</title>");
    fs.set_write_time(clock.Now());
    Session session(program, fs, clock, programs);
    const CommandLine line = ParseProgramArguments(c.arguments);
    ASSERT_TRUE(line.unattended);
    // Must come before the run, whose log and cache depend on it.
    session.TakeCommandLine(line);
    RecordingWindowSystem ui;
    EXPECT_EQ(session.RunUnattended(ui), 0);
    const std::string log = fs.Content("/home/ana/.local/state\\quorvo\\quorvo.log");
    // Both cases must log the same text: the second loses --no-cache and -q, and the program's
    // path shrinks to its name.
    EXPECT_NE(log.find(" quorvo /auto : d"), std::string::npos) << log;
    const std::vector<std::string> paths = fs.Paths();
    const bool cached = std::any_of(paths.begin(), paths.end(), [](const std::string& path) {
      // The listing is matched with backslashes throughout, though cache_home was given with
      // slashes.
      return path.starts_with("\\home\\ana\\.cache\\quorvo\\") && path.ends_with(".cache");
    });
    // The count tells which case failed: 2 arguments with the cache, 4 without.
    EXPECT_EQ(cached, c.cached) << c.arguments.size();
  }
}

}  // namespace
}  // namespace quorvo
