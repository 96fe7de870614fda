/*
 * Turns HTML pages into a full-text index made of script files, and keeps the folder of those
 * files up to date. A page goes through DecodePage (bytes to code points), ReadPageText (title,
 * keywords, body) and CountWords (weighted counts); KeepOf and PageFromKept store that result as
 * text and restore it. TextIndex gathers the words in parts, each with its own lock, and Files
 * sorts them into shards named by their content, with index.js last. WriteTextIndex relies on that
 * order: shards first, then index.js, then the removal of old shards.
 */
#include "pages/text_index.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <optional>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>

#include "pages/text_words.h"
#include "platform/files.h"
#include "util/encoding.h"

namespace quorvo {
namespace {

// Names are matched with their case, since "Dagger" and "dagger" are different characters. No code
// in the table is 0, which leaves 0 free to mean "no such name" in EntityCode.
struct Entity {
  const char* name;
  char32_t code;
};
// The named references of HTML 4.
constexpr Entity kEntities[] = {
    {"AElig", 0xc6}, {"Aacute", 0xc1}, {"Acirc", 0xc2}, {"Agrave", 0xc0}, {"Alpha", 0x391}, {"Aring", 0xc5},
    {"Atilde", 0xc3}, {"Auml", 0xc4}, {"Beta", 0x392}, {"Ccedil", 0xc7}, {"Chi", 0x3a7}, {"Dagger", 0x2021},
    {"Delta", 0x394}, {"ETH", 0xd0}, {"Eacute", 0xc9}, {"Ecirc", 0xca}, {"Egrave", 0xc8}, {"Epsilon", 0x395},
    {"Eta", 0x397}, {"Euml", 0xcb}, {"Gamma", 0x393}, {"Iacute", 0xcd}, {"Icirc", 0xce}, {"Igrave", 0xcc},
    {"Iota", 0x399}, {"Iuml", 0xcf}, {"Kappa", 0x39a}, {"Lambda", 0x39b}, {"Mu", 0x39c}, {"Ntilde", 0xd1},
    {"Nu", 0x39d}, {"OElig", 0x152}, {"Oacute", 0xd3}, {"Ocirc", 0xd4}, {"Ograve", 0xd2}, {"Omega", 0x3a9},
    {"Omicron", 0x39f}, {"Oslash", 0xd8}, {"Otilde", 0xd5}, {"Ouml", 0xd6}, {"Phi", 0x3a6}, {"Pi", 0x3a0},
    {"Prime", 0x2033}, {"Psi", 0x3a8}, {"Rho", 0x3a1}, {"Scaron", 0x160}, {"Sigma", 0x3a3}, {"THORN", 0xde},
    {"Tau", 0x3a4}, {"Theta", 0x398}, {"Uacute", 0xda}, {"Ucirc", 0xdb}, {"Ugrave", 0xd9}, {"Upsilon", 0x3a5},
    {"Uuml", 0xdc}, {"Xi", 0x39e}, {"Yacute", 0xdd}, {"Yuml", 0x178}, {"Zeta", 0x396}, {"aacute", 0xe1},
    {"acirc", 0xe2}, {"acute", 0xb4}, {"aelig", 0xe6}, {"agrave", 0xe0}, {"alefsym", 0x2135}, {"alpha", 0x3b1},
    {"amp", 0x26}, {"and", 0x2227}, {"ang", 0x2220}, {"aring", 0xe5}, {"asymp", 0x2248}, {"atilde", 0xe3},
    {"auml", 0xe4}, {"bdquo", 0x201e}, {"beta", 0x3b2}, {"brvbar", 0xa6}, {"bull", 0x2022}, {"cap", 0x2229},
    {"ccedil", 0xe7}, {"cedil", 0xb8}, {"cent", 0xa2}, {"chi", 0x3c7}, {"circ", 0x2c6}, {"clubs", 0x2663},
    {"cong", 0x2245}, {"copy", 0xa9}, {"crarr", 0x21b5}, {"cup", 0x222a}, {"curren", 0xa4}, {"dArr", 0x21d3},
    {"dagger", 0x2020}, {"darr", 0x2193}, {"deg", 0xb0}, {"delta", 0x3b4}, {"diams", 0x2666}, {"divide", 0xf7},
    {"eacute", 0xe9}, {"ecirc", 0xea}, {"egrave", 0xe8}, {"empty", 0x2205}, {"emsp", 0x2003}, {"ensp", 0x2002},
    {"epsilon", 0x3b5}, {"equiv", 0x2261}, {"eta", 0x3b7}, {"eth", 0xf0}, {"euml", 0xeb}, {"euro", 0x20ac},
    {"exist", 0x2203}, {"fnof", 0x192}, {"forall", 0x2200}, {"frac12", 0xbd}, {"frac14", 0xbc}, {"frac34", 0xbe},
    {"frasl", 0x2044}, {"gamma", 0x3b3}, {"ge", 0x2265}, {"gt", 0x3e}, {"hArr", 0x21d4}, {"harr", 0x2194},
    {"hearts", 0x2665}, {"hellip", 0x2026}, {"iacute", 0xed}, {"icirc", 0xee}, {"iexcl", 0xa1}, {"igrave", 0xec},
    {"image", 0x2111}, {"infin", 0x221e}, {"int", 0x222b}, {"iota", 0x3b9}, {"iquest", 0xbf}, {"isin", 0x2208},
    {"iuml", 0xef}, {"kappa", 0x3ba}, {"lArr", 0x21d0}, {"lambda", 0x3bb}, {"lang", 0x2329}, {"laquo", 0xab},
    {"larr", 0x2190}, {"lceil", 0x2308}, {"ldquo", 0x201c}, {"le", 0x2264}, {"lfloor", 0x230a}, {"lowast", 0x2217},
    {"loz", 0x25ca}, {"lrm", 0x200e}, {"lsaquo", 0x2039}, {"lsquo", 0x2018}, {"lt", 0x3c}, {"macr", 0xaf},
    {"mdash", 0x2014}, {"micro", 0xb5}, {"middot", 0xb7}, {"minus", 0x2212}, {"mu", 0x3bc}, {"nabla", 0x2207},
    {"nbsp", 0xa0}, {"ndash", 0x2013}, {"ne", 0x2260}, {"ni", 0x220b}, {"not", 0xac}, {"notin", 0x2209},
    {"nsub", 0x2284}, {"ntilde", 0xf1}, {"nu", 0x3bd}, {"oacute", 0xf3}, {"ocirc", 0xf4}, {"oelig", 0x153},
    {"ograve", 0xf2}, {"oline", 0x203e}, {"omega", 0x3c9}, {"omicron", 0x3bf}, {"oplus", 0x2295}, {"or", 0x2228},
    {"ordf", 0xaa}, {"ordm", 0xba}, {"oslash", 0xf8}, {"otilde", 0xf5}, {"otimes", 0x2297}, {"ouml", 0xf6},
    {"para", 0xb6}, {"part", 0x2202}, {"permil", 0x2030}, {"perp", 0x22a5}, {"phi", 0x3c6}, {"pi", 0x3c0},
    {"piv", 0x3d6}, {"plusmn", 0xb1}, {"pound", 0xa3}, {"prime", 0x2032}, {"prod", 0x220f}, {"prop", 0x221d},
    {"psi", 0x3c8}, {"quot", 0x22}, {"rArr", 0x21d2}, {"radic", 0x221a}, {"rang", 0x232a}, {"raquo", 0xbb},
    {"rarr", 0x2192}, {"rceil", 0x2309}, {"rdquo", 0x201d}, {"real", 0x211c}, {"reg", 0xae}, {"rfloor", 0x230b},
    {"rho", 0x3c1}, {"rlm", 0x200f}, {"rsaquo", 0x203a}, {"rsquo", 0x2019}, {"sbquo", 0x201a}, {"scaron", 0x161},
    {"sdot", 0x22c5}, {"sect", 0xa7}, {"shy", 0xad}, {"sigma", 0x3c3}, {"sigmaf", 0x3c2}, {"sim", 0x223c},
    {"spades", 0x2660}, {"sub", 0x2282}, {"sube", 0x2286}, {"sum", 0x2211}, {"sup", 0x2283}, {"sup1", 0xb9},
    {"sup2", 0xb2}, {"sup3", 0xb3}, {"supe", 0x2287}, {"szlig", 0xdf}, {"tau", 0x3c4}, {"there4", 0x2234},
    {"theta", 0x3b8}, {"thetasym", 0x3d1}, {"thinsp", 0x2009}, {"thorn", 0xfe}, {"tilde", 0x2dc}, {"times", 0xd7},
    {"trade", 0x2122}, {"uArr", 0x21d1}, {"uacute", 0xfa}, {"uarr", 0x2191}, {"ucirc", 0xfb}, {"ugrave", 0xf9},
    {"uml", 0xa8}, {"upsih", 0x3d2}, {"upsilon", 0x3c5}, {"uuml", 0xfc}, {"weierp", 0x2118}, {"xi", 0x3be},
    {"yacute", 0xfd}, {"yen", 0xa5}, {"yuml", 0xff}, {"zeta", 0x3b6}, {"zwj", 0x200d}, {"zwnj", 0x200c},
};

// Returns 0 for an unknown name, and Reference then leaves the "&" as text. The lengths are
// compared first, so a name that is only the start of another, such as "sup" of "sup1", does not
// match it.
char32_t EntityCode(std::u32string_view name) {
  for (const Entity& e : kEntities) {
    const size_t n = std::strlen(e.name);
    if (n != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < n && same; ++i) same = static_cast<char32_t>(static_cast<unsigned char>(e.name[i])) == name[i];
    if (same) return e.code;
  }
  return 0;
}

// ASCII letters only, which is enough for tag and attribute names and maps one character to one,
// so positions in the text stay the same.
char32_t Lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c + 32 : c; }

// `lower_word` must be in lower case already, as only the text is lowered here. A word that would
// run past the end of the text does not match.
bool StartsWithAt(std::u32string_view text, size_t at, std::u32string_view lower_word) {
  if (at + lower_word.size() > text.size()) return false;
  for (size_t i = 0; i < lower_word.size(); ++i) {
    if (Lower(text[at + i]) != lower_word[i]) return false;
  }
  return true;
}

size_t FindLower(std::u32string_view text, size_t from, std::u32string_view lower_word) {
  for (size_t i = from; i + lower_word.size() <= text.size(); ++i) {
    if (StartsWithAt(text, i, lower_word)) return i;
  }
  return std::u32string_view::npos;
}

// UTF-8 as code points; false when not valid.
bool DecodeUtf8(std::string_view bytes, std::u32string* out, bool* beyond_ascii) {
  // A character takes at least one byte, so the byte count is room enough and the loop writes
  // without checking; the size is cut to what was written at the end. On false, `out` holds an
  // unfinished reading.
  out->resize(bytes.size());
  char32_t* to = out->data();
  *beyond_ascii = false;
  const size_t size = bytes.size();
  for (size_t i = 0; i < size;) {
    // Eight ASCII bytes at once.
    uint64_t eight = 0;
    // The size is tested before the copy, so the eight bytes are there to read. The mask picks the
    // top bit of each byte, clear in ASCII; memcpy is used because the position need not be
    // aligned.
    if (i + 8 <= size && (std::memcpy(&eight, bytes.data() + i, 8), (eight & 0x8080808080808080ull) == 0)) {
      for (size_t k = 0; k < 8; ++k) to[k] = static_cast<unsigned char>(bytes[i + k]);
      to += 8;
      i += 8;
      continue;
    }
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      *to++ = b;
      ++i;
      continue;
    }
    *beyond_ascii = true;
    // n is the number of bytes that follow the lead byte. C0, C1 and F5 to FF start no valid
    // sequence, nor does a stray continuation byte; they give -1.
    const int n = b >= 0xf0 && b <= 0xf4 ? 3 : b >= 0xe0 && b < 0xf0 ? 2 : b >= 0xc2 && b < 0xe0 ? 1 : -1;
    if (n < 0) return false;
    // Keeps the data bits of the lead byte: five, four or three for n of 1, 2 or 3. For C3 A9: C3
    // & 1F is 3, then 3 << 6 | 29 gives E9, é.
    char32_t c = b & (0x3f >> n);
    for (int k = 1; k <= n; ++k) {
      if (i + k >= size) return false;
      const unsigned char t = static_cast<unsigned char>(bytes[i + k]);
      if ((t & 0xc0) != 0x80) return false;
      c = (c << 6) | (t & 0x3f);
    }
    // Refuses characters written in more bytes than they need, those past U+10FFFF and the
    // surrogates. Being this strict matters, as DecodePage takes a valid reading as proof that a
    // page with bytes beyond ASCII is UTF-8.
    if ((n == 2 && c < 0x800) || (n == 3 && (c < 0x10000 || c > 0x10ffff)) || (c >= 0xd800 && c <= 0xdfff)) {
      return false;
    }
    *to++ = c;
    i += n + 1;
  }
  out->resize(static_cast<size_t>(to - out->data()));
  return true;
}

// Finds the first "charset=" in the first 4096 bytes, in whatever tag or text it stands, and
// returns the name after it in lower case, or "" when there is none. charset="UTF-8" gives
// "utf-8".
std::string DeclaredCharset(std::string_view bytes) {
  const std::string_view head = bytes.substr(0, std::min<size_t>(bytes.size(), 4096));
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  constexpr std::string_view kCharset = "charset=";
  size_t at = std::string_view::npos;
  for (size_t k = 0; k + kCharset.size() <= head.size() && at == std::string_view::npos; ++k) {
    if (head[k] != 'c' && head[k] != 'C') continue;
    size_t n = 1;
    while (n < kCharset.size() && lower(head[k + n]) == kCharset[n]) ++n;
    if (n == kCharset.size()) at = k;
  }
  if (at == std::string_view::npos) return "";
  size_t i = at + kCharset.size();
  while (i < head.size() && (head[i] == '"' || head[i] == '\'' || head[i] == ' ')) ++i;
  std::string name;
  while (i < head.size() && (std::isalnum(static_cast<unsigned char>(head[i])) || head[i] == '-' || head[i] == '_')) {
    name += lower(head[i++]);
  }
  return name;
}

// Expects the lower-case name DeclaredCharset returns. DecodePage reads the bytes of all of these
// through the Windows-1252 table.
bool IsSingleByteLatin(const std::string& charset) {
  return charset == "windows-1252" || charset == "cp1252" || charset == "iso-8859-1" || charset == "iso-8859-15" ||
         charset == "latin1" || charset == "latin-1" || charset == "us-ascii" || charset == "ascii" ||
         charset == "iso8859-1" || charset == "x-user-defined";
}

// A reference at `at` ("&..."): its character and length, or 0.
char32_t Reference(std::u32string_view text, size_t at, size_t* length) {
  // The caller has seen the "&" at `at`. When the result is 0, `length` is left as it was and the
  // "&" is to be taken as plain text.
  size_t i = at + 1;
  char32_t code = 0;
  if (i < text.size() && text[i] == U'#') {
    ++i;
    const bool hex = i < text.size() && (text[i] == U'x' || text[i] == U'X');
    if (hex) ++i;
    const size_t digits = i;
    // Eight digits at most, so that even eight hex digits fit the 32 bits of `code`. Digits past
    // the eighth stay in the text.
    while (i < text.size() && i - digits < 8) {
      const char32_t c = Lower(text[i]);
      if (c >= U'0' && c <= U'9') {
        code = code * (hex ? 16 : 10) + (c - U'0');
      } else if (hex && c >= U'a' && c <= U'f') {
        code = code * 16 + (c - U'a' + 10);
      } else {
        break;
      }
      ++i;
    }
    // "&#;" or "&#x" with no digit after it is not a reference.
    if (i == digits) return 0;
    // Numbers from 80 to 9F (hex) are read as Windows-1252 bytes: &#150; is byte 96 and becomes
    // U+2013, the en dash.
    if (code >= 0x80 && code <= 0x9f) code = CodePointOfCp1252(static_cast<unsigned char>(code));
    // Must give a character other than 0, since 0 would tell the caller there is no reference:
    // &#0; becomes U+FFFD, as does a number past U+10FFFF.
    if (code == 0 || code > 0x10ffff) code = 0xfffd;
  } else {
    const size_t from = i;
    // Ten characters are enough for the longest name in the table. The run is matched whole, so
    // "&ampere" is no reference, though "&amp" alone before a blank is one.
    while (i < text.size() && i - from < 10 && ((text[i] >= U'a' && text[i] <= U'z') || (text[i] >= U'A' && text[i] <= U'Z') ||
                                                (text[i] >= U'0' && text[i] <= U'9'))) {
      ++i;
    }
    code = EntityCode(text.substr(from, i - from));
    if (code == 0) return 0;
  }
  if (i < text.size() && text[i] == U';') ++i;
  *length = i - at;
  return code;
}

// The value of attribute `name` in the tag text `tag` (after "<"), or none.
bool Attribute(std::u32string_view tag, std::u32string_view name, std::u32string* value) {
  // The tag's own name comes first and is skipped, so that it is not taken for an attribute.
  size_t i = 0;
  while (i < tag.size() && tag[i] != U' ' && tag[i] != U'\t' && tag[i] != U'\n' && tag[i] != U'\r') ++i;
  while (i < tag.size()) {
    while (i < tag.size() && (tag[i] == U' ' || tag[i] == U'\t' || tag[i] == U'\n' || tag[i] == U'\r' || tag[i] == U'/')) ++i;
    const size_t from = i;
    while (i < tag.size() && tag[i] != U'=' && tag[i] != U' ' && tag[i] != U'\t' && tag[i] != U'\n' && tag[i] != U'\r') ++i;
    std::u32string key;
    for (size_t k = from; k < i; ++k) key += Lower(tag[k]);
    while (i < tag.size() && (tag[i] == U' ' || tag[i] == U'\n' || tag[i] == U'\r' || tag[i] == U'\t')) ++i;
    std::u32string v;
    // An attribute without "=" has an empty value and still counts as found.
    if (i < tag.size() && tag[i] == U'=') {
      ++i;
      while (i < tag.size() && (tag[i] == U' ' || tag[i] == U'\n' || tag[i] == U'\r' || tag[i] == U'\t')) ++i;
      if (i < tag.size() && (tag[i] == U'"' || tag[i] == U'\'')) {
        const char32_t q = tag[i++];
        // A quoted value ends at the same kind of quote, so the other kind may stand inside it. If
        // the quote is not closed, the value is the rest of the tag.
        const size_t end = tag.find(q, i);
        v = tag.substr(i, end == std::u32string_view::npos ? std::u32string_view::npos : end - i);
        i = end == std::u32string_view::npos ? tag.size() : end + 1;
      } else {
        const size_t s = i;
        while (i < tag.size() && tag[i] != U' ' && tag[i] != U'\t' && tag[i] != U'\n' && tag[i] != U'\r') ++i;
        v = tag.substr(s, i - s);
      }
    }
    // `name` must be in lower case, as the key is. The first attribute of that name wins.
    // References in the value are not decoded here; the callers pass it on to DecodedAndCollapsed.
    if (key == name) {
      *value = v;
      return true;
    }
    if (from == i && v.empty()) ++i;
  }
  return false;
}

// The text with its references decoded, then its blanks in a row made one,
// none at the ends.
// `scratch` is the buffer it works in.
std::u32string DecodedAndCollapsed(std::u32string_view text, std::u32string* scratch) {
  // Never longer than the text: a reference is one character, a blank
  // written stands for one at least.
  if (scratch->size() < text.size()) scratch->resize(text.size());
  // The buffer only grows, so one used for page after page soon stops allocating. Writing through
  // a plain pointer is within its size for the reason above.
  char32_t* const first = scratch->data();
  char32_t* to = first;
  bool blank = false;
  const size_t size = text.size();
  for (size_t i = 0; i < size;) {
    char32_t c = text[i];
    size_t length = 0;
    const char32_t code = c == U'&' ? Reference(text, i, &length) : 0;
    // Decoding comes before the test for blanks, so &nbsp; and &#10; collapse like blanks typed as
    // such.
    if (code != 0) {
      c = code;
      i += length;
    } else {
      ++i;
    }
    if (c == U' ' || c == U'\t' || c == U'\r' || c == U'\n' || c == 0xa0 || c == 0x200b) {
      // A blank is only noted here, and written when another character follows. Before the first
      // character nothing is noted, and one at the end is dropped: " a &nbsp; b " gives "a b".
      blank = to != first;
      continue;
    }
    if (blank) *to++ = U' ';
    blank = false;
    *to++ = c;
  }
  return std::u32string(first, to);
}

// Inline elements, which part no word.
bool IsInline(std::u32string_view name) {
  // The reading puts a blank in place of any tag not listed here: "mo<b>t</b>" stays the one word
  // "mot", while "un<br>deux" gives "un deux". Names are compared in lower case.
  static const std::u32string_view kInline[] = {U"b",   U"i",    U"u",   U"em",  U"strong", U"span", U"font",
                                                U"a",   U"small", U"big", U"sup", U"sub",    U"tt",   U"abbr",
                                                U"code", U"s",    U"strike", U"mark", U"q",   U"cite", U"kbd"};
  return std::find(std::begin(kInline), std::end(kInline), name) != std::end(kInline);
}

// Writes the inside of a script string in ASCII alone, so the files read the same in whatever
// encoding they are loaded. "<", ">" and "&" are escaped too, so no markup appears in the output.
void AppendScriptText(std::string* out, std::u32string_view text) {
  static const char kHex[] = "0123456789abcdef";
  for (char32_t c : text) {
    if (c == U'"' || c == U'\\') {
      *out += '\\';
      *out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f && c != U'<' && c != U'>' && c != U'&') {
      *out += static_cast<char>(c);
    } else {
      auto unit = [&](uint32_t u) {
        *out += "\\u";
        for (int s = 12; s >= 0; s -= 4) *out += kHex[(u >> s) & 0xf];
      };
      // A control character becomes a blank; the text is for display and search, where it has no
      // meaning.
      if (c < 0x20) {
        unit(0x20);
      } else if (c >= 0x10000) {
        // Script escapes hold 16 bits, so a character above U+FFFF is written as a surrogate pair.
        // U+1F600: v is F600, giving d83d and de00.
        const uint32_t v = c - 0x10000;
        unit(0xd800 + (v >> 10));
        unit(0xdc00 + (v & 0x3ff));
      } else {
        unit(c);
      }
    }
  }
}

std::string ScriptText(std::u32string_view text) {
  std::string out = "\"";
  AppendScriptText(&out, text);
  out += '"';
  return out;
}

// The digits come out lowest first and are turned round at the end. The loop runs once even for 0,
// which gives "0" and not an empty text; Files needs that for page number 0.
std::string Base36(uint32_t n) {
  std::string out;
  do {
    out += "0123456789abcdefghijklmnopqrstuvwxyz"[n % 36];
    n /= 36;
  } while (n);
  std::reverse(out.begin(), out.end());
  return out;
}

// A shard's name of the characters `start`.
std::string ShardName(std::u32string_view start) {
  std::string out;
  for (char32_t c : start) {
    if ((c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9')) {
      out += static_cast<char>(c);
    } else {
      // The underscores mark where the hex digits start and end, so that they can't be mistaken
      // for letters of the word: "ét" gives "_e9_t", and "ta" stays "ta".
      char hex[16];
      std::snprintf(hex, sizeof hex, "_%x_", static_cast<unsigned>(c));
      out += hex;
    }
  }
  return out;
}

// Hashes whole code points, not bytes. The value is used only for the tables in memory and is not
// written to a file, unlike that of ContentHash.
uint64_t HashOf(std::u32string_view s) {
  uint64_t h = 1469598103934665603ull;
  for (char32_t c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Above this size the shard of two first characters is split by the third. A shard made by that
// split is not split again, however large.
constexpr size_t kShardSplitBytes = 96 * 1024;

// The hash of a shard's content (FNV-1a, 64 bits), in 16 hex digits.
std::string ContentHash(std::string_view content) {
  // This value becomes part of file names: a change to the calculation renames each shard, and the
  // next run writes them all again.
  uint64_t h = 1469598103934665603ull;
  for (const char c : content) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  char hex[17];
  // Padded with zeros, so the name has the same length whatever the hash.
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

// A page's words and their counts, in the order they first come: a table
// reused from page to page (TextScratch), its keys one after another in one
// buffer.
class WordCounts {
 public:
  // Must run before each page, or its counts add to those of the page before. The vectors keep
  // their memory; the slots all go back to -1, which means free.
  void Clear() {
    keys_.clear();
    entries_.clear();
    if (slots_.size() > 4096) slots_.assign(4096, -1);  // a large page's table is not kept
    std::fill(slots_.begin(), slots_.end(), -1);
  }
  void Add(std::u32string_view key, uint32_t weight) {
    // Keeps the table at most half full, so the search below meets a free slot and ends. Growing
    // makes the size 256 or doubles it, always a power of two, which the masks with size - 1 need.
    if (slots_.size() < 2 * entries_.size() + 16) Grow();
    const uint64_t hash = HashOf(key);
    size_t s = hash & (slots_.size() - 1);
    // Goes from slot to slot until the key or a free one is found. The hash is compared first, as
    // it is cheaper than the key, but the key decides.
    while (slots_[s] >= 0) {
      Entry& e = entries_[static_cast<size_t>(slots_[s])];
      if (e.hash == hash && KeyOf(e) == key) {
        e.count += weight;
        return;
      }
      s = (s + 1) & (slots_.size() - 1);
    }
    slots_[s] = static_cast<int32_t>(entries_.size());
    // The offset is taken before the key is appended, so it points at where the key is about to
    // start.
    entries_.push_back({hash, static_cast<uint32_t>(keys_.size()), static_cast<uint32_t>(key.size()), weight});
    keys_.append(key);
  }
  // The words, in the order they first came.
  void Into(CountedWords* out) const {
    out->clear();
    out->reserve(entries_.size());
    for (const Entry& e : entries_) out->push_back(KeyOf(e), e.count);
  }

 private:
  struct Entry {
    uint64_t hash;
    uint32_t offset;
    uint32_t size;
    uint32_t count;
  };
  // The view points into `keys_` and is good only until the next Add, which may move the buffer.
  std::u32string_view KeyOf(const Entry& e) const { return std::u32string_view(keys_).substr(e.offset, e.size); }
  void Grow() {
    std::vector<int32_t> grown(std::max<size_t>(256, slots_.size() * 2), -1);
    // The slots hold numbers of entries, so the entries stay where they are and only their places
    // are worked out again, from the stored hashes.
    for (size_t k = 0; k < entries_.size(); ++k) {
      size_t s = entries_[k].hash & (grown.size() - 1);
      while (grown[s] >= 0) s = (s + 1) & (grown.size() - 1);
      grown[s] = static_cast<int32_t>(k);
    }
    slots_.swap(grown);
  }
  std::u32string keys_;
  std::vector<Entry> entries_;
  std::vector<int32_t> slots_;
};


}  // namespace

// ReadPageText works in `collapsed` and `body`, CountWords in `counts`. Both overwrite what is
// there, so threads working at the same time each need a scratch of their own.
struct TextScratch::Buffers {
  std::u32string collapsed;
  std::u32string body;
  WordCounts counts;
};

TextScratch::TextScratch() : buffers_(std::make_unique<Buffers>()) {}
// Defined here because destroying the unique_ptr needs the complete type of Buffers, which only
// this file has.
TextScratch::~TextScratch() = default;

// Decides by the bytes before the declaration. Bytes beyond ASCII that form valid UTF-8 are read
// as such even if the page declares windows-1252, as other encodings seldom give valid UTF-8 by
// chance.
std::u32string DecodePage(std::string_view bytes) {
  const std::string charset = DeclaredCharset(bytes);
  std::u32string text;
  bool beyond = false;
  const bool valid = DecodeUtf8(bytes, &text, &beyond);
  if (valid && (beyond || charset.empty() || charset == "utf-8" || charset == "utf8")) return text;
  // Byte by byte, over what the UTF-8 reading left.
  text.resize(bytes.size());
  // A page that claims UTF-8 without being valid is read as Windows-1252, as is one that declares
  // nothing. Under any other charset the bytes beyond ASCII become blanks, which leaves its ASCII
  // words readable.
  const bool latin = charset.empty() || IsSingleByteLatin(charset) || charset == "utf-8" || charset == "utf8";
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char u = static_cast<unsigned char>(bytes[i]);
    text[i] = u < 0x80 ? static_cast<char32_t>(u) : latin ? CodePointOfCp1252(u) : U' ';
  }
  return text;
}

// For a single page; a caller with many should pass a TextScratch, whose buffers then serve from
// page to page.
PageText ReadPageText(std::u32string_view page) {
  TextScratch scratch;
  return ReadPageText(page, &scratch);
}

// Goes through the page once, gathering raw text in `body`. References are decoded only at the
// end, when no tag is left to look for: "&lt;b&gt;" stays the visible text "<b>", and blanks
// collapse across the places where tags stood.
PageText ReadPageText(std::u32string_view page, TextScratch* scratch) {
  PageText out;
  // The body's text before its references are decoded.
  std::u32string& body = scratch->buffers().body;
  std::u32string* const collapsed = &scratch->buffers().collapsed;
  body.clear();
  bool title_seen = false;
  bool in_head = false;
  size_t i = 0;
  while (i < page.size()) {
    const char32_t c = page[i];
    if (c != U'<') {
      // Text runs up to the next "<". Inside the head it is dropped, as it is no part of the
      // visible page.
      const size_t next = page.find(U'<', i);
      const size_t end = next == std::u32string_view::npos ? page.size() : next;
      if (!in_head) body.append(page.substr(i, end - i));
      i = end;
      continue;
    }
    if (StartsWithAt(page, i, U"<!--")) {
      const size_t end = FindLower(page, i + 4, U"-->");
      // A comment that is not closed takes the rest of the page with it.
      i = end == std::u32string_view::npos ? page.size() : end + 3;
      continue;
    }
    // The tag's name.
    size_t n = i + 1;
    const bool closing = n < page.size() && page[n] == U'/';
    if (closing) ++n;
    // Its name, lower case; a name longer than any the reading knows is one
    // it does not know.
    char32_t name_chars[12];
    size_t name_size = 0;
    while (n < page.size() && ((page[n] >= U'a' && page[n] <= U'z') || (page[n] >= U'A' && page[n] <= U'Z') ||
                               (page[n] >= U'0' && page[n] <= U'9'))) {
      // The count goes on past the twelve characters kept, which is how a longer name is told from
      // one that fits.
      if (name_size < std::size(name_chars)) name_chars[name_size] = Lower(page[n]);
      ++name_size;
      ++n;
    }
    const std::u32string_view name = name_size <= std::size(name_chars)
                                         ? std::u32string_view(name_chars, name_size)
                                         : std::u32string_view(U"\x1");
    if (name_size == 0 && !(n < page.size() && (page[n] == U'!' || page[n] == U'?'))) {
      // A "<" that starts no tag is text.
      if (!in_head) body += U'<';
      ++i;
      continue;
    }
    size_t end = page.find(U'>', n);
    // A tag that is cut off ends with the page; `i` then stops at the page's end, not one past it.
    if (end == std::u32string_view::npos) end = page.size();
    const std::u32string_view tag = page.substr(i + 1, end - i - 1);
    i = end == page.size() ? end : end + 1;
    if (closing) {
      if (name == U"head") in_head = false;
      // Ends of blocks such as </p> or </td> part words as their starts do. Runs of these blanks
      // are made one at the end.
      if (!IsInline(name)) body += U' ';
      continue;
    }
    if (name == U"head") {
      // From here text is dropped until </head>, or until a body or frameset tag in a page that
      // leaves </head> out.
      in_head = true;
    } else if (name == U"body" || name == U"frameset" || name == U"noframes") {
      in_head = false;
    } else if (name == U"script" || name == U"style" || name == U"title" || name == U"textarea") {
      // What these elements hold is not markup, so a "<" in a script starts no tag; only the
      // element's own closing tag ends it. If that is missing, the content runs to the end of the
      // page.
      const std::u32string close = U"</" + std::u32string(name);
      const size_t stop = FindLower(page, i, close);
      const std::u32string_view inner = page.substr(i, (stop == std::u32string_view::npos ? page.size() : stop) - i);
      // Only the first title counts. It is taken wherever it stands, in the head or not.
      if (name == U"title" && !title_seen) {
        out.title = DecodedAndCollapsed(inner, collapsed);
        title_seen = true;
      } else if (name == U"textarea" && !in_head) {
        body.append(inner);
      }
      if (stop == std::u32string_view::npos) {
        i = page.size();
      } else {
        const size_t gt = page.find(U'>', stop);
        i = gt == std::u32string_view::npos ? page.size() : gt + 1;
      }
      continue;
    } else if (name == U"meta") {
      std::u32string meta_name, content;
      if (Attribute(tag, U"name", &meta_name) && Attribute(tag, U"content", &content)) {
        std::u32string low;
        for (char32_t x : meta_name) low += Lower(x);
        if (low == U"keywords") {
          // Several keywords tags are joined, with a blank so that the last word of one doesn't
          // run into the first of the next.
          if (!out.keywords.empty()) out.keywords += U' ';
          out.keywords += DecodedAndCollapsed(content, collapsed);
        }
      }
    } else if (name == U"img" || name == U"area") {
      std::u32string alt;
      // The alternative text counts as body text, with blanks round it so it joins no word beside
      // it.
      if (!in_head && Attribute(tag, U"alt", &alt)) body += U" " + alt + U" ";
    }
    if (!IsInline(name)) body += U' ';
  }
  out.body = DecodedAndCollapsed(body, collapsed);
  return out;
}

// Finds the word or adds it with no postings. The caller must hold the part's lock, and must use
// the reference before the next call, since adding a word may move the vector.
TextIndex::Word& TextIndex::Part::Of(std::u32string_view key) {
  // The same scheme as in WordCounts: at most half full, a size that is a power of two, -1 for
  // free. The hash is not stored with the word, so growing works it out again.
  if (slots.size() < 2 * words.size() + 16) {
    std::vector<int32_t> grown(std::max<size_t>(1024, slots.size() * 2), -1);
    for (size_t w = 0; w < words.size(); ++w) {
      size_t s = HashOf(words[w].first) & (grown.size() - 1);
      while (grown[s] >= 0) s = (s + 1) & (grown.size() - 1);
      grown[s] = static_cast<int32_t>(w);
    }
    slots.swap(grown);
  }
  size_t s = HashOf(key) & (slots.size() - 1);
  while (slots[s] >= 0) {
    if (words[static_cast<size_t>(slots[s])].first == key) return words[static_cast<size_t>(slots[s])];
    s = (s + 1) & (slots.size() - 1);
  }
  slots[s] = static_cast<int32_t>(words.size());
  words.push_back({std::u32string(key), {}});
  return words.back();
}

// Depends on the key alone, so a word lands in the same part whichever page brings it, and no word
// is in two parts. A missing character counts as 0.
size_t TextIndex::PartOf(std::u32string_view key) {
  const uint32_t a = key.empty() ? 0 : key[0], b = key.size() < 2 ? 0 : key[1];
  return (a * 131 + b) % kParts;
}


// For a single page, with buffers made for this call only.
void CountWords(IndexedPage* page) {
  TextScratch scratch;
  CountWords(page, &scratch);
}

// Turns the texts into weighted counts: a word once in the title and twice in the body counts 3 +
// 1 + 1 = 5. `length` is the sum of these weights, not a number of words, and PageFromKept
// restores it as the sum of the counts.
void CountWords(IndexedPage* page, TextScratch* scratch) {
  WordCounts& counts = scratch->buffers().counts;
  counts.Clear();
  uint32_t length = 0;
  auto add = [&](std::u32string_view text, uint32_t weight) {
    WalkWords(text, 0, [&](std::u32string_view key, int32_t) {
      counts.Add(key, weight);
      length += weight;
    });
  };
  // A page without a title of its own is counted under the one its caller gave. KeepOf and Put
  // make the same choice, so the three must change together.
  add(page->text.title.empty() ? std::u32string_view(page->title) : std::u32string_view(page->text.title), 3);
  add(page->text.keywords, 2);
  add(page->words_of_address, 2);
  add(page->text.body, 1);
  counts.Into(&page->counts);
  page->length = length;
  page->counted = true;
}

// Returns a view into `body`, valid as long as that text is. A body within the limit comes back
// whole, so applying it to an excerpt changes nothing.
std::u32string_view ExcerptOf(std::u32string_view body) {
  if (body.size() > kTextIndexExcerptChars) {
    // Goes back from the limit to a blank, so as not to cut a word, but no further than half the
    // limit: a long run without blanks is cut in its middle.
    size_t cut = kTextIndexExcerptChars;
    while (cut > kTextIndexExcerptChars / 2 && body[cut] != U' ') --cut;
    body = body.substr(0, cut);
  }
  return body;
}

namespace {

// Unicode as system text: each character Windows-1252 has as its byte, any
// other (U+0081 too) as its wide form.
void AppendSystemText(std::string* out, std::u32string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  for (const char32_t c : text) {
    const std::optional<unsigned char> byte = Cp1252OfCodePoint(c);
    if (byte && *byte != static_cast<unsigned char>(kWideMark)) {
      *out += static_cast<char>(*byte);
    } else {
      *out += kWideMark;
      // Six hex digits, highest first: U+0141 is the mark and "000141". FromSystemText reads the
      // same number of digits.
      for (int s = 20; s >= 0; s -= 4) *out += kHex[(c >> s) & 0xf];
    }
  }
}

// System text as Unicode, false for a mark byte that starts no wide
// character or a wide form of a character the code page has.
bool FromSystemText(std::string_view text, std::u32string* out) {
  // Accepts one spelling for each character, the one AppendSystemText writes, so equal texts have
  // equal bytes.
  out->clear();
  out->reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out->push_back(b);
      ++i;
      continue;
    }
    if (text[i] != kWideMark) {
      out->push_back(CodePointOfCp1252(b));
      ++i;
      continue;
    }
    // A wide form cut off by the end of the text is refused before its digits are read.
    if (i + kWideLength > text.size()) return false;
    char32_t c = 0;
    for (size_t k = 1; k < kWideLength; ++k) {
      const char h = text[i + k];
      if (h >= '0' && h <= '9') {
        c = c * 16 + static_cast<char32_t>(h - '0');
      } else if (h >= 'A' && h <= 'F') {
        c = c * 16 + static_cast<char32_t>(h - 'A' + 10);
      } else {
        return false;
      }
    }
    const std::optional<unsigned char> byte = Cp1252OfCodePoint(c);
    // U+0081 is the exception: its byte is the mark itself, so the wide form is the one way to
    // write it.
    if (c == 0 || c > 0x10ffff || (byte && *byte != static_cast<unsigned char>(kWideMark))) return false;
    *out += c;
    i += kWideLength;
  }
  return true;
}

// Whether `text` is as Collapsed leaves a text.
bool IsCollapsed(std::u32string_view text) {
  // Checks for the blanks DecodedAndCollapsed turns into a plain one, then for a plain one at
  // either end or before another. An empty text passes.
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'\t' || c == U'\r' || c == U'\n' || c == 0xa0 || c == 0x200b) return false;
    if (c == U' ' && (i == 0 || i + 1 == text.size() || text[i + 1] == U' ')) return false;
  }
  return true;
}

// Whether `key` is a word the index can hold: two to 32 folded word
// characters.
bool IsKey(std::u32string_view key) {
  // KeepOf puts blanks between keys and ":" before a count, which works because neither is a word
  // character.
  if (key.size() < 2 || key.size() > 32) return false;
  std::u32string folded;
  for (const char32_t c : key) {
    if (!IsWordCharacter(c)) return false;
    if (c < 0x80) {
      if (c >= U'A' && c <= U'Z') return false;  // folds to its lower case
      continue;
    }
    // Folding must give the character back unchanged; a key that would fold to something else
    // could not be found by a search that folds what is typed.
    folded.clear();
    AppendFolded(c, &folded);
    if (folded.size() != 1 || folded[0] != c) return false;
  }
  return true;
}

}  // namespace

// Writes what Put needs from a counted page, less its address, as three texts. The full body is
// not kept, so the words can't be counted again from the result.
KeptPage KeepOf(const IndexedPage& counted) {
  KeptPage kept;
  AppendSystemText(&kept.title, counted.text.title.empty() ? counted.title : counted.text.title);
  AppendSystemText(&kept.excerpt, ExcerptOf(counted.text.body));
  for (size_t k = 0; k < counted.counts.size(); ++k) {
    const std::u32string_view key = counted.counts.word(k);
    const uint32_t count = counted.counts.count(k);
    if (!kept.words.empty()) kept.words += ' ';
    AppendSystemText(&kept.words, key);
    // A count of 1 is left out to save room: "voyage:4 rome" is "voyage" four times and "rome"
    // once.
    if (count != 1) kept.words += ":" + std::to_string(count);
  }
  return kept;
}

bool PageFromKept(const KeptPage& kept, IndexedPage* page) {
  return PageFromKept(kept.title, kept.excerpt, kept.words, page);
}

// Reads back only what KeepOf writes and returns false for anything else, so that a damaged record
// leads to a refusal and not to a wrong index. A false return may leave the page partly
// overwritten, so it must not be put in the index then. The address is not touched; it is the
// caller's to set.
bool PageFromKept(std::string_view title, std::string_view excerpt, std::string_view kept_words, IndexedPage* page) {
  // Cleared, not made anew: a page taken again and again keeps its buffers.
  page->title.clear();
  page->text.title.clear();
  page->text.keywords.clear();
  page->text.body.clear();
  // The title goes to `text.title` even if KeepOf took it from the caller's title; with
  // `page->title` cleared, Put finds the same one.
  if (!FromSystemText(title, &page->text.title) || !IsCollapsed(page->text.title)) return false;
  if (!FromSystemText(excerpt, &page->text.body) || !IsCollapsed(page->text.body) ||
      ExcerptOf(page->text.body).size() != page->text.body.size()) {
    return false;
  }
  page->counts.clear();
  page->length = 0;
  std::u32string key;
  std::string_view words = kept_words;
  while (!words.empty()) {
    const size_t blank = words.find(' ');
    std::string_view word = words.substr(0, blank);
    words = blank == std::string_view::npos ? std::string_view() : words.substr(blank + 1);
    // A blank at the end is refused here; one at the start, or two together, leave an empty word,
    // which IsKey refuses.
    if (blank != std::string_view::npos && words.empty()) return false;
    uint32_t count = 1;
    const size_t colon = word.find(':');
    if (colon != std::string_view::npos) {
      const std::string_view digits = word.substr(colon + 1);
      // Nine digits at most, so the largest count, 999,999,999, fits 32 bits. No leading zero, so
      // a number has one spelling.
      if (digits.empty() || digits.size() > 9 || digits[0] == '0') return false;
      count = 0;
      for (const char d : digits) {
        if (d < '0' || d > '9') return false;
        count = count * 10 + static_cast<uint32_t>(d - '0');
      }
      // KeepOf leaves out a count of 1, so ":1" is not its writing.
      if (count == 1) return false;
      word = word.substr(0, colon);
    }
    if (!FromSystemText(word, &key) || !IsKey(key)) return false;
    page->counts.push_back(key, count);
    page->length += count;
  }
  page->counted = true;
  return true;
}

// Has to make room for a number before Put is called with it, and must not run beside a Put, as it
// may move the pages. Each number made room for needs its Put, or Files writes an entry without
// texts for it.
void TextIndex::Resize(size_t pages) { pages_.resize(pages); }

// May run in several threads at once for different numbers: each writes its own page, and the
// shared words under their part's lock. Putting a number twice would add its postings twice. The
// page must be counted already.
void TextIndex::Put(size_t number, const IndexedPage& page) {
  Page& p = pages_[number];
  p.address = ScriptText(page.address);
  p.title = ScriptText(page.text.title.empty() ? page.title : page.text.title);
  p.excerpt = ScriptText(ExcerptOf(page.text.body));
  p.length = page.length;
  // The words of its title and of its address (less the extension).
  std::vector<std::u32string> named;
  for (TextWord& w : TextWords(page.text.title.empty() ? page.title : page.text.title)) named.push_back(std::move(w.key));
  for (TextWord& w : TextWords(std::u32string_view(page.address).substr(0, page.address.rfind(U'.')))) {
    named.push_back(std::move(w.key));
  }
  // Sorted for the binary search below, which marks the words that stand in the title or the
  // address.
  std::sort(named.begin(), named.end());
  // Part by part, each locked once.
  uint32_t parts = 0;
  const CountedWords& counts = page.counts;
  // Collects the parts this page touches as bits, so that the other locks are not taken. kParts
  // can therefore be 32 at most.
  for (size_t k = 0; k < counts.size(); ++k) parts |= 1u << PartOf(counts.word(k));
  for (size_t part = 0; part < kParts; ++part) {
    if ((parts & (1u << part)) == 0) continue;
    std::lock_guard<std::mutex> hold(locks_[part]);
    Part& into = parts_[part];
    for (size_t k = 0; k < counts.size(); ++k) {
      const std::u32string_view key = counts.word(k);
      if (PartOf(key) != part) continue;
      // The count is held in 16 bits, so a larger one is cut to 65535 and does not wrap round to a
      // small number.
      into.Of(key).second.push_back(
          {static_cast<uint32_t>(number), static_cast<uint16_t>(std::min<uint32_t>(counts.count(k), 65535)),
           std::binary_search(named.begin(), named.end(), key)});
    }
  }
}

// For use by one thread: the new page takes the next number, which is the size before it grows. An
// uncounted page is copied and counted, the one given being const.
void TextIndex::Add(const IndexedPage& given) {
  IndexedPage counted;
  if (!given.counted) {
    counted = given;
    CountWords(&counted);
  }
  const size_t number = pages_.size();
  Resize(number + 1);
  Put(number, given.counted ? given : counted);
}

// To be called once the Puts are done, since it reads the parts without their locks. The
// generation goes into index.js alone, so a new number by itself changes no shard's content or
// name.
std::vector<std::pair<std::string, std::string>> TextIndex::Files(uint64_t generation, Threads* threads, int width) const {
  std::vector<std::pair<std::string, std::string>> files;
  const std::string g = std::to_string(generation);
  const double n = static_cast<double>(pages_.size());
  double average = 0;
  for (const Page& p : pages_) average += p.length;
  // Kept at 1 or more, as the impact divides by it and pages may all be empty.
  average = pages_.empty() ? 1 : std::max(1.0, average / n);
  // BM25's impact of each word in each page, in 26 steps on a scale of the
  // largest impact.
  constexpr double k1 = 1.2, b = 0.75, kTop = 12.0;
  auto impact = [&](const Posting& posting, size_t holding) {
    // Example: 3 pages, one of them holding the word once, its length the average. idf is ln(1 +
    // 2.5 / 1.5) = 0.98, the score 0.98 * 2.2 / 2.2 = 0.98, and 0.98 / 12 * 25 rounds to 2, the
    // letter C. A score above kTop gets Z.
    const double idf = std::log(1 + (n - holding + 0.5) / (holding + 0.5));
    const double tf = posting.count;
    const double len = pages_[posting.page].length;
    const double score = idf * tf * (k1 + 1) / (tf + k1 * (1 - b + b * len / average));
    return static_cast<char>('A' + std::clamp(static_cast<int>(std::lround(score / kTop * 25)), 0, 25));
  };
  // The words by shard, in a shard by word.
  std::vector<const Word*> words;
  for (const Part& part : parts_) {
    for (const Word& word : part.words) words.push_back(&word);
  }
  std::vector<size_t> order(words.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorts numbers and leaves the words in place. The order by key makes the files independent of
  // which thread put its pages first, and keeps words with the same start together for the shards
  // below.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t c) { return words[a]->first < words[c]->first; });
  std::vector<std::string> lines(words.size());
  auto line_of = [&](size_t w) {
    // A sorted copy: threads calling Put may have added the pages in any order, and the
    // differences taken below must not go under zero.
    std::vector<Posting> postings = words[w]->second;
    std::sort(postings.begin(), postings.end(), [](const Posting& x, const Posting& y) { return x.page < y.page; });
    std::string line = ScriptText(words[w]->first) + ":\"";
    uint32_t previous = 0;
    for (const Posting& posting : postings) {
      if (posting.named) line += '+';
      line += impact(posting, postings.size());
      // Pages are written as the difference from the one before, in base 36: 4, 7 and 45 become 4,
      // 3 and 12. The digits are in lower case, so the capital of the next impact, or its "+",
      // shows where a number ends.
      line += Base36(posting.page - previous);
      previous = posting.page;
    }
    line += '"';
    lines[w] = std::move(line);
  };
  // Each call writes only its own element of `lines`, so the threads need no lock.
  if (threads != nullptr && width > 1) {
    threads->ForEach(words.size(), width, line_of);
  } else {
    for (size_t w = 0; w < words.size(); ++w) line_of(w);
  }
  std::vector<std::string> split, names;
  size_t i = 0;
  while (i < order.size()) {
    // Each turn takes the words that share their first two characters, which the sort has put side
    // by side.
    const std::u32string start = words[order[i]]->first.substr(0, 2);
    size_t j = i, bytes = 0;
    while (j < order.size() && words[order[j]]->first.compare(0, 2, start) == 0 &&
           words[order[j]]->first.size() >= 2) {
      // The 3 stands for the comma and the line end between entries.
      bytes += lines[order[j]].size() + 3;
      ++j;
    }
    // A word of one character matches no group; it gets a shard by itself, and the loop still
    // moves on.
    if (j == i) j = i + 1;
    auto shard = [&](size_t from, size_t to, const std::u32string& key) {
      std::string text = "quorvoTexte.w(\"" + ShardName(key) + "\",{";
      for (size_t k = from; k < to; ++k) {
        text += k == from ? "\r\n" : ",\r\n";
        text += lines[order[k]];
      }
      text += "});\r\n";
      files.push_back({"w-" + ShardName(key), std::move(text)});
      names.push_back("\"" + ShardName(key) + "\"");
    };
    if (bytes <= kShardSplitBytes) {
      shard(i, j, start);
    } else {
      split.push_back("\"" + ShardName(start) + "\"");
      size_t k = i;
      while (k < j && words[order[k]]->first.size() == 2) ++k;
      // Words of exactly two characters have no third to split by and sort before the longer ones;
      // they keep the shard named by the two characters.
      if (k > i) shard(i, k, start);
      while (k < j) {
        const std::u32string three = words[order[k]]->first.substr(0, 3);
        size_t m = k;
        while (m < j && words[order[m]]->first.compare(0, 3, three) == 0) ++m;
        shard(k, m, three);
        k = m;
      }
    }
    i = j;
  }
  // Pages go in blocks of kTextIndexPagesPerShard by number, so the block of a page is its number
  // divided by that. Their texts were made script strings in Put.
  for (size_t s = 0; s * kTextIndexPagesPerShard < pages_.size(); ++s) {
    std::string text = "quorvoTexte.d(" + std::to_string(s) + ",[";
    for (size_t k = s * kTextIndexPagesPerShard; k < std::min(pages_.size(), (s + 1) * kTextIndexPagesPerShard); ++k) {
      text += k == s * kTextIndexPagesPerShard ? "\r\n[" : ",\r\n[";
      text += pages_[k].address + "," + pages_[k].title + "," + pages_[k].excerpt + "]";
    }
    text += "]);\r\n";
    files.push_back({"d-" + std::to_string(s), std::move(text)});
  }
  // Each shard named by its content: "w-ta" holding C is "HHHH-w-ta.js", H
  // the hash of C, as index.js tells it ("wta":"HHHH").
  std::string hashes;
  // Runs before index.js is added, which must keep its fixed name and can't hold its own hash.
  for (auto& [name, content] : files) {
    const std::string hash = ContentHash(content);
    const size_t dash = name.find('-');
    hashes += (hashes.empty() ? "\"" : ",\"") + name.substr(0, dash) + name.substr(dash + 1) + "\":\"" + hash + "\"";
    name = hash + "-" + name + ".js";
  }
  std::string list, shards;
  for (size_t k = 0; k < split.size(); ++k) list += (k ? "," : "") + split[k];
  for (size_t k = 0; k < names.size(); ++k) shards += (k ? "," : "") + names[k];
  // Last in the list, and WriteTextIndex depends on that. The first line is the mark that
  // CurrentGeneration and NamedShards look for; the second must keep "g" and "h" in the form they
  // search.
  files.push_back({"index.js", std::string(kTextIndexMark) + "\r\nquorvoTexte.start({\"g\":" + g +
                                   ",\"pages\":" + std::to_string(pages_.size()) +
                                   ",\"per\":" + std::to_string(kTextIndexPagesPerShard) + ",\"split\":[" + list +
                                   "],\"shards\":[" + shards + "],\"h\":{" + hashes + "}});\r\n"});
  return files;
}

namespace {

// The generation index.js names, or none.
std::optional<uint64_t> CurrentGeneration(FileSystem& fs, const std::string& folder, bool* marked) {
  *marked = false;
  std::string err;
  std::unique_ptr<LineReader> reader = fs.OpenForReading(folder + "\\index.js", &err);
  if (!reader) return std::nullopt;
  reader->LimitTo(4096);
  std::string line;
  // The mark is enough to tell the folder as an index. `marked` is set before the number is looked
  // for, so an index.js with a damaged second line still counts as one, and the next run starts
  // again from 1.
  if (!reader->ReadLine(&line) || line != kTextIndexMark) return std::nullopt;
  *marked = true;
  if (!reader->ReadLine(&line)) return std::nullopt;
  const size_t at = line.find("\"g\":");
  if (at == std::string::npos) return std::nullopt;
  uint64_t g = 0;
  size_t i = at + 4;
  for (; i < line.size() && i < at + 24 && line[i] >= '0' && line[i] <= '9'; ++i) g = g * 10 + static_cast<uint64_t>(line[i] - '0');
  // "g": with no digit after it gives no generation, rather than 0.
  if (i == at + 4) return std::nullopt;
  return g;
}

}  // namespace

// True for a folder that isn't there, is empty, or holds an index.js with the mark. `empty` tells
// the first two from the third. A folder that can't be listed gives false.
bool TextIndexFolderIsOurs(FileSystem& fs, const std::string& folder, bool* empty) {
  *empty = false;
  std::vector<DirEntry> entries;
  std::vector<std::string> warnings;
  std::string err;
  if (!DirectoryExists(fs, folder)) {
    *empty = true;
    return true;
  }
  if (!fs.ListDirectory(folder, &entries, &warnings, &err)) return false;
  *empty = entries.empty();
  if (*empty) return true;
  bool marked = false;
  CurrentGeneration(fs, folder, &marked);
  return marked;
}

namespace {

// Whether `name` is that of a shard of an index: "P-w-K.js" or "P-d-S.js",
// P in hex digits (a content's hash, or the generation of an index of old).
bool IsShardName(std::string_view name) {
  const size_t dash = name.find('-');
  // The part before the dash may have 20 characters: a hash takes 16, and a 64-bit generation in
  // decimal up to 20, its digits being hex digits too.
  if (dash == 0 || dash == std::string_view::npos || dash > 20 || !name.ends_with(".js")) return false;
  for (size_t i = 0; i < dash; ++i) {
    if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f'))) return false;
  }
  return name.compare(dash, 3, "-w-") == 0 || name.compare(dash, 3, "-d-") == 0;
}

// Removes the shards of `folder` that are not `kept`, and the files that
// runs which ended before renaming them left.
void RemoveLeftovers(FileSystem& fs, const std::string& folder, const std::set<std::string>& kept) {
  std::vector<DirEntry> entries;
  std::vector<std::string> warnings;
  std::string err;
  // If the folder can't be listed, the leftovers stay for a later run; the new index doesn't need
  // them gone.
  if (!fs.ListDirectory(folder, &entries, &warnings, &err)) return;
  for (const DirEntry& e : entries) {
    if (e.kind != EntryKind::kFile) continue;
    // Only files under these two kinds of name go; anything else in the folder stays.
    if ((IsShardName(e.name) && !kept.contains(e.name)) || ReplacedFileName(e.name).has_value()) {
      fs.RemoveFile(folder + "\\" + e.name, &err);
    }
  }
}

// The shards the index.js in `folder` names, by file name: those its run
// wrote whole and synced before writing it.
std::set<std::string> NamedShards(FileSystem& fs, const std::string& folder) {
  // Empty when index.js can't be opened or lacks the mark. Every shard is then taken as not named,
  // and so written anew.
  std::set<std::string> named;
  std::string err;
  std::unique_ptr<LineReader> reader = fs.OpenForReading(folder + "\\index.js", &err);
  if (!reader) return named;
  reader->LimitTo(64 << 20);
  std::string line;
  if (!reader->ReadLine(&line) || line != kTextIndexMark || !reader->ReadLine(&line)) return named;
  // ..."h":{"wta":"HHHH","d0":"HHHH",...}: "wta" is "HHHH-w-ta.js".
  size_t at = line.find("\"h\":{");
  if (at == std::string::npos) return named;
  at += 5;
  while (at < line.size() && line[at] == '"') {
    const size_t key_end = line.find('"', at + 1);
    // A key has two characters at least, the kind and something after it, as in "d0". Reading
    // stops at the first entry of another shape and keeps those before it.
    if (key_end == std::string::npos || key_end - at < 3 || line.compare(key_end, 3, "\":\"") != 0) break;
    const size_t hash_end = line.find('"', key_end + 3);
    if (hash_end == std::string::npos) break;
    const std::string key = line.substr(at + 1, key_end - at - 1);
    named.insert(line.substr(key_end + 3, hash_end - key_end - 3) + "-" + key.substr(0, 1) + "-" + key.substr(1) +
                 ".js");
    at = hash_end + 1;
    if (at < line.size() && line[at] == ',') ++at;
  }
  return named;
}

// The bytes a file of `content` takes once written by lines.
uint64_t WrittenSize(const std::string& content) {
  // Must agree with WriteContent: each line written gets CR LF, so a last line without one grows
  // by two bytes. A wrong size here would have unchanged shards written again.
  return content.size() + (content.empty() || content.ends_with("\r\n") ? 0 : 2);
}

// Writes `content`, lines each ended by CR LF already, without their ends.
void WriteContent(LineWriter& out, const std::string& content) {
  size_t from = 0;
  while (from < content.size()) {
    size_t end = content.find("\r\n", from);
    if (end == std::string::npos) end = content.size();
    out.WriteLine(std::string_view(content).substr(from, end - from));
    from = end + 2;
  }
}

}  // namespace

bool WriteTextIndex(FileSystem& fs, const std::string& folder, const TextIndex& index, std::string* err,
                    Threads* threads, int width) {
  if (!DirectoryExists(fs, folder) && !MakeDirectories(fs, folder, err)) return false;
  bool marked = false;
  // One more than the index in place, or 1 when there is none to read.
  const uint64_t generation = CurrentGeneration(fs, folder, &marked).value_or(0) + 1;
  const auto files = index.Files(generation, threads, width);
  // A shard the index in place names, at its size, is kept as it is: a run
  // after a few pages changed writes only the shards they change. Any other
  // file under a shard's name (one a killed run left, maybe cut short) is
  // written again.
  const std::set<std::string> named = marked ? NamedShards(fs, folder) : std::set<std::string>();
  std::map<std::string, uint64_t> there;  // the size of each shard's file in the folder
  std::set<std::string> taken;            // shards' names of other entries but folders (a link)
  if (marked) {
    std::vector<DirEntry> entries;
    std::vector<std::string> warnings;
    std::string list_err;
    bool limited = false;
    if (fs.ListDirectoryWithInfo(folder, &entries, &warnings, &list_err, &limited)) {
      for (const DirEntry& e : entries) {
        // Folders are left alone here: a folder under a shard's name is not removed to make way
        // for it.
        if (!IsShardName(e.name) || e.kind == EntryKind::kDirectory) continue;
        if (e.kind == EntryKind::kFile && e.info) {
          there[e.name] = e.info->size;
        } else {
          taken.insert(e.name);
        }
      }
    }
  }
  // The new shards are written in place under their names, by several
  // threads when given, and not synced one by one: nothing names them until
  // index.js does. Then all are synced (at once, the disk answering each
  // alone), then the folder, then index.js replaced (written aside, synced,
  // renamed). A shard the index in place names but that is not whole is
  // replaced the same way, its old file staying until the new one is there.
  enum Done : char { kNothing, kInPlace, kReplaced };
  // One char for each file, so threads can mark different files without a lock; a vector<bool>
  // packs its values together and would not allow that.
  std::vector<char> done(files.size(), kNothing);
  std::mutex failure;
  std::string first_err;
  std::atomic<bool> failed = false;
  auto fail = [&](const std::string& why) {
    std::lock_guard<std::mutex> hold(failure);
    // Keeps the first failure, which is the one reported; the lock guards the text, while `failed`
    // can be read without it.
    if (!failed) first_err = why;
    failed = true;
  };
  auto write = [&](size_t i) {
    // Named, not bound: a lambda cannot take a structured binding in every
    // compiler the project builds with.
    const std::string& name = files[i].first;
    const std::string& content = files[i].second;
    const auto it = there.find(name);
    const bool is_named = named.contains(name);
    // The name carries the hash of the content, so the same name and the expected size are enough
    // to keep the file. It stays at kNothing: no sync, and no removal on failure.
    if (is_named && it != there.end() && it->second == WrittenSize(content)) return;
    std::string file_err;
    const std::string path = folder + "\\" + name;
    // These files may be in use by the index in place, so they are replaced whole and not written
    // over.
    if (is_named || name == "index.js") {
      if (ReplaceFile(
              fs, path,
              [&](LineWriter& out) {
                WriteContent(out, content);
                return true;
              },
              &file_err)) {
        done[i] = kReplaced;
      } else {
        fail(file_err);
      }
      return;
    }
    done[i] = kInPlace;  // removed on failure, however far it went
    // What a killed run left under the name goes first: a file is made
    // where the name is, never through a link.
    if (it != there.end() || taken.contains(name)) fs.RemoveFile(path, &file_err);
    std::unique_ptr<LineWriter> out = fs.CreateInPlace(path, &file_err, Access::kUsual);
    if (out) {
      WriteContent(*out, content);
      if (out->Close(&file_err)) return;
    }
    fail(file_err);
  };
  auto sync = [&](size_t i) {
    std::string file_err;
    // Only files written in place need this; ReplaceFile has synced its own.
    if (done[i] == kInPlace && !fs.SyncFile(folder + "\\" + files[i].first, &file_err)) fail(file_err);
  };
  const size_t shards = files.size() - 1;  // index.js is last
  if (threads != nullptr && width > 1) {
    threads->ForEach(shards, width, write);
    // Runs once all shards are written, and not after a failure, when the files are about to be
    // removed.
    if (!failed) threads->ForEach(shards, width, sync);
  } else {
    for (size_t i = 0; i < shards && !failed; ++i) write(i);
    for (size_t i = 0; i < shards && !failed; ++i) sync(i);
  }
  if (!failed && std::find(done.begin(), done.end(), kInPlace) != done.end()) {
    std::string dir_err;
    // Syncing the folder makes the new names last, not just the contents, before index.js refers
    // to them. With nothing new in place there is nothing to sync.
    if (!fs.SyncFile(folder, &dir_err)) fail(dir_err);
  }
  // The step that switches over: until index.js is replaced, the old index still names its old
  // shards, and all of those are still there.
  if (!failed) write(shards);
  if (failed) {
    *err = first_err;
    std::string ignored;
    for (size_t i = 0; i < shards; ++i) {
      // Takes back only files the index in place doesn't name. Those marked kReplaced stay, as
      // that index refers to them.
      if (done[i] == kInPlace) fs.RemoveFile(folder + "\\" + files[i].first, &ignored);
    }
    return false;
  }
  // Old shards go only after the new index.js is there; removed earlier, a failure would leave an
  // index naming files that are gone.
  std::set<std::string> kept;
  for (const auto& file : files) kept.insert(file.first);
  RemoveLeftovers(fs, folder, kept);
  return true;
}

}  // namespace quorvo
