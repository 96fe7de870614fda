// The three generated pages and what sets each apart, in one table that the
// run, the page writer and the frame all read.
#ifndef QUORVO_PAGES_PAGE_KIND_H_
#define QUORVO_PAGES_PAGE_KIND_H_

#include <array>
#include <string>

#include "settings/site_settings.h"

namespace quorvo {

enum class PageKind { kRecent, kAll, kSearch };

struct PageKindTraits {
  PageKind kind;
  const char* title;                     // the page's title, UTF-8
  int days;                              // pages changed within this many days are listed
  std::string SiteSettings::*file_name;  // the setting that names the page in the base folder
  const char* stage_caption;             // after the program's title while its stage runs, UTF-8
  bool lists_rows;                       // a table of rows; else search records and the script
  // Yields to the window system after each listed row. Only the recent page
  // does: its list is a few days of changes, so the yields cost nothing and
  // the status window answers while its titles are read; a yield per row of
  // the long lists would cost more than their reading.
  bool yields_per_row;
  bool credits_script;  // the footer credits the search script's author instead of the thanks
  bool shows_share;     // the footer gives the listed count and the site's share, else the count alone
  const char* today_title;  // the title on a site as it is kept today (ACTUEL), UTF-8
};

// The kinds in the order a run writes them.
inline constexpr std::array<PageKindTraits, 3> kPageKinds = {{
    {PageKind::kRecent, "Nouvelles pages (ou modifiées)", 4, &SiteSettings::NEWS, " - Indexation en cours: Page 1",
     true, true, false, true, "Nouvelles pages (ou modifiées)"},
    {PageKind::kAll, "Velmora - Index", 300, &SiteSettings::ALL, " - Indexation en cours: Page 2", true, false, false,
     false, "Toutes les pages"},
    {PageKind::kSearch, " - Moteur de recherche -", 600, &SiteSettings::SEARCH, " - Indexation en cours: Page 3", false,
     false, true, false, "Moteur de recherche"},
}};

inline const PageKindTraits& TraitsOf(PageKind kind) { return kPageKinds[static_cast<size_t>(kind)]; }

// The file name of a page in the base folder, as its setting holds it.
inline const std::string& PageFileName(const SiteSettings& settings, PageKind kind) {
  return settings.*TraitsOf(kind).file_name;
}

// The days a page of `kind` lists under `settings`: JOURS_TOUS for the
// all-pages page (and the feed), JOURS_RECHERCHE for the search records, the
// table's days when they are empty or not a number; "0" is every page,
// taken as some centuries.
inline int ListedDays(const SiteSettings& settings, PageKind kind) {
  constexpr int kEveryPage = 200000;
  const int fallback = TraitsOf(kind).days;
  std::optional<int> days = fallback;
  if (kind == PageKind::kAll) days = WindowDays(settings.JOURS_TOUS, fallback);
  if (kind == PageKind::kSearch) days = WindowDays(settings.JOURS_RECHERCHE, fallback);
  if (!days) return fallback;
  return *days == 0 ? kEveryPage : *days;
}

}  // namespace quorvo

#endif  // QUORVO_PAGES_PAGE_KIND_H_
