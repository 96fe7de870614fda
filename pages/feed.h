// The feed of the site's newest pages (Atom 1.0, RFC 4287), for feed readers.
#ifndef QUORVO_PAGES_FEED_H_
#define QUORVO_PAGES_FEED_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "util/date_time.h"

namespace quorvo {

// How many pages the feed gives at most.
inline constexpr size_t kFeedEntries = 50;

struct FeedEntry {
  std::string address;   // the page's public address (pages/sitemap.h)
  std::string title;     // as the page holds it (HTML, Windows-1252); its file name when it has none
  std::string keywords;  // as the page's keywords meta holds them; empty for none
  DateTime modified;
  int offset_minutes = 0;   // the host's offset from UTC at `modified`
  bool title_is_name = false;  // the title is the file name: plain text, not HTML
};

// "2024-03-05T10:00:00+01:00" (RFC 3339): `t` at `offset_minutes` east of UTC.
std::string Rfc3339(const DateTime& t, int offset_minutes);

// The head line by which a page names the feed at `href` (its address from
// the page), titled `title` (Windows-1252).
std::string FeedLink(std::string_view href, std::string_view title);

// Replaces the file at `path` by the Atom feed of `entries` (newest first),
// written in UTF-8: its title `title` (Windows-1252 text, shown as typed), its address
// `feed_address`, the site's `site_address`; its date the first entry's, or
// `now` at `now_offset` when there is none. The titles are given as HTML
// (type="html"), as the pages hold them, a file name as text; the keywords as
// HTML that shows them as the page's meta means them, markup included as
// text ("<b" shows "<b"). Every character XML 1.0 forbids is written U+FFFD.
// Its third line, the generator element, names this program (and its
// `version` when given), by which IsOwnFeed knows it. False with a message
// naming the file: the previous one stays.
bool WriteFeed(FileSystem& fs, const std::string& path, std::string_view site_address, std::string_view feed_address,
               std::string_view title, const std::vector<FeedEntry>& entries, const DateTime& now, int now_offset,
               std::string* err, std::string_view version = {});

// Whether the file at `path` is a feed this program wrote: its generator
// element, or (as the version before it wrote them) every line one of the
// writer's, each ending with CR LF. Any failure to read it gives false.
bool IsOwnFeed(FileSystem& fs, const std::string& path);

}  // namespace quorvo

#endif  // QUORVO_PAGES_FEED_H_
