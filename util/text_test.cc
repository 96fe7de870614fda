/*
 * Holds the text and path helpers to tables of inputs and expected results, and some of them to
 * general laws instead: CompareCodeValue must order a set of awkward texts consistently, and
 * FindAny and FindLastAny must agree with the standard searches. The tests share no state. Their
 * checks do not stop a test, so one failing row does not hide the next.
 */
#include "util/text.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "util/encoding.h"

namespace quorvo {
namespace {

TEST(TextTest, UpperCaseKnowsAccentedLetters) {
  // ÷ (0xF7) must stay: the step of 32 that serves its neighbours would make it × (0xD7). œ and ÿ
  // follow other steps.
  EXPECT_EQ(UpperCase(Cp1252Literal("copie de été œ ÿ ÷")), Cp1252Literal("COPIE DE ÉTÉ Œ Ÿ ÷"));
}

TEST(TextTest, FindUpper) {
  // The "<" at 0 fails on its second character, so the search must go on to 6.
  EXPECT_EQ(FindUpper("<html><Title>x", "<TITLE>"), 6u);
  EXPECT_EQ(FindUpper(Cp1252Literal("été"), Cp1252Literal("ÉT")), 0u);
  EXPECT_EQ(FindUpper("<TITL", "<TITLE>"), std::string_view::npos);
  EXPECT_EQ(FindUpper("", "A"), std::string_view::npos);
  // A first character of one case: each of its places tried, up to the last.
  EXPECT_EQ(FindUpper("<a <b <<title>", "<TITLE>"), 7u);
  // Only places 0 to 4 leave room for seven characters, so the "<" at 6 is never tried.
  EXPECT_EQ(FindUpper("<a <b <titl", "<TITLE>"), std::string_view::npos);
  EXPECT_EQ(FindUpper("ab<", "<"), 2u);
}

TEST(TextTest, TrimRemovesBlanksOnly) {
  EXPECT_EQ(TrimBlanks("  a b  "), "a b");
  EXPECT_EQ(TrimBlanks("\ta\t "), "\ta\t");
  EXPECT_EQ(TrimBlanks("   "), "");
}

TEST(TextTest, ReplaceAll) {
  // In "abb" the first "ab" leaves an "a", which goes back to the input and meets the second "b".
  // "x, , , y" forms nothing new, so its three blanks stay.
  struct Case {
    const char* text;
    const char* search;
    const char* replacement;
    const char* expected;
  } cases[] = {
      {"a,, b", ", ", " ", "a b"},  // the ", " the first replacement forms is replaced too
      {"PLAN / site", " / ", " ", "PLAN site"},
      {"xABCx", "abc", "-", "x-x"},  // found whatever the letter case
      {"abc", "z", "y", "abc"},
      {"x, , , y", ", ", " ", "x   y"},
      {"abb", "ab", "a", "a"},  // each replacement forms the next occurrence
      {"aab", "AB", "a", "aa"},
      {"", ", ", " ", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceAll(c.text, c.search, c.replacement), c.expected) << c.text;
  }
}

TEST(TextTest, LineBreaks) {
  // The test for 0 or less comes before the rounding, so 0.4 passes it and rounds to no pair at
  // all, while 0 itself gives one. 2.5 and 3.5 tell halves to even from halves up.
  struct Case {
    std::optional<double> count;
    size_t pairs;
  } cases[] = {{std::nullopt, 1}, {0, 1}, {-3, 1}, {2, 2}, {250, 100}, {2.5, 2}, {3.5, 4}, {0.4, 0}};
  for (const auto& c : cases) {
    std::string expected;
    for (size_t i = 0; i < c.pairs; ++i) expected += "\r\n";
    EXPECT_EQ(LineBreaks(c.count), expected) << c.count.value_or(-99);
  }
  EXPECT_EQ(LineBreaks(ParseDecimal("abc")), "\r\n");  // a non-numeric count
}

// DirectoryPart drops a backslash but keeps a colon, so "C:\plan.htm" and "C:plan.htm" both give
// "C:"; PathPrefix tells them apart. "/" counts for PathPrefix alone, hence three different
// answers for "a/b".
TEST(TextTest, PathParts) {
  struct Case {
    const char* path;
    const char* directory;
    const char* prefix;
    const char* file;
  } cases[] = {
      {"C:\\site\\sub\\plan.htm", "C:\\site\\sub", "C:\\site\\sub\\", "plan.htm"},
      {"C:\\plan.htm", "C:", "C:\\", "plan.htm"},
      {"C:plan.htm", "C:", "C:", "plan.htm"},
      {"plan.htm", "", "", "plan.htm"},
      {"C:\\site\\", "C:\\site", "C:\\site\\", ""},
      {"C:\\site\\sub", "C:\\site", "C:\\site\\", "sub"},
      {"C:", "C:", "C:", ""},
      {"a/b", "", "a/", "a/b"},
      {"/srv/site\\voyages\\rome.htm", "/srv/site\\voyages", "/srv/site\\voyages\\", "rome.htm"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DirectoryPart(c.path), c.directory) << c.path;
    EXPECT_EQ(PathPrefix(c.path), c.prefix) << c.path;
    EXPECT_EQ(FileNamePart(c.path), c.file) << c.path;
  }
}

TEST(TextTest, ParseDecimal) {
  EXPECT_EQ(ParseDecimal("1"), 1.0);
  EXPECT_EQ(ParseDecimal(" 01 "), 1.0);
  EXPECT_EQ(ParseDecimal("+1"), 1.0);
  EXPECT_EQ(ParseDecimal("1.0"), 1.0);
  EXPECT_EQ(ParseDecimal("-2.5"), -2.5);
  // "+" and "." hold no digit; "1a" and "1 1" stop the scan before the end. Either fails the whole
  // text.
  for (const char* bad : {"", " ", "oui", "1a", "+", ".", "1 1"}) {
    EXPECT_FALSE(ParseDecimal(bad)) << bad;
  }
}

TEST(TextTest, CodeValueOrder) {
  // Upper case first, "\" between upper and lower case, accents after ASCII,
  // é (U+00E9) before Œ (U+0152) although its byte is larger.
  EXPECT_LT(CompareCodeValue("Z.htm", "a.htm"), 0);
  EXPECT_LT(CompareCodeValue("sub2.htm", "sub\\x.htm"), 0);
  EXPECT_LT(CompareCodeValue("sub\\x.htm", "suba.htm"), 0);
  EXPECT_LT(CompareCodeValue("\xE9", "\x8C"), 0);
  EXPECT_LT(CompareCodeValue("pag", "page"), 0);
  EXPECT_EQ(CompareCodeValue("same", "same"), 0);
  // Wide characters by their code point: é (E9) < Ō (14C) < œ (153) < € (20AC).
  const std::string o_macron =
      "\x81"
      "00014C";
  // The mark byte 0x81 is below 0xE9, so comparing bytes would reverse this.
  EXPECT_LT(CompareCodeValue("\xE9", o_macron), 0);
  EXPECT_LT(CompareCodeValue(o_macron, "\x9C"), 0);
  // The texts part at "1" and "3", so the comparison goes back to the mark and sets U+014C against
  // U+0301; the "a" is not reached.
  EXPECT_LT(CompareCodeValue(o_macron + "a",
                             "\x81"
                             "000301"),
            0);  // the difference inside the mark
  EXPECT_GT(CompareCodeValue("\x81"
                             "01F30A",
                             "\x80"),
            0);
  EXPECT_LT(CompareCodeValue("x" + o_macron, "x" + o_macron + "a"), 0);
}

// Texts that end inside a mark, or hold a mark that is none, are ordered as
// consistently as any: by their characters, then by their bytes.
TEST(TextTest, CodeValueOrderIsConsistentForMalformedMarks) {
  // Some literals are cut after \x81 because a hex escape swallows the hex digits that follow it;
  // "+" is none, so "\x81+" can stay whole.
  const std::string texts[] = {"",
                               "0",
                               "+",
                               "\x81",
                               "\x81+",
                               "\x81"
                               "0",
                               "\x81"
                               "00008",
                               "\x81"
                               "000080",
                               "\x81"
                               "000081",
                               "\x81"
                               "0000810",
                               "\x81"
                               "00014C",
                               "\x81"
                               "00014c",
                               "\x81\x81"
                               "000080",
                               "a\x81"
                               "0001",
                               "a\x81"
                               "00014C",
                               "\xE9"};
  // Sorting relies on these laws: swapping the arguments flips the sign, 0 means equal bytes, and
  // the order is transitive. A standard sort given a comparison that breaks them has undefined
  // behaviour.
  for (const std::string& a : texts) {
    EXPECT_EQ(CompareCodeValue(a, a), 0) << a;
    for (const std::string& b : texts) {
      const int ab = CompareCodeValue(a, b);
      EXPECT_EQ(ab < 0, CompareCodeValue(b, a) > 0) << a << " / " << b;
      EXPECT_EQ(ab == 0, a == b) << a << " / " << b;
      for (const std::string& c : texts) {
        if (ab < 0 && CompareCodeValue(b, c) < 0) {
          EXPECT_LT(CompareCodeValue(a, c), 0) << a << " / " << b << " / " << c;
        }
      }
    }
  }
  // U+0080 comes before U+0081, however the texts end.
  EXPECT_LT(CompareCodeValue("\x81"
                             "000080",
                             "\x81"
                             "0"),
            0);
}

TEST(TextTest, FindAnyAgreesWithTheStandardSearches) {
  // "a" (97) and "!" (33) share their low six bits, so "a!" searched for "!" fails if the set
  // ignores the upper bits. Bytes above 0x7F check that a signed char is not used as an index.
  const char* texts[] = {"", "a", "C:\\site\\a.htm", "\\", "a:b\\c:d", "sans rien", "\xE9t\xE9\\x\x81", "a!"};
  const char* sets[] = {"", "\\", "\\:", "%~|*", ":/\\", "\xE9\x81", "!"};
  for (const char* t : texts) {
    for (const char* c : sets) {
      EXPECT_EQ(FindAny(t, c), std::string_view(t).find_first_of(c)) << "\"" << t << "\" in \"" << c << "\"";
      EXPECT_EQ(FindLastAny(t, c), std::string_view(t).find_last_of(c)) << "\"" << t << "\" in \"" << c << "\"";
    }
  }
}

TEST(TextTest, AppendPercentEscaped) {
  struct Case {
    const char* text;
    const char* out;
  } cases[] = {
      {"", ""}, {"plain", "plain"}, {"%", "%25"}, {"a%b~c|d*e", "a%25b%7Ec%7Cd%2Ae"}, {"**x**", "%2A%2Ax%2A%2A"}};
  for (const Case& c : cases) {
    std::string out = "<";
    AppendPercentEscaped(&out, c.text, "%~|*");
    EXPECT_EQ(out, std::string("<") + c.out) << c.text;
  }
}

TEST(TextTest, WordHashTellsCloseTextsApart) {
  // Texts a byte apart, in length, place or value, around the eight-byte
  // steps, and the same text from two running starts.
  const std::vector<std::string> texts = {"",
                                          std::string(1, '\0'),
                                          "a",
                                          std::string("a\0", 2),
                                          "abcdefgh",
                                          std::string("abcdefgh\0", 9),
                                          "abcdefghi",
                                          "abcdefgi",
                                          "bacdefgh",
                                          "voyages\\rome.htm",
                                          "voyages\\rome.html",
                                          "voyages\\Rome.htm"};
  std::set<uint64_t> seen;
  // insert gives false for a hash already seen. The empty text and a single zero byte both leave a
  // tail of 0, and only the count mixed into the top byte parts them.
  for (const std::string& t : texts) EXPECT_TRUE(seen.insert(WordHash(t)).second) << t;
  // Each mixing step can be undone for a given word, so two different starts never merge over the
  // same text.
  EXPECT_NE(WordHash("x", 1), WordHash("x", 2));
  EXPECT_EQ(WordHash("ab", WordHash("cd")), WordHash("ab", WordHash("cd")));
}

}  // namespace
}  // namespace quorvo
