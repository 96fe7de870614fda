/*
 * Builds an Atom feed from a list of page entries, and the head link that leads a reader to it.
 * WriteFeed settles the feed's date first, then hands ReplaceFile a callback that writes the XML
 * line by line, the feed's own elements before the entries. Titles and keywords pass through
 * XmlText, which converts them to UTF-8 and then escapes them, while addresses are only escaped.
 */
#include "pages/feed.h"

#include <cstdio>
#include <cstdlib>

#include "pages/sitemap.h"
#include "platform/files.h"
#include "util/encoding.h"

namespace quorvo {
namespace {

// Windows-1252 text as XML text in UTF-8: the characters XML forbids
// (control characters but tab and line ends) as blanks, the markup escaped.
std::string XmlText(std::string_view cp1252) {
  std::string text = Utf8FromCp1252(cp1252);
  for (char& c : text) {
    // The cast matters where char is signed: "é" is the bytes C3 A9 in UTF-8, which would count as
    // negative, so below 0x20, and be blanked. Unsigned, each byte of a multi-byte character is
    // 0x80 or more and is left alone.
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') c = ' ';
  }
  return XmlEscaped(text);
}

}  // namespace

std::string Rfc3339(const DateTime& t, int offset_minutes) {
  char text[40];
  // The sign is written apart, so hours and minutes must both be positive: -270 gives 270, then 4
  // and 30, written "-04:30".
  const int offset = std::abs(offset_minutes);
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second, offset_minutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return text;
}

// Both values stand in quoted attributes, so their quotes must be escaped too. The title is not
// converted to UTF-8 here, unlike the feed's texts.
std::string FeedLink(std::string_view href, std::string_view title) {
  return "<link rel=\"alternate\" type=\"application/atom+xml\" title=\"" + XmlEscaped(title) + "\" href=\"" +
         XmlEscaped(href) + "\">";
}

bool WriteFeed(FileSystem& fs, const std::string& path, std::string_view site_address, std::string_view feed_address,
               std::string_view title, const std::vector<FeedEntry>& entries, const DateTime& now, int now_offset,
               std::string* err) {
  // Nothing here sorts the entries: the date is right only if the caller puts the newest first.
  const std::string updated =
      entries.empty() ? Rfc3339(now, now_offset) : Rfc3339(entries.front().modified, entries.front().offset_minutes);
  return ReplaceFile(
      fs, path,
      [&](LineWriter& out) {
        out.WriteLine("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        out.WriteLine("<feed xmlns=\"http://www.w3.org/2005/Atom\">");
        out.WriteLine("<title type=\"html\">" + XmlText(title) + "</title>");
        out.WriteLine("<id>" + XmlEscaped(feed_address) + "</id>");
        out.WriteLine("<link rel=\"self\" href=\"" + XmlEscaped(feed_address) + "\"/>");
        out.WriteLine("<link href=\"" + XmlEscaped(site_address) + "\"/>");
        out.WriteLine("<updated>" + updated + "</updated>");
        // Atom wants an author for each entry; the entries below name none and so take the feed's.
        out.WriteLine("<author><name>" + XmlEscaped(site_address) + "</name></author>");
        for (const FeedEntry& e : entries) {
          out.WriteLine("<entry>");
          out.WriteLine("<title type=\"html\">" + XmlText(e.title) + "</title>");
          out.WriteLine("<link href=\"" + XmlEscaped(e.address) + "\"/>");
          // Feed readers know an entry by its id: a modified page keeps its entry with a later
          // date, a page at a new address counts as a new one.
          out.WriteLine("<id>" + XmlEscaped(e.address) + "</id>");
          out.WriteLine("<updated>" + Rfc3339(e.modified, e.offset_minutes) + "</updated>");
          if (!e.keywords.empty()) out.WriteLine("<summary type=\"html\">" + XmlText(e.keywords) + "</summary>");
          out.WriteLine("</entry>");
        }
        out.WriteLine("</feed>");
        return true;
      },
      err);
}

}  // namespace quorvo
