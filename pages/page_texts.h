// The title and keywords of the site's pages, each page opened and read once,
// the first time a page stage needs it, and kept for the later stages.
#ifndef QUORVO_PAGES_PAGE_TEXTS_H_
#define QUORVO_PAGES_PAGE_TEXTS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "pages/page_reading.h"
#include "platform/file_system.h"
#include "platform/window_system.h"
#include "walk/page_table.h"

namespace quorvo {

class PageTexts {
 public:
  PageTexts(FileSystem& fs, WindowSystem& ui) : fs_(fs), ui_(ui) {}

  // The title and keywords of the row's page (converted from UTF-8, empty with
  // a warning when the page cannot be read). The first call reads the page and
  // notes in the row where its texts are kept.
  TitleAndKeywords Of(PageRow& row);

 private:
  struct Slot {
    uint64_t offset;
    uint32_t title_size;
    uint32_t keywords_size;
  };

  FileSystem& fs_;
  WindowSystem& ui_;
  std::string texts_;  // every title and keywords, one after the other
  std::vector<Slot> slots_;
};

}  // namespace quorvo

#endif  // QUORVO_PAGES_PAGE_TEXTS_H_
