// The site walks: one procedure that fills the page table with the pages of a
// directory tree, under a filter that says which names it takes.
#ifndef QUORVO_WALK_WALK_H_
#define QUORVO_WALK_WALK_H_

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "platform/window_system.h"
#include "settings/outputs.h"
#include "util/threads.h"
#include "walk/page_table.h"

namespace quorvo {

// Whether a name is hidden from every walk: it begins with "." or, in any
// letter case, with "_vti_".
bool IsHiddenName(std::string_view name);

struct WalkFilter {
  // Every .htm and .html page, whatever its name or folder.
  bool counting = false;
  // With the folder rules: every .htm and .html page, whatever its name (the
  // text index's walk).
  bool every_page_name = false;
  // The special folder names the walk passes over.
  bool skip_images = false;
  bool skip_frame = false;
  bool skip_java = false;
  bool skip_sound = false;
  // The one name passed over besides; empty for none.
  std::string excluded;
  // A site as it is kept today (ACTUEL): .html pages too, whatever their
  // names; in the base folder the run's three pages and the home pages
  // (index.htm, index.html) are left out as well.
  bool today = false;

  // The entry test, for files and folders: hidden names, special names and
  // the excluded name.
  bool TakesEntry(std::string_view name) const;
  // The folder test: the entry test, and no name ending in "TEST" (any case).
  bool TakesFolder(std::string_view name) const;
  // The file test: the page extensions and, when filtering, the five prefixes.
  bool TakesFile(std::string_view name) const;

  // The run's own files besides its pages (the feed, the sitemap and its
  // parts: settings/outputs.h), never taken in the base folder `own_folder`
  // (with its "\"), whatever their names say. Empty: none.
  std::string own_folder;
  std::vector<OutputFile> own_outputs;
  // When set, whether the file at `path` is one this program wrote as an
  // output of `kind`: a file of the owner's that such a name takes (a page
  // "index.html" the feed is named after, a page "plan1.htm" of the pattern
  // of a sitemap "plan.htm") is then still taken. Called from the walk's
  // threads.
  std::function<bool(const std::string& path, OutputKind kind)> is_own;
  // Whether `name`, a file of the base folder, is one of them (or, for
  // today's sites, one of the three pages or a home page).
  bool IsOwnOutput(std::string_view name) const;
};

// The filter of the counting walk.
WalkFilter CountingFilter();

// The run's filter, from the settings: the four special folders each
// passed over unless their setting (IMAGES, FRAME, JAVA, SOUND) reads as one,
// PERSO passed over when ACTIF reads as one, .html pages and every name on a
// site kept today (ACTUEL); in `base_folder` (with its "\") the files a run
// under `settings` writes besides its pages are left out. Its `is_own` is
// the caller's to give.
WalkFilter FilterOfSettings(const SiteSettings& settings, std::string_view base_folder);

// Whether `name` is a home page's: index.htm or index.html, in any case.
bool IsHomePageName(std::string_view name);

// The counted pages a walk under `filter` leaves out for their names: the
// .html pages, and the .htm pages of the five prefixes (INDEX, HOMEPAGE,
// SEARCH, RECENT, ALL). Pages of folders it passes over are not among them,
// nor the run's own pages.
struct LeftOutByName {
  int64_t html = 0;
  int64_t prefixed = 0;
};

// What the counting walk saw, kept so that the page stages need not walk the
// disk again: the folders it showed and every page with its date.
struct SiteRecord {
  std::string root;                  // as the walk was given it
  std::vector<std::string> folders;  // each folder shown, as shown, in walk order
  // Each folder that could not be listed, as walked, and why ("PATH: reason").
  std::vector<std::pair<std::string, std::string>> unreadable;
  PageTable pages;  // the counting walk's table
};

// Told of the pages a walk finds as it lists them, so that work on them may
// start before the walk ends. Called on the walk's thread.
class WalkWatcher {
 public:
  virtual ~WalkWatcher() = default;
  // The pages of the folder `dir` (with its "\"), just listed and entered:
  // `rows[i]` is the walk's page `first + i`, the walk's pages being numbered
  // from 0 in the order they are listed.
  virtual void Listed(std::string_view dir, std::span<const PageRow> rows, size_t first) = 0;
  // Once the table is made: `row_of[k]` is the row of the walk's page k.
  virtual void Placed(std::span<const int32_t> row_of) = 0;
};

// The counting walk (CountingFilter), kept in `record`. `expected_pages`, when
// known (the last run's count), lets the walk make room for its rows at once.
// `threads`, when given, list folders ahead of the walk, `listers` at once
// (the walk's thread included). A folder that cannot be listed because of a
// limit of the process or the machine, even tried again alone, ends the walk
// with LimitReached: the record would lack its pages. `watcher`, when given,
// is told of each folder's pages as they are listed, and of their rows.
void RecordSite(FileSystem& fs, WindowSystem& ui, std::string_view root, SiteRecord* record, int64_t expected_pages = 0,
                Threads* threads = nullptr, int listers = 1, WalkWatcher* watcher = nullptr);

// Whether the walk under `filter` of the tree at `root` takes the page `name`
// of the folder `dir` (with its "\"): whether RecordRows gives its row.
bool WalkTakes(const WalkFilter& filter, std::string_view root, std::string_view dir, std::string_view name);

// A walk of the same tree under `filter`, from the record, the disk not
// touched: each folder that walk enters shown in the status label as it
// would be, and the rows of `record.pages` it would find, ascending.
void ShowRecordWalk(const SiteRecord& record, const WalkFilter& filter, WindowSystem& ui);
std::vector<int32_t> RecordRows(const SiteRecord& record, const WalkFilter& filter);

// The pages of the record that the walk under `filter` leaves out for their
// names alone: of the base folder's files under the outputs' names, only
// those the filter takes as the owner's (`is_own`) count, the run's three
// pages never.
LeftOutByName CountLeftOut(const SiteRecord& record, const WalkFilter& filter);

// A page written since the walk enters the record with its date, as a walk
// now would see it: when the counting walk takes it. Returns its row, or 0
// when the counting walk passes it over; `inserted` tells whether the row is
// new (the rows from it on moved down one).
int32_t NotePage(SiteRecord* record, const std::string& path, const DateTime& modified, bool* inserted);

// Walks the tree at `root`: each folder is shown in the status label as its
// path, then its pages enter the table, then its subfolders are walked depth
// first in listing order. Folders the filter refuses are not entered, nor a
// folder the walk entered already (by a link, from any path). What cannot be
// read is passed over with a warning. The table is replaced by the pages
// found. The run never calls it (it walks the disk once, with RecordSite,
// and each page stage walks the record): it is the reference the tests hold
// the record's walks to, and what the walk benchmark times.
void Walk(FileSystem& fs, WindowSystem& ui, std::string_view root, const WalkFilter& filter, PageTable* table);

}  // namespace quorvo

#endif  // QUORVO_WALK_WALK_H_
