/*
 * Checks the encoder at two levels: Punycode on raw code points, then AsciiLabel with its
 * character test, lower-casing, prefix and length limit around it. Both tests walk a table and
 * print the name of a row that fails, then go on with the next.
 */
#include "util/idna.h"

#include <gtest/gtest.h>

namespace quorvo {
namespace {

// The sample strings of RFC 3492, section 7.1, as code points.
TEST(IdnaTest, PunycodeOfTheSampleStrings) {
  // Sample (S) is all ASCII, so it only gains the closing hyphen; the capital B of (L) stays,
  // since Punycode does not change case.
  struct Case {
    const char* name;
    std::u32string in;
    std::string out;
  } cases[] = {
      {"(A) Arabic (Egyptian)",
       U"\u0644\u064A\u0647\u0645\u0627\u0628\u062A\u0643\u0644\u0645\u0648\u0634\u0639\u0631\u0628\u064A\u061F",
       "egbpdaj6bu4bxfgehfvwxn"},
      {"(B) Chinese (simplified)", U"\u4ED6\u4EEC\u4E3A\u4EC0\u4E48\u4E0D\u8BF4\u4E2D\u6587", "ihqwcrb4cv8a8dqg056pqjye"},
      {"(C) Chinese (traditional)", U"\u4ED6\u5011\u7232\u4EC0\u9EBD\u4E0D\u8AAA\u4E2D\u6587",
       "ihqwctvzc91f659drss3x8bo0yb"},
      {"(I) Russian",
       U"\u043F\u043E\u0447\u0435\u043C\u0443\u0436\u0435\u043E\u043D\u0438\u043D\u0435\u0433\u043E\u0432\u043E\u0440"
       U"\u044F\u0442\u043F\u043E\u0440\u0443\u0441\u0441\u043A\u0438",
       "b1abfaaepdrnnbgefbadotcwatmq2g4l"},
      {"(L) 3<nen>B<gumi><kinpachi><sensei>", U"3\u5E74B\u7D44\u91D1\u516B\u5148\u751F", "3B-ww4c5e180e575a65lsy2b"},
      {"(S) -> $1.00 <-", U"-> $1.00 <-", "-> $1.00 <--"},
      {"past the basic plane", U"\U0001F600", "e28h"},
  };
  for (const Case& c : cases) EXPECT_EQ(Punycode(c.in), c.out) << c.name;
}

// Sixty é show the length limit: the first takes three digits, "9ca", and the other 59 one "a"
// each, as their distance is 0. With "xn--" that makes 66 characters, over 63.
TEST(IdnaTest, AsciiLabels) {
  struct Case {
    const char* name;
    std::u32string in;
    std::optional<std::string> out;
  } cases[] = {
      {"ascii kept as typed", U"Exemple", "Exemple"},
      {"lower-cased with its ascii letters", U"CAF\u00C9", "xn--caf-dma"},
      {"accented letters", U"\u00C9t\u00E9", "xn--t-9fab"},
      {"Polish, capitals lowered", U"\u0141\u00F3d\u017A", "xn--d-uga0v4h"},
      {"Japanese", U"\u65E5\u672C", "xn--wgv71a"},
      {"Cyrillic capitals", U"\u041F\u0420\u0418\u041C\u0415\u0420", "xn--e1afmkfd"},
      {"empty", U"", std::nullopt},
      {"no-break space", U"a\u00A0b", std::nullopt},
      {"a non-character", U"a\uFFFE", std::nullopt},
      {"a control", U"a\u0085", std::nullopt},
      {"too long", std::u32string(60, U'\u00E9'), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(AsciiLabel(c.in), c.out) << c.name;
}

}  // namespace
}  // namespace quorvo
