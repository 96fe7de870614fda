/*
 * Writes the Atom feed line by line and later recognises a file written that way. Texts go through
 * two layers: TextHtml or KeywordsHtml first makes HTML where the source is not HTML yet, then
 * XmlText converts to UTF-8 and escapes for XML. IsOwnFeed compares the opening lines literally
 * and, failing a generator line, tests the rest against a table of line forms. A change to the
 * wording WriteFeed gives its first three lines must therefore be made in IsOwnFeed too.
 */
#include "pages/feed.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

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
  // "&" is copied as it is, so "&eacute;" still means one letter to the reader, while "<b" becomes
  // "&lt;b" and is shown instead of opening a tag.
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

// Text as HTML that shows it as typed: "<", ">" and "&" as entities.
std::string TextHtml(std::string_view text) {
  // One pass over the input, so the "&" of an entity just written is not escaped again here: "<"
  // gives "&lt;", which XmlText later makes "&amp;lt;".
  std::string html;
  html.reserve(text.size());
  for (const char c : text) {
    if (c == '&') {
      html += "&amp;";
    } else if (c == '<' || c == '>') {
      html += c == '<' ? "&lt;" : "&gt;";
    } else {
      html.push_back(c);
    }
  }
  return html;
}

}  // namespace

std::string Rfc3339(const DateTime& t, int offset_minutes) {
  char text[40];
  // The sign is printed apart from the digits, so hours and minutes come from the absolute value:
  // -270 gives 270 / 60 = 4 and 270 % 60 = 30, hence "-04:30". Dividing the signed number would
  // lose the sign of -30, whose hour part is 0.
  const int offset = std::abs(offset_minutes);
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second, offset_minutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return text;
}

// The link goes into a page, not into the feed, so its texts are escaped but not converted to
// UTF-8 as XmlText would do.
std::string FeedLink(std::string_view href, std::string_view title) {
  return "<link rel=\"alternate\" type=\"application/atom+xml\" title=\"" + XmlEscaped(title) + "\" href=\"" +
         XmlEscaped(href) + "\">";
}

bool WriteFeed(FileSystem& fs, const std::string& path, std::string_view site_address, std::string_view feed_address,
               std::string_view title, const std::vector<FeedEntry>& entries, const DateTime& now, int now_offset,
               std::string* err, std::string_view version) {
  // Relies on the caller's order, newest first: the front entry's date then stands for the whole
  // feed.
  const std::string updated =
      entries.empty() ? Rfc3339(now, now_offset) : Rfc3339(entries.front().modified, entries.front().offset_minutes);
  return ReplaceFile(
      fs, path,
      [&](LineWriter& out) {
        out.WriteLine("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        out.WriteLine("<feed xmlns=\"http://www.w3.org/2005/Atom\">");
        // Must stay the third line, where IsOwnFeed looks for it. Escaping the version keeps "<"
        // and ">" out of it, which FeedForm requires.
        out.WriteLine(version.empty() ? std::string("<generator>Quorvo</generator>")
                                      : "<generator version=\"" + XmlEscaped(version) + "\">Quorvo</generator>");
        out.WriteLine("<title type=\"html\">" + XmlText(TextHtml(title)) + "</title>");
        out.WriteLine("<id>" + XmlText(feed_address) + "</id>");
        out.WriteLine("<link rel=\"self\" href=\"" + XmlText(feed_address) + "\"/>");
        out.WriteLine("<link href=\"" + XmlText(site_address) + "\"/>");
        out.WriteLine("<updated>" + updated + "</updated>");
        // Atom asks for an author on every entry unless the feed itself has one; this line serves
        // them all.
        out.WriteLine("<author><name>" + XmlText(site_address) + "</name></author>");
        for (const FeedEntry& e : entries) {
          out.WriteLine("<entry>");
          out.WriteLine(std::string(e.title_is_name ? "<title type=\"text\">" : "<title type=\"html\">") +
                        XmlText(e.title) + "</title>");
          out.WriteLine("<link href=\"" + XmlText(e.address) + "\"/>");
          // The address doubles as the identifier, so a page modified later keeps its id and a
          // feed reader can take it for the same entry, updated.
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

namespace {

// Whether `line` is `head`, then text without markup, then `tail`.
bool FeedForm(std::string_view line, std::string_view head, std::string_view tail) {
  // The length test keeps head and tail from sharing characters. The 14 characters <link href="/>
  // begin with the 12 of the head and end with the 3 of the tail, but 14 < 15 refuses them;
  // otherwise the subtraction below would wrap around.
  if (line.size() < head.size() + tail.size() || !line.starts_with(head) || !line.ends_with(tail)) return false;
  return line.substr(head.size(), line.size() - head.size() - tail.size()).find_first_of("<>") ==
         std::string_view::npos;
}

// The lines the version before the generator element wrote between the
// feed's head and its end.
bool OldFeedLine(std::string_view line) {
  // Lines are matched singly, without regard to their order or number. A title of type "text" has
  // no form here, so a feed holding one is recognised by its generator line alone.
  static constexpr std::string_view kForms[][2] = {
      {"<title type=\"html\">", "</title>"},
      {"<id>", "</id>"},
      {"<link rel=\"self\" href=\"", "\"/>"},
      {"<link href=\"", "\"/>"},
      {"<updated>", "</updated>"},
      {"<author><name>", "</name></author>"},
      {"<summary type=\"html\">", "</summary>"},
  };
  if (line == "<entry>" || line == "</entry>") return true;
  for (const auto& form : kForms) {
    if (FeedForm(line, form[0], form[1])) return true;
  }
  return false;
}

// A feed of 50 entries whose titles and keywords are of the longest.
constexpr uint64_t kFeedReadBytes = 16u << 20;

}  // namespace

bool IsOwnFeed(FileSystem& fs, const std::string& path) {
  std::string err;
  EntryInfo info;
  if (!fs.GetInfo(path, &info, &err) || info.kind != EntryKind::kFile) return false;
  std::unique_ptr<LineReader> in = fs.OpenForReading(path, &err);
  if (!in) return false;
  in->LimitTo(kFeedReadBytes);
  std::string line;
  if (!in->ReadLine(&line) || line != "<?xml version=\"1.0\" encoding=\"UTF-8\"?>") return false;
  // ReadLine gives the line without its end, so two bytes are added for CR LF: 38 + 2 = 40 for
  // this first line. The sum is compared with the file's size at the end.
  uint64_t bytes = line.size() + 2;
  if (!in->ReadLine(&line) || line != "<feed xmlns=\"http://www.w3.org/2005/Atom\">") return false;
  bytes += line.size() + 2;
  if (!in->ReadLine(&line)) return false;
  // A generator line settles the answer, and nothing after it is read.
  if (line == "<generator>Quorvo</generator>" || FeedForm(line, "<generator version=\"", "\">Quorvo</generator>")) {
    return true;
  }
  // The version before the generator element: every line one of its
  // writer's, CR LF after each.
  bool closed = false;
  // The test comes after the body because the third line is already in `line` and has to be
  // counted and checked as well.
  do {
    bytes += line.size() + 2;
    // Reached with `closed` set when another line follows "</feed>", even an empty one.
    if (closed) return false;
    if (line == "</feed>") {
      closed = true;
    } else if (!OldFeedLine(line)) {
      return false;
    }
  } while (in->ReadLine(&line));
  // A line ended by LF alone, or a last line without an end, makes the sum larger than the file. A
  // read that failed also ends the loop, hence the separate test.
  return closed && !in->failed() && bytes == info.size;
}

}  // namespace quorvo
