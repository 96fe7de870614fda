/*
 * Pins the conversions between UTF-8, UTF-16 and Windows-1252 system text with literal expected
 * bytes, so a wrong mapping shows as a wrong byte. Strict conversions are checked for refusing bad
 * input, the lossy one for its "?", and the wide form for going to system text and back unchanged.
 * Accented literals typed directly rely on this source being UTF-8.
 */
#include "util/encoding.h"

#include <gtest/gtest.h>

namespace quorvo {
namespace {

TEST(EncodingTest, LiteralsBecomeWindows1252Bytes) {
  EXPECT_EQ(Cp1252Literal("Modifié"), "\x4D\x6F\x64\x69\x66\x69\xE9");
  EXPECT_EQ(Cp1252Literal("œ€"), "\x9C\x80");
  // One "?" for the character, not one for each of its three UTF-8 bytes.
  EXPECT_EQ(Cp1252Literal("日"), "?");
}

TEST(EncodingTest, RoundTripsEveryDefinedByte) {
  for (int b = 1; b < 256; ++b) {
    // These five become C1 controls in UTF-8, which Cp1252FromUtf8 refuses, so they cannot come
    // back.
    if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) continue;
    std::string one(1, static_cast<char>(b));
    EXPECT_EQ(Cp1252FromUtf8(Utf8FromCp1252(one)), one) << "byte " << b;
  }
}

TEST(EncodingTest, RefusesWhatWindows1252Lacks) {
  EXPECT_FALSE(Cp1252FromUtf8("\xC3"));          // cut sequence
  EXPECT_FALSE(Cp1252FromUtf8("\xC0\xA9"));      // overlong
  EXPECT_FALSE(Cp1252FromUtf8("\xED\xA0\x80"));  // surrogate
  EXPECT_FALSE(Cp1252FromUtf8("日本"));
  EXPECT_FALSE(Cp1252FromUtf8("\xC2\x81"));  // U+0081, undefined in the code page
  EXPECT_EQ(Cp1252FromUtf8("été"), "\xE9t\xE9");
}

TEST(EncodingTest, TitleRule) {
  struct Case {
    const char* name;
    std::string in, out;
  } cases[] = {
      {"ascii unchanged", "Plan du site", "Plan du site"},
      {"utf-8 accents converted", "\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},
      {"missing character as reference", "Tokyo \xE6\x97\xA5", "Tokyo &#26085;"},
      {"windows-1252 kept byte for byte", "\xE9t\xE9", "\xE9t\xE9"},
      {"mixed invalid kept", "\xC3\xA9 \xE9", "\xC3\xA9 \xE9"},
  };
  // U+65E5 is 26085 in decimal. In the mixed case the lone E9 makes the whole text invalid UTF-8,
  // so the valid C3 A9 before it stays unconverted too.
  for (const Case& c : cases) EXPECT_EQ(TitleToCp1252(c.in), c.out) << c.name;
}

// Literals are split after "\x81" because a hex escape would swallow the hex digits that follow.
// The mark before 0000E9 starts no wide character, since the code page has U+00E9: it comes out as
// byte 129 and the digits stay text. For U+1F30A, less 0x10000 leaves F30A, whose upper bits 3C
// and lower ten bits 30A give d83c and df0a.
TEST(EncodingTest, PlainAsciiForPages) {
  struct Case {
    const char* name;
    std::string in, html, script;
  } cases[] = {
      {"ascii unchanged", "a&#1;<b>", "a&#1;<b>", "a&#1;<b>"},
      {"latin letter", "Modifi\xE9", "Modifi&#233;", "Modifi\\u00e9"},
      {"table byte", "\x80\x9C", "&#8364;&#339;", "\\u20ac\\u0153"},
      {"undefined byte as its own value", "\x81\x8D\x8F\x90\x9D", "&#129;&#141;&#143;&#144;&#157;",
       "\\u0081\\u008d\\u008f\\u0090\\u009d"},
      {"last byte", "\xFF", "&#255;", "\\u00ff"},
      {"wide characters",
       "\x81"
       "00014Csaka \x81"
       "01F30A",
       "&#332;saka &#127754;", "\\u014csaka \\ud83c\\udf0a"},
      {"a mark without a wide character",
       "\x81"
       "0000E9 \x81"
       "12",
       "&#129;0000E9 &#129;12", "\\u00810000E9 \\u008112"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HtmlAsciiFromCp1252(c.in), c.html) << c.name;
    // Starts non-empty to show that appending keeps what is already there.
    std::string appended = "<td>";
    AppendHtmlAscii(&appended, c.in);
    EXPECT_EQ(appended, "<td>" + c.html) << c.name;
    EXPECT_EQ(ScriptAsciiFromCp1252(c.in), c.script) << c.name;
  }
}

TEST(EncodingTest, WideCharactersKeepNamesAsTheDiskSpellsThem) {
  struct Case {
    const char* name;
    std::string utf8, system;
  } cases[] = {
      {"plain", "rome.htm", "rome.htm"},
      {"in the code page", "\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},
      {"outside it", "\xC5\x8Csaka",
       "\x81"
       "00014Csaka"},
      {"decomposed", "E\xCC\x81t\xC3\xA9",
       "E\x81"
       "000301t\xE9"},
      {"past U+FFFF", "\xF0\x9F\x8C\x8A",
       "\x81"
       "01F30A"},
      {"an undefined byte's control", "\xC2\x81",
       "\x81"
       "000081"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SystemTextFromUtf8(c.utf8), c.system) << c.name;
    // The decomposed name must return as E plus U+0301; composing it to one letter would no longer
    // match the disk's spelling.
    EXPECT_EQ(Utf8FromCp1252(c.system), c.utf8) << c.name;
    // The same names as a Windows disk gives them.
    EXPECT_EQ(SystemTextFromUtf16(Utf16FromSystemText(c.system)), c.system) << c.name;
  }
  EXPECT_EQ(SystemTextFromUtf8("\xFF"), std::nullopt);
  EXPECT_EQ(Utf16FromSystemText("\xE9\x81"
                                "01F30A"),
            u"\u00E9\U0001F30A");
  EXPECT_EQ(SystemTextFromUtf16(u"a\xD83C"), std::nullopt);  // half a pair at the end
  EXPECT_EQ(SystemTextFromUtf16(u"\xDF0A" u"b"), std::nullopt);  // a second half alone
}

}  // namespace
}  // namespace quorvo
