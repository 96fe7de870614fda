// Text and path helpers over Windows-1252 text. None keeps state or reports
// an error; positions in comments count from 1.
#ifndef QUORVO_UTIL_TEXT_H_
#define QUORVO_UTIL_TEXT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvo {

// Upper case as the Windows-1252 code page knows it: a-z, the accented
// letters à..þ (÷ apart), š, œ, ž and ÿ.
std::string UpperCase(std::string_view text);

// Removes leading and trailing blanks (character 32) only; tabs stay.
std::string_view TrimBlanks(std::string_view text);

// The position of the first occurrence of `upper_needle` (upper case) in
// `text` once upper-cased, or npos; makes no copy of the text.
size_t FindUpper(std::string_view text, std::string_view upper_needle);

// Whether `text` ends with `suffix` once upper-cased; `suffix` is upper case.
bool EndsWithUpper(std::string_view text, std::string_view upper_suffix);
// Whether `text` begins with `prefix` once upper-cased; `prefix` is upper case.
bool StartsWithUpper(std::string_view text, std::string_view upper_prefix);

// Replaces every occurrence of `search` (found without regard to letter case),
// searching again from the start after each replacement, so an occurrence that
// a replacement forms is replaced too.
// REQUIRES: `search` is not empty and `replacement` does not contain it.
std::string ReplaceAll(std::string_view text, std::string_view search, std::string_view replacement);

// Each `c` replaced by `replacement`, in one pass ("&" by "&amp;").
std::string ReplaceEach(std::string_view text, char c, std::string_view replacement);

// `count` CR LF pairs: a missing count, or one of 0 or less, becomes 1; above
// 100 becomes 100; then rounded to the nearest whole number, halves to even.
std::string LineBreaks(std::optional<double> count = std::nullopt);

// A path as a person reads it on this host: on Linux each "\" shown as "/"
// ("/srv/site\voyages\rome.htm" gives "/srv/site/voyages/rome.htm"), on
// Windows each "/" as "\".
std::string ShownPath(std::string_view path);

// The text with each character of `chars` written as "%" and its two
// upper-case hex digits, as in an address ("a#b" with "#" gives "a%23b").
std::string PercentEscaped(std::string_view text, std::string_view chars);
// The same, appended to `out`.
void AppendPercentEscaped(std::string* out, std::string_view text, std::string_view chars);

// A folder path as the settings hold it: whatever "\" or "/" it ends with
// replaced by one "\" ("/srv/site/" and "/srv/site" give "/srv/site\"); an
// empty text stays empty.
std::string FolderPath(std::string_view path);

// The directory part: up to, not including, the last backslash; up to and
// including the last colon when that comes later; empty when neither occurs.
std::string_view DirectoryPart(std::string_view path);

// The beginning up to and including the last backslash, colon or "/"; empty
// when none occurs.
std::string_view PathPrefix(std::string_view path);

// The characters after the last backslash or colon; the whole text when
// neither occurs.
std::string_view FileNamePart(std::string_view path);

// The first (last) place in `text` of any of `chars` (a few), or npos: as
// find_first_of (find_last_of), at a fraction of the cost on long texts.
size_t FindAny(std::string_view text, std::string_view chars);
size_t FindLastAny(std::string_view text, std::string_view chars);

// The value of a decimal number text: optional blanks around, an optional
// sign, digits with an optional fraction ("1", "01", "+1", "1.0", ".5");
// nothing for an empty or non-numeric text ("", "oui", "1a").
std::optional<double> ParseDecimal(std::string_view text);

// Code-value order of two Windows-1252 texts: character by character by the
// character's Unicode code point (a wide character's own, util/encoding.h),
// case-sensitive, a prefix first; the same characters written two ways (the
// byte 0x81 and the wide form of U+0081) by their bytes. A total order, for
// any bytes. Returns a negative number, 0 or a positive number.
int CompareCodeValue(std::string_view a, std::string_view b);

// The 64-bit FNV-1a hash of `bytes`, going on from `hash` (a running hash
// over several parts).
inline constexpr uint64_t kFnvStart = 0xcbf29ce484222325ULL;
uint64_t Fnv1a(std::string_view bytes, uint64_t hash = kFnvStart);

// A 64-bit hash taken eight bytes at a time, for long texts read and written
// in bulk (checksums, keys): several times faster than Fnv1a, and as good at
// telling texts apart. Its values depend on the machine's byte order.
uint64_t WordHash(std::string_view bytes, uint64_t hash = kFnvStart);

}  // namespace quorvo

#endif  // QUORVO_UTIL_TEXT_H_
