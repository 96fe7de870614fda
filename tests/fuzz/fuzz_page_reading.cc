// Any page: the title and keywords readers end, give trimmed one-line texts,
// and reading both with one opening gives what two openings give, once
// converted, each control reference a blank, and trimmed; texts the
// titles cache takes back as a page's.
#include <cstdlib>
#include <string>

#include "pages/page_reading.h"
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
  if (both.title != read(title) || both.keywords != read(keywords)) {
    std::abort();
  }
  // What a page gives, the titles cache takes back.
  if (!quorvo::CouldBeRead(both.title, both.keywords)) std::abort();
  return 0;
}
