#include "settings/site_settings.h"

#include <array>
#include <optional>
#include <string_view>

#include "platform/files.h"
#include "util/encoding.h"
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

std::string SettingsFilePath(FileSystem& fs, const ProgramInfo& program) {
  if (!program.settings_file.empty()) return program.settings_file;
  const std::string file_name = program.base_name + ".INI";
  const std::string beside = program.directory + "\\" + file_name;
  if (FileExists(fs, beside) || fs.CanCreateIn(program.directory)) return beside;
  return program.config_home + "\\quorvo\\" + file_name;
}

bool ReadSettings(FileSystem& fs, const std::string& path, SiteSettings* settings, std::string* err) {
  std::string actif = settings->ACTIF;
  *settings = SiteSettings();
  settings->ACTIF = actif;
  EntryInfo info;
  const bool existed = fs.GetInfo(path, &info, err);
  if (existed && info.kind == EntryKind::kDirectory) {
    *err = ShownPath(path) + Cp1252Literal(": est un dossier");
    return false;
  }
  if (!existed) {
    // First use: the skeleton. A place that takes no file leaves a first use.
    std::string ignored;
    WriteSettings(fs, path, *settings, &ignored);
  }
  std::unique_ptr<LineReader> reader = fs.OpenForReading(path, err);
  if (!reader) return !existed;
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
  if (reader->failed()) {
    *settings = SiteSettings();
    *err = ShownPath(path) + Cp1252Literal(": lecture interrompue");
    return false;
  }
  return true;
}

bool LoadSettings(FileSystem& fs, const ProgramInfo& program, SiteSettings* settings, std::string* message) {
  std::string err;
  if (ReadSettings(fs, SettingsFilePath(fs, program), settings, &err)) return true;
  *message = Cp1252Literal("Je ne peux pas lire le fichier des paramètres.") + LineBreaks(2) + err;
  return false;
}

bool WriteSettings(FileSystem& fs, const std::string& path, const SiteSettings& settings, std::string* err) {
  if (!MakeDirectories(fs, DirectoryPart(path), err)) return false;
  return ReplaceFile(
      fs, path,
      [&](LineWriter& out) {
        for (const Key& key : kKeys) {
          if (key.field == &SiteSettings::IMAGES) out.WriteLine("AUTORISE=OUI");
          out.WriteLine(std::string(key.name) + OneLine(settings.*key.field));
        }
        return true;
      },
      err);
}

bool NeverSaved(const SiteSettings& settings) { return settings.ACTIF.empty(); }

std::string BadBaseFolderText() {
  return Cp1252Literal("Le chemin et nom du répertoire de base n'est pas juste; veuillez le corriger...");
}

bool ReadsAsOne(std::string_view text) {
  std::optional<double> value = ParseDecimal(text);
  return value && *value == 1.0;
}

int WalkCode(const SiteSettings& s) {
  int code = 0;
  if (ReadsAsOne(s.IMAGES)) code += 1;
  if (ReadsAsOne(s.FRAME)) code += 10;
  if (ReadsAsOne(s.JAVA)) code += 100;
  if (ReadsAsOne(s.SOUND)) code += 1000;
  if (ReadsAsOne(s.ACTIF) && !s.PERSO.empty()) code += 10000;
  return code;
}

}  // namespace quorvo
