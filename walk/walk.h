// The site walks: one procedure that fills the page table with the pages of a
// directory tree, under a filter that says which names it takes.
#ifndef QUORVO_WALK_WALK_H_
#define QUORVO_WALK_WALK_H_

#include <cstdint>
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
  // Whether `name`, a file of the base folder, is one of them.
  bool IsOwnOutput(std::string_view name) const;
};

// The filter of the counting walk.
WalkFilter CountingFilter();

// The filter of a walk code (settings/site_settings.h): units images, tens
// frame, hundreds java, thousands sound each walked when 1; `excluded` is
// passed over when the ten-thousands digit is 1.
WalkFilter FilterOfCode(int code, std::string_view excluded);

// The same, leaving out in `base_folder` (with its "\") the files a run under
// `settings` writes besides its pages.
WalkFilter FilterOfSettings(const SiteSettings& settings, std::string_view base_folder);

// What the counting walk saw, kept so that the page stages need not walk the
// disk again: the folders it showed and every page with its date.
struct SiteRecord {
  std::string root;                  // as the walk was given it
  std::vector<std::string> folders;  // each folder shown, as shown, in walk order
  // Each folder that could not be listed, as walked, and why ("PATH: reason").
  std::vector<std::pair<std::string, std::string>> unreadable;
  PageTable pages;  // the counting walk's table
};

// The counting walk (CountingFilter), kept in `record`. `expected_pages`, when
// known (the last run's count), lets the walk make room for its rows at once.
// `threads`, when given, list folders ahead of the walk, `listers` at once
// (the walk's thread included). A folder that cannot be listed because of a
// limit of the process or the machine, even tried again alone, ends the walk
// with LimitReached: the record would lack its pages.
void RecordSite(FileSystem& fs, WindowSystem& ui, std::string_view root, SiteRecord* record, int64_t expected_pages = 0,
                Threads* threads = nullptr, int listers = 1);

// A walk of the same tree under `filter`, from the record, the disk not
// touched: each folder that walk enters shown in the status label as it
// would be, and the rows of `record.pages` it would find, ascending.
void ShowRecordWalk(const SiteRecord& record, const WalkFilter& filter, WindowSystem& ui);
std::vector<int32_t> RecordRows(const SiteRecord& record, const WalkFilter& filter);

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
