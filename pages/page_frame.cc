/*
 * Builds the titles of generated pages, recognises them when read back, and writes a page's HTML
 * line by line to a LineWriter. DressOf settles from the settings and the files in the base folder
 * how a page is dressed; PageFrame keeps that answer, and Head and Closing both follow it, so the
 * two ends of a page agree. A list page calls Head, ListStart, WriteListRow for its entries on the
 * same writer, ListEnd, then Closing; nothing checks the order.
 */
#include "pages/page_frame.h"

#include <cmath>

#include "platform/files.h"
#include "util/encoding.h"
#include "util/text.h"

namespace quorvo {
namespace {

// A relative link as an address: "%", "#" and "?" in a name are escaped, so
// that the browser asks for that very file ("a#b.htm" is no fragment); so are
// blanks at either end, which browsers trim ("   \inner.htm" would lead to
// "/inner.htm", outside the site).
std::string AddressText(std::string_view link) {
  // The second count stops where the first ended, so a link of blanks alone is not counted twice:
  // three blanks give lead 3, trail 0 and an empty middle.
  size_t lead = 0, trail = 0;
  while (lead < link.size() && link[lead] == ' ') ++lead;
  while (trail < link.size() - lead && link[link.size() - 1 - trail] == ' ') ++trail;
  std::string out;
  for (size_t i = 0; i < lead; ++i) out += "%20";
  // Only the middle goes through PercentEscaped: a "%20" passed to it would have its own "%"
  // escaped. " a#b.htm" becomes "%20a%23b.htm".
  out += PercentEscaped(link.substr(lead, link.size() - lead - trail), "%#?");
  for (size_t i = 0; i < trail; ++i) out += "%20";
  return out;
}

const std::string kCellStart = "<TD ALIGN=\"LEFT\" WIDTH=\"33%\">";

// The text as HTML: "&", "<", ">" and '"' as references.
std::string HtmlText(std::string_view text) {
  std::string out;
  // One pass over the characters, so the "&" of a reference just added is not escaped again. Text
  // that already holds references would be escaped twice, so this takes plain text only.
  for (char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"') {
      out += "&quot;";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Between the site's name and the page's title.
const std::string kNameDash = " \x97 ";

}  // namespace

FrameDress DressOf(FileSystem& fs, const SiteSettings& settings, const std::string& base_folder) {
  FrameDress dress;
  // Without ACTUEL the defaults stand and the disk is not looked at: the picture and the link to
  // index.html are written whether or not the files exist.
  if (!ReadsAsOne(settings.ACTUEL)) return dress;
  dress.owner = true;
  if (!FileExists(fs, base_folder + "images\\domaine.gif")) dress.background.clear();
  dress.home = FileExists(fs, base_folder + "index.html") ? "index.html"
               : FileExists(fs, base_folder + "index.htm") ? "index.htm"
                                                          : "";
  return dress;
}

std::string PageTitle(const SiteSettings& settings, PageKind kind) {
  const PageKindTraits& traits = TraitsOf(kind);
  std::string title = Cp1252Literal(ReadsAsOne(settings.ACTUEL) ? traits.today_title : traits.title);
  const std::string_view name = TrimBlanks(settings.NOM);
  // Only the name is escaped; the kind's title goes in as it is. Its outer blanks are dropped here
  // alone, so a nameless search page keeps the leading blank of " - Moteur de recherche -".
  if (!name.empty()) title = HtmlText(name) + kNameDash + std::string(TrimBlanks(title));
  return title;
}

bool IsPageTitle(std::string_view title) {
  for (const PageKindTraits& kind : kPageKinds) {
    for (const char* written : {kind.title, kind.today_title}) {
      const std::string ascii(TrimBlanks(HtmlAsciiFromCp1252(Cp1252Literal(written))));
      if (title == ascii) return true;
      // The dash carries its blanks, and the size test asks for at least one character before it:
      // "Club &#8212; Moteur de recherche" passes, " &#8212; Moteur de recherche" does not. The
      // name itself is not compared, so a title written under another NOM is known too.
      const std::string named = HtmlAsciiFromCp1252(kNameDash) + std::string(TrimBlanks(ascii));
      if (title.size() > named.size() && title.ends_with(named)) return true;
    }
  }
  return false;
}

bool IsFirstPageTitle(std::string_view title) {
  for (const PageKindTraits& kind : kPageKinds) {
    if (title == TrimBlanks(HtmlAsciiFromCp1252(Cp1252Literal(kind.title)))) return true;
  }
  return false;
}

std::string FeedTitle(const SiteSettings& settings) {
  const std::string_view name = TrimBlanks(settings.NOM);
  if (name.empty()) return Cp1252Literal(TraitsOf(PageKind::kRecent).title);
  // Plain text, unlike PageTitle's result: an "&" in the name stays bare and needs escaping
  // wherever this goes into markup.
  return std::string(name) + kNameDash + "Nouvelles pages";
}

void PageFrame::Head(std::string_view page_title, const std::vector<std::string>& head_insert) {
  const std::string& maker = credits_.maker_site_address;
  Line("<HTML>");
  Line("<HEAD>");
  Line("<TITLE>" + std::string(page_title) + "</TITLE>");
  for (const std::string& line : head_insert) Line(line);
  if (dress_.owner) {
    Line("<meta name=\"generator\" content=\"" + title_ + "\">");
    Line("</HEAD>");
    Line(dress_.background.empty() ? std::string("<BODY BGCOLOR=\"#FFEEEE\">")
                                   : "<BODY BACKGROUND=\"" + dress_.background + "\" BGCOLOR=\"#FFEEEE\">");
    Line("<CENTER><H2><FONT COLOR=\"#009900\">" + std::string(page_title) + "</FONT></H2></CENTER>");
    Line(libre_);
    Line("<HR>");
    return;
  }
  Line("<meta name=\"author\" content=\"" + credits_.author_credit + "\">");
  Line("<meta name=\"GENERATOR\" CONTENT=\"" + title_ + "; " + credits_.maker_site_host + "\">");
  Line("<meta name=\"copyright\" content=\"" + credits_.author_credit + "\">");
  Line("<meta name=\"description\" content=\"Quorvo, le moteur gratuit des sites virtuels\">");
  Line("<meta name=\"keywords\" content=\"moteur, cherche, search\">");
  Line("</HEAD>");
  // The picture is a literal on this side: dress_.background counts only for the owner's pages.
  Line("<BODY BACKGROUND=\"images/domaine.gif\" BGCOLOR=\"#FFEEEE\">");
  Line("<FONT SIZE=\"1\"><A HREF=\"" + maker + "/Download/Internet/4.htm\">" + title_ + "</A> by <A HREF=\"" + maker +
       "\">Kelvra</A></FONT><BR>");
  Line("<CENTER><H2><FONT COLOR=\"#009900\">" + std::string(page_title) + "</FONT></H2></CENTER>");
  Line(libre_);
  Line("<HR>");
}

void PageFrame::ListStart() {
  Line("<CENTER><TABLE>");
  Line("<COL ALIGN=LEFT><COL ALIGN=LEFT><COL ALIGN=CENTER>");
  Line("<TR>");
  Line(Cp1252Literal("<TH ALIGN=LEFT>Page</TH><TH ALIGN=LEFT>Titre</TH><TH>Modifié le</TH></TR>"));
}

// The three cells answer the three headings of ListStart. Only the link is escaped here; the name,
// label and title must be HTML when they come.
void WriteListRow(LineWriter& out, const PageEntry& e) {
  out.WriteLine("<TR>");
  out.WriteLine("<TD><A HREF=\"" + AddressText(e.relative_link) + "\">" + e.display_name + "</A></TD>");
  out.WriteLine("<TD>" + e.subdirectory_label + e.title + "</TD>");
  out.WriteLine("<TD>" + FormatShortDate(e.modified) + "</TD>");
  out.WriteLine("</TR>");
}

void PageFrame::ListEnd() { Line("</TABLE></CENTER><BR><BR>"); }

void PageFrame::Closing(PageKind kind, const DateTime& now, int64_t total, int64_t indexed) {
  const PageKindTraits& traits = TraitsOf(kind);
  const std::string thanks = kCellStart + Cp1252Literal("Merci à ") + credits_.thanks_name + " pour son aide.</TD>";
  const std::string script_credit = kCellStart +
                                    Cp1252Literal("Le code source Javascript est diffusé librement par <A HREF=\"") +
                                    credits_.script_author_site_address + "\">Orlimo</A></TD>";
  const std::string indexed_cell = kCellStart + std::to_string(indexed) + Cp1252Literal(" pages indexées !</TD>");
  const std::string percentage_cell =
      kCellStart + std::to_string(UpdatedPercentage(indexed, total)) + Cp1252Literal(" % de pages mises à jour !</TD>");
  const std::string empty_cell = kCellStart + "</TD>";

  Line(Cp1252Literal("Mis à jour le ") + FormatUpdateTime(now) + " / Le site comptabilise un nombre total de " +
       std::to_string(total) + " pages !");
  Line("<TABLE WIDTH=\"100%\">");
  Line("<TR>");
  Line(dress_.owner ? empty_cell : traits.credits_script ? script_credit : thanks);
  // The count of listed pages appears once either way: in this row when the share is shown, with
  // the percentage below it, else in the row below, under an empty cell.
  Line(traits.shows_share ? indexed_cell : empty_cell);
  Line(dress_.owner ? "<TD ALIGN=\"RIGHT\" WIDTH=\"33%\"></TD>"
                    : "<TD ALIGN=\"RIGHT\" WIDTH=\"33%\"><A HREF=\"" + credits_.maker_site_address + "\">Kelvra</A></TD>");
  Line("</TR>");
  Line("<TR>");
  Line(Cp1252Literal(
      "<TD ALIGN=\"LEFT\" WIDTH=\"33%\"><A HREF=\"Javascript:history.go(-1)\">Retour à la page précédente</A></TD>"));
  Line(traits.shows_share ? percentage_cell : indexed_cell);
  Line(dress_.home.empty() ? std::string("<TD ALIGN=\"RIGHT\" WIDTH=\"33%\"></TD>")
                           : "<TD ALIGN=\"RIGHT\" WIDTH=\"33%\"><A HREF=\"" + dress_.home + "\">Index principal</A></TD>");
  Line("</TR>");
  Line("</TABLE>");
  Line("</BODY>");
  Line("</HTML>");
}

int64_t UpdatedPercentage(int64_t indexed, int64_t total) {
  if (total == 0) return 0;
  // Both counts become doubles before the division, which in integers would give 0 for 1 of 8.
  // nearbyint follows the current rounding mode, by default half to even: 12.5 gives 12, 37.5
  // gives 38.
  double share = static_cast<double>(indexed) / static_cast<double>(total) * 100.0;
  return static_cast<int64_t>(std::nearbyint(share));
}

}  // namespace quorvo
