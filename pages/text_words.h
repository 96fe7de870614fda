// The words of the pages' text, as the text index holds them and as the
// search page's script (web/meta_r.txt, "Text index") reads a query: one
// definition for both sides, which web/text_words.test.mjs compares.
//
// A word, step by step:
//  1. The text is a sequence of Unicode characters (the page decoded in its
//     own charset: pages/text_index.h).
//  2. A run is a longest sequence of word characters: digits 0-9, letters
//     A-Z a-z, and the code points U+00C0-U+00D6, U+00D8-U+00F6,
//     U+00F8-U+1FFF, U+2C00-U+D7FF, U+F900-U+FFEF. Everything else (blanks,
//     punctuation, the apostrophes ' and U+2019, hyphens, "_") parts runs: the
//     parts of a compound name ("pot-au-feu", "_WinAPI_Enum") are words.
//  3. Elisions: a run "l", "d", "j", "qu", "n", "s", "c", "m" or "t" (any
//     case) followed at once by ' or U+2019 and a word character is no word.
//  4. Folding, character by character: A-Z to a-z; U+00C0-U+017F to their
//     lower-case letter without its accent, and the ligatures to two
//     letters (œ oe, æ ae, ß ss); every other character as it is.
//  5. A run is its folded word, and also, when it has more than one, its
//     pieces: cut where a lower-case letter meets an upper-case one
//     ("StringSplit": string, split; the letters A-Z, a-z and U+00C0-U+00FF
//     have a case here, less U+00D7 and U+00F7, upper up to U+00DE) and where
//     digits meet non-digits ("GR20": gr, 20), each piece folded. The pieces
//     share the run's position.
//  6. Dropped: words of one character, words longer than 32 characters, and
//     the common words: le la les un une des du de et au aux en pour par sur
//     dans avec ou est il elle ce qui que ne pas se sa son ses the and of to
//     in is for on it by with as at or be this that are a y.
//  7. The plural rule, to the key the index keeps: a word of four
//     characters or more without a digit ending in "eaux" loses the "x";
//     else ending in "aux" (five or more) ends in "al" instead; else ending
//     in "s" or "x" not after an "s" loses it ("tartes" tarte, "chevaux"
//     cheval, "gateaux" gateau, "boxes" boxe; "bois" boi, as on both sides).
// Positions count the runs left after step 6 (a piece shares its run's).
// The query side adds what the index cannot know: the last word typed is
// also a prefix, and a word of four characters or more also finds the words
// of the index one typing error away (a letter added, dropped, changed, or
// two neighbours swapped).
#ifndef QUORVO_PAGES_TEXT_WORDS_H_
#define QUORVO_PAGES_TEXT_WORDS_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvo {

struct TextWord {
  std::u32string key;  // folded, after the plural rule
  int32_t position;
};

// Whether `c` is a word character (step 2).
bool IsWordCharacter(char32_t c);

// The folded form of one character (step 4), appended to `out`.
void AppendFolded(char32_t c, std::u32string* out);

// The words of `text` (steps 2 to 7) into a sink, one after another, each
// key valid in the sink only: no allocation.
using WordSink = std::function<void(std::u32string_view key, int32_t position)>;
void WalkWords(std::u32string_view text, int32_t first_position, const WordSink& sink);

// The words of `text` (steps 2 to 7), positions from `first_position`.
std::vector<TextWord> TextWords(std::u32string_view text, int32_t first_position = 0);

// The key of one folded word (step 7).
std::u32string PluralKey(std::u32string word);

}  // namespace quorvo

#endif  // QUORVO_PAGES_TEXT_WORDS_H_
