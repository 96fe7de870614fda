#include "app/session.h"

#include <gtest/gtest.h>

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
  ASSERT_TRUE(fs.Exists("/srv/site\\recent.htm"));
  ASSERT_TRUE(fs.Exists("/srv/site\\all.htm"));
  EXPECT_EQ(asked, std::vector<std::string>{});

  const DialogOutcome again = ok(&asked);
  EXPECT_EQ(asked, std::vector<std::string>{});
  EXPECT_TRUE(again.start_run);
}

}  // namespace
}  // namespace quorvo
