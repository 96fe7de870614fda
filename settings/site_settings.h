// The site's settings: the record in memory and the settings file beside the
// program ("KEY=value" lines, Windows-1252, CR LF).
#ifndef QUORVO_SETTINGS_SITE_SETTINGS_H_
#define QUORVO_SETTINGS_SITE_SETTINGS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/program_info.h"
#include "util/message.h"

namespace quorvo {

struct SiteSettings {
  std::string SEARCH;      // file name of the search page
  std::string ALL;         // file name of the all-pages page
  std::string NEWS;        // file name of the recent-pages page
  std::string REPERTOIRE;  // the site's base directory, ending in "\"
  std::string IMAGES;      // "1" walks the folders named images
  std::string FRAME;       // "1" walks the folders named frame
  std::string JAVA;        // "1" walks the folders named java
  std::string SOUND;       // "1" walks the folders named sound
  std::string PERSO;       // the one name that may be excluded
  std::string LIBRE;       // optional text under each page title
  std::string ACTIF;       // "1" excludes PERSO; empty until first saved
  // Options, read by key after the twelve lines and written only when set:
  // a file without them means "off".
  std::string ADRESSE{};  // the site's public address (http or https), for the feed and the sitemap
  std::string MOBILE{};   // "1": the list pages readable on phones
  std::string FLUX{};     // file name of the feed in the base folder; empty for none
  std::string PLAN{};     // file name of the sitemap in the base folder; empty for none
  // The files of the base folder, "|" between them, that the owner let the
  // runs replace though this program did not write them (settings/outputs.h).
  std::string REMPLACER{};
  // A site as it is kept today (all "1" or empty):
  std::string ACTUEL{};           // "1": .html pages listed, any name, frame parts left out, dates from git, the owner's pages
  std::string NOM{};              // the site's name, heading the pages' and the feed's titles; empty for none
  std::string JOURS_TOUS{};       // days the all-pages page and the feed list; empty for 300, "0" for every page
  std::string JOURS_RECHERCHE{};  // days the search page's records hold; empty for 600, "0" for every page
  // "1": the run also writes the text index of the pages beside the search
  // page (pages/text_index.h), which the search page reads.
  std::string TEXTE{};

  bool operator==(const SiteSettings&) const = default;
};

// The settings file: the one named on the command line; else BASE.INI beside
// the program when one is there already (a portable copy), or when the
// program's folder takes new files and the host keeps settings so
// (ProgramInfo); else quorvo/BASE.INI in the user's settings folder. BASE is the program's base
// name.
std::string SettingsFilePath(FileSystem& fs, const ProgramInfo& program);

// A line of the settings file that was not taken as it stands: its number
// (from 1), the key as written (blanks around it removed; empty when the line
// has no "="), and the text a person is shown, "FILE, ligne N : what", FILE
// the file as the program shows paths. `refused`: the value cannot be used
// (a NUL byte, longer than kLongestValue); it is not taken, and a run stops.
struct SettingsWarning {
  int line = 0;
  std::string key;
  std::string text;
  bool refused = false;
};

// The longest value the settings file holds, in bytes of system text.
inline constexpr size_t kLongestValue = 64 * 1024;

// Empties every field but ACTIF, creates the file with WriteSettings when
// there is none (false, with the reason, when it cannot), then takes the value
// of each known key from the file (keys in any letter case; the last
// occurrence wins). The base folder is held ending with one "\", however the
// file ends it. A file that begins with a byte-order mark is UTF-8; one that
// is valid UTF-8 and holds bytes above 127 (as editors of this host save it)
// is read as UTF-8 too, each character Windows-1252 lacks kept as a wide
// character; any other is Windows-1252. Each odd line is told in `warnings`
// (may be null): an unknown key, a line without "=", blanks around the key
// (taken away, and those after the "=" with them), a key given again, a flag
// other than "0" or "1" (taken as "1" when it reads as one, else "0"), and,
// refused, a value holding a NUL byte or too long. A file that exists but
// cannot be read (a folder of that name, no permission) leaves the record
// empty and gives false with a message naming the file.
bool ReadSettings(FileSystem& fs, const std::string& path, SiteSettings* settings, std::string* err,
                  std::vector<SettingsWarning>* warnings = nullptr);

// ReadSettings on the program's settings file (SettingsFilePath), its folder
// made first when it is the usual place; false, with the message a person is
// shown (naming the file and the reason), when the file cannot be created or
// read. The odd lines go to `warnings`.
bool LoadSettings(FileSystem& fs, const ProgramInfo& program, SiteSettings* settings, Message* message,
                  std::vector<SettingsWarning>* warnings);

// WriteSettings on the program's settings file, its folder made first when it
// is the usual place; false with the message a person is shown.
bool SaveSettings(FileSystem& fs, const ProgramInfo& program, const SiteSettings& settings, Message* message);

// Replaces the file by the twelve lines of the record, then a line for each
// option that is set, in a folder that exists, so that ReadSettings reads it
// back as written: Windows-1252; UTF-8 when a value holds a character that
// code page lacks (a wide character); UTF-8 after a byte-order mark when the
// Windows-1252 bytes would read as UTF-8 ("CafÃ©"). The new file is written
// beside it first and renamed over it, so a failed write keeps the previous
// file; false, with a message naming the file, on failure, and when a value
// is longer than kLongestValue (nothing written). A line break inside a value
// is written as one blank.
bool WriteSettings(FileSystem& fs, const std::string& path, const SiteSettings& settings, std::string* err);

// True until the settings were saved once from the parameters dialog: ACTIF
// is empty on first use.
bool NeverSaved(const SiteSettings& settings);

// Whether the base folder `folder` (REPERTOIRE) can hold a site: it exists
// and is not the root of the file system nor a drive's root ("C:\\"), which
// hold every other folder.
// False with the message a person is shown (the dialog's, and the run's
// before the path).
bool CheckBaseFolder(FileSystem& fs, const std::string& folder, Message* message);

// The names of the files the settings have written, in the order the
// dialogs show them.
enum class PageNameField { kNews, kAll, kSearch, kFeed, kSitemap };

// Whether NEWS, ALL and SEARCH, and FLUX and PLAN when set, are file names in
// the base folder: not empty, no separator, not "." or "..", none of the
// characters a Windows name may not hold nor a control character, no blank
// at either end, and all different in any letter case; PLAN not beginning
// with "." and no other name one of PLAN's numbered parts (CheckOutputNames,
// settings/outputs.h). False with the message a person is shown and the
// field at fault.
bool CheckPageNames(const SiteSettings& settings, Message* message, PageNameField* field);

// Whether ADRESSE is a site's public address: empty (unless FLUX or PLAN is
// set, which need it), or http:// or https://, a host (letters, digits, dots
// and dashes, a port after ":"; letters outside ASCII when each label has an
// "xn--" form, util/idna.h), then an optional path without blanks, query or
// fragment. False with the message a person is shown.
bool CheckAddress(const SiteSettings& settings, Message* message);

// The address as it is saved: blanks around it removed, ending with "/".
std::string SavedAddress(std::string_view address);

// True when the text, blanks around it removed, is a decimal number equal to 1.
bool ReadsAsOne(std::string_view text);

// The days of a window setting (JOURS_TOUS, JOURS_RECHERCHE): `fallback`
// when empty, 0 (every page) or a number of days, blanks around it allowed;
// nothing when it is neither.
std::optional<int> WindowDays(std::string_view value, int fallback);

// Whether JOURS_TOUS and JOURS_RECHERCHE are empty or whole numbers of days
// from 0 to 36500. False with the message a person is shown.
bool CheckWindows(const SiteSettings& settings, Message* message);

}  // namespace quorvo

#endif  // QUORVO_SETTINGS_SITE_SETTINGS_H_
