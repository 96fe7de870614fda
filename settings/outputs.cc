/*
 * Works out from the site's settings which files a run writes, and keeps the list of files the
 * user agreed to have replaced. RunOutputs builds the list of outputs, in which the sitemap's
 * numbered parts are one entry that stands for a whole pattern of names; OutputFile::Names does
 * the matching for both sorts. CheckOutputNames and KeepCurrentConsents both start from that list.
 * The consents live in the REMPLACER setting as names separated by "|", which ConsentedNames
 * splits and AddConsent extends.
 */
#include "settings/outputs.h"

#include "util/encoding.h"
#include "util/text.h"

namespace quorvo {
namespace {

bool Same(std::string_view a, std::string_view b, bool any_case) {
  return any_case ? UpperCase(a) == UpperCase(b) : a == b;
}

}  // namespace

// A numbered part matches as stem, number, extension. For "sitemap.xml" that takes in
// "sitemap12.xml" but neither "sitemap.xml" nor "sitemap01.xml".
bool OutputFile::Names(std::string_view file_name, bool any_case) const {
  if (kind != OutputKind::kSitemapPart) return Same(file_name, name, any_case);
  // At least one character must be left for the number. This also keeps stem and extension from
  // overlapping, and makes front() below valid.
  if (file_name.size() <= stem.size() + extension.size()) return false;
  if (!Same(file_name.substr(0, stem.size()), stem, any_case) ||
      !Same(file_name.substr(file_name.size() - extension.size()), extension, any_case)) {
    return false;
  }
  // The part's number, as the writer gives it: digits, no leading zero.
  const std::string_view number = file_name.substr(stem.size(), file_name.size() - stem.size() - extension.size());
  // Turns away "0" itself as well as "01".
  if (number.front() == '0') return false;
  for (const char c : number) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Cuts at the last dot, so "plan.v2.xml" gives "plan.v2" and ".xml". Without a dot, or with only a
// leading one, the whole name is the stem and the extension is empty.
OutputFile SitemapParts(std::string_view name) {
  OutputFile parts{std::string(name), OutputKind::kSitemapPart, PageNameField::kSitemap, "", ""};
  const size_t dot = name.rfind('.');
  parts.stem = std::string(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
  parts.extension = std::string(name.substr(parts.stem.size()));
  return parts;
}

// "recherche.htm" gives "recherche-texte". The help of the text search option
// (settings/form_description.cc) quotes this ending.
std::string TextIndexFolderName(std::string_view search_page) {
  const size_t dot = search_page.rfind('.');
  const std::string_view stem = dot == std::string_view::npos || dot == 0 ? search_page : search_page.substr(0, dot);
  return std::string(stem) + "-texte";
}

// The reverse of Names: any n from 1 up gives a name that the parts entry accepts.
std::string SitemapPartName(std::string_view name, size_t n) {
  const OutputFile parts = SitemapParts(name);
  return parts.stem + std::to_string(n) + parts.extension;
}

std::vector<OutputFile> RunOutputs(const SiteSettings& s) {
  std::vector<OutputFile> outputs = {
      {s.NEWS, OutputKind::kPage, PageNameField::kNews, "", ""},
      {s.ALL, OutputKind::kPage, PageNameField::kAll, "", ""},
      {s.SEARCH, OutputKind::kPage, PageNameField::kSearch, "", ""},
  };
  if (!s.FLUX.empty()) outputs.push_back({s.FLUX, OutputKind::kFeed, PageNameField::kFeed, "", ""});
  if (!s.PLAN.empty()) {
    outputs.push_back({s.PLAN, OutputKind::kSitemap, PageNameField::kSitemap, "", ""});
    outputs.push_back(SitemapParts(s.PLAN));
  }
  if (s.TEXTE == "1") {
    // The folder's name comes from the search page's, so it carries that page's field.
    outputs.push_back({TextIndexFolderName(s.SEARCH), OutputKind::kTextIndex, PageNameField::kSearch, "", ""});
  }
  return outputs;
}

// The first match wins. The pointer leads into the caller's vector and dies with it.
const OutputFile* OutputNamed(const std::vector<OutputFile>& outputs, std::string_view file_name) {
  for (const OutputFile& output : outputs) {
    if (output.Names(file_name)) return &output;
  }
  return nullptr;
}

// With PLAN "sitemap.xml", a feed named "sitemap2.xml" is refused and *field is the feed's. On
// success neither *message nor *field is touched.
bool CheckOutputNames(const SiteSettings& s, Message* message, PageNameField* field) {
  if (s.PLAN.empty()) return true;
  if (s.PLAN.front() == '.') {
    *field = PageNameField::kSitemap;
    message->text = Cp1252Literal("Le nom du plan du site « ") + s.PLAN +
                    Cp1252Literal(
                        " » ne convient pas : il ne peut pas commencer par un point, ses parties "
                        "numérotées seraient des fichiers cachés.");
    return false;
  }
  const OutputFile parts = SitemapParts(s.PLAN);
  for (const OutputFile& output : RunOutputs(s)) {
    // The parts entry is the pattern itself, so it is not held against itself.
    if (output.kind == OutputKind::kSitemapPart || !parts.Names(output.name)) continue;
    *field = output.field;
    message->text = Cp1252Literal("Le nom « ") + output.name +
                    Cp1252Literal(" » est celui d'une partie numérotée du plan du site « ") + s.PLAN +
                    Cp1252Literal(" » (") + SitemapPartName(s.PLAN, 1) + ", " + SitemapPartName(s.PLAN, 2) +
                    Cp1252Literal("...) : choisissez un autre nom.");
    return false;
  }
  return true;
}

// Blanks around names and empty pieces are dropped: "a.xml | b.xml||" gives "a.xml" and "b.xml".
std::vector<std::string> ConsentedNames(const SiteSettings& s) {
  std::vector<std::string> names;
  std::string_view rest = s.REMPLACER;
  while (!rest.empty()) {
    const size_t bar = rest.find('|');
    const std::string_view name = TrimBlanks(rest.substr(0, bar));
    if (!name.empty()) names.emplace_back(name);
    rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
  }
  return names;
}

bool Consented(const SiteSettings& s, std::string_view file_name) {
  for (const std::string& name : ConsentedNames(s)) {
    if (Same(name, file_name, true)) return true;
  }
  return false;
}

void AddConsent(SiteSettings* s, std::string_view file_name) {
  if (Consented(*s, file_name)) return;
  if (!s->REMPLACER.empty()) s->REMPLACER += '|';
  s->REMPLACER += file_name;
}

// Drops consents for names that are no longer outputs, and those for the three pages. If FLUX goes
// from "a.xml" to "b.xml", the consent for "a.xml" is forgotten.
void KeepCurrentConsents(SiteSettings* s) {
  const std::vector<OutputFile> outputs = RunOutputs(*s);
  std::string kept;
  for (const std::string& name : ConsentedNames(*s)) {
    const OutputFile* output = OutputNamed(outputs, name);
    if (output == nullptr || output->kind == OutputKind::kPage) continue;
    if (!kept.empty()) kept += '|';
    kept += name;
  }
  s->REMPLACER = kept;
}

std::string NotReplacedText(std::string_view file_name) {
  return Cp1252Literal("Le fichier « ") + std::string(file_name) +
         Cp1252Literal(" » existe déjà et n'a pas été écrit par Quorvo : non remplacé");
}

}  // namespace quorvo
