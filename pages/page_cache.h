// The titles and keywords a run read, kept for the next run on the same site,
// so that it opens only the pages that changed: one file per site, outside
// the site, in the user's cache folder. A page is taken from the cache only
// when its identity (walk/page_table.h: device, inode, size, both change times)
// is the one it had when it was read.
//
// The file is text in Windows-1252: a header line "QUORVO-CACHE", the format,
// the program's version, the base folder and the number of pages the site
// had (cached or not); a line per page (path below the
// base folder, identity in hex, "~" before it for a page to be read again,
// then title and keywords, then, for a page of
// the text index, what the index keeps of it: its title, excerpt and words,
// pages/text_index.h KeptPage; a page of the index whose title and keywords
// were not read has the index's three fields only); a last line "END", the number of pages and a
// checksum of the page lines. Fields are parted by a tab; a backslash, tab,
// CR or LF within a field is written \\, \t, \r or \n.
#ifndef QUORVO_PAGES_PAGE_CACHE_H_
#define QUORVO_PAGES_PAGE_CACHE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pages/page_texts.h"
#include "platform/file_system.h"
#include "walk/page_table.h"

namespace quorvo {

// A page changed this close before the walk that saw it may change again
// within the same tick of the file system's clock (two seconds on FAT disks)
// keeping the date the walk saw, and so the identity, while the run reads it
// or after: the cache marks it, and the next run reads it again once and
// trusts that reading.
inline constexpr int64_t kCacheTickNs = 2'000'000'000;

// The cache file of the site whose base folder is `base`, in the program's
// cache folder `folder` (~/.cache/quorvo): the base folder's last name
// (letters, digits, "-" and "_" kept) and a hash of its whole path, so that
// two sites never share one.
std::string CacheFilePath(const std::string& folder, const std::string& base);

enum class CacheLoad {
  kUsed,      // the pages whose identity matched are in `texts`
  kNone,      // no cache file
  kStale,     // of another version of the program or of another base folder
  kUnusable,  // truncated, corrupt or unreadable: `why` says which
};

// A cache file read whole and checked, before the walk's table is there to
// be matched with it: the reading can go on while the site is walked.
struct CacheContent {
  struct Page {
    uint64_t path_hash;  // of the path below the base folder
    uint64_t identity;
    uint64_t offset;  // of the title in `texts`, the keywords after it
    uint32_t title_size;
    uint32_t keywords_size;
  };
  CacheLoad load = CacheLoad::kNone;  // kUsed when read whole and right
  std::string why;                    // for kUnusable
  std::string texts;                  // the titles and keywords, unescaped
  std::vector<Page> pages;            // in the order of the file
  // What the text index keeps of the pages it held: for each, its title,
  // excerpt and words, unescaped, parted by tabs, at `offset` in
  // `index_texts`.
  struct IndexPage {
    uint64_t path_hash;
    uint64_t identity;
    uint64_t offset;
    uint64_t size;
  };
  std::string index_texts;
  std::vector<IndexPage> index_pages;
  // The pages marked to be read again (kCacheTickNs), with the identity
  // they had: their texts are not taken.
  struct Marked {
    uint64_t path_hash;
    uint64_t identity;
  };
  std::vector<Marked> read_again;
};

// What the text index kept of each page of a table, by row serial: its
// KeptPage's title, excerpt and words parted by tabs; empty for none.
using KeptIndexPages = std::vector<std::string>;

// Takes from `content` (read whole and right) what the text index kept of
// each page of `table` whose identity is the one cached.
KeptIndexPages TakeKeptIndexPages(CacheContent* content, const std::string& base, const PageTable& table);

// A cache file opened and its header read, before the walk: the rest is read
// by ReadPageCache, on any thread.
struct OpenedCache {
  CacheContent content;                // kStale or kUnusable when the header ends it
  std::unique_ptr<LineReader> reader;  // after the header, when the pages are to be read
  uint64_t size = 0;                   // of the file
  // The number of pages the site had when the cache was written, from the
  // header: a hint, for the walk to make room for the rows at once.
  int64_t site_pages = 0;
};

// Opens the cache file of `base` and reads its header.
OpenedCache OpenPageCache(FileSystem& fs, const std::string& file, const std::string& base, const std::string& version);

// Reads the pages of a cache file opened; only a file whole and right gives
// kUsed.
CacheContent ReadPageCache(OpenedCache opened);

// Gives `texts` (which holds nothing yet) the title and keywords `content`
// holds for each page of `table` whose identity is the one cached; `loaded`
// counts them. `read_again`, when given, gets the serials, ascending, of the
// rows the cache marks to be read again with the identity they have now.
// Gives the content's state.
CacheLoad UsePageCache(CacheContent content, const std::string& base, const PageTable& table, PageTexts* texts,
                       int64_t* loaded, std::string* why, std::vector<int32_t>* read_again = nullptr);

// Whether the cache file `file` may be trusted: it and its folder, where they
// exist, are the user's alone (FileSystem::IsPrivate), so that no one else
// can have put there the titles a run would publish. False with the reason.
bool CacheIsPrivate(FileSystem& fs, const std::string& file, std::string* why);

// Writes the cache file by replacement, for its owner alone (its folder made
// so when missing): each
// page of `table` with a known identity whose texts `texts` holds as read;
// one that changed less than kCacheTickNs before `site_walk_ns` (the file
// system's time when the walk began, as the pages written tell it) marked to
// be read again, unless its serial is in `read_again` (ascending: the rows
// UsePageCache found marked, read again by this run). Pages the table no
// longer has are gone from it. What `index` holds of a page, when given, is
// written with it. False with a message on failure.
bool SavePageCache(FileSystem& fs, const std::string& file, const std::string& base, const std::string& version,
                   const PageTable& table, const PageTexts& texts, int64_t site_walk_ns, std::string* err,
                   const KeptIndexPages* index = nullptr, const std::vector<int32_t>* read_again = nullptr);

}  // namespace quorvo

#endif  // QUORVO_PAGES_PAGE_CACHE_H_
