/*
 * Converts text between system text (Windows-1252 bytes in which a seven-byte group can stand for
 * one character the code page lacks) and UTF-8, UTF-16, HTML and script text. Where characters
 * must be recoded, a decoder, NextUtf8 or CodePointAt, gives a code point and how far to move on,
 * and a writer appends that code point in the target form. The group is told from plain bytes by
 * its length alone, so callers compare the length from CodePointAt with kWideLength or simply
 * advance by it. The only shared state is a constant table, so the functions need no order of
 * calls.
 */
#include "util/encoding.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace quorvo {
namespace {

// Code points of bytes 0x80..0x9F; the undefined ones keep their own value.
constexpr std::array<char32_t, 32> kHighControls = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The table maps these five bytes to themselves, so the reverse lookup needs this test; without it
// U+0081 would be written as a bare mark byte.
bool IsUndefinedByte(unsigned char b) { return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D; }

// Does not check its input: surrogates and values above U+10FFFF must be kept out by the decoder.
// For example U+20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(char32_t cp, std::string* out) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Decodes one UTF-8 character at text[*pos]; false on an invalid sequence
// (overlong forms, surrogates and values above U+10FFFF included).
bool NextUtf8(std::string_view text, size_t* pos, char32_t* cp) {
  // Read as unsigned, since plain char may be signed and the range tests below would then fail for
  // bytes from 0x80 up.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char b0 = byte(*pos);
  int extra;
  char32_t value;
  if (b0 < 0x80) {
    *cp = b0;
    ++*pos;
    return true;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    extra = 1;
    value = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    extra = 2;
    value = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    extra = 3;
    value = b0 & 0x07;
  } else {
    // Continuation bytes (80 to BF), C0 and C1 (which could only start overlong forms) and F5
    // upward (past U+10FFFF) start no character.
    return false;
  }
  // `*pos + extra` is the index of the last byte needed: a three-byte character at 0 needs index
  // 2, so a text of two bytes fails here.
  if (*pos + extra >= text.size()) return false;
  for (int i = 1; i <= extra; ++i) {
    unsigned char b = byte(*pos + i);
    if ((b & 0xC0) != 0x80) return false;
    value = (value << 6) | (b & 0x3F);
  }
  // Two-byte overlong forms were already refused by their first byte; this catches the longer
  // ones, such as E0 9F BF, which decodes to 0x7FF. On each failure `*pos` stays where it was, and
  // Cp1252FromUtf8Lossy relies on that to step over one byte.
  if ((extra == 2 && value < 0x800) || (extra == 3 && value < 0x10000) || value > 0x10FFFF ||
      (value >= 0xD800 && value <= 0xDFFF)) {
    return false;
  }
  *cp = value;
  *pos += extra + 1;
  return true;
}

}  // namespace

char32_t CodePointOfCp1252(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

// Code points U+0080 to U+009F reach the loop too and give nothing: either the table does not hold
// them or their byte is an undefined one.
std::optional<unsigned char> Cp1252OfCodePoint(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  for (unsigned i = 0; i < kHighControls.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(0x80 + i);
    if (kHighControls[i] == cp && !IsUndefinedByte(b)) return b;
  }
  return std::nullopt;
}

// A mark not followed by a well-formed group is read as the single byte it is, so the length is at
// least 1 and loops that advance by it end. "\x81" and "000142" give U+0142 with length 7.
char32_t CodePointAt(std::string_view text, size_t* length) {
  *length = 1;
  const auto first = static_cast<unsigned char>(text[0]);
  if (text[0] != kWideMark || text.size() < kWideLength) return CodePointOfCp1252(first);
  char32_t cp = 0;
  for (size_t i = 1; i < kWideLength; ++i) {
    const char c = text[i];
    // Lower-case digits are refused, because AppendSystemCharacter writes upper-case ones only.
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return CodePointOfCp1252(first);
    cp = cp * 16 + static_cast<char32_t>(digit);
  }
  // Only a character the code page lacks is ever written wide.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || Cp1252OfCodePoint(cp)) return CodePointOfCp1252(first);
  *length = kWideLength;
  return cp;
}

namespace {

// Appends a character as system text: its byte, or a wide character when the
// code page lacks it and `wide`; false when it lacks it and not `wide`.
bool AppendSystemCharacter(char32_t cp, bool wide, std::string* out) {
  if (std::optional<unsigned char> b = Cp1252OfCodePoint(cp)) {
    out->push_back(static_cast<char>(*b));
  } else if (wide) {
    char text[16];
    std::snprintf(text, sizeof text, "%c%06X", kWideMark, static_cast<unsigned>(cp));
    // Appends exactly the mark and six digits; no code point up to U+10FFFF needs more digits than
    // that.
    out->append(text, kWideLength);
  } else {
    return false;
  }
  return true;
}

// UTF-8 text as Windows-1252; a character the code page lacks is written as a
// wide character when `wide`, else gives nothing, as invalid UTF-8 does.
std::optional<std::string> FromUtf8(std::string_view utf8, bool wide) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp;
    // One bad character discards the whole result, so a caller never gets a partly converted text.
    if (!NextUtf8(utf8, &pos, &cp) || !AppendSystemCharacter(cp, wide, &out)) return std::nullopt;
  }
  return out;
}

}  // namespace

// Meant for raw bytes, once: on text already converted, the mark of each group would be expanded
// again.
std::string SystemTextFromCp1252(std::string_view bytes) {
  constexpr std::string_view kMarkItself = "\x81" "000081";
  if (bytes.find(kWideMark) == std::string_view::npos) return std::string(bytes);  // as most texts are
  std::string out;
  out.reserve(bytes.size() + 6);
  for (const char c : bytes) {
    if (c == kWideMark) {
      out += kMarkItself;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

bool MarksOnlyItself(std::string_view system_text) {
  for (size_t at = system_text.find(kWideMark); at != std::string_view::npos;
       at = system_text.find(kWideMark, at + 1)) {
    // Near the end of the text substr gives fewer than six characters, which compare unequal, so a
    // cut-off group counts as a failure.
    if (system_text.substr(at + 1, kWideLength - 1) != "000081") return false;
  }
  return true;
}

std::optional<std::string> SystemTextFromUtf8(std::string_view utf8) { return FromUtf8(utf8, true); }

std::optional<std::string> SystemTextFromUtf16(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t cp = utf16[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      // Joins the two halves and steps past the second: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
      // U+1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      return std::nullopt;  // half a pair
    }
    // The result can be ignored: with `wide` true this cannot fail.
    AppendSystemCharacter(cp, true, &out);
  }
  return out;
}

std::u16string Utf16FromSystemText(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t length;
    const char32_t cp = CodePointAt(text.substr(i), &length);
    // UTF-16 needs two units here. U+1F600 less 0x10000 is 0xF600; its upper bits give D83D and
    // its low ten bits DE00.
    if (cp >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += length;
  }
  return out;
}

std::string Utf8FromCp1252(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size() + cp1252.size() / 4);
  for (size_t i = 0; i < cp1252.size();) {
    size_t length;
    AppendUtf8(CodePointAt(cp1252.substr(i), &length), &out);
    i += length;
  }
  return out;
}

std::string XmlUtf8FromSystemText(std::string_view system_text) {
  std::string out;
  out.reserve(system_text.size() + system_text.size() / 4);
  for (size_t i = 0; i < system_text.size();) {
    size_t length;
    char32_t cp = CodePointAt(system_text.substr(i), &length);
    // Surrogates are never decoded; what else XML 1.0 forbids, and the
    // controls it discourages (DEL and C1), which readers mangle:
    if ((cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r') || (cp >= 0x7F && cp <= 0x9F) || cp == 0xFFFE ||
        cp == 0xFFFF) {
      // Replaced one for one rather than dropped, so the number of characters stays the same.
      cp = 0xFFFD;
    }
    AppendUtf8(cp, &out);
    i += length;
  }
  return out;
}

// Counts the bytes that are not continuation bytes, which is the number of characters only if the
// text is valid UTF-8.
size_t Utf8Characters(std::string_view utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

std::string_view Utf8Prefix(std::string_view utf8, size_t count) {
  size_t i = 0;
  for (size_t n = 0; i < utf8.size(); ++i) {
    // Stops at the first byte of character `count` + 1, so no character is cut: for "aéb" and 2 it
    // stops at "b", after three bytes. A larger count than the text holds gives the whole text.
    // The result points into the caller's text.
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && n++ == count) break;
  }
  return utf8.substr(0, i);
}

bool IsValidUtf8(std::string_view text) {
  size_t pos = 0;
  char32_t cp;
  while (pos < text.size()) {
    if (!NextUtf8(text, &pos, &cp)) return false;
  }
  return true;
}

std::optional<std::string> Cp1252FromUtf8(std::string_view utf8) { return FromUtf8(utf8, false); }

std::string Cp1252FromUtf8Lossy(std::string_view utf8) {
  std::string out;
  size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp;
    if (!NextUtf8(utf8, &pos, &cp)) {
      out.push_back('?');
      ++pos;
      continue;
    }
    std::optional<unsigned char> b = Cp1252OfCodePoint(cp);
    out.push_back(b ? static_cast<char>(*b) : '?');
  }
  return out;
}

std::string TitleToCp1252(std::string_view text) {
  bool high = false;
  for (char c : text) high |= static_cast<unsigned char>(c) >= 0x80;
  if (!high) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    // Runs of ASCII, as most of a title is, go in one piece.
    size_t ascii = pos;
    while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80) ++ascii;
    if (ascii > pos) {
      out.append(text.substr(pos, ascii - pos));
      pos = ascii;
      continue;
    }
    char32_t cp;
    // Invalid UTF-8 anywhere drops what was converted so far and returns the original, so a title
    // is never half converted: "caf\xE9" comes back as it was.
    if (!NextUtf8(text, &pos, &cp)) return std::string(text);
    std::optional<unsigned char> b = Cp1252OfCodePoint(cp);
    if (b) {
      out.push_back(static_cast<char>(*b));
    } else {
      out += "&#" + std::to_string(static_cast<unsigned long>(cp)) + ";";
    }
  }
  return out;
}

std::string WideAsReferences(std::string_view system_text) {
  std::string out;
  out.reserve(system_text.size());
  for (size_t at = 0; at < system_text.size();) {
    size_t length = 1;
    const char32_t cp = CodePointAt(system_text.substr(at), &length);
    if (length == kWideLength) {
      out += "&#" + std::to_string(static_cast<unsigned long>(cp)) + ";";
    } else {
      // Copies the byte itself, not its code point, so bytes 0x80 to 0x9F stay Windows-1252.
      out.push_back(system_text[at]);
    }
    at += length;
  }
  return out;
}

bool HoldsWide(std::string_view system_text) {
  for (size_t at = system_text.find(kWideMark); at != std::string_view::npos;
       at = system_text.find(kWideMark, at + 1)) {
    // A mark byte alone proves nothing; only CodePointAt can tell whether a whole group follows.
    size_t length = 1;
    CodePointAt(system_text.substr(at), &length);
    if (length == kWideLength) return true;
  }
  return false;
}

namespace {

// Appends the text to `out` with each byte above 127, and each wide
// character, written by `reference(code point, out)`; the ASCII characters
// between them go as they are, at once.
template <typename Reference>
void AppendAsciiFromCp1252(std::string* out, std::string_view cp1252, Reference reference) {
  size_t i = 0;
  while (i < cp1252.size()) {
    size_t other = i;
    while (other < cp1252.size() && static_cast<unsigned char>(cp1252[other]) < 0x80) ++other;
    out->append(cp1252.substr(i, other - i));
    if (other == cp1252.size()) return;
    size_t length;
    // CodePointAt refuses groups for characters the code page has, so `reference` gets no code
    // below 0x80.
    reference(static_cast<unsigned>(CodePointAt(cp1252.substr(other), &length)), out);
    i = other + length;
  }
}

}  // namespace

std::string HtmlAsciiFromCp1252(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size());
  AppendHtmlAscii(&out, cp1252);
  return out;
}

void AppendHtmlAscii(std::string* out, std::string_view cp1252) {
  AppendAsciiFromCp1252(out, cp1252, [](unsigned code, std::string* to) {
    char reference[16];
    // Filled from the end backwards, since the digits come out last first: 233 is written as 3, 3,
    // 2. The longest form, for 1114111, takes 10 of the 16 characters.
    char* start = reference + sizeof reference;
    *--start = ';';
    do {
      *--start = static_cast<char>('0' + code % 10);
      code /= 10;
    } while (code != 0);
    *--start = '#';
    *--start = '&';
    to->append(start, static_cast<size_t>(reference + sizeof reference - start));
  });
}

std::string ScriptAsciiFromCp1252(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size());
  AppendAsciiFromCp1252(&out, cp1252, [](unsigned code, std::string* to) {
    char buf[16];
    if (code > 0xFFFF) {
      code -= 0x10000;
      std::snprintf(buf, sizeof buf, "\\u%04x\\u%04x", 0xD800 + (code >> 10), 0xDC00 + (code & 0x3FF));
    } else {
      std::snprintf(buf, sizeof buf, "\\u%04x", code);
    }
    to->append(buf);
  });
  return out;
}

}  // namespace quorvo
