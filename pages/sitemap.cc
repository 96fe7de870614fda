/*
 * Builds the sitemap's XML from listed rows and writes it beside the pages. The file names are
 * settled first, from the number of rows: a single name means one address list, several mean
 * numbered lists with the plain name kept for their index. The lists are then written in order,
 * each taking its own slice of the rows, and the first failure ends the run, so the index is
 * reached only once the lists it names are in place.
 */
#include "pages/sitemap.h"

#include <algorithm>
#include <cstdio>

#include "platform/files.h"
#include "util/encoding.h"

namespace quorvo {

std::string PageAddress(std::string_view site_address, std::string_view base_folder, std::string_view path) {
  std::string address(site_address);
  // A path that does not start with the base folder is kept whole; an empty base removes nothing,
  // which the index uses for bare file names.
  if (path.starts_with(base_folder)) path.remove_prefix(base_folder.size());
  // Escapes are made from UTF-8 bytes, so one character can give several: "ê" becomes the bytes C3
  // AA, hence "%C3%AA".
  const std::string utf8 = Utf8FromCp1252(path);
  for (const char ch : utf8) {
    // Unsigned, so that a byte above 7F is formatted as two hex digits and not as a negative
    // number.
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

std::string W3cDate(const DateTime& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
  return text;
}

std::vector<std::string> SitemapFileNames(std::string_view name, size_t addresses, size_t limit) {
  if (addresses <= limit) return {std::string(name)};
  const size_t dot = name.rfind('.');
  // Only the last dot parts the extension: "a.b.xml" gives "a.b" and ".xml". A name without a dot,
  // or whose only dot comes first, is all stem, and the number goes at its end.
  const std::string_view stem = dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
  const std::string_view extension = name.substr(stem.size());
  std::vector<std::string> names;
  // Rounds up without an empty last file: 5 addresses at 2 a file pass with 0, 2 and 4 and stop at
  // 6, giving three names. `limit` must be at least 1 for the loop to end.
  for (size_t n = 1; (n - 1) * limit < addresses; ++n) {
    names.push_back(std::string(stem) + std::to_string(n) + std::string(extension));
  }
  // The plain name goes last: WriteSitemap takes the index's name from the back and treats all
  // before it as lists.
  names.emplace_back(name);
  return names;
}

namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr std::string_view kNamespace = "http://www.sitemaps.org/schemas/sitemap/0.9";

}  // namespace

bool WriteSitemap(FileSystem& fs, std::string_view site_address, std::string_view base_folder, std::string_view name,
                  const PageTable& table, const std::vector<int32_t>& rows, const DateTime& now, std::string* err,
                  size_t limit) {
  const std::vector<std::string> names = SitemapFileNames(name, rows.size(), limit);
  const std::string folder(base_folder);
  // A page's part of its address is letters, digits, "-._~", "%" escapes and
  // "/": only the site's address may need escaping, once.
  const std::string site = XmlEscaped(site_address);
  // The address lists, each of up to `limit` pages.
  for (size_t file = 0; file < names.size() && (names.size() == 1 || file + 1 < names.size()); ++file) {
    const size_t from = file * limit, to = std::min(rows.size(), from + limit);
    const bool written = ReplaceFile(
        fs, folder + names[file],
        [&](LineWriter& out) {
          out.WriteLine(kDeclaration);
          out.WriteLine("<urlset xmlns=\"" + std::string(kNamespace) + "\">");
          for (size_t i = from; i < to; ++i) {
            const PageRow& row = table.row(rows[i]);
            // `site` is already escaped and PageAddress copies it untouched, so escaping the
            // result again would turn "&amp;" into "&amp;amp;".
            std::string line = "<url><loc>" + PageAddress(site, base_folder, row.path) + "</loc>";
            if (row.modified) line += "<lastmod>" + W3cDate(*row.modified) + "</lastmod>";
            line += "</url>";
            out.WriteLine(line);
          }
          out.WriteLine("</urlset>");
          return true;
        },
        err);
    if (!written) return false;
  }
  if (names.size() == 1) return true;
  // The index of the numbered files.
  return ReplaceFile(
      fs, folder + names.back(),
      [&](LineWriter& out) {
        out.WriteLine(kDeclaration);
        out.WriteLine("<sitemapindex xmlns=\"" + std::string(kNamespace) + "\">");
        for (size_t file = 0; file + 1 < names.size(); ++file) {
          // Here the raw site address is joined first and the whole escaped once.
          out.WriteLine("<sitemap><loc>" + XmlEscaped(PageAddress(site_address, "", names[file])) + "</loc><lastmod>" +
                        W3cDate(now) + "</lastmod></sitemap>");
        }
        out.WriteLine("</sitemapindex>");
        return true;
      },
      err);
}

}  // namespace quorvo
