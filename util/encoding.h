// Conversions between Windows-1252 (the system's text) and Unicode.
#ifndef QUORVO_UTIL_ENCODING_H_
#define QUORVO_UTIL_ENCODING_H_

#include <optional>
#include <string>
#include <string_view>

namespace quorvo {

// The Unicode code point of a Windows-1252 byte. The five bytes the code page
// leaves undefined map to the C1 control of the same value.
char32_t CodePointOfCp1252(unsigned char byte);

// The Windows-1252 byte of a code point, or nothing when the code page lacks it
// (the five undefined bytes included).
std::optional<unsigned char> Cp1252OfCodePoint(char32_t code_point);

// Names on the disk may hold characters that Windows-1252 lacks ("Ōsaka", an
// "É" that a Mac copy wrote as "E" and a combining accent). The system text
// keeps each such character as a wide character: kWideMark and the six
// upper-case hex digits of its code point. The mark is byte 0x81, which the
// code page leaves undefined, so no name ever holds it otherwise; the
// conversions below turn a wide character into that very character again.
inline constexpr char kWideMark = '\x81';
inline constexpr size_t kWideLength = 7;

// The code point of the character at the start of `text` (not empty), and in
// `length` its length in bytes: one, or kWideLength for a wide character.
char32_t CodePointAt(std::string_view text, size_t* length);

// Bytes from outside (a Windows-1252 page, a file) as system text: each byte
// 0x81 becomes the wide form of U+0081 itself, so that no byte read is ever
// taken for a mark; every other byte is kept. The character each byte stands
// for does not change ("\x81" is U+0081 either way).
std::string SystemTextFromCp1252(std::string_view bytes);

// Whether every mark byte in the text is the wide form of U+0081, as
// SystemTextFromCp1252 makes it: text that came from outside that way.
bool MarksOnlyItself(std::string_view system_text);

// UTF-8 text as system text, each character that Windows-1252 lacks written
// as a wide character; nothing when the text is not valid UTF-8.
std::optional<std::string> SystemTextFromUtf8(std::string_view utf8);

// UTF-16 text (a name from a Windows disk) as system text, as
// SystemTextFromUtf8 does; nothing when it holds half a surrogate pair.
std::optional<std::string> SystemTextFromUtf16(std::u16string_view utf16);

// System text as UTF-16, wide characters as the characters they stand for.
std::u16string Utf16FromSystemText(std::string_view text);

// Windows-1252 text (wide characters included) as UTF-8; never fails.
std::string Utf8FromCp1252(std::string_view cp1252);

// System text as UTF-8 for XML 1.0: each character XML forbids (the
// controls but tab, LF and CR; U+FFFE and U+FFFF) or discourages (DEL and
// the C1 controls, U+007F to U+009F) becomes U+FFFD, the replacement
// character.
std::string XmlUtf8FromSystemText(std::string_view system_text);

// The number of characters of a UTF-8 text, and its first `count` ones.
size_t Utf8Characters(std::string_view utf8);
std::string_view Utf8Prefix(std::string_view utf8, size_t count);

// Whether the text is valid UTF-8 (plain ASCII is).
bool IsValidUtf8(std::string_view text);

// UTF-8 text as Windows-1252; nothing when the text is not valid UTF-8 or holds
// a character that Windows-1252 lacks.
std::optional<std::string> Cp1252FromUtf8(std::string_view utf8);

// UTF-8 text as Windows-1252 bytes ("é" becomes E9); each character that
// Windows-1252 lacks, and each byte that is not valid UTF-8, becomes "?".
std::string Cp1252FromUtf8Lossy(std::string_view utf8);

// A text literal of our UTF-8 sources as the Windows-1252 bytes the system
// works with; literals hold no character that Windows-1252 lacks.
inline std::string Cp1252Literal(std::string_view utf8_literal) { return Cp1252FromUtf8Lossy(utf8_literal); }

// The title rule for pages saved as UTF-8: text that is valid UTF-8 and holds a
// byte of 0x80 or more is converted to Windows-1252, each character the code
// page lacks written as a decimal reference "&#N;". Any other text is returned
// unchanged, so a Windows-1252 page keeps its bytes.
std::string TitleToCp1252(std::string_view text);

// System text with each wide character written as the decimal reference
// "&#N;" of the character, the rest kept: HTML text that goes into a file of
// Windows-1252 bytes. Whether the text holds a wide character.
std::string WideAsReferences(std::string_view system_text);
bool HoldsWide(std::string_view system_text);

// Windows-1252 text as plain ASCII for HTML: each byte above 127, and each
// wide character, becomes the decimal reference of its code point ("\xE9"
// gives "&#233;"); the rest is kept.
std::string HtmlAsciiFromCp1252(std::string_view cp1252);
// The same, appended to `out`.
void AppendHtmlAscii(std::string* out, std::string_view cp1252);

// Windows-1252 text as plain ASCII inside a script: each byte above 127, and
// each wide character, becomes "\u" and four lower-case hex digits of its
// code point ("\xE8" gives "\u00e8"; past U+FFFF, its two UTF-16 halves).
std::string ScriptAsciiFromCp1252(std::string_view cp1252);

}  // namespace quorvo

#endif  // QUORVO_UTIL_ENCODING_H_
