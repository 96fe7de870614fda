#include "settings/site_settings.h"

#include <array>
#include <string_view>

#include "util/files.h"
#include "util/text.h"

namespace quorvo {
namespace {

struct Key {
  std::string_view name;  // with its "="
  std::string SiteSettings::*field;
};

constexpr std::array<Key, 11> kKeys = {{
    {"SEARCH=", &SiteSettings::SEARCH},
    {"ALL=", &SiteSettings::ALL},
    {"NEWS=", &SiteSettings::NEWS},
    {"REPERTOIRE=", &SiteSettings::REPERTOIRE},
    {"IMAGES=", &SiteSettings::IMAGES},
    {"FRAME=", &SiteSettings::FRAME},
    {"JAVA=", &SiteSettings::JAVA},
    {"SOUND=", &SiteSettings::SOUND},
    {"PERSO=", &SiteSettings::PERSO},
    {"LIBRE=", &SiteSettings::LIBRE},
    {"ACTIF=", &SiteSettings::ACTIF},
}};

// A value on one line: each CR LF, CR or LF becomes one blank.
std::string OneLine(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

std::string SettingsFilePath(const ProgramInfo& program) {
  return program.directory + "\\" + program.base_name + ".INI";
}

void ReadSettings(FileSystem& fs, const std::string& path, SiteSettings* settings) {
  std::string actif = settings->ACTIF;
  *settings = SiteSettings();
  settings->ACTIF = actif;
  if (!FileExists(fs, path)) WriteSettings(fs, path, *settings);
  std::string err;
  std::unique_ptr<LineReader> reader = fs.OpenForReading(path, &err);
  if (!reader) return;
  std::string line;
  while (reader->ReadLine(&line)) {
    if (TrimBlanks(line).empty()) continue;
    for (const Key& key : kKeys) {
      if (StartsWithUpper(line, key.name)) {
        settings->*key.field = line.substr(key.name.size());
        break;
      }
    }
  }
}

void WriteSettings(FileSystem& fs, const std::string& path, const SiteSettings& settings) {
  std::string dir(DirectoryPart(path));
  std::string temp = dir + "\\." + std::string(FileNamePart(path)) + ".tmp";
  std::string err;
  std::unique_ptr<LineWriter> writer = fs.Create(temp, &err);
  if (!writer) return;
  for (const Key& key : kKeys) {
    if (key.field == &SiteSettings::IMAGES) writer->WriteLine("AUTORISE=OUI");
    writer->WriteLine(std::string(key.name) + OneLine(settings.*key.field));
  }
  if (!writer->Close(&err) || !fs.Rename(temp, path, &err)) fs.RemoveFile(temp, &err);
}

}  // namespace quorvo
