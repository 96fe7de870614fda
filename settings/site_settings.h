// The site's settings: the record in memory and the settings file beside the
// program ("KEY=value" lines, Windows-1252, CR LF).
#ifndef QUORVO_SETTINGS_SITE_SETTINGS_H_
#define QUORVO_SETTINGS_SITE_SETTINGS_H_

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/program_info.h"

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

  bool operator==(const SiteSettings&) const = default;
};

// The settings file: the one named on the command line; else BASE.INI beside
// the program when it is there or the program's folder takes new files (a
// copied or portable program); else quorvo/BASE.INI in the user's settings
// folder. BASE is the program's base name.
std::string SettingsFilePath(FileSystem& fs, const ProgramInfo& program);

// Empties every field but ACTIF, creates the file with WriteSettings when
// there is none, then takes the value of each known key from the file (keys in
// any letter case, in the first column; the last occurrence wins). A file that
// exists but cannot be read (a folder of that name, no permission) leaves the
// record empty and gives false with a message naming the file.
bool ReadSettings(FileSystem& fs, const std::string& path, SiteSettings* settings, std::string* err);

// ReadSettings on the program's settings file (SettingsFilePath); false, with
// the message a person is shown, when the file exists but cannot be read.
bool LoadSettings(FileSystem& fs, const ProgramInfo& program, SiteSettings* settings, std::string* message);

// Replaces the file by the twelve lines of the record, making its folder when
// missing. The new file is written beside it first and renamed over it, so a failed write keeps the previous
// file; false, with a message naming the file, on failure. A line break inside
// a value is written as one blank.
bool WriteSettings(FileSystem& fs, const std::string& path, const SiteSettings& settings, std::string* err);

// True until the settings were saved once from the parameters dialog: ACTIF
// is empty on first use.
bool NeverSaved(const SiteSettings& settings);

// What a person is told when the base folder does not exist, by the dialog
// and by a run.
std::string BadBaseFolderText();

// True when the text, blanks around it removed, is a decimal number equal to 1.
bool ReadsAsOne(std::string_view text);

// The five-digit code of the settings that picks the walks' filter: units
// images, tens frame, hundreds java, thousands sound, ten thousands the
// exclusion of PERSO; each digit 1 when that setting reads as one.
int WalkCode(const SiteSettings& settings);

}  // namespace quorvo

#endif  // QUORVO_SETTINGS_SITE_SETTINGS_H_
