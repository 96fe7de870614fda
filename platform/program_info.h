// What the program knows of itself: where it lives, its version, the user's
// folders. Its arguments are the command line's (app/command_line.h).
#ifndef QUORVO_PLATFORM_PROGRAM_INFO_H_
#define QUORVO_PLATFORM_PROGRAM_INFO_H_

#include <string>

namespace quorvo {

struct ProgramInfo {
  std::string directory;      // the executable's directory as a system path, no trailing "\"
  std::string base_name;      // the executable's file name without extension
  std::string settings_file;  // the settings file named for this run; empty for the usual place
  std::string config_home;    // the user's settings folder: $XDG_CONFIG_HOME, or ~/.config
  std::string home;           // the user's home folder; empty when unknown
  std::string state_home;     // the user's state folder: $XDG_STATE_HOME, or ~/.local/state; empty when unknown
  std::string cache_home;     // the user's cache folder: $XDG_CACHE_HOME, or ~/.cache; empty when unknown
  // The program's own folder in the user's settings and cache folders:
  // "quorvo" on Linux, "Quorvo" on Windows (%APPDATA%\Quorvo).
  std::string own_folder = "quorvo";
  // Whether settings go beside the program whenever its folder takes new
  // files (a Windows program unzipped where its user writes); on Linux only
  // a settings file already there keeps them beside it.
  bool settings_beside_when_writable = false;
  // Whether the base folder is the program's own until the user names one
  // (Windows, where the program is unzipped beside or in the site); on Linux
  // the home folder, when known, is a better guess than /usr/local/bin.
  bool base_defaults_to_directory = false;
  // Whether the files installed with the program may also be in
  // PREFIX/share/quorvo, beside the program's folder PREFIX/bin (a Unix
  // installation); on Windows they are beside the program only.
  bool share_beside_bin = true;
  int major = 0;
  int minor = 0;
  int revision = 0;
};

// The running program's information: the directory read from /proc/self/exe
// (falling back on `started_as`, the program's argv[0] in UTF-8) or from the
// system on Windows, the user's settings folder, the version of the build.
ProgramInfo CurrentProgramInfo(const std::string& started_as);

// Gives `program` the version of this build.
void SetBuildVersion(ProgramInfo* program);

// The version as major.minor.revision in plain digits: "1.0.0".
std::string VersionNumber(const ProgramInfo& program);

// The executable's base name, " v" and the version: "quorvo v1.0.0".
std::string ApplicationTitle(const ProgramInfo& program);

// How to put back a file the program was installed with, for a message
// (Windows-1252): the package manager's command, or the installer and the zip.
std::string ReinstallAdvice();

}  // namespace quorvo

#endif  // QUORVO_PLATFORM_PROGRAM_INFO_H_
