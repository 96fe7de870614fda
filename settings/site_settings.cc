#include "settings/site_settings.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "settings/outputs.h"
#include "util/encoding.h"
#include "util/idna.h"
#include "util/text.h"

namespace quorvo {
namespace {

// One row serves both directions: the member pointer is assigned through when reading and read
// through when writing. With the "=" in the name, a line "NEWSX=1" is not taken for NEWS.
struct Key {
  std::string_view name;  // with its "="
  std::string SiteSettings::*field;
};

// The order here is the order of the lines in the written file. The twelfth line, AUTORISE, has no
// field and so no row: WriteSettings adds it and ReadSettings passes over it.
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
constexpr std::array<Key, 10> kOptionKeys = {{
    {"ADRESSE=", &SiteSettings::ADRESSE},
    {"MOBILE=", &SiteSettings::MOBILE},
    {"FLUX=", &SiteSettings::FLUX},
    {"PLAN=", &SiteSettings::PLAN},
    {"REMPLACER=", &SiteSettings::REMPLACER},
    // A site as it is kept today.
    {"ACTUEL=", &SiteSettings::ACTUEL},
    {"NOM=", &SiteSettings::NOM},
    {"JOURS_TOUS=", &SiteSettings::JOURS_TOUS},
    {"JOURS_RECHERCHE=", &SiteSettings::JOURS_RECHERCHE},
    // The text index.
    {"TEXTE=", &SiteSettings::TEXTE},
}};

// A value on one line: each CR LF, CR or LF becomes one blank.
std::string OneLine(std::string_view value) {
  // A break left in a value would end its line, and the rest would be read as a line of its own:
  // LIBRE holding "x", a break and "ACTIF=1" would come back as a change of ACTIF.
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    if (c == '\r' || c == '\n') {
      // Steps over the LF of a CR LF pair, so the pair gives one blank and not two.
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
  // Taken as it stands, whether or not the file exists.
  if (!program.settings_file.empty()) return program.settings_file;
  const std::string file_name = program.base_name + ".INI";
  const std::string beside = program.directory + "\\" + file_name;
  // Anything of that name beside the program is its settings file, were it a
  // folder: a run then says what is wrong with it.
  EntryInfo info;
  std::string err;
  // The existing entry is looked for first, so a portable copy is kept even in a folder that takes
  // no new files. A failed look only means "not there": its reason in err is dropped.
  if (fs.GetInfo(beside, &info, &err) || (program.settings_beside_when_writable && fs.CanCreateIn(program.directory))) {
    return beside;
  }
  return program.config_home + "\\" + program.own_folder + "\\" + file_name;
}

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A line of the file as read, before its text is decoded.
struct FileLine {
  int number;
  std::string text;
  bool cut;  // longer than a value may be: given cut
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The known key of `upper` (no "="), or null.
const Key* FindKey(std::string_view upper) {
  for (std::span<const Key> keys : {std::span<const Key>(kKeys), std::span<const Key>(kOptionKeys)}) {
    for (const Key& key : keys) {
      if (key.name.substr(0, key.name.size() - 1) == upper) return &key;
    }
  }
  return nullptr;
}

bool IsFlag(std::string SiteSettings::*field) {
  return field == &SiteSettings::IMAGES || field == &SiteSettings::FRAME || field == &SiteSettings::JAVA ||
         field == &SiteSettings::SOUND || field == &SiteSettings::ACTIF || field == &SiteSettings::MOBILE ||
         field == &SiteSettings::ACTUEL || field == &SiteSettings::TEXTE;
}

// A value as a warning quotes it: its first 40 bytes, control characters
// shown as "?".
std::string Quoted(std::string_view value) {
  std::string out;
  for (unsigned char c : value.substr(0, 40)) out.push_back(c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c));
  if (value.size() > 40) out += "\x85";  // "…"
  return out;
}

}  // namespace

bool ReadSettings(FileSystem& fs, const std::string& path, SiteSettings* settings, std::string* err,
                  std::vector<SettingsWarning>* warnings) {
  std::vector<SettingsWarning> ignored;
  if (warnings == nullptr) warnings = &ignored;
  warnings->clear();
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
  // Room for the longest value in UTF-8 (three bytes for a character of the
  // code page, four for a wide one of seven), its key and blanks: a longer
  // line is given cut, never held whole.
  constexpr size_t kLongestLine = 3 * kLongestValue + 64;
  reader->LimitLinesTo(kLongestLine);
  std::vector<FileLine> lines;
  bool bom = false;
  bool utf8 = true;   // every line is valid UTF-8...
  bool high = false;  // ...and some byte is above 127: the file was saved as UTF-8
  std::string line;
  for (int number = 1; reader->ReadLine(&line); ++number) {
    if (number == 1 && line.starts_with(kByteOrderMark)) {
      bom = true;
      line.erase(0, kByteOrderMark.size());
    }
    if (TrimBlanks(line).empty()) continue;
    for (unsigned char c : line) high = high || c > 127;
    utf8 = utf8 && IsValidUtf8(line);
    const bool cut = line.size() > kLongestLine;
    lines.push_back({number, std::move(line), cut});
  }
  if (reader->failed()) {
    *settings = SiteSettings();
    *err = ShownPath(path) + Cp1252Literal(": lecture interrompue");
    return false;
  }
  const std::string shown = ShownPath(path);
  const auto warn = [&](const FileLine& l, std::string_view key, const std::string& what, bool refused = false) {
    warnings->push_back({l.number, std::string(key),
                         shown + Cp1252Literal(", ligne ") + std::to_string(l.number) + " : " + what, refused});
  };
  std::vector<std::pair<const Key*, int>> given;  // each key taken, and the line it was last taken from
  for (FileLine& l : lines) {
    // Each character, as the file holds it: one that Windows-1252 lacks is
    // kept as a wide character (a folder named "Łódź" stays that folder).
    std::optional<std::string> text;
    if (bom || (utf8 && high)) {
      text = SystemTextFromUtf8(l.text);
      if (!text && !l.cut) warn(l, "", Cp1252Literal("texte qui n'est pas de l'UTF-8 valide, lu en Windows-1252"));
    }
    // Read as Windows-1252, a byte the code page leaves undefined (0x81,
    // 0x8D, 0x8F, 0x90, 0x9D) is held as the wide character it stands for,
    // as UTF-8 would give it: the same character, written back the same; a
    // byte 0x81 followed by hex digits is that byte still, never a mark.
    if (!text) text = SystemTextFromUtf8(Utf8FromCp1252(SystemTextFromCp1252(l.text)));
    if (text) l.text = std::move(*text);
    const size_t equals = l.text.find('=');
    if (equals == std::string::npos) {
      warn(l, "", Cp1252Literal("ligne sans « = », ignorée"));
      continue;
    }
    const std::string_view written = std::string_view(l.text).substr(0, equals);
    size_t from = 0, to = written.size();
    while (from < to && IsBlank(written[from])) ++from;
    while (to > from && IsBlank(written[to - 1])) --to;
    const std::string_view name = written.substr(from, to - from);
    if (name.empty()) {
      warn(l, "", Cp1252Literal("ligne sans clé avant « = », ignorée"));
      continue;
    }
    const std::string upper = UpperCase(name);
    if (upper == "AUTORISE") continue;  // written by every version, and read by none
    const Key* key = FindKey(upper);
    if (key == nullptr) {
      warn(l, name, Cp1252Literal("clé inconnue « ") + std::string(name) + Cp1252Literal(" »"));
      continue;
    }
    const std::string_view key_name = key->name.substr(0, key->name.size() - 1);
    std::string_view value = std::string_view(l.text).substr(equals + 1);
    if (name.size() != written.size()) {
      // "FLUX = f.xml" as an owner writes it by hand; the program never
      // writes blanks before the "=", so a value after them is taken without
      // its first blanks. Written tight, a value keeps its blanks.
      while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
      warn(l, key_name,
           Cp1252Literal("blancs retirés autour de la clé « ") + std::string(key_name) + Cp1252Literal(" »"));
    }
    if (l.cut || value.size() > kLongestValue) {
      warn(l, key_name,
           Cp1252Literal("la valeur de « ") + std::string(key_name) +
               Cp1252Literal(" » dépasse 65 536 octets : elle n'est pas prise ; raccourcissez-la"),
           true);
      continue;
    }
    if (value.find('\0') != std::string_view::npos) {
      warn(l, key_name,
           Cp1252Literal("la valeur de « ") + std::string(key_name) +
               Cp1252Literal(" » contient un caractère nul : elle n'est pas prise ; corrigez-la"),
           true);
      continue;
    }
    const auto before = std::find_if(given.begin(), given.end(), [&](const auto& g) { return g.first == key; });
    if (before != given.end()) {
      warn(l, key_name,
           Cp1252Literal("clé « ") + std::string(key_name) + Cp1252Literal(" » déjà donnée ligne ") +
               std::to_string(before->second) + Cp1252Literal(" ; la valeur de cette ligne-ci est prise"));
      before->second = l.number;
    } else {
      given.emplace_back(key, l.number);
    }
    std::string taken(value);
    if (IsFlag(key->field) && !taken.empty() && taken != "0" && taken != "1") {
      const char* as = ReadsAsOne(taken) ? "1" : "0";
      warn(l, key_name,
           Cp1252Literal("valeur « ") + Quoted(taken) + Cp1252Literal(" » de « ") + std::string(key_name) +
               Cp1252Literal(" » non reconnue (0 ou 1), prise comme ") + as);
      taken = as;
    }
    settings->*key->field = std::move(taken);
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

bool LoadSettings(FileSystem& fs, const ProgramInfo& program, SiteSettings* settings, Message* message,
                  std::vector<SettingsWarning>* warnings) {
  const std::string path = SettingsFilePath(fs, program);
  std::string err;
  warnings->clear();
  if (PrepareFolder(fs, program, path, &err) && ReadSettings(fs, path, settings, &err, warnings)) return true;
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
  std::vector<std::string> lines;
  bool wide = false;
  const auto add = [&](const Key& key) {
    const std::string& value = settings.*key.field;
    wide = wide || HoldsWide(value);
    lines.push_back(std::string(key.name) + OneLine(value));
    return value.size() <= kLongestValue;
  };
  bool fits = true;
  for (const Key& key : kKeys) {
    if (key.field == &SiteSettings::IMAGES) lines.push_back("AUTORISE=OUI");
    fits = add(key) && fits;
  }
  for (const Key& key : kOptionKeys) {
    if (!(settings.*key.field).empty()) fits = add(key) && fits;
  }
  if (!fits) {
    *err = ShownPath(path) + Cp1252Literal(": une valeur dépasse 65 536 octets ; raccourcissez-la");
    return false;
  }
  // Windows-1252, unless a value holds a character the code page lacks: then
  // UTF-8, which the reader takes as well. Bytes of the code page that would
  // also read as UTF-8 ("Ã©" is "é" there) go as UTF-8 after a byte-order
  // mark, which the reader takes for UTF-8 for sure. Never the wide
  // characters' marks.
  bool high = false, valid = true;
  for (const std::string& line : lines) {
    for (unsigned char c : line) high = high || c > 127;
    valid = valid && IsValidUtf8(line);
  }
  const bool bom = !wide && high && valid;
  return ReplaceFile(
      fs, path,
      [&](LineWriter& out) {
        for (size_t i = 0; i < lines.size(); ++i) {
          if (!wide && !bom) {
            out.WriteLine(lines[i]);
          } else {
            out.WriteLine((bom && i == 0 ? std::string(kByteOrderMark) : "") + Utf8FromCp1252(lines[i]));
          }
        }
        return true;
      },
      err);
}

// "0" counts as saved: only an empty ACTIF marks a first use.
bool NeverSaved(const SiteSettings& settings) { return settings.ACTIF.empty(); }

bool CheckBaseFolder(FileSystem& fs, const std::string& folder, Message* message) {
  if (FolderPath(folder) == "\\") {
    message->text = Cp1252Literal(
        "Le répertoire de base ne peut pas être la racine « / », qui contient tous les autres : "
        "choisissez le répertoire du site.");
    return false;
  }
  // A drive's root ("C:\\") holds the whole drive, as "/" the whole system.
  const std::string path = FolderPath(folder);
  if (path.size() == 3 && path[1] == ':' && path[2] == '\\' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
    // The path first: a line break inside it would hide it.
    message->text = path + Cp1252Literal(
                               " est la racine d'un lecteur, qui contient tous les autres dossiers : le répertoire "
                               "de base ne peut pas l'être ; choisissez le répertoire du site.");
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
  return CheckOutputNames(s, message, field);
}

std::string SavedAddress(std::string_view address) {
  std::string saved(TrimBlanks(address));
  // An empty address stays empty instead of becoming "/", so the option remains unset.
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

std::optional<int> WindowDays(std::string_view value, int fallback) {
  const std::string_view text = TrimBlanks(value);
  if (text.empty()) return fallback;
  if (text.size() > 5 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const int days = std::stoi(std::string(text));
  if (days > 36500) return std::nullopt;
  return days;
}

bool CheckWindows(const SiteSettings& settings, Message* message) {
  for (const auto& [key, value] : {std::pair{"JOURS_TOUS", &settings.JOURS_TOUS},
                                   std::pair{"JOURS_RECHERCHE", &settings.JOURS_RECHERCHE}}) {
    if (WindowDays(*value, 0)) continue;
    message->text = std::string(key) + Cp1252Literal(" doit être un nombre de jours, de 0 à 36500 (0 : toutes les pages), "
                                                     "ou rester vide ; il vaut : ") + Quoted(*value);
    return false;
  }
  return true;
}

}  // namespace quorvo
