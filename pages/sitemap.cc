#include "pages/sitemap.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/files.h"
#include "settings/site_settings.h"
#include "util/encoding.h"
#include "util/idna.h"

namespace quorvo {

std::string PageAddress(std::string_view site_address, std::string_view base_folder, std::string_view path) {
  std::string address(site_address);
  if (path.starts_with(base_folder)) path.remove_prefix(base_folder.size());
  const std::string utf8 = Utf8FromCp1252(path);
  for (const char ch : utf8) {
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
    if (c > 0x20 && c < 0x7F) {
      out->push_back(static_cast<char>(c));
      continue;
    }
    char wide[16];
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
  const size_t host_end = std::min(all.find(U'/', host_start), all.size());
  std::string out;
  AppendEncoded(&out, all.substr(0, host_start));
  // The host's labels, then the port as it is.
  std::u32string_view host = all.substr(host_start, host_end - host_start);
  const size_t colon = host.find(U':');
  const std::u32string_view port = colon == std::u32string_view::npos ? U"" : host.substr(colon);
  host = host.substr(0, host.size() - port.size());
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
  const std::string_view stem = dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
  const std::string_view extension = name.substr(stem.size());
  std::vector<std::string> names;
  for (size_t n = 1; (n - 1) * limit < addresses; ++n) {
    names.push_back(std::string(stem) + std::to_string(n) + std::string(extension));
  }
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
          out.WriteLine("<sitemap><loc>" + XmlEscaped(PageAddress(site_address, "", names[file])) + "</loc><lastmod>" +
                        W3cDate(now) + "</lastmod></sitemap>");
        }
        out.WriteLine("</sitemapindex>");
        return true;
      },
      err);
}

}  // namespace quorvo
