#include "util/text.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "util/encoding.h"

namespace quorvo {
namespace {

constexpr std::array<unsigned char, 256> MakeUpperTable() {
  std::array<unsigned char, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
  for (int c = 'a'; c <= 'z'; ++c) t[c] = static_cast<unsigned char>(c - 32);
  for (int c = 0xE0; c <= 0xFE; ++c) {
    if (c != 0xF7) t[c] = static_cast<unsigned char>(c - 32);
  }
  t[0x9A] = 0x8A;  // š
  t[0x9C] = 0x8C;  // œ
  t[0x9E] = 0x8E;  // ž
  t[0xFF] = 0x9F;  // ÿ
  return t;
}
constexpr std::array<unsigned char, 256> kUpper = MakeUpperTable();

inline char Up(char c) { return static_cast<char>(kUpper[static_cast<unsigned char>(c)]); }

// How many characters each upper-case character stands for: one for a
// character with no other case.
constexpr std::array<unsigned char, 256> MakeCaseCounts() {
  std::array<unsigned char, 256> counts{};
  for (int c = 0; c < 256; ++c) ++counts[kUpper[c]];
  return counts;
}
constexpr std::array<unsigned char, 256> kCaseCounts = MakeCaseCounts();

// The characters of `chars`, one bit each.
struct CharSet {
  explicit CharSet(std::string_view chars) {
    for (const char c : chars) bits[static_cast<unsigned char>(c) >> 6] |= uint64_t{1} << (c & 63);
  }
  bool Has(char c) const { return (bits[static_cast<unsigned char>(c) >> 6] >> (c & 63) & 1) != 0; }
  uint64_t bits[4] = {};
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Up(c);
  return out;
}

std::string_view TrimBlanks(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  return text.substr(b, e - b);
}

size_t FindUpper(std::string_view text, std::string_view upper_needle) {
  if (upper_needle.empty()) return 0;
  if (text.size() < upper_needle.size()) return std::string_view::npos;
  const size_t last = text.size() - upper_needle.size();
  const char first = upper_needle[0];
  const bool one_case = kCaseCounts[static_cast<unsigned char>(first)] == 1 && Up(first) == first;
  for (size_t i = 0; i <= last; ++i) {
    if (one_case) {
      // A first character of one case ("<"), looked for at once.
      const void* found = std::memchr(text.data() + i, first, last - i + 1);
      if (found == nullptr) return std::string_view::npos;
      i = static_cast<size_t>(static_cast<const char*>(found) - text.data());
    } else if (Up(text[i]) != first) {
      continue;
    }
    size_t j = 1;
    while (j < upper_needle.size() && Up(text[i + j]) == upper_needle[j]) ++j;
    if (j == upper_needle.size()) return i;
  }
  return std::string_view::npos;
}

bool EndsWithUpper(std::string_view text, std::string_view upper_suffix) {
  if (text.size() < upper_suffix.size()) return false;
  size_t off = text.size() - upper_suffix.size();
  for (size_t i = 0; i < upper_suffix.size(); ++i) {
    if (Up(text[off + i]) != upper_suffix[i]) return false;
  }
  return true;
}

bool StartsWithUpper(std::string_view text, std::string_view upper_prefix) {
  if (text.size() < upper_prefix.size()) return false;
  for (size_t i = 0; i < upper_prefix.size(); ++i) {
    if (Up(text[i]) != upper_prefix[i]) return false;
  }
  return true;
}

std::string ReplaceAll(std::string_view text, std::string_view search, std::string_view replacement) {
  // Replacing the first occurrence and searching again from the start comes
  // to this single pass: characters move one by one from the input to the
  // result, and whenever the result ends with the search text, that end is
  // dropped and the replacement goes back in front of the input (it may form
  // an occurrence with what came before or after). All occurrences have the
  // same length, so the first to end is the first to start.
  if (search.empty()) return std::string(text);
  const std::string needle = UpperCase(search);
  if (FindUpper(text, needle) == std::string_view::npos) return std::string(text);  // as most texts are
  std::string input(text.rbegin(), text.rend());  // the next character last
  std::string out;
  out.reserve(text.size());
  while (!input.empty()) {
    out.push_back(input.back());
    input.pop_back();
    if (!EndsWithUpper(out, needle)) continue;
    out.resize(out.size() - needle.size());
    input.append(replacement.rbegin(), replacement.rend());
  }
  return out;
}

std::string LineBreaks(std::optional<double> count) {
  double n = count.value_or(1.0);
  if (std::isnan(n) || n <= 0) n = 1;
  if (n > 100) n = 100;
  long pairs = std::lrint(n);  // the default rounding mode: halves to even
  std::string out;
  for (long i = 0; i < pairs; ++i) out += "\r\n";
  return out;
}

size_t FindAny(std::string_view text, std::string_view chars) {
  const CharSet set(chars);
  for (size_t i = 0; i < text.size(); ++i) {
    if (set.Has(text[i])) return i;
  }
  return std::string_view::npos;
}

size_t FindLastAny(std::string_view text, std::string_view chars) {
  const CharSet set(chars);
  for (size_t i = text.size(); i-- > 0;) {
    if (set.Has(text[i])) return i;
  }
  return std::string_view::npos;
}

std::string_view DirectoryPart(std::string_view path) {
  size_t p = FindLastAny(path, "\\:");
  if (p == std::string_view::npos) return {};
  return path[p] == '\\' ? path.substr(0, p) : path.substr(0, p + 1);
}

std::string_view PathPrefix(std::string_view path) {
  size_t p = FindLastAny(path, "\\:/");
  if (p == std::string_view::npos) return {};
  return path.substr(0, p + 1);
}

std::string_view FileNamePart(std::string_view path) {
  size_t p = FindLastAny(path, "\\:");
  if (p == std::string_view::npos) return path;
  return path.substr(p + 1);
}

std::optional<double> ParseDecimal(std::string_view text) {
  std::string_view t = TrimBlanks(text);
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  double value = 0;
  bool any_digit = false;
  while (i < t.size() && IsDigit(t[i])) {
    value = value * 10 + (t[i++] - '0');
    any_digit = true;
  }
  if (i < t.size() && t[i] == '.') {
    ++i;
    double scale = 0.1;
    while (i < t.size() && IsDigit(t[i])) {
      value += (t[i++] - '0') * scale;
      scale /= 10;
      any_digit = true;
    }
  }
  if (!any_digit || i != t.size()) return std::nullopt;
  return negative ? -value : value;
}

int CompareCodeValue(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  // The common start, eight bytes at a time: paths share long folder parts,
  // and sorting a large site spends its time here.
  size_t i = 0;
  while (i + 8 <= n) {
    uint64_t wa;
    uint64_t wb;
    std::memcpy(&wa, a.data() + i, 8);
    std::memcpy(&wb, b.data() + i, 8);
    if (wa != wb) break;
    i += 8;
  }
  while (i < n && a[i] == b[i]) ++i;
  if (i == n && a.size() == b.size()) return 0;
  // The first difference, or the end of the shorter text, may fall inside a
  // wide character (or what would be one) that starts in the common part:
  // the characters are then compared whole from that start. A mark byte is
  // never a hex digit, so each one starts a character.
  size_t from = i;
  for (size_t back = 1; back < kWideLength && back <= i; ++back) {
    if (a[i - back] == kWideMark) {
      from = i - back;
      break;
    }
  }
  if (from == i) {
    if (i == n) return a.size() < b.size() ? -1 : 1;  // a prefix first
    const auto byte_a = static_cast<unsigned char>(a[i]);
    const auto byte_b = static_cast<unsigned char>(b[i]);
    if (byte_a < 0x80 && byte_b < 0x80) return byte_a < byte_b ? -1 : 1;  // two ASCII characters
  }
  size_t at_a = from, at_b = from;
  while (at_a < a.size() && at_b < b.size()) {
    size_t length_a, length_b;
    const char32_t ca = CodePointAt(a.substr(at_a), &length_a);
    const char32_t cb = CodePointAt(b.substr(at_b), &length_b);
    if (ca != cb) return ca < cb ? -1 : 1;
    at_a += length_a;
    at_b += length_b;
  }
  if (at_a < a.size() || at_b < b.size()) return at_a < a.size() ? 1 : -1;
  // The same characters written two ways (U+0081 as its byte and as a wide
  // character): the bytes decide.
  return a.compare(b) < 0 ? -1 : 1;
}

std::string ShownPath(std::string_view path) {
  std::string shown(path);
#ifdef _WIN32
  // A Windows user reads paths with backslashes, as the system writes them.
  for (char& c : shown) {
    if (c == '/') c = '\\';
  }
#else
  for (char& c : shown) {
    if (c == '\\') c = '/';
  }
#endif
  return shown;
}

std::string PercentEscaped(std::string_view text, std::string_view chars) {
  std::string out;
  out.reserve(text.size());
  AppendPercentEscaped(&out, text, chars);
  return out;
}

void AppendPercentEscaped(std::string* out, std::string_view text, std::string_view chars) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // The text between two escaped characters goes at once.
  for (size_t at = FindAny(text, chars); at != std::string_view::npos; at = FindAny(text, chars)) {
    const auto b = static_cast<unsigned char>(text[at]);
    out->append(text.substr(0, at));
    *out += {'%', kHex[b >> 4], kHex[b & 15]};
    text.remove_prefix(at + 1);
  }
  out->append(text);
}

std::string FolderPath(std::string_view path) {
  if (path.empty()) return {};
  while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.remove_suffix(1);
  return std::string(path) + '\\';
}

std::string ReplaceEach(std::string_view text, char c, std::string_view replacement) {
  if (text.find(c) == std::string_view::npos) return std::string(text);  // as most texts are
  std::string out;
  out.reserve(text.size());
  for (char t : text) {
    if (t == c) {
      out += replacement;
    } else {
      out.push_back(t);
    }
  }
  return out;
}

uint64_t Fnv1a(std::string_view bytes, uint64_t hash) {
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

uint64_t WordHash(std::string_view bytes, uint64_t hash) {
  constexpr uint64_t kOdd = 0x9e3779b97f4a7c15ULL;
  auto mix = [&](uint64_t word) {
    hash = (hash ^ word) * kOdd;
    hash ^= hash >> 32;
  };
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    mix(word);
  }
  // The last bytes, and their count: "a" and "a\0" differ.
  uint64_t tail = 0;
  std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
  mix(tail ^ (static_cast<uint64_t>(bytes.size() - i) << 56));
  return hash;
}

}  // namespace quorvo
