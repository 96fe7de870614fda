// Host names outside ASCII as the Internet writes them: each label in its
// "xn--" form (Punycode, RFC 3492), as an address in a feed or a sitemap
// must be.
#ifndef QUORVO_UTIL_IDNA_H_
#define QUORVO_UTIL_IDNA_H_

#include <optional>
#include <string>
#include <string_view>

namespace quorvo {

// The Punycode of the code points `label` (basic ones kept as they are, the
// case of letters too); nothing when the count overflows (a label far longer
// than a host allows).
std::optional<std::string> Punycode(std::u32string_view label);

// The label in lower case: ASCII, and the letters of Latin-1, Latin
// Extended-A, Greek and Cyrillic that have a lower-case form.
std::u32string LowerLabel(std::u32string_view label);

// Whether a character outside ASCII may stand in a host name: not a control,
// a blank, a sign of Latin-1 (but ª, µ, º), × nor ÷, a punctuation mark or
// a space of the general punctuation block, an ideographic space, nor one of
// the specials (U+FFF0 and after).
bool IsHostCharacter(char32_t c);

// One label of a host as ASCII: kept when it is ASCII, else "xn--" and the
// Punycode of the label lower-cased. Nothing when it holds a character a host cannot
// hold (IsHostCharacter), or is empty or longer than 63 characters once
// written.
std::optional<std::string> AsciiLabel(std::u32string_view label);

}  // namespace quorvo

#endif  // QUORVO_UTIL_IDNA_H_
