// Any page: the title and keywords readers end, give trimmed one-line texts,
// and reading both with one opening gives what two openings give, once
// converted, each control reference a blank, trimmed, cut and each byte 0x81
// made its wide form; texts the
// titles cache takes back as a page's. And the reading from the page's bytes
// gives what the plain reading line by line gives, read in pieces of any
// size, whether a read fails midway or not.
#include <cstdlib>
#include <string>

#include "pages/page_reading.h"
#include "testing/line_page_reading.h"
#include "testing/memory_file_system.h"
#include "testing/recording_window_system.h"
#include "util/encoding.h"
#include "util/text.h"

namespace {

bool Trimmed(const std::string& s) {
  return (s.empty() || (s.front() != ' ' && s.back() != ' ')) && s.find_first_of("\r\n") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  quorvo::MemoryFileSystem fs;
  quorvo::RecordingWindowSystem ui;
  const std::string path = "C:\\site\\page.htm";
  fs.AddFile(path, std::string(reinterpret_cast<const char*>(data), size));
  std::string err;
  std::string title = quorvo::ReadTitle(*fs.OpenForReading(path, &err));
  std::string keywords = quorvo::ReadKeywords(*fs.OpenForReading(path, &err));
  if (!Trimmed(title) || !Trimmed(keywords)) std::abort();
  quorvo::TitleAndKeywords both = quorvo::PageTitleAndKeywords(fs, ui, path);
  auto read = [](const std::string& text) {
    return std::string(quorvo::TrimBlanks(quorvo::BlankControlReferences(quorvo::TitleToCp1252(text))));
  };
  // The text cut at kPageTextChars bytes, or before the last "&" there when
  // the cut fell inside a reference; each byte 0x81 in its wide form.
  auto as_read = [&](const std::string& text, const std::string& got) {
    const std::string r = read(text);
    if (r.size() <= quorvo::kPageTextChars) return got == quorvo::SystemTextFromCp1252(r);
    const std::string cut = r.substr(0, quorvo::kPageTextChars);
    const size_t amp = cut.rfind('&');
    return got == quorvo::SystemTextFromCp1252(cut) ||
           (amp != std::string::npos && got == quorvo::SystemTextFromCp1252(cut.substr(0, amp)));
  };
  if (!as_read(title, both.title) || !as_read(keywords, both.keywords)) std::abort();
  // What a page gives, the titles cache takes back.
  if (!quorvo::CouldBeRead(both.title, both.keywords)) std::abort();
  // The same page from a disk that gives a few bytes a read and may fail:
  // both readings alike. The first byte chooses how.
  if (size > 0) {
    const size_t read_size = 1 + data[0] % 8;
    if (data[0] & 0x80) fs.FailReadAfter(path, (data[0] & 0x7F) * size / 127);
    fs.set_read_size(read_size);
    quorvo::RecordingWindowSystem line_ui, byte_ui;
    const quorvo::TitleAndKeywords by_bytes = quorvo::PageTitleAndKeywords(fs, byte_ui, path);
    const quorvo::TitleAndKeywords by_lines = quorvo::line_reading::TitleAndKeywordsByLines(fs, line_ui, path);
    if (by_bytes.title != by_lines.title || by_bytes.keywords != by_lines.keywords ||
        by_bytes.unreadable != by_lines.unreadable ||
        byte_ui.Texts(quorvo::RecordingWindowSystem::Event::kWarning) !=
            line_ui.Texts(quorvo::RecordingWindowSystem::Event::kWarning)) {
      std::abort();
    }
  }
  return 0;
}
