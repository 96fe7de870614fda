// The sitemap (the sitemaps.org 0.9 format): the site's pages with their
// public addresses and their day of change, for search engines.
#ifndef QUORVO_PAGES_SITEMAP_H_
#define QUORVO_PAGES_SITEMAP_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "util/date_time.h"
#include "walk/page_table.h"

namespace quorvo {

// The most addresses one sitemap file may hold, and its most bytes (the
// format's limits: 50,000 addresses, 50 MiB as written, uncompressed).
inline constexpr size_t kSitemapLimit = 50000;
inline constexpr uint64_t kSitemapBytes = 52428800;

// The line after the XML declaration by which the sitemap files tell they
// were written by this program.
inline constexpr std::string_view kSitemapMarker = "<!-- Plan du site fait par Quorvo -->";

// The public address of the page at `path`, a path under `base_folder`
// (which ends with "\"): `site_address` (which ends with "/"), then each
// folder and the file name, percent-encoded from UTF-8 (all but letters,
// digits and "-._~"), joined by "/".
std::string PageAddress(std::string_view site_address, std::string_view base_folder, std::string_view path);

// The site's address as the feed and the sitemap write it, from the address
// as the settings hold it (SavedAddress: blanks around removed, ending with
// "/"): plain ASCII, each label of the host outside ASCII in its "xn--" form
// (util/idna.h), each character of the path outside printable ASCII
// percent-encoded from UTF-8 ("/été/" gives "/%C3%A9t%C3%A9/"). A label that
// has no such form (CheckAddress refuses it) is percent-encoded too.
std::string PublicAddress(std::string_view address);

// Text for XML: "&", "<", ">", the quotes as references.
std::string XmlEscaped(std::string_view text);

// "yyyy-mm-dd": the day of `t` as the W3C date format writes it.
std::string W3cDate(const DateTime& t);

// The files a sitemap of `addresses` addresses named `name` takes when only
// their count splits it: `name` alone up to kSitemapLimit (or `limit`); past
// it, numbered files (the name with 1, 2... before its extension,
// settings/outputs.h) then `name`, their index.
std::vector<std::string> SitemapFileNames(std::string_view name, size_t addresses, size_t limit = kSitemapLimit);

// How the addresses of a sitemap are cut into files.
struct SitemapSplit {
  // The one file (`name`), or the numbered parts and then `name`, their index.
  std::vector<std::string> names;
  // For the one file or each part: the end (exclusive) of its rows.
  std::vector<size_t> ends;
};

// The files the sitemap of `rows` takes: a new part whenever one more
// address would pass `limit` addresses or `byte_limit` bytes as written
// (UTF-8 and CR LF, the file's head and foot included).
SitemapSplit SplitSitemap(std::string_view site_address, std::string_view base_folder, std::string_view name,
                          const PageTable& table, const std::vector<int32_t>& rows, size_t limit = kSitemapLimit,
                          uint64_t byte_limit = kSitemapBytes);

// Writes the sitemap of the `rows` of `table` (under `base_folder`) as the
// files `split` names, in `base_folder`, as one set: every file is written
// under a dot-name first, then the parts are renamed over the old ones, the
// index last; `now` dates the index's entries. Then the parts of the same
// pattern that this program wrote and the new set does not name are
// removed. False with a message naming the file at fault: when a file could
// not be written, every new file goes and the old set stays whole.
bool WriteSitemapFiles(FileSystem& fs, std::string_view site_address, std::string_view base_folder,
                       std::string_view name, const PageTable& table, const std::vector<int32_t>& rows,
                       const SitemapSplit& split, const DateTime& now, std::string* err);

// SplitSitemap, then WriteSitemapFiles.
bool WriteSitemap(FileSystem& fs, std::string_view site_address, std::string_view base_folder, std::string_view name,
                  const PageTable& table, const std::vector<int32_t>& rows, const DateTime& now, std::string* err,
                  size_t limit = kSitemapLimit, uint64_t byte_limit = kSitemapBytes);

// Whether the file at `path` is a sitemap, an index or a part this program
// wrote: its marker after the declaration, or (as the version before the
// marker wrote them) every line one of the writer's, each ending with CR LF.
// Any failure to read it gives false.
bool IsOwnSitemap(FileSystem& fs, const std::string& path);

}  // namespace quorvo

#endif  // QUORVO_PAGES_SITEMAP_H_
