/*
 * Cuts text into runs of word characters and hands the search key of each word kept to a sink,
 * with a position. WalkWords finds the runs, skips elisions and passes each run, then its pieces,
 * through Keep, which folds into a fixed buffer, drops short, long and common words, and applies
 * the plural rule last. The sink gets a view of that one buffer, overwritten by the next word, so
 * TextWords copies each key. AppendFolded and PluralKey offer the same folding and plural rule on
 * strings; a change to either rule has to be made in both forms.
 */
#include "pages/text_words.h"

#include <algorithm>
#include <array>

namespace quorvo {
namespace {

// U+00C0-U+017F folded (step 4).
constexpr const char32_t* kFolded[] = {
    U"a", U"a", U"a", U"a", U"a", U"a", U"ae", U"c",
    U"e", U"e", U"e", U"e", U"i", U"i", U"i", U"i",
    U"\xf0", U"n", U"o", U"o", U"o", U"o", U"o", U"\xd7",
    U"\xf8", U"u", U"u", U"u", U"u", U"y", U"\xfe", U"ss",
    U"a", U"a", U"a", U"a", U"a", U"a", U"ae", U"c",
    U"e", U"e", U"e", U"e", U"i", U"i", U"i", U"i",
    U"\xf0", U"n", U"o", U"o", U"o", U"o", U"o", U"\xf7",
    U"\xf8", U"u", U"u", U"u", U"u", U"y", U"\xfe", U"y",
    U"a", U"a", U"a", U"a", U"a", U"a", U"c", U"c",
    U"c", U"c", U"c", U"c", U"c", U"c", U"d", U"d",
    U"\x111", U"\x111", U"e", U"e", U"e", U"e", U"e", U"e",
    U"e", U"e", U"e", U"e", U"g", U"g", U"g", U"g",
    U"g", U"g", U"g", U"g", U"h", U"h", U"\x127", U"\x127",
    U"i", U"i", U"i", U"i", U"i", U"i", U"i", U"i",
    U"i", U"\x131", U"\x133", U"\x133", U"j", U"j", U"k", U"k",
    U"\x138", U"l", U"l", U"l", U"l", U"l", U"l", U"\x140",
    U"\x140", U"\x142", U"\x142", U"n", U"n", U"n", U"n", U"n",
    U"n", U"\x149", U"\x14b", U"\x14b", U"o", U"o", U"o", U"o",
    U"o", U"o", U"oe", U"oe", U"r", U"r", U"r", U"r",
    U"r", U"r", U"s", U"s", U"s", U"s", U"s", U"s",
    U"s", U"s", U"t", U"t", U"t", U"t", U"\x167", U"\x167",
    U"u", U"u", U"u", U"u", U"u", U"u", U"u", U"u",
    U"u", U"u", U"u", U"u", U"w", U"w", U"y", U"y",
    U"y", U"z", U"z", U"z", U"z", U"z", U"z", U"\x17f",
};

// Written as folded, before the plural rule. A word added here must have one to four ASCII
// characters: a longer or accented one packs to 0 and IsCommon would not find it.
constexpr std::array<std::u32string_view, 50> kCommonWords = {
    U"le",   U"la",  U"les", U"un",  U"une",  U"des", U"du",  U"de",   U"et",  U"au",  U"aux", U"en",  U"pour",
    U"par",  U"sur", U"dans", U"avec", U"ou", U"est", U"il",  U"elle", U"ce",  U"qui", U"que", U"ne",  U"pas",
    U"se",   U"sa",  U"son", U"ses", U"the",  U"and", U"of",  U"to",   U"in",  U"is",  U"for", U"on",  U"it",
    U"by",   U"with", U"as", U"at",  U"or",   U"be",  U"this", U"that", U"are", U"a",   U"y"};

// The ASCII word characters.
constexpr std::array<bool, 128> kAsciiWord = [] {
  std::array<bool, 128> table{};
  for (int c = 0; c < 128; ++c) table[c] = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  return table;
}();

// A word of two to four ASCII characters as one number, 0 for any other.
constexpr uint32_t Packed(std::u32string_view w) {
  // Each character takes one byte: "le" gives 0x6c65. Four fill the 32 bits, so a fifth would push
  // the first out.
  if (w.size() < 2 || w.size() > 4) return 0;
  uint32_t packed = 0;
  for (const char32_t c : w) {
    if (c >= 0x80) return 0;
    packed = packed << 8 | c;
  }
  return packed;
}

// The common words of two characters or more, packed and sorted.
constexpr auto kCommonPacked = [] {
  std::array<uint32_t, kCommonWords.size()> packed{};
  size_t n = 0;
  for (const std::u32string_view w : kCommonWords) packed[n++] = Packed(w);  // 0 for "a" and "y"
  std::sort(packed.begin(), packed.end());
  return packed;
}();

// A single character packs to 0, so it is looked up in the list itself. For the rest, 0 must be
// refused before the search: the sorted table holds zeros for "a" and "y", and every word of five
// letters would otherwise pass for a common one.
bool IsCommon(std::u32string_view w) {
  if (w.size() == 1) return std::find(kCommonWords.begin(), kCommonWords.end(), w) != kCommonWords.end();
  const uint32_t packed = Packed(w);
  return packed != 0 && std::binary_search(kCommonPacked.begin(), kCommonPacked.end(), packed);
}

bool IsElided(std::u32string_view run) {
  if (run.size() > 2) return false;
  char32_t low[2] = {0, 0};
  for (size_t i = 0; i < run.size(); ++i) low[i] = (run[i] >= U'A' && run[i] <= U'Z') ? run[i] + 32 : run[i];
  if (run.size() == 2) return low[0] == U'q' && low[1] == U'u';
  return low[0] == U'l' || low[0] == U'd' || low[0] == U'j' || low[0] == U'n' || low[0] == U's' || low[0] == U'c' ||
         low[0] == U'm' || low[0] == U't';
}

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
// Lower and upper case, for the pieces (step 5): ASCII and Latin-1 only.
bool IsUpper(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= 0xc0 && c <= 0xde && c != 0xd7); }
bool IsLower(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= 0xdf && c <= 0xff && c != 0xf7); }

// A word being made: at most 64 characters, the fold of a run of 32 at
// most (a longer run's fold is longer than any word kept).
struct Word {
  char32_t chars[64];
  size_t size = 0;
  std::u32string_view view() const { return std::u32string_view(chars, size); }
  bool EndsWith(std::u32string_view end) const { return size >= end.size() && view().ends_with(end); }
};

// Folds `run` (32 characters at most) into `out`.
void FoldInto(std::u32string_view run, Word* out) {
  // Writes without checking for room: the caller must have refused runs over 32 characters.
  char32_t* to = out->chars;
  for (const char32_t c : run) {
    if (c < 0x80) {
      *to++ = c >= U'A' && c <= U'Z' ? c + 32 : c;
    } else if (c >= 0xc0 && c <= 0x17f) {
      // An entry holds one or two characters before its closing 0, so a fold is never shorter than
      // its run and at most twice as long.
      for (const char32_t* f = kFolded[c - 0xc0]; *f != 0; ++f) *to++ = *f;
    } else {
      *to++ = c;
    }
  }
  out->size = static_cast<size_t>(to - out->chars);
}

// The key of a folded word in place (step 7).
void ToPluralKey(Word* w) {
  const std::u32string_view v = w->view();
  if (w->size < 4 || std::any_of(v.begin(), v.end(), IsDigit)) return;
  // Tested before "aux", which would also match: "gateaux" would become "gateal" instead of
  // "gateau".
  if (w->EndsWith(U"eaux")) {
    --w->size;
  } else if (w->EndsWith(U"aux") && w->size >= 5) {
    w->chars[w->size - 2] = U'l';  // "...aux": "...al"
    --w->size;
  } else if ((v.back() == U's' || v.back() == U'x') && v[w->size - 2] != U's') {
    --w->size;
  }
}

// Folds `run` and tells whether its fold is kept (step 6); if so, `word`
// is its key.
bool Keep(std::u32string_view run, Word* word) {
  if (run.size() > 32) return false;  // folded, longer still
  FoldInto(run, word);
  // The length is tested again because folding can lengthen: 20 "ß" become 40 characters. Common
  // words are looked up before the plural rule, while "dans" is still "dans"; so "sons" is kept,
  // with the key "son", though "son" itself is dropped.
  if (word->size < 2 || word->size > 32 || IsCommon(word->view())) return false;
  ToPluralKey(word);
  return true;
}

}  // namespace

bool IsWordCharacter(char32_t c) {
  if (c < 0x80) return kAsciiWord[c];
  return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
         (c >= 0xc0 && c <= 0xd6) || (c >= 0xd8 && c <= 0xf6) || (c >= 0xf8 && c <= 0x1fff) ||
         (c >= 0x2c00 && c <= 0xd7ff) || (c >= 0xf900 && c <= 0xffef);
}

void AppendFolded(char32_t c, std::u32string* out) {
  if (c >= U'A' && c <= U'Z') {
    *out += static_cast<char32_t>(c + 32);
  } else if (c >= 0xc0 && c <= 0x17f) {
    *out += kFolded[c - 0xc0];
  } else {
    *out += c;
  }
}

// Expects a folded word: the endings are compared in lower case only, so "TARTES" would come back
// unchanged.
std::u32string PluralKey(std::u32string w) {
  if (w.size() < 4 || std::any_of(w.begin(), w.end(), IsDigit)) return w;
  if (w.ends_with(U"eaux")) {
    w.pop_back();
  } else if (w.ends_with(U"aux") && w.size() >= 5) {
    // "chevaux" is cut to "chev", then becomes "cheval".
    w.resize(w.size() - 3);
    w += U"al";
  } else if ((w.back() == U's' || w.back() == U'x') && w[w.size() - 2] != U's') {
    w.pop_back();
  }
  return w;
}

void WalkWords(std::u32string_view text, int32_t first_position, const WordSink& sink) {
  int32_t position = first_position;
  size_t i = 0;
  const size_t size = text.size();
  while (i < size) {
    if (!IsWordCharacter(text[i])) {
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < size && IsWordCharacter(text[end])) ++end;
    const std::u32string_view run = text.substr(i, end - i);
    // A word character must follow the apostrophe: in "l'eau" the "l" is skipped and "eau" is the
    // next run, while a "qu'" that ends the text is kept as the word "qu".
    const bool elided = end + 1 < size && (text[end] == U'\'' || text[end] == 0x2019) &&
                        IsWordCharacter(text[end + 1]) && IsElided(run);
    // Moved on before the elision is skipped, or the loop would meet the same run for ever. An
    // elision takes no position.
    i = end;
    if (elided) continue;
    bool pushed = false;
    Word word;
    if (Keep(run, &word)) {
      sink(word.view(), position);
      pushed = true;
    }
    // The pieces (step 5).
    size_t from = 0;
    bool cut = false;
    for (size_t k = 1; k < run.size(); ++k) {
      const char32_t a = run[k - 1], b = run[k];
      // Only lower to upper cuts, not upper to lower: "HTMLParser" stays whole, while "GR20" is
      // cut between "R" and "2".
      if ((IsLower(a) && IsUpper(b)) || IsDigit(a) != IsDigit(b)) {
        if (Keep(run.substr(from, k - from), &word)) {
          sink(word.view(), position);
          pushed = true;
        }
        from = k;
        cut = true;
      }
    }
    // The last piece, from the last cut to the end. Without a cut it would be the whole run, given
    // to the sink a second time. A run too long to be kept whole can still give its pieces.
    if (cut) {
      if (Keep(run.substr(from), &word)) {
        sink(word.view(), position);
        pushed = true;
      }
    }
    // Moves on once for a run, however many keys it gave, and not at all if it gave none: in
    // "tarte de pommes", "tarte" is at 0 and "pomme" at 1.
    if (pushed) ++position;
  }
}

std::vector<TextWord> TextWords(std::u32string_view text, int32_t first_position) {
  std::vector<TextWord> out;
  WalkWords(text, first_position, [&](std::u32string_view key, int32_t position) {
    out.push_back({std::u32string(key), position});
  });
  return out;
}

}  // namespace quorvo
