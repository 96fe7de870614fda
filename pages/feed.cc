#include "pages/feed.h"

#include <cstdio>
#include <cstdlib>

#include "pages/sitemap.h"
#include "platform/files.h"
#include "util/encoding.h"

namespace quorvo {
namespace {

// System text as XML text in UTF-8: the characters XML forbids as U+FFFD,
// the markup escaped.
std::string XmlText(std::string_view text) { return XmlEscaped(XmlUtf8FromSystemText(text)); }

// The keywords meta's content as HTML that shows it: in an attribute, "<"
// and ">" are text, the references are references.
std::string KeywordsHtml(std::string_view keywords) {
  std::string html;
  html.reserve(keywords.size());
  for (const char c : keywords) {
    if (c == '<') {
      html += "&lt;";
    } else if (c == '>') {
      html += "&gt;";
    } else {
      html.push_back(c);
    }
  }
  return html;
}

}  // namespace

std::string Rfc3339(const DateTime& t, int offset_minutes) {
  char text[40];
  const int offset = std::abs(offset_minutes);
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second, offset_minutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return text;
}

std::string FeedLink(std::string_view href, std::string_view title) {
  return "<link rel=\"alternate\" type=\"application/atom+xml\" title=\"" + XmlEscaped(title) + "\" href=\"" +
         XmlEscaped(href) + "\">";
}

bool WriteFeed(FileSystem& fs, const std::string& path, std::string_view site_address, std::string_view feed_address,
               std::string_view title, const std::vector<FeedEntry>& entries, const DateTime& now, int now_offset,
               std::string* err) {
  const std::string updated =
      entries.empty() ? Rfc3339(now, now_offset) : Rfc3339(entries.front().modified, entries.front().offset_minutes);
  return ReplaceFile(
      fs, path,
      [&](LineWriter& out) {
        out.WriteLine("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        out.WriteLine("<feed xmlns=\"http://www.w3.org/2005/Atom\">");
        out.WriteLine("<title type=\"html\">" + XmlText(title) + "</title>");
        out.WriteLine("<id>" + XmlText(feed_address) + "</id>");
        out.WriteLine("<link rel=\"self\" href=\"" + XmlText(feed_address) + "\"/>");
        out.WriteLine("<link href=\"" + XmlText(site_address) + "\"/>");
        out.WriteLine("<updated>" + updated + "</updated>");
        out.WriteLine("<author><name>" + XmlText(site_address) + "</name></author>");
        for (const FeedEntry& e : entries) {
          out.WriteLine("<entry>");
          out.WriteLine(std::string(e.title_is_name ? "<title type=\"text\">" : "<title type=\"html\">") +
                        XmlText(e.title) + "</title>");
          out.WriteLine("<link href=\"" + XmlText(e.address) + "\"/>");
          out.WriteLine("<id>" + XmlText(e.address) + "</id>");
          out.WriteLine("<updated>" + Rfc3339(e.modified, e.offset_minutes) + "</updated>");
          if (!e.keywords.empty()) {
            out.WriteLine("<summary type=\"html\">" + XmlText(KeywordsHtml(e.keywords)) + "</summary>");
          }
          out.WriteLine("</entry>");
        }
        out.WriteLine("</feed>");
        return true;
      },
      err);
}

}  // namespace quorvo
