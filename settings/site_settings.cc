#include "settings/site_settings.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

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
  // Anything of that name beside the program is its settings file, were it a
  // folder: a run then says what is wrong with it.
  EntryInfo info;
  std::string err;
  if (fs.GetInfo(beside, &info, &err) || (program.settings_beside_when_writable && fs.CanCreateIn(program.directory))) {
    return beside;
  }
  return program.config_home + "\\" + program.own_folder + "\\" + file_name;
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
  // First use: the skeleton.
  if (!existed && !WriteSettings(fs, path, *settings, err)) return false;
  std::unique_ptr<LineReader> reader = fs.OpenForReading(path, err);
  if (!reader) return false;
  std::vector<std::string> lines;
  bool utf8 = true;   // every line is valid UTF-8...
  bool high = false;  // ...and some byte is above 127: the file was saved as UTF-8
  std::string line;
  while (reader->ReadLine(&line)) {
    if (TrimBlanks(line).empty()) continue;
    for (unsigned char c : line) high = high || c > 127;
    utf8 = utf8 && IsValidUtf8(line);
    lines.push_back(line);
  }
  if (reader->failed()) {
    *settings = SiteSettings();
    *err = ShownPath(path) + Cp1252Literal(": lecture interrompue");
    return false;
  }
  for (std::string& l : lines) {
    // Each character, as the file holds it: one that Windows-1252 lacks is
    // kept as a wide character (a folder named "Łódź" stays that folder).
    if (utf8 && high) l = SystemTextFromUtf8(l).value_or(l);
    for (const Key& key : kKeys) {
      if (StartsWithUpper(l, key.name)) {
        settings->*key.field = l.substr(key.name.size());
        break;
      }
    }
  }
  settings->REPERTOIRE = FolderPath(settings->REPERTOIRE);
  return true;
}

namespace {

// Makes the folder of the settings file when it is the usual place (a file
// named on the command line never gets folders made for it).
bool PrepareFolder(FileSystem& fs, const ProgramInfo& program, const std::string& path, std::string* err) {
  return !program.settings_file.empty() || MakeDirectories(fs, DirectoryPart(path), err);
}

}  // namespace

bool LoadSettings(FileSystem& fs, const ProgramInfo& program, SiteSettings* settings, Message* message) {
  const std::string path = SettingsFilePath(fs, program);
  std::string err;
  if (PrepareFolder(fs, program, path, &err) && ReadSettings(fs, path, settings, &err)) return true;
  message->text = Cp1252Literal(FileExists(fs, path) || DirectoryExists(fs, path)
                                    ? "Je ne peux pas lire le fichier des paramètres."
                                    : "Je ne peux pas créer le fichier des paramètres.") +
                  LineBreaks(2) + err;
  return false;
}

bool SaveSettings(FileSystem& fs, const ProgramInfo& program, const SiteSettings& settings, Message* message) {
  const std::string path = SettingsFilePath(fs, program);
  std::string err;
  if (PrepareFolder(fs, program, path, &err) && WriteSettings(fs, path, settings, &err)) return true;
  message->text = Cp1252Literal("Je ne peux pas enregistrer les paramètres dans le fichier: ") + ShownPath(path) +
                  LineBreaks(2) + err;
  return false;
}

bool WriteSettings(FileSystem& fs, const std::string& path, const SiteSettings& settings, std::string* err) {
  // Windows-1252, unless a value holds a character the code page lacks: then
  // UTF-8, which the reader takes as well. Never the wide characters' marks.
  bool utf8 = false;
  for (const Key& key : kKeys) utf8 = utf8 || HoldsWide(settings.*key.field);
  return ReplaceFile(
      fs, path,
      [&](LineWriter& out) {
        for (const Key& key : kKeys) {
          if (key.field == &SiteSettings::IMAGES) out.WriteLine("AUTORISE=OUI");
          const std::string line = std::string(key.name) + OneLine(settings.*key.field);
          out.WriteLine(utf8 ? Utf8FromCp1252(line) : line);
        }
        return true;
      },
      err);
}

bool NeverSaved(const SiteSettings& settings) { return settings.ACTIF.empty(); }

bool CheckBaseFolder(FileSystem& fs, const std::string& folder, Message* message) {
  if (FolderPath(folder) == "\\") {
    message->text = Cp1252Literal(
        "Le répertoire de base ne peut pas être la racine « / », qui contient tous les autres : "
        "choisissez le répertoire du site.");
    return false;
  }
  if (!DirectoryExists(fs, folder)) {
    message->text = Cp1252Literal("Le chemin et nom du répertoire de base n'est pas juste; veuillez le corriger...");
    return false;
  }
  return true;
}

bool CheckPageNames(const SiteSettings& s, Message* message, PageNameField* field) {
  struct Name {
    PageNameField field;
    const std::string& value;
  };
  const Name names[] = {
      {PageNameField::kNews, s.NEWS}, {PageNameField::kAll, s.ALL}, {PageNameField::kSearch, s.SEARCH}};
  for (const Name& n : names) {
    *field = n.field;
    const std::string& v = n.value;
    if (v.empty()) {
      message->text = Cp1252Literal("Donnez un nom de fichier à chacune des trois pages.");
      return false;
    }
    bool plain = v != "." && v != ".." && v.front() != ' ' && v.back() != ' ';
    // By character: one that Windows-1252 lacks is a character like another.
    for (size_t at = 0, length = 1; at < v.size() && plain; at += length) {
      const char32_t c = CodePointAt(std::string_view(v).substr(at), &length);
      plain = c >= 0x20 && c != 0x7F && std::u32string_view(U"\\/:*?\"<>|").find(c) == std::u32string_view::npos;
    }
    if (!plain) {
      message->text = Cp1252Literal("Le nom de page « ") + v +
                      Cp1252Literal(
                          " » ne convient pas : ce doit être un simple nom de fichier du répertoire de base, "
                          "sans / ni \\, sans aucun des caractères : * ? \" < > |, sans blanc au début ni à la fin.");
      return false;
    }
  }
  for (size_t i = 0; i < 3; ++i) {
    for (size_t j = i + 1; j < 3; ++j) {
      if (UpperCase(names[i].value) == UpperCase(names[j].value)) {
        *field = names[j].field;
        message->text = Cp1252Literal("Les trois pages doivent porter des noms différents : « ") + names[i].value +
                        Cp1252Literal(" » et « ") + names[j].value + Cp1252Literal(" ».");
        return false;
      }
    }
  }
  return true;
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
