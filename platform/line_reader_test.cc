/*
 * Reads in-memory files through a line reader and compares the lines, or the raw bytes, with what
 * the content should give. Some tests set a small read size, so that line ends and limits fall
 * between two reads.
 */
#include <gtest/gtest.h>

#include "testing/memory_file_system.h"

namespace quorvo {
namespace {

// Reads content with no limits and the default read size; the short-read test takes its result as
// the yardstick.
std::vector<std::string> Lines(const std::string& content) {
  MemoryFileSystem fs;
  fs.AddFile("C:\\f.txt", content);
  std::string err;
  auto reader = fs.OpenForReading("C:\\f.txt", &err);
  std::vector<std::string> lines;
  std::string line;
  while (reader->ReadLine(&line)) lines.push_back(line);
  return lines;
}

// A line end at the very end opens no further empty line, while two in a row give an empty line
// between them. In "a\n\rb" the LF and the CR count as two ends, since only CR followed by LF is a
// pair.
TEST(LineReaderTest, EveryLineEndCounts) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Lines(""), V{});
  EXPECT_EQ(Lines("a\r\nb\r\n"), (V{"a", "b"}));
  EXPECT_EQ(Lines("a\nb"), (V{"a", "b"}));
  EXPECT_EQ(Lines("a\rb\r"), (V{"a", "b"}));
  EXPECT_EQ(Lines("a\r\n\r\nb"), (V{"a", "", "b"}));
  EXPECT_EQ(Lines("a\n\rb"), (V{"a", "", "b"}));
}

TEST(LineReaderTest, ShortReadsGiveTheSameLines) {
  // At 3 bytes a read the first chunk is "ab\r", so the LF of that pair comes with the next one.
  const std::string text = "ab\r\ncd\re\n\r\n" + std::string(40000, 'x') + "\r\nlast";
  MemoryFileSystem fs;
  fs.AddFile("C:\\f.txt", text);
  fs.set_read_size(3);  // as a pipe or a network file system may give
  std::string err;
  auto reader = fs.OpenForReading("C:\\f.txt", &err);
  std::vector<std::string> lines;
  std::string line;
  while (reader->ReadLine(&line)) lines.push_back(line);
  EXPECT_EQ(lines, Lines(text));
  EXPECT_FALSE(reader->failed());
  reader->Rewind();
  ASSERT_TRUE(reader->ReadLine(&line));
  EXPECT_EQ(line, "ab");
}

TEST(LineReaderTest, LinesLongerThanTheBuffer) {
  std::string big(200000, 'x');
  auto lines = Lines(big + "\r\n" + big + "\r");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], big);
  EXPECT_EQ(lines[1], big);
  // A CR LF pair cut by the buffer's edge is still one line end.
  std::string edge(64 * 1024 - 1, 'y');
  // 65,535 letters put the CR at byte 65,536, the last of 64 KiB, and the LF just after it; a
  // third line would mean that the LF was counted on its own.
  EXPECT_EQ(Lines(edge + "\r\nz").size(), 2u);
}

TEST(LineReaderTest, ALimitCutsTheLastLineAndHoldsAfterARewind) {
  MemoryFileSystem fs;
  fs.AddFile("C:\\f.txt", "ab\r\ncdef\r\ngh" + std::string(100000, 'x'));
  std::string err;
  auto reader = fs.OpenForReading("C:\\f.txt", &err);
  // Seven bytes are "ab", CR, LF and "cde": the second line is cut there and still given, as an
  // unended last line is.
  reader->LimitTo(7);
  using V = std::vector<std::string>;
  for (int pass = 0; pass < 2; ++pass) {
    V lines;
    std::string line;
    while (reader->ReadLine(&line)) lines.push_back(line);
    EXPECT_EQ(lines, (V{"ab", "cde"})) << "pass " << pass;
    EXPECT_FALSE(reader->failed());
    reader->Rewind();
  }
}

TEST(LineReaderTest, ALineLimitCutsLongLinesAndKeepsTheNextOnes) {
  MemoryFileSystem fs;
  fs.AddFile("C:\\f.txt", "abc\r\n" + std::string(3 * 1024 * 1024, 'x') + "\r\nabcd\r\nnext");
  fs.set_read_size(5);
  std::string err;
  auto reader = fs.OpenForReading("C:\\f.txt", &err);
  // A line over 3 bytes is given with 4, its length telling the caller that it ran over. "abcd"
  // has just those 4, and its line end must still be passed over before "next".
  reader->LimitLinesTo(3);
  using V = std::vector<std::string>;
  V lines;
  std::string line;
  while (reader->ReadLine(&line)) lines.push_back(line);
  EXPECT_EQ(lines, (V{"abc", "xxxx", "abcd", "next"}));
}

TEST(LineReaderTest, RewindStartsOverBeforeAndAfterTheKeptBytes) {
  // 100 bytes stay in memory and are scanned again; 3 MiB exceed what is kept, so the source has
  // to be restarted.
  for (size_t size : {100u, 3u * 1024 * 1024}) {
    MemoryFileSystem fs;
    fs.AddFile("C:\\f.txt", "first\r\n" + std::string(size, 'x') + "\r\nlast");
    std::string err;
    auto reader = fs.OpenForReading("C:\\f.txt", &err);
    std::string line, last;
    while (reader->ReadLine(&line)) last = line;
    EXPECT_EQ(last, "last") << size;
    reader->Rewind();
    ASSERT_TRUE(reader->ReadLine(&line)) << size;
    EXPECT_EQ(line, "first") << size;
    ASSERT_TRUE(reader->ReadLine(&line));
    EXPECT_EQ(line.size(), size);
  }
}

// The bytes as read, line ends and all, up to the limit; lines read after
// them start at the first line.
TEST(LineReaderTest, BytesAreTheFileAsReadUpToTheLimit) {
  const std::string text = "ab\r\ncd\re\n" + std::string(40000, 'x') + "\r\nlast";
  MemoryFileSystem fs;
  fs.AddFile("C:\\f.txt", text);
  fs.set_read_size(3);
  std::string err;
  auto reader = fs.OpenForReading("C:\\f.txt", &err);
  ASSERT_TRUE(reader->GivesBytes());
  EXPECT_EQ(reader->Bytes(), "");
  // 20000 is 6666 reads of 3 bytes and one of 2, so the last read is shortened to hold the limit.
  reader->LimitTo(20000);
  ASSERT_TRUE(reader->ReadMore());
  EXPECT_EQ(reader->Bytes(), "ab\r");
  while (reader->ReadMore()) {
  }
  EXPECT_EQ(reader->Bytes(), text.substr(0, 20000));
  EXPECT_FALSE(reader->failed());
  std::string line;
  // ReadMore moved no read position, so lines start at the first byte although the end was
  // reached.
  ASSERT_TRUE(reader->ReadLine(&line));
  EXPECT_EQ(line, "ab");
  ASSERT_TRUE(reader->ReadLine(&line));
  EXPECT_EQ(line, "cd");
}

// A source whose size is known ends at it without a read of its own; one
// that fails midway says so.
TEST(LineReaderTest, MoreBytesEndAtTheKnownSizeOrOnAnError) {
  MemoryFileSystem fs;
  fs.AddFile("C:\\f.txt", std::string(100, 'x'));
  fs.AddFile("C:\\g.txt", std::string(100, 'x'));
  fs.FailReadAfter("C:\\g.txt", 60);
  std::string err;
  auto reader = fs.OpenForReading("C:\\f.txt", &err);
  ASSERT_TRUE(reader->ReadMore());
  EXPECT_FALSE(reader->ReadMore());
  EXPECT_EQ(reader->Bytes().size(), 100u);
  EXPECT_FALSE(reader->failed());
  EXPECT_EQ(fs.reads(), 1u);
  auto failing = fs.OpenForReading("C:\\g.txt", &err);
  while (failing->ReadMore()) {
  }
  // Bytes read before the failure stay available.
  EXPECT_EQ(failing->Bytes().size(), 60u);
  EXPECT_TRUE(failing->failed());
}

}  // namespace
}  // namespace quorvo
