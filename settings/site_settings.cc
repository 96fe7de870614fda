#include "settings/site_settings.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "util/encoding.h"
#include "util/idna.h"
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

// The options: read like the keys above, written only when set.
constexpr std::array<Key, 4> kOptionKeys = {{
    {"ADRESSE=", &SiteSettings::ADRESSE},
    {"MOBILE=", &SiteSettings::MOBILE},
    {"FLUX=", &SiteSettings::FLUX},
    {"PLAN=", &SiteSettings::PLAN},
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
    const auto take = [&](std::span<const Key> keys) {
      for (const Key& key : keys) {
        if (StartsWithUpper(l, key.name)) {
          settings->*key.field = l.substr(key.name.size());
          return true;
        }
      }
      return false;
    };
    if (!take(kKeys)) take(kOptionKeys);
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
  for (const Key& key : kOptionKeys) utf8 = utf8 || HoldsWide(settings.*key.field);
  return ReplaceFile(
      fs, path,
      [&](LineWriter& out) {
        const auto write = [&](const Key& key) {
          const std::string line = std::string(key.name) + OneLine(settings.*key.field);
          out.WriteLine(utf8 ? Utf8FromCp1252(line) : line);
        };
        for (const Key& key : kKeys) {
          if (key.field == &SiteSettings::IMAGES) out.WriteLine("AUTORISE=OUI");
          write(key);
        }
        for (const Key& key : kOptionKeys) {
          if (!(settings.*key.field).empty()) write(key);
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
  // The three pages, then the options' files that are set.
  std::vector<Name> names = {
      {PageNameField::kNews, s.NEWS}, {PageNameField::kAll, s.ALL}, {PageNameField::kSearch, s.SEARCH}};
  if (!s.FLUX.empty()) names.push_back({PageNameField::kFeed, s.FLUX});
  if (!s.PLAN.empty()) names.push_back({PageNameField::kSitemap, s.PLAN});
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
      message->text = Cp1252Literal(n.field == PageNameField::kFeed      ? "Le nom du flux « "
                                    : n.field == PageNameField::kSitemap ? "Le nom du plan du site « "
                                                                         : "Le nom de page « ") +
                      v +
                      Cp1252Literal(
                          " » ne convient pas : ce doit être un simple nom de fichier du répertoire de base, "
                          "sans / ni \\, sans aucun des caractères : * ? \" < > |, sans blanc au début ni à la fin.");
      return false;
    }
  }
  for (size_t i = 0; i < names.size(); ++i) {
    for (size_t j = i + 1; j < names.size(); ++j) {
      if (UpperCase(names[i].value) == UpperCase(names[j].value)) {
        *field = names[j].field;
        message->text = Cp1252Literal(j < 3 ? "Les trois pages doivent porter des noms différents : « "
                                            : "Le flux et le plan du site doivent porter des noms différents de "
                                              "ceux des pages et l'un de l'autre : « ") +
                        names[i].value + Cp1252Literal(" » et « ") + names[j].value + Cp1252Literal(" ».");
        return false;
      }
    }
  }
  return true;
}

std::string SavedAddress(std::string_view address) {
  std::string saved(TrimBlanks(address));
  if (!saved.empty() && saved.back() != '/') saved.push_back('/');
  return saved;
}

bool CheckAddress(const SiteSettings& s, Message* message) {
  const std::string_view address = TrimBlanks(s.ADRESSE);
  if (address.empty()) {
    if (s.FLUX.empty() && s.PLAN.empty()) return true;
    message->text = Cp1252Literal(
        "Le flux et le plan du site donnent l'adresse complète de chaque page : donnez l'adresse publique du "
        "site (par exemple https://www.exemple.fr/).");
    return false;
  }
  const std::string upper = UpperCase(address);
  size_t at = upper.starts_with("HTTPS://") ? 8 : upper.starts_with("HTTP://") ? 7 : 0;
  bool good = at > 0;
  const size_t host_start = at;
  // The host, and a port after it: ASCII letters, digits, dots and dashes,
  // or characters outside ASCII, which the feed and the sitemap write in the
  // host's "xn--" form.
  std::u32string label;
  bool label_good = true;
  const auto end_label = [&] {
    label_good = label_good && (label.empty() || AsciiLabel(label).has_value());
    label.clear();
  };
  bool in_port = false;
  while (good && at < address.size() && address[at] != '/') {
    size_t length;
    const char32_t c = CodePointAt(address.substr(at), &length);
    good = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == ':' || c >= 0x80;
    in_port = in_port || c == ':';
    if (c == '.' || c == ':') {
      end_label();
    } else if (!in_port) {
      label.push_back(c);
    }
    at += length;
  }
  end_label();
  const std::string_view host = address.substr(host_start, at - host_start);
  const size_t colon = host.find(':');
  good = good && !host.empty() && host.front() != '.' && host.front() != '-' && host.front() != ':' &&
         (colon == std::string_view::npos ||
          (colon + 1 < host.size() && host.find_first_not_of("0123456789", colon + 1) == std::string_view::npos));
  // The path: printable, no blank, no query nor fragment.
  for (; good && at < address.size(); ++at) {
    const unsigned char c = static_cast<unsigned char>(address[at]);
    good = c > 0x20 && c != 0x7F && c != '?' && c != '#' && c != '"' && c != '<' && c != '>' && c != '\\';
  }
  if (!good) {
    message->text = Cp1252Literal("L'adresse du site « ") + std::string(address) +
                    Cp1252Literal(
                        " » ne convient pas : elle commence par http:// ou https://, puis le nom du site (lettres, "
                        "chiffres, points et tirets), puis éventuellement un chemin, sans blanc, sans ? ni #.");
  } else if (!label_good) {
    good = false;
    message->text = Cp1252Literal("Le nom du site dans l'adresse « ") + std::string(address) +
                    Cp1252Literal(
                        " » ne peut pas s'écrire pour Internet : chaque partie entre deux points est faite de lettres, "
                        "de chiffres et de tirets, 63 au plus une fois écrite ; tapez-le sous sa forme en xn-- "
                        "(par exemple https://xn--t-9fab.fr/ pour https://été.fr/).");
  }
  return good;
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
