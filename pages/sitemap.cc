/*
 * Turns table rows into sitemap XML and recognises the files it wrote earlier. A row's path goes
 * through PageAddress and UrlLine; SplitSitemap measures those lines to choose the cuts, and
 * WriteSitemapFiles builds them again from the cuts, so both need the same table, rows, folder and
 * site address. The new set is first written as replacements and takes its place once the last one
 * is whole. Leftover parts are then removed if IsOwnSitemap accepts them, which it decides by
 * comparing lines with the constants used for writing.
 */
#include "pages/sitemap.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "platform/files.h"
#include "settings/outputs.h"
#include "settings/site_settings.h"
#include "util/encoding.h"
#include "util/idna.h"
#include "util/text.h"

namespace quorvo {

std::string PageAddress(std::string_view site_address, std::string_view base_folder, std::string_view path) {
  std::string address(site_address);
  // The match is byte for byte, case included; a path outside the folder is kept whole. The index
  // passes an empty folder, which removes nothing.
  if (path.starts_with(base_folder)) path.remove_prefix(base_folder.size());
  // Escaping works on UTF-8 bytes, so the conversion comes first: "é" is one byte, E9, in the
  // path, then C3 A9, and comes out as "%C3%A9".
  const std::string utf8 = Utf8FromCp1252(path);
  for (const char ch : utf8) {
    // Unsigned, since a negative char would print as eight hex digits and be cut to the wrong
    // escape.
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '\\') {
      address.push_back('/');
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
               c == '_' || c == '~') {
      address.push_back(ch);
    } else {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      address += escape;
    }
  }
  return address;
}

namespace {

// The characters as UTF-8, each byte of them outside printable ASCII as "%"
// and two hex digits.
void AppendEncoded(std::string* out, std::u32string_view chars) {
  std::string system;
  for (const char32_t c : chars) {
    // The blank, 0x20, is left out and becomes "%20". A "%" passes as it is, so escapes already in
    // the address are not escaped twice.
    if (c > 0x20 && c < 0x7F) {
      out->push_back(static_cast<char>(c));
      continue;
    }
    char wide[16];
    // A character without a Windows-1252 byte is handed on as the mark and six hex digits, which
    // hold any code point up to 10FFFF: U+0416 becomes the mark and "000416".
    std::snprintf(wide, sizeof wide, "%c%06X", kWideMark, static_cast<unsigned>(c));
    const std::optional<unsigned char> byte = Cp1252OfCodePoint(c);
    const std::string utf8 = Utf8FromCp1252(byte ? std::string(1, static_cast<char>(*byte)) : std::string(wide));
    for (const char b : utf8) {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", static_cast<unsigned char>(b));
      *out += escape;
    }
  }
}

}  // namespace

std::string PublicAddress(std::string_view address) {
  const std::string saved = SavedAddress(address);
  std::u32string chars;
  for (size_t at = 0; at < saved.size();) {
    size_t length;
    chars.push_back(CodePointAt(std::string_view(saved).substr(at), &length));
    at += length;
  }
  const std::u32string_view all = chars;
  const size_t scheme = all.find(U"://");
  const size_t host_start = scheme == std::u32string_view::npos ? 0 : scheme + 3;
  // Without a "/" after the host, find gives npos, and min makes the host run to the end.
  const size_t host_end = std::min(all.find(U'/', host_start), all.size());
  std::string out;
  AppendEncoded(&out, all.substr(0, host_start));
  // The host's labels, then the port as it is.
  std::u32string_view host = all.substr(host_start, host_end - host_start);
  const size_t colon = host.find(U':');
  const std::u32string_view port = colon == std::u32string_view::npos ? U"" : host.substr(colon);
  // The port leaves the host before the split at dots; otherwise the last label would be
  // "fr:8080".
  host = host.substr(0, host.size() - port.size());
  // "<=" lets the empty label after a final dot be visited too. On the last label dot equals the
  // host's size, so no dot is added and start passes the end.
  for (size_t start = 0; start <= host.size();) {
    const size_t dot = std::min(host.find(U'.', start), host.size());
    const std::u32string_view label = host.substr(start, dot - start);
    if (std::optional<std::string> ascii = AsciiLabel(label)) {
      out += *ascii;
    } else {
      AppendEncoded(&out, label);
    }
    if (dot < host.size()) out.push_back('.');
    start = dot + 1;
  }
  AppendEncoded(&out, port);
  AppendEncoded(&out, all.substr(host_end));
  return out;
}

// One pass over the input, so the "&" of a reference just written is not escaped again. A second
// call would do so, giving "&amp;amp;" for "&"; callers must escape a text once.
std::string XmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

// Zero padding gives ten characters for a four-digit year, the width DatedForm later requires.
std::string W3cDate(const DateTime& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
  return text;
}

std::vector<std::string> SitemapFileNames(std::string_view name, size_t addresses, size_t limit) {
  if (addresses <= limit) return {std::string(name)};
  std::vector<std::string> names;
  // Counts parts by rounding up: 5 addresses with a limit of 2 give parts 1, 2 and 3, as 0, 2 and
  // 4 are below 5 and 6 is not. The limit must be at least 1, or the product never reaches the
  // count.
  for (size_t n = 1; (n - 1) * limit < addresses; ++n) names.push_back(SitemapPartName(name, n));
  names.emplace_back(name);
  return names;
}

namespace {

// These texts are also what IsOwnSitemap compares with: after a change here, files written with
// the former text are no longer recognised as ours.
constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr std::string_view kNamespace = "http://www.sitemaps.org/schemas/sitemap/0.9";
const std::string kUrlsetOpen = "<urlset xmlns=\"" + std::string(kNamespace) + "\">";
const std::string kIndexOpen = "<sitemapindex xmlns=\"" + std::string(kNamespace) + "\">";
constexpr std::string_view kUrlsetClose = "</urlset>";
constexpr std::string_view kIndexClose = "</sitemapindex>";

// A line as the file holds it: its bytes and CR LF.
uint64_t LineBytes(std::string_view line) { return line.size() + 2; }

// The line of a page; `site` is the site's address, escaped for XML.
std::string UrlLine(std::string_view site, std::string_view base_folder, const PageRow& row) {
  // PageAddress copies the site as given, so the escaped form passes through it unchanged.
  std::string line = "<url><loc>" + PageAddress(site, base_folder, row.path) + "</loc>";
  if (row.modified) line += "<lastmod>" + W3cDate(*row.modified) + "</lastmod>";
  line += "</url>";
  return line;
}

// The bytes of an address list's head and foot.
uint64_t UrlsetFrameBytes() {
  // With the present constants this is 40 + 39 + 62 + 11 = 152 bytes. It must follow the lines
  // that WriteSitemapFiles puts around the addresses, or the parts miss the byte limit.
  return LineBytes(kDeclaration) + LineBytes(kSitemapMarker) + LineBytes(kUrlsetOpen) + LineBytes(kUrlsetClose);
}

}  // namespace

SitemapSplit SplitSitemap(std::string_view site_address, std::string_view base_folder, std::string_view name,
                          const PageTable& table, const std::vector<int32_t>& rows, size_t limit, uint64_t byte_limit) {
  // A page's part of its address is letters, digits, "-._~", "%" escapes and
  // "/": only the site's address may need escaping, once.
  const std::string site = XmlEscaped(site_address);
  SitemapSplit split;
  size_t count = 0;
  uint64_t bytes = UrlsetFrameBytes();
  for (size_t i = 0; i < rows.size(); ++i) {
    const uint64_t line = LineBytes(UrlLine(site, base_folder, table.row(rows[i])));
    // The test on count keeps a part from being empty: a line that passes the byte limit by itself
    // still gets a file of its own. Reaching the byte limit exactly is allowed.
    if (count > 0 && (count == limit || bytes + line > byte_limit)) {
      // Row i opens the next part, so i is the exclusive end of this one. Three rows with a limit
      // of 2 give the ends 2 and 3.
      split.ends.push_back(i);
      count = 0;
      bytes = UrlsetFrameBytes();
    }
    ++count;
    bytes += line;
  }
  // The last part is closed here, even with no rows: ends is then {0}, one file of head and foot.
  split.ends.push_back(rows.size());
  if (split.ends.size() == 1) {
    split.names = {std::string(name)};
  } else {
    for (size_t n = 1; n <= split.ends.size(); ++n) split.names.push_back(SitemapPartName(name, n));
    split.names.emplace_back(name);
  }
  return split;
}

namespace {

// Removes the parts of `name`'s pattern in `folder` that this program wrote
// and `split` does not name.
void RemoveStaleParts(FileSystem& fs, const std::string& folder, std::string_view name, const SitemapSplit& split) {
  const OutputFile parts = SitemapParts(name);
  std::vector<DirEntry> entries;
  std::vector<std::string> warnings;
  std::string err;
  // Cleaning up is optional: if the folder can't be listed, the old parts stay and the sitemap
  // still counts as written.
  if (!fs.ListDirectory(folder, &entries, &warnings, &err)) return;
  for (const DirEntry& e : entries) {
    if (e.kind != EntryKind::kFile || !parts.Names(e.name)) continue;
    // Windows file names ignore case, so "PLAN1.XML" on disk is the "plan1.xml" just written and
    // must not be removed.
    const bool named = std::any_of(split.names.begin(), split.names.end(),
                                   [&](const std::string& n) { return UpperCase(n) == UpperCase(e.name); });
    // The name alone does not prove whose file it is, so the content is checked before removal;
    // that check comes last because it opens the file.
    if (!named && IsOwnSitemap(fs, folder + e.name)) fs.RemoveFile(folder + e.name, &err);
  }
}

}  // namespace

bool WriteSitemapFiles(FileSystem& fs, std::string_view site_address, std::string_view base_folder,
                       std::string_view name, const PageTable& table, const std::vector<int32_t>& rows,
                       const SitemapSplit& split, const DateTime& now, std::string* err) {
  const std::string folder(base_folder);
  const std::string site = XmlEscaped(site_address);
  const size_t lists = split.ends.size();
  std::vector<Replacement> written;
  // Discards the pending replacements from `first` on; `written` keeps them in the order they will
  // be committed.
  const auto drop_from = [&](size_t first) {
    for (size_t i = first; i < written.size(); ++i) DropReplacement(fs, written[i]);
  };
  try {
    // The address lists.
    for (size_t file = 0; file < lists; ++file) {
      const size_t from = file == 0 ? 0 : split.ends[file - 1], to = split.ends[file];
      Replacement replacement;
      const bool made = WriteReplacement(
          fs, folder + split.names[file],
          [&](LineWriter& out) {
            out.WriteLine(kDeclaration);
            out.WriteLine(kSitemapMarker);
            out.WriteLine(kUrlsetOpen);
            for (size_t i = from; i < to; ++i) out.WriteLine(UrlLine(site, base_folder, table.row(rows[i])));
            out.WriteLine(kUrlsetClose);
            return true;
          },
          &replacement, err);
      if (!made) {
        drop_from(0);
        return false;
      }
      written.push_back(replacement);
    }
    // The index of the numbered files.
    if (lists > 1) {
      Replacement replacement;
      const bool made = WriteReplacement(
          fs, folder + split.names.back(),
          [&](LineWriter& out) {
            out.WriteLine(kDeclaration);
            out.WriteLine(kSitemapMarker);
            out.WriteLine(kIndexOpen);
            for (size_t file = 0; file < lists; ++file) {
              // The part names are already relative to the site, hence the empty folder. The raw
              // site address is used because the whole result is escaped here.
              out.WriteLine("<sitemap><loc>" + XmlEscaped(PageAddress(site_address, "", split.names[file])) +
                            "</loc><lastmod>" + W3cDate(now) + "</lastmod></sitemap>");
            }
            out.WriteLine(kIndexClose);
            return true;
          },
          &replacement, err);
      if (!made) {
        drop_from(0);
        return false;
      }
      written.push_back(replacement);
    }
  } catch (...) {  // an allocation failure: the old set stays
    drop_from(0);
    throw;
  }
  // Every file is whole: the parts take their places, the index last, so
  // that the index never names a part older than itself.
  for (size_t i = 0; i < written.size(); ++i) {
    if (!CommitReplacement(fs, written[i], err)) {
      // Files renamed before the failure keep their new content; what is dropped are the
      // replacements not yet tried.
      drop_from(i + 1);
      return false;
    }
  }
  // Only after the last rename, as until then the old index may still name these parts.
  RemoveStaleParts(fs, folder, name, split);
  return true;
}

bool WriteSitemap(FileSystem& fs, std::string_view site_address, std::string_view base_folder, std::string_view name,
                  const PageTable& table, const std::vector<int32_t>& rows, const DateTime& now, std::string* err,
                  size_t limit, uint64_t byte_limit) {
  const SitemapSplit split = SplitSitemap(site_address, base_folder, name, table, rows, limit, byte_limit);
  return WriteSitemapFiles(fs, site_address, base_folder, name, table, rows, split, now, err);
}

namespace {

// Whether `line` is `head`, then text without markup, then `tail`.
bool Form(std::string_view line, std::string_view head, std::string_view tail) {
  // The size check comes first: it keeps head and tail from sharing characters and the length
  // below from wrapping round under zero.
  if (line.size() < head.size() + tail.size() || !line.starts_with(head) || !line.ends_with(tail)) return false;
  return line.substr(head.size(), line.size() - head.size() - tail.size()).find_first_of("<>") ==
         std::string_view::npos;
}

// A "<lastmod>yyyy-mm-dd</lastmod>" and what follows it.
bool DatedForm(std::string_view line, std::string_view head, std::string_view tail) {
  const size_t loc_end = line.find("</loc>");
  if (loc_end == std::string_view::npos) return false;
  const std::string_view dated = line.substr(loc_end + 6);
  // The lengths are "<lastmod>" 9, the date 10 and "</lastmod>" 10. The date is checked for its
  // length and for markup, not for digits.
  return Form(line.substr(0, loc_end + 6), head, "</loc>") &&
         Form(dated, "<lastmod>", "</lastmod>" + std::string(tail)) && dated.size() == 9 + 10 + 10 + tail.size();
}

// The most bytes read of a file of the version without the marker: the
// largest it could write was past 100 MB.
constexpr uint64_t kOldSitemapReadBytes = 256ull << 20;

}  // namespace

bool IsOwnSitemap(FileSystem& fs, const std::string& path) {
  std::string err;
  EntryInfo info;
  if (!fs.GetInfo(path, &info, &err) || info.kind != EntryKind::kFile) return false;
  std::unique_ptr<LineReader> in = fs.OpenForReading(path, &err);
  if (!in) return false;
  in->LimitTo(kOldSitemapReadBytes);
  std::string line;
  if (!in->ReadLine(&line) || line != kDeclaration || !in->ReadLine(&line)) return false;
  // With the marker, the opening tag after it settles the question and the rest is not read.
  if (line == kSitemapMarker) return in->ReadLine(&line) && (line == kUrlsetOpen || line == kIndexOpen);
  // The version before the marker: every line one of its writer's, CR LF after each.
  const bool index = line == kIndexOpen;
  if (!index && line != kUrlsetOpen) return false;
  // Adds up the size the file would have with CR LF after each line. A file with LF alone is one
  // byte shorter per line, so the comparison with its real size at the end refuses it.
  uint64_t bytes = LineBytes(kDeclaration) + LineBytes(line);
  bool closed = false;
  while (in->ReadLine(&line)) {
    bytes += LineBytes(line);
    // A line after the closing tag means that something else added to the file.
    if (closed) return false;
    if (line == (index ? kIndexClose : kUrlsetClose)) {
      closed = true;
    } else if (index ? !DatedForm(line, "<sitemap><loc>", "</sitemap>")
                     : !(Form(line, "<url><loc>", "</loc></url>") || DatedForm(line, "<url><loc>", "</url>"))) {
      return false;
    }
  }
  return closed && !in->failed() && !in->limited() && bytes == info.size;
}

}  // namespace quorvo
