// The files a run writes into the site's base folder: one table of their
// names and kinds, which the names' checks, the removal of what a killed run
// left, the walks, the rule on replacing files and the summary all read.
#ifndef QUORVO_SETTINGS_OUTPUTS_H_
#define QUORVO_SETTINGS_OUTPUTS_H_

#include <string>
#include <string_view>
#include <vector>

#include "settings/site_settings.h"

namespace quorvo {

enum class OutputKind {
  kPage,         // one of the three pages (pages/page_kind.h), recognised by its title
  kFeed,         // FLUX, recognised by its generator element (or the old writer's exact lines)
  kSitemap,      // PLAN: the sitemap, or the index of its parts
  kSitemapPart,  // PLAN's numbered parts: a pattern, any count of them
  // TEXTE: the text index, a folder beside the search page, recognised by the
  // mark of its index.js (pages/text_index.h).
  kTextIndex,
};

struct OutputFile {
  // The file's name in the base folder; for kSitemapPart, the sitemap's name
  // that the pattern is made from.
  std::string name;
  OutputKind kind = OutputKind::kPage;
  PageNameField field = PageNameField::kNews;  // the setting that names it
  // For kSitemapPart: a part is named `stem` + digits + `extension`.
  std::string stem;
  std::string extension;

  // Whether `file_name` is this output (for a part, one of them): in any
  // letter case when `any_case`, else exactly. The leftovers of a run killed
  // while it wrote it are the replacement names (platform/files.h) of the
  // names this takes exactly.
  bool Names(std::string_view file_name, bool any_case = true) const;
};

// Every file a run under `settings` may write, in the order it writes them:
// NEWS, ALL, SEARCH, then FLUX when set, then PLAN and its parts' pattern
// when set, then the text index's folder when TEXTE is set. Each name (a part's whole pattern included) is distinct from
// every other in any letter case once CheckPageNames has taken the settings.
std::vector<OutputFile> RunOutputs(const SiteSettings& settings);

// The pattern of the numbered parts of the sitemap `name`: the name less its
// extension (the last "." and what follows, unless the dot is the first
// character), then the extension.
OutputFile SitemapParts(std::string_view name);

// The folder of the text index of the search page `search_page` (a file
// name): its name less the extension, then "-texte" ("search.htm":
// "search-texte").
std::string TextIndexFolderName(std::string_view search_page);

// The name of part `n` (from 1) of the sitemap `name`: "plan.xml" gives "plan1.xml".
std::string SitemapPartName(std::string_view name, size_t n);

// The output of `outputs` that `file_name` names (in any letter case), or
// nullptr.
const OutputFile* OutputNamed(const std::vector<OutputFile>& outputs, std::string_view file_name);

// The checks of the names CheckPageNames adds to its own, once each name is
// a plain file name and all differ: PLAN does not begin with "." (its parts
// would be hidden), and no other name matches the pattern of PLAN's
// numbered parts in any letter case. False with the message and the field.
bool CheckOutputNames(const SiteSettings& settings, Message* message, PageNameField* field);

// The names REMPLACER holds: the files of the base folder that the owner let
// the runs replace though this program did not write them.
std::vector<std::string> ConsentedNames(const SiteSettings& settings);
// Whether REMPLACER holds `file_name` (in any letter case).
bool Consented(const SiteSettings& settings, std::string_view file_name);
// Adds `file_name` to REMPLACER when it is not there ("|" between names,
// which no file name may hold).
void AddConsent(SiteSettings* settings, std::string_view file_name);
// Keeps in REMPLACER only the names of files the settings' runs may write.
void KeepCurrentConsents(SiteSettings* settings);

// "Le fichier « NAME » existe déjà et n'a pas été écrit par Quorvo : non
// remplacé", the message of a file the run leaves as it is.
std::string NotReplacedText(std::string_view file_name);

}  // namespace quorvo

#endif  // QUORVO_SETTINGS_OUTPUTS_H_
