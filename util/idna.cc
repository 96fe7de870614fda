/*
 * Turns one host label into ASCII. AsciiLabel tests each code point, keeps a label already in
 * ASCII, and otherwise lower-cases it for Punycode, which writes the ASCII characters first and
 * then where to insert the others, smallest code point first. Each insertion is a distance in
 * variable-length digits, and Adapt retunes their thresholds after it. A dot gets no special
 * treatment, so a host must be split into labels beforehand.
 */
#include "util/idna.h"

#include <cstdint>
#include <limits>

namespace quorvo {
namespace {

// The parameters of RFC 3492, section 5.
constexpr uint32_t kBase = 36;
constexpr uint32_t kTMin = 1;
constexpr uint32_t kTMax = 26;
constexpr uint32_t kSkew = 38;
constexpr uint32_t kDamp = 700;
constexpr uint32_t kInitialBias = 72;
constexpr uint32_t kInitialN = 0x80;

char Digit(uint32_t d) { return static_cast<char>(d < 26 ? 'a' + d : '0' + (d - 26)); }

uint32_t Adapt(uint32_t delta, uint32_t points, bool first) {
  delta = first ? delta / kDamp : delta / 2;
  delta += delta / points;
  uint32_t k = 0;
  while (delta > ((kBase - kTMin) * kTMax) / 2) {
    delta /= kBase - kTMin;
    k += kBase;
  }
  return k + (kBase - kTMin + 1) * delta / (delta + kSkew);
}

}  // namespace

std::optional<std::string> Punycode(std::u32string_view label) {
  constexpr uint32_t kMax = std::numeric_limits<uint32_t>::max();
  std::string out;
  for (const char32_t c : label) {
    if (c < 0x80) out.push_back(static_cast<char>(c));
  }
  const auto basic = static_cast<uint32_t>(out.size());
  uint32_t handled = basic;
  // A decoder splits at the last hyphen, so earlier ones in the label stay text.
  if (basic > 0) out.push_back('-');
  uint32_t n = kInitialN, delta = 0, bias = kInitialBias;
  while (handled < label.size()) {
    uint32_t m = kMax;
    for (const char32_t c : label) {
      if (c >= n && c < m) m = c;
    }
    // Dividing keeps the test itself from wrapping; past it, the product and the sum on the next
    // line fit in 32 bits.
    if (m - n > (kMax - delta) / (handled + 1)) return std::nullopt;
    delta += (m - n) * (handled + 1);
    n = m;
    for (const char32_t c : label) {
      // Each smaller character is already placed and counts as one position to step over; a wrap
      // to 0 would encode a false distance.
      if (c < n && ++delta == 0) return std::nullopt;
      if (c != n) continue;
      uint32_t q = delta;
      // In "café" the distance is 105 * 4, plus 3 for c, a and f: 423. It leaves as 3, 12 and 0,
      // the digits "dma".
      for (uint32_t k = kBase;; k += kBase) {
        const uint32_t t = k <= bias ? kTMin : k >= bias + kTMax ? kTMax : k - bias;
        if (q < t) break;
        out.push_back(Digit(t + (q - t) % (kBase - t)));
        q = (q - t) / (kBase - t);
      }
      out.push_back(Digit(q));
      bias = Adapt(delta, handled + 1, handled == basic);
      delta = 0;
      ++handled;
    }
    ++delta;
    ++n;
  }
  return out;
}

std::u32string LowerLabel(std::u32string_view label) {
  std::u32string out(label);
  for (char32_t& c : out) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F)) {
      c += 0x20;
    } else if (c >= 0x400 && c <= 0x40F) {
      c += 0x50;
    } else if (c == 0x178) {
      c = 0xFF;  // Ÿ
    } else if ((c >= 0x100 && c <= 0x137 && c != 0x130) || (c >= 0x14A && c <= 0x177)) {
      // An odd one is already lower case, so setting the low bit leaves it alone. U+0130 is left
      // out because its lower case is not U+0131.
      c |= 1;  // pairs from an even code point
    } else if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
      c += c & 1;  // pairs from an odd code point
    }
  }
  return out;
}

bool IsHostCharacter(char32_t c) {
  if (c < 0x80) return true;
  if (c < 0xC0) return c == 0xAA || c == 0xB5 || c == 0xBA;
  if (c == 0xD7 || c == 0xF7) return false;
  if ((c >= 0x2000 && c <= 0x206F) || c == 0x3000 || (c >= 0xD800 && c <= 0xDFFF)) return false;
  return c < 0xFFF0 && c <= 0x10FFFF && (c & 0xFFFE) != 0xFFFE;
}

std::optional<std::string> AsciiLabel(std::u32string_view label) {
  bool ascii = true;
  for (const char32_t c : label) {
    if (!IsHostCharacter(c)) return std::nullopt;
    ascii = ascii && c < 0x80;
  }
  std::optional<std::string> out;
  if (ascii) {
    out.emplace(label.begin(), label.end());
  } else if (std::optional<std::string> code = Punycode(LowerLabel(label))) {
    out = "xn--" + *code;
  }
  if (!out || out->empty() || out->size() > 63) return std::nullopt;
  return out;
}

}  // namespace quorvo
