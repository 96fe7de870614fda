#include "pages/page_texts.h"

#include <gtest/gtest.h>

#include "testing/memory_file_system.h"
#include "testing/recording_window_system.h"
#include "util/threads.h"

namespace quorvo {
namespace {

// On a file system that reads one file at a time, and on one that reads
// several, the pages read ahead then as many at once.
class PageTextsTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    fs_.set_concurrent_reads(GetParam());
    std::vector<PageRow> rows;
    for (const char* name : {"a", "b", "c"}) {
      const std::string path = std::string("C:\\site\\") + name + ".htm";
      fs_.AddFile(path, std::string("<title>Page ") + name + "</title>");
      PageRow& row = rows.emplace_back();
      row.path = path;
    }
    fs_.FailOn(MemoryFileSystem::Op::kRead, "C:\\site\\c.htm");
    table_.Assign(rows);
  }
  std::vector<std::string> Warnings() const { return ui_.Texts(RecordingWindowSystem::Event::kWarning); }

  MemoryFileSystem fs_;
  RecordingWindowSystem ui_;
  PageTable table_;
};

// Read ahead or read when asked, a page is opened once and gives the same
// texts; what reading it told is told when its texts are asked for.
TEST_P(PageTextsTest, ReadAheadOrWhenAskedEachPageIsOpenedOnce) {
  for (const bool ahead : {false, true}) {
    fs_ = MemoryFileSystem();
    ui_ = RecordingWindowSystem();
    SetUp();
    Threads threads(GetParam());
    PageTexts texts(fs_, ui_, &threads, GetParam());
    if (ahead) {
      texts.ReadAhead(table_, {1, 2, 3});
      EXPECT_EQ(fs_.opened().size(), 3u) << ahead;
      EXPECT_EQ(Warnings(), std::vector<std::string>{}) << "told only when asked for";
    }
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(texts.Of(table_.row(1)).title, "Page a") << ahead;
      EXPECT_EQ(texts.Of(table_.row(2)).title, "Page b") << ahead;
      EXPECT_TRUE(texts.Of(table_.row(3)).title.empty()) << ahead;
    }
    EXPECT_EQ(fs_.opened().size(), 3u) << ahead;
    EXPECT_EQ(Warnings().size(), 1u) << ahead;
    EXPECT_EQ(texts.unreadable(), 1) << ahead;
    EXPECT_TRUE(texts.Held(table_.row(1)) && !texts.Held(table_.row(3)))
        << ahead;  // an unreadable page is not held as read
  }
}

// A page written since it was read is read again; a row inserted before the
// others moves them, never what is held of them.
TEST_P(PageTextsTest, APageWrittenSinceIsReadAgainAndANewRowMovesNothingHeld) {
  PageTexts texts(fs_, ui_);
  texts.Of(table_.row(1));
  texts.Of(table_.row(2));
  fs_.AddFile(table_.row(1).path, "<title>Nouvelle A</title>");
  texts.WrittenSince(table_.row(1));
  EXPECT_EQ(texts.Of(table_.row(1)).title, "Nouvelle A");
  // A row inserted before b: b is row 3 from now on, the new row 2 unread.
  ASSERT_EQ(SortedInsert(table_, "C:\\site\\ab.htm", true), 2);
  EXPECT_FALSE(texts.Held(table_.row(2)));
  TitleAndKeywords b;
  ASSERT_TRUE(texts.Held(table_.row(3), &b));
  EXPECT_EQ(b.title, "Page b");
  fs_.AddFile("C:\\site\\ab.htm", "<title>Page ab</title>");
  EXPECT_EQ(texts.Of(table_.row(2)).title, "Page ab");
  EXPECT_EQ(texts.Of(table_.row(3)).title, "Page b");
}

// A limit of the process met by a page read ahead is read again alone; met
// again, it ends the reading with LimitReached, never an empty title.
TEST_P(PageTextsTest, APageThatMeetsALimitIsReadAgainAloneOrEndsTheReading) {
  Threads threads(GetParam());
  fs_.LimitOn(MemoryFileSystem::Op::kRead, "C:\\site\\a.htm", 1);
  PageTexts once(fs_, ui_, &threads, GetParam());
  once.ReadAhead(table_, {1, 2});
  EXPECT_EQ(once.Of(table_.row(1)).title, "Page a");
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  fs_.LimitOn(MemoryFileSystem::Op::kRead, "C:\\site\\b.htm", 2);
  PageTexts twice(fs_, ui_, &threads, GetParam());
  EXPECT_THROW(twice.ReadAhead(table_, {1, 2}), LimitReached);
  fs_.LimitOn(MemoryFileSystem::Op::kRead, "C:\\site\\b.htm", 2);
  PageTexts asked(fs_, ui_);
  EXPECT_THROW(asked.Of(table_.row(2)), LimitReached);
}

INSTANTIATE_TEST_SUITE_P(Readers, PageTextsTest, ::testing::Values(1, 4), [](const auto& info) {
  return info.param == 1 ? std::string("OneAtATime") : std::string("SeveralAtOnce");
});

}  // namespace
}  // namespace quorvo
