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

// The most addresses one sitemap file may hold (the format's limit).
inline constexpr size_t kSitemapLimit = 50000;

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

// The files a sitemap of `addresses` addresses named `name` takes: `name`
// alone up to kSitemapLimit (or `limit`); past it, numbered files (the name
// with 1, 2... before its extension) then `name`, their index.
std::vector<std::string> SitemapFileNames(std::string_view name, size_t addresses, size_t limit = kSitemapLimit);

// Writes the sitemap of the `rows` of `table` (under `base_folder`) as the
// files SitemapFileNames gives, in `base_folder`: each replaced whole, the
// index last; `now` dates the index's entries. False with a message naming
// the file at fault: the files not written yet keep their previous version.
bool WriteSitemap(FileSystem& fs, std::string_view site_address, std::string_view base_folder, std::string_view name,
                  const PageTable& table, const std::vector<int32_t>& rows, const DateTime& now, std::string* err,
                  size_t limit = kSitemapLimit);

}  // namespace quorvo

#endif  // QUORVO_PAGES_SITEMAP_H_
