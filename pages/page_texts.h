// The title and keywords of the site's pages, each page opened and read once,
// the first time a page stage needs it, and kept for the later stages. Pages
// are known by their row's serial in the site's table, which rows inserted
// later do not move.
#ifndef QUORVO_PAGES_PAGE_TEXTS_H_
#define QUORVO_PAGES_PAGE_TEXTS_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pages/page_reading.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/progress.h"
#include "platform/window_system.h"
#include "util/threads.h"
#include "walk/page_table.h"

namespace quorvo {

// Texts an earlier run read, for TakeCached: the page of `serial` has the
// title and keywords at `offset` in the texts taken, one after the other.
struct CachedTexts {
  int32_t serial;
  uint32_t title_size;
  uint32_t keywords_size;
  uint64_t offset;
};

class PageTexts {
 public:
  // ReadAhead reads with `threads`, when given, `readers` pages at once (the
  // caller's thread included).
  PageTexts(FileSystem& fs, WindowSystem& ui, Threads* threads = nullptr, int readers = 1)
      : fs_(fs), ui_(ui), threads_(threads), readers_(readers) {}

  // The title and keywords of the page of `row` (converted from UTF-8, empty
  // with a warning when the page cannot be read). The first call for a page
  // reads it; later ones give what it read. A page that cannot be read
  // because of a limit of the process or the machine, even tried twice,
  // throws LimitReached.
  TitleAndKeywords Of(const PageRow& row);

  // Reads now the pages of `rows` of `table` that are not held yet, several
  // at once, so that a disk that answers each opening slowly has several in
  // flight. Of gives each as if it read it then, with its warnings then. A
  // page that meets a limit of the process or the machine is read again
  // alone once the others are closed; if it still cannot be, LimitReached is
  // thrown.
  // Each page read is a Step of `progress`, when given. A stop the user asks
  // for (WindowSystem::StopRequested) leaves the pages not yet read unread.
  void ReadAhead(const PageTable& table, const std::vector<int32_t>& rows, ProgressLine* progress = nullptr);

  // Times ReadAhead's batches on `clock`: once opens are seen to wait on the
  // disk (Threads::OpensWait), the later batches read `readers` at once.
  void WidenWhenOpensWait(Clock& clock, int readers) {
    clock_ = &clock;
    wide_readers_ = readers;
  }

  // Holds what reading the page of `row` elsewhere gave (`read`, and the
  // warnings it told), as ReadAhead would have: the warnings are told when
  // Of gives it. A page held already, or whose reading met a limit of the
  // process or the machine, is left as it is.
  void KeepRead(const PageRow& row, TitleAndKeywords read, std::vector<std::string> warnings);

  // The page of `row` was written since it was read: the next Of reads it
  // again.
  void WrittenSince(const PageRow& row);

  // Whether the texts of `row` are held, read without failure (now or by an
  // earlier run): Of gives them without opening the page or telling
  // anything. `out`, when given, gets them.
  bool Held(const PageRow& row, TitleAndKeywords* out = nullptr) const;

  // Takes `texts`, titles and keywords one after the other, as what Of gives
  // for the pages of `cached`, up to serial `last_serial`; only before any
  // other call. Out of memory, it throws and holds what it held.
  void TakeCached(std::string texts, const std::vector<CachedTexts>& cached, int32_t last_serial);

  // How many pages could not be opened or read.
  int64_t unreadable() const { return unreadable_; }

 private:
  struct Slot {
    uint64_t offset;
    uint32_t title_size;
    uint32_t keywords_size;
    bool unreadable;
  };
  void Keep(int32_t serial, std::string_view title, std::string_view keywords, bool unreadable);
  // Whether nothing is held for `serial` yet.
  bool Unread(int32_t serial) const;
  static constexpr int32_t kUnread = -1;

  FileSystem& fs_;
  WindowSystem& ui_;
  std::string texts_;  // every title and keywords, one after the other
  std::vector<Slot> slots_;
  std::vector<int32_t> slot_of_serial_;  // kUnread for a page not read yet
  // The warnings of the pages read ahead that could not be read, by path,
  // until Of gives them.
  std::map<std::string, std::vector<std::string>> pending_warnings_;
  int64_t unreadable_ = 0;
  Threads* threads_;
  int readers_;
  Clock* clock_ = nullptr;
  int wide_readers_ = 0;
};

}  // namespace quorvo

#endif  // QUORVO_PAGES_PAGE_TEXTS_H_
