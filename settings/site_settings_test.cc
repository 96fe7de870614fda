/*
 * Checks the settings record and its file through the public functions: where the file is found,
 * how its bytes become system text and go back, which odd lines are told, and which names,
 * addresses, folders and day counts are accepted. The file tests put bytes at kPath in a file
 * system held in memory, then read them, or write a record and read it back. System text is
 * Windows-1252 bytes, and a character that code page lacks is byte 0x81 followed by six hex
 * digits, so expected values are spelled with \x escapes. Such a literal is cut in two where a hex
 * digit follows, since \x takes in as many hex digits as it finds. Messages are compared with
 * Cp1252Literal, which turns the UTF-8 of this source into system text.
 */
#include "settings/site_settings.h"

#include <gtest/gtest.h>

#include "platform/program_info.h"
#include "testing/memory_file_system.h"
#include "util/encoding.h"
#include "util/text.h"

namespace quorvo {
namespace {

const char kPath[] = "C:\\prog\\quorvo.INI";

// Each test gets its own fixture object, so a file added or a failure set by one test never
// reaches another.
class SiteSettingsTest : public ::testing::Test {
 protected:
  // WriteSettings works only in a folder that exists, so the folder of kPath has to be there
  // before a test writes.
  void SetUp() override { fs_.AddDirectory("C:\\prog"); }
  // Puts `file` at kPath, in place of what an earlier call left there, and gives the record read
  // from it. A failed read is reported with EXPECT and not ASSERT, because ASSERT can only leave a
  // function that returns void. Warnings are not asked for, so a test about odd lines calls
  // ReadSettings itself.
  SiteSettings Read(const std::string& file) {
    fs_.AddFile(kPath, file);
    SiteSettings s;
    std::string err;
    EXPECT_TRUE(ReadSettings(fs_, kPath, &s, &err)) << err;
    return s;
  }
  MemoryFileSystem fs_;
};

// One `program` is changed step by step, from the weakest rule to the strongest, so the order of
// the steps matters. The expected paths mix "/" and "\" because the parts are joined with "\"
// whatever the folder itself uses.
TEST_F(SiteSettingsTest, WhereTheFileIs) {
  ProgramInfo program;
  program.directory = "/opt/quorvo";
  program.base_name = "quorvo";
  program.config_home = "/home/ana/.config";
  fs_.AddDirectory("/opt/quorvo");
  // A program in a folder its user writes (~/.local/bin): the user's
  // settings folder all the same.
  EXPECT_EQ(SettingsFilePath(fs_, program), "/home/ana/.config\\quorvo\\quorvo.INI");
  // Where the host keeps settings beside a program that can write there.
  program.settings_beside_when_writable = true;
  EXPECT_EQ(SettingsFilePath(fs_, program), "/opt/quorvo\\quorvo.INI");
  // The folder still exists but refuses new files, so being allowed to keep settings beside the
  // program is not enough and the choice falls back to the user's folder.
  fs_.FailOn(MemoryFileSystem::Op::kCreate, "/opt/quorvo");
  EXPECT_EQ(SettingsFilePath(fs_, program), "/home/ana/.config\\quorvo\\quorvo.INI");
  // A settings file beside the program (a portable copy) is kept there.
  program.settings_beside_when_writable = false;
  // Added with "/" and found again under a path joined with "\": the lookup takes both as
  // separators. The file alone decides here, as the flag was just turned off.
  fs_.AddFile("/opt/quorvo/quorvo.INI", "ACTIF=0\r\n");
  EXPECT_EQ(SettingsFilePath(fs_, program), "/opt/quorvo\\quorvo.INI");
  // A file named for the run wins.
  program.settings_file = "/srv\\site1.INI";
  // The file beside the program is still there, so this shows the named file comes before it, and
  // it need not exist to be chosen.
  EXPECT_EQ(SettingsFilePath(fs_, program), "/srv\\site1.INI");
}

// Only /home/ana exists under the user's home, so the first load has to make both .config and
// quorvo before the file can be created.
TEST_F(SiteSettingsTest, OnlyTheUsualPlaceGetsItsFolderMade) {
  fs_.AddDirectory("/home/ana");
  fs_.AddDirectory("/opt/quorvo");
  fs_.FailOn(MemoryFileSystem::Op::kCreate, "/opt/quorvo");
  ProgramInfo program;
  program.directory = "/opt/quorvo";
  program.base_name = "quorvo";
  program.config_home = "/home/ana/.config";
  SiteSettings s;
  Message message;
  std::vector<SettingsWarning> warnings;
  EXPECT_TRUE(LoadSettings(fs_, program, &s, &message, &warnings)) << message.text;
  // The load has just created a file whose ACTIF is empty; a value of "0" lets the check below
  // tell the saved file from that one.
  s.ACTIF = "0";
  ASSERT_TRUE(SaveSettings(fs_, program, s, &message)) << message.text;
  EXPECT_NE(fs_.Content("/home/ana/.config\\quorvo\\quorvo.INI").find("ACTIF=0\r\n"), std::string::npos);

  // A file named on the command line in a folder that is not there: told,
  // with the file and the reason, and no folder is made.
  program.settings_file = "/home/ana/nodir/sub\\x.INI";
  EXPECT_FALSE(LoadSettings(fs_, program, &s, &message, &warnings));
  // rfind with position 0 can match only at the start, so this asks whether the message begins
  // with the sentence, without searching the rest.
  EXPECT_EQ(message.text.rfind(Cp1252Literal("Je ne peux pas créer le fichier des paramètres.\r\n\r\n"), 0), 0u)
      << message.text;
  EXPECT_NE(message.text.find("x.INI"), std::string::npos) << message.text;
  // The upper of the two absent folders is looked for, so making even part of the path would be
  // noticed. The same check follows the save.
  EXPECT_FALSE(fs_.Exists("/home/ana/nodir"));
  EXPECT_FALSE(SaveSettings(fs_, program, s, &message));
  EXPECT_FALSE(fs_.Exists("/home/ana/nodir"));
}

TEST_F(SiteSettingsTest, AFileSavedAsUtf8IsReadAsUtf8) {
  // "été" as UTF-8 and as Windows-1252; a character Windows-1252 lacks stays
  // that character (a wide character), in a folder's name as under the titles.
  EXPECT_EQ(Read("REPERTOIRE=/srv/\xC3\xA9t\xC3\xA9\\\r\nLIBRE=\xC5\x8C\r\n").REPERTOIRE, "/srv/\xE9t\xE9\\");
  // One file gives both forms: "é" becomes the single byte E9 in REPERTOIRE, while C5 8C, U+014C,
  // has no Windows-1252 byte and is held as a wide character.
  EXPECT_EQ(Read("REPERTOIRE=/srv/\xC3\xA9t\xC3\xA9\\\r\nLIBRE=\xC5\x8C\r\n").LIBRE, *SystemTextFromUtf8("\xC5\x8C"));
  // The folder is written without a separator at its end, so the expected value has the "\" that
  // reading adds, also after a wide character.
  EXPECT_EQ(Read("REPERTOIRE=/srv/\xC5\x81\xC3\xB3"
                 "d\xC5\xBA\r\n")
                .REPERTOIRE,
            *SystemTextFromUtf8("/srv/\xC5\x81\xC3\xB3"
                                "d\xC5\xBA") +
                "\\");  // Łódź
  // E9 followed by "t" cannot be UTF-8, so the bytes are taken as Windows-1252 and give the same
  // folder as the UTF-8 file above.
  EXPECT_EQ(Read("REPERTOIRE=/srv/\xE9t\xE9\\\r\n").REPERTOIRE, "/srv/\xE9t\xE9\\");
  // One line that is not UTF-8 makes the whole file Windows-1252.
  EXPECT_EQ(Read("REPERTOIRE=/srv/\xC3\xA9\r\nLIBRE=\xE9\r\n").REPERTOIRE, "/srv/\xC3\xA9\\");
}

// A byte-order mark (an editor's UTF-8) is no part of the first key, and
// makes the file UTF-8 however its bytes would read.
TEST_F(SiteSettingsTest, AByteOrderMarkIsUtf8ForSure) {
  // If the mark stayed on the first key, SEARCH would be unknown: its field would be empty and a
  // warning would be told. Both are checked below.
  fs_.AddFile(kPath,
              "\xEF\xBB\xBFSEARCH=search.htm\r\nNEWS=r\xC3\xA9"
              "cent.htm\r\nREPERTOIRE=/srv/Caf\xC3\x83\xC2\xA9\r\nLIBRE=\xC3\xA0 vous\r\n");
  SiteSettings s;
  std::string err;
  std::vector<SettingsWarning> warnings;
  ASSERT_TRUE(ReadSettings(fs_, kPath, &s, &err, &warnings)) << err;
  EXPECT_EQ(s.SEARCH, "search.htm");
  EXPECT_EQ(s.NEWS,
            "r\xE9"
            "cent.htm");
  // The file holds C3 83 C2 A9, which decodes to the two characters C3 and A9. Those two bytes are
  // themselves valid UTF-8, so decoding a second time would give the single byte E9 instead.
  EXPECT_EQ(s.REPERTOIRE, "/srv/Caf\xC3\xA9\\");  // "CafÃ©"
  EXPECT_EQ(s.LIBRE, "\xE0 vous");
  EXPECT_TRUE(warnings.empty()) << warnings.front().text;
}

// Written and read again, every value is what it was. The file is
// Windows-1252 while every value fits that code page, and UTF-8 once one does
// not; UTF-8 after a byte-order mark when the Windows-1252 bytes would read
// as UTF-8 ("CafÃ©" saved as 43 61 66 C3 A9); it never holds the mark of a
// wide character.
TEST_F(SiteSettingsTest, WrittenAndReadAgainEveryCharacterStays) {
  // The form the written file must take. It is decided for the whole file, so one value that needs
  // UTF-8 changes the bytes of the other lines too.
  enum Form { kCp1252, kUtf8, kUtf8AfterMark };
  const struct {
    const char* utf8;
    Form form;
  } cases[] = {
      {"site", kCp1252},
      {"\xC3\xA9t\xC3\xA9 & caf\xC3\xA9", kCp1252},  // été & café
      {"\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       kUtf8},                                                // Łódź
      {"\xE6\x9D\xB1\xE4\xBA\xAC \xC3\xA9t\xC3\xA9", kUtf8},  // 東京 été
      {"Caf\xC3\x83\xC2\xA9", kUtf8AfterMark},                // CafÃ©
      {"\xC3\xA2\xE2\x82\xAC\xC2\xA6", kUtf8AfterMark},       // â€¦, "…" read as Windows-1252
  };
  for (const auto& c : cases) {
    const std::string value = *SystemTextFromUtf8(c.utf8);
    SiteSettings written;
    // The same value goes into a folder, a file name, the excluded name and the title text, so
    // that each kind of field goes through the conversion.
    written.REPERTOIRE = "/srv/" + value + "\\";
    written.NEWS = value + ".htm";
    written.PERSO = value;
    written.LIBRE = "<B>" + value + "</B>";
    written.ACTIF = "1";
    std::string err;
    ASSERT_TRUE(WriteSettings(fs_, kPath, written, &err)) << err;
    const std::string file = fs_.Content(kPath);
    // The 0x81 form belongs to the record in memory; in the file the character must be real UTF-8,
    // or other editors would show the hex digits.
    EXPECT_FALSE(HoldsWide(file)) << c.utf8;
    // The bytes of the file: UTF-8, or the Windows-1252 ones.
    EXPECT_EQ(file.starts_with("\xEF\xBB\xBFSEARCH=\r\n"), c.form == kUtf8AfterMark) << c.utf8;
    // For the Windows-1252 form the system text is already the file's bytes, so `value` is
    // searched as it is; the other two forms hold the UTF-8 bytes of the case. The line breaks
    // around the text make it match a whole line.
    EXPECT_NE(file.find("\r\nNEWS=" + (c.form == kCp1252 ? value : std::string(c.utf8)) + ".htm\r\n"),
              std::string::npos)
        << c.utf8;
    SiteSettings read;
    std::vector<SettingsWarning> warnings;
    ASSERT_TRUE(ReadSettings(fs_, kPath, &read, &err, &warnings)) << err;
    // For "CafÃ©" the record holds 43 61 66 C3 A9. Without the mark those bytes would come back as
    // "Café", ending in E9, and this comparison would fail.
    EXPECT_EQ(read, written) << c.utf8;
    EXPECT_TRUE(warnings.empty()) << c.utf8;
  }
}

// A byte Windows-1252 leaves undefined is held as the character it stands
// for, so that a file that must be UTF-8 gives it back the same.
TEST_F(SiteSettingsTest, AByteTheCodePageLacksComesBackTheSame) {
  // C3 9D alone would be valid UTF-8. The lone E9 on the PERSO line is what makes the whole file
  // Windows-1252, so C3 is "Ã" and 9D is a byte with no character of its own.
  const SiteSettings s = Read("LIBRE=\xC3\x9D\r\nPERSO=\xE9\r\n");  // "Ã" and 9D, not UTF-8 as a whole
  EXPECT_EQ(s.LIBRE,
            "\xC3\x81"
            "00009D");
  std::string err;
  // The record now holds a wide character, so this write has to be UTF-8, unlike the file it was
  // read from.
  ASSERT_TRUE(WriteSettings(fs_, kPath, s, &err)) << err;
  SiteSettings back;
  ASSERT_TRUE(ReadSettings(fs_, kPath, &back, &err)) << err;
  EXPECT_EQ(back, s);
}

// A byte 0x81 then hex digits in a Windows-1252 file is that byte and those
// digits, never the mark of another character.
TEST_F(SiteSettingsTest, AByte81IsNeverAMark) {
  // Kept as it stands, 81 and the six digits after it would be taken for U+FFFE. Reading therefore
  // turns the byte itself into a wide character, 81 then 000081, and leaves 00FFFE as plain text.
  const SiteSettings s = Read("LIBRE=a\x81" "00FFFE\xE9\r\n");
  EXPECT_EQ(s.LIBRE, "a\x81" "000081" "00FFFE\xE9");
  // 129 is 0x81 and 233 is 0xE9: the byte comes out as one character reference, and the digits
  // after it stay visible text.
  EXPECT_EQ(HtmlAsciiFromCp1252(s.LIBRE), "a&#129;00FFFE&#233;");
}

// Settings that no reader could mistake are written as they always were:
// Windows-1252, the twelve lines, CR LF.
TEST_F(SiteSettingsTest, AFileWithoutRiskIsWrittenAsBefore) {
  // The values fill the fields in the order they are declared, SEARCH to ACTIF, so a field
  // inserted among them shifts this list. The options stay empty and therefore get no line.
  const SiteSettings s{
      "recherche.htm",         "tout.htm", "\xE9t\xE9.htm", "/srv/caf\xE9\\", "1", "0", "1", "1", "cgi-bin",
      "<B>\xC0 vous \x80</B>", "0"};
  std::string err;
  ASSERT_TRUE(WriteSettings(fs_, kPath, s, &err)) << err;
  // Eleven fields give twelve lines: AUTORISE=OUI has no field in the record and is written after
  // REPERTOIRE regardless.
  EXPECT_EQ(
      fs_.Content(kPath),
      "SEARCH=recherche.htm\r\nALL=tout.htm\r\nNEWS=\xE9t\xE9.htm\r\nREPERTOIRE=/srv/caf\xE9\\\r\nAUTORISE=OUI\r\n"
      "IMAGES=1\r\nFRAME=0\r\nJAVA=1\r\nSOUND=1\r\nPERSO=cgi-bin\r\nLIBRE=<B>\xC0 vous \x80</B>\r\nACTIF=0\r\n");
}

TEST_F(SiteSettingsTest, TheBaseFolderEndsWithOneBackslashHoweverItWasWritten) {
  for (const char* written : {"/srv/site", "/srv/site/", "/srv/site\\", "/srv/site//"}) {
    EXPECT_EQ(Read(std::string("REPERTOIRE=") + written + "\r\n").REPERTOIRE, "/srv/site\\") << written;
  }
  // An empty folder must stay empty. Adding the separator would make it "\", which stands for the
  // root of the file system.
  EXPECT_EQ(Read("REPERTOIRE=\r\n").REPERTOIRE, "");
}

// Names are checked in the order NEWS, ALL, SEARCH, and when two are equal the later one is at
// fault: "Recent.htm" and "RECENT.HTM" put it on SEARCH. In the accepted rows `field` is only a
// filler and is not compared.
TEST_F(SiteSettingsTest, PageNamesArePlainDistinctFileNames) {
  struct Case {
    const char* news;
    const char* all;
    const char* search;
    bool ok;
    PageNameField field;
  } cases[] = {
      {"recent.htm", "all.htm", "search.htm", true, PageNameField::kNews},
      {"r\xE9"
       "cent.htm",
       "tout.html", "a..b.htm", true, PageNameField::kNews},
      {"sub/new.htm", "all.htm", "search.htm", false, PageNameField::kNews},
      {"recent.htm", "..\\escape\\x.htm", "search.htm", false, PageNameField::kAll},
      {"recent.htm", "all.htm", "..", false, PageNameField::kSearch},
      {"recent.htm", "all.htm ", "search.htm", false, PageNameField::kAll},
      {" recent.htm", "all.htm", "search.htm", false, PageNameField::kNews},
      {"recent.htm", "all.htm", "a:b.htm", false, PageNameField::kSearch},
      {"recent.htm", "a*.htm", "search.htm", false, PageNameField::kAll},
      {"recent.htm", "all.htm", "", false, PageNameField::kSearch},
      {"recent.htm", "all.htm", "tab\t.htm", false, PageNameField::kSearch},
      {"recent.htm", "all.htm", "all.htm", false, PageNameField::kSearch},
      {"Recent.htm", "all.htm", "RECENT.HTM", false, PageNameField::kSearch},
  };
  for (const Case& c : cases) {
    SiteSettings s;
    s.NEWS = c.news;
    s.ALL = c.all;
    s.SEARCH = c.search;
    Message message;
    PageNameField field = PageNameField::kNews;
    EXPECT_EQ(CheckPageNames(s, &message, &field), c.ok) << c.news << " " << c.all << " " << c.search;
    if (!c.ok) {
      EXPECT_EQ(field, c.field) << c.news << " " << c.all << " " << c.search;
      // The text is not fixed here, only that a refusal always brings one to show.
      EXPECT_FALSE(message.text.empty());
    }
  }
}

// The three page names are valid and different, so a refusal can only come from the feed or the
// sitemap. "ALL.HTM" clashes with the page all.htm, and the fault is put on the feed, the later
// name.
TEST_F(SiteSettingsTest, TheFeedAndSitemapNamesFollowThePagesRules) {
  struct Case {
    const char* feed;
    const char* sitemap;
    bool ok;
    PageNameField field;
  } cases[] = {
      {"", "", true, PageNameField::kNews},
      {"nouveautes.xml", "sitemap.xml", true, PageNameField::kNews},
      {"flux/a.xml", "", false, PageNameField::kFeed},
      {"", "plan?.xml", false, PageNameField::kSitemap},
      {"ALL.HTM", "", false, PageNameField::kFeed},
      {"", "search.htm", false, PageNameField::kSitemap},
      {"a.xml", "A.XML", false, PageNameField::kSitemap},
  };
  for (const Case& c : cases) {
    SiteSettings s;
    s.NEWS = "recent.htm";
    s.ALL = "all.htm";
    s.SEARCH = "search.htm";
    s.FLUX = c.feed;
    s.PLAN = c.sitemap;
    Message message;
    PageNameField field = PageNameField::kNews;
    EXPECT_EQ(CheckPageNames(s, &message, &field), c.ok) << c.feed << " " << c.sitemap;
    if (!c.ok) {
      EXPECT_EQ(field, c.field) << c.feed << " " << c.sitemap << ": " << message.text;
    }
  }
}

// The rows with bytes above 127 separate letters from other characters: "é" and the wide
// characters of "Łódź" may stand in a host, while a no-break space (A0), a multiplication sign
// (D7) or a letter in the port may not.
TEST(SiteAddressTest, AnAddressIsHttpOrHttpsAHostAndAPath) {
  struct Case {
    const char* address;
    bool feed;  // FLUX set
    bool ok;
  } cases[] = {
      {"", false, true},
      {"", true, false},
      {"https://www.exemple.fr/", true, true},
      {"  HTTP://exemple.fr  ", true, true},
      {"https://exemple.fr:8080/mon-site/", true, true},
      {"https://exemple.fr/~moi/pages", true, true},
      {"ftp://exemple.fr/", true, false},
      {"https://", true, false},
      {"https:///chemin/", true, false},
      {"https://exemple.fr:/", true, false},
      {"https://exemple.fr:80a/", true, false},
      {"https://ex emple.fr/", true, false},
      {"https://moi@exemple.fr/", true, false},
      {"https://exemple.fr/a b/", true, false},
      {"https://exemple.fr/?q=1", true, false},
      {"https://exemple.fr/#haut", true, false},
      {"www.exemple.fr", true, false},
      {"https://exemple.fr/\xE9t\xE9/", true, true},
      {"https://\xE9t\xE9.fr/", true, true},
      {"https://\x81"
       "000141\xF3" "d\x81"
       "00017A.pl/",
       true, true},
      {"https://a\xA0" "b.fr/", true, false},
      {"https://\xD7.fr/", true, false},
      {"https://exemple.fr:80\xE9/", true, false},
  };
  for (const Case& c : cases) {
    SiteSettings s;
    s.ADRESSE = c.address;
    // Setting FLUX is what makes an address necessary, so the empty address passes in the first
    // row and fails in the second.
    if (c.feed) s.FLUX = "nouveautes.xml";
    Message message;
    EXPECT_EQ(CheckAddress(s, &message), c.ok) << "\"" << c.address << "\"";
    // `message` is new for each row, so this also shows that an accepted address leaves it
    // untouched.
    EXPECT_EQ(message.text.empty(), c.ok) << c.address;
  }
  // A host that has no form for Internet: the message says how to type it.
  SiteSettings s;
  s.ADRESSE = "https://a\xA0" "b.fr/";
  s.FLUX = "nouveautes.xml";
  Message message;
  ASSERT_FALSE(CheckAddress(s, &message));
  EXPECT_EQ(message.text, Cp1252Literal("Le nom du site dans l'adresse « https://a\u00A0b.fr/ » ne peut pas s'écrire "
                                        "pour Internet : chaque partie entre deux points est faite de lettres, de "
                                        "chiffres et de tirets, 63 au plus une fois écrite ; tapez-le sous sa forme "
                                        "en xn-- (par exemple https://xn--t-9fab.fr/ pour https://été.fr/)."));
  // The "/" is added only when it is lacking, so an address already saved does not change when it
  // is saved again.
  EXPECT_EQ(SavedAddress(" https://exemple.fr "), "https://exemple.fr/");
  EXPECT_EQ(SavedAddress("https://exemple.fr/site/"), "https://exemple.fr/site/");
}

// The file mixes the letter case of its keys, gives FLUX twice and lacks several of the twelve
// lines. The later "Flux" wins, and the absent keys leave their fields empty.
TEST_F(SiteSettingsTest, OptionsAreReadByKeyAndWrittenOnlyWhenSet) {
  SiteSettings s = Read(
      "SEARCH=s.htm\r\nALL=a.htm\r\nNEWS=n.htm\r\nACTIF=1\r\n"
      "plan=sitemap.xml\r\nMOBILE=1\r\nFLUX=old.xml\r\nFlux=nouveautes.xml\r\n"
      "ADRESSE=https://www.exemple.fr/\r\n");
  EXPECT_EQ(s.ADRESSE, "https://www.exemple.fr/");
  EXPECT_EQ(s.MOBILE, "1");
  EXPECT_EQ(s.FLUX, "nouveautes.xml");
  EXPECT_EQ(s.PLAN, "sitemap.xml");
  std::string err;
  // Written after the twelve lines, only those set.
  s.PLAN.clear();
  ASSERT_TRUE(WriteSettings(fs_, kPath, s, &err)) << err;
  // The options come out in the record's order, ADRESSE, MOBILE, FLUX, not in the order the file
  // had them. Clearing PLAN removes its line altogether instead of leaving "PLAN=".
  EXPECT_TRUE(
      fs_.Content(kPath).ends_with("ACTIF=1\r\nADRESSE=https://www.exemple.fr/\r\nMOBILE=1\r\nFLUX=nouveautes.xml\r\n"))
      << fs_.Content(kPath);
  SiteSettings back;
  ASSERT_TRUE(ReadSettings(fs_, kPath, &back, &err)) << err;
  EXPECT_EQ(back, s);
}

TEST_F(SiteSettingsTest, TheBaseFolderMustExistAndNotBeTheRoot) {
  fs_.AddDirectory("/srv/site");
  Message message;
  // The folder is passed as the record holds it, ending in "\", though it was added without one.
  EXPECT_TRUE(CheckBaseFolder(fs_, "/srv/site\\", &message));
  EXPECT_FALSE(CheckBaseFolder(fs_, "/srv/nowhere\\", &message));
  EXPECT_NE(message.text.find("n'est pas juste"), std::string::npos) << message.text;
  EXPECT_FALSE(CheckBaseFolder(fs_, "\\", &message));  // "/", the root
  EXPECT_NE(message.text.find("racine"), std::string::npos) << message.text;
}

// A drive's root is recognised in either letter case, with "\", "/" or nothing after the colon. A
// folder directly below it, such as C:\Sites\, is accepted.
TEST_F(SiteSettingsTest, TheBaseFolderIsNoDrivesRoot) {
  fs_.AddDirectory("C:/Sites/MonSite");
  struct Case {
    const char* folder;
    bool taken;
  } cases[] = {{"C:\\", false},      {"c:\\", false}, {"C:", false}, {"C:/", false}, {"C:\\Sites\\MonSite\\", true},
               {"C:\\Sites\\", true}};
  for (const Case& c : cases) {
    Message message;
    EXPECT_EQ(CheckBaseFolder(fs_, c.folder, &message), c.taken) << c.folder;
    if (!c.taken) {
      EXPECT_NE(message.text.find("racine"), std::string::npos) << c.folder << ": " << message.text;
      // Both words are required, so the person is told that a drive's root is meant and not only
      // that the folder is a root.
      EXPECT_NE(message.text.find("lecteur"), std::string::npos) << c.folder << ": " << message.text;
    }
  }
}

TEST_F(SiteSettingsTest, MissingFileBecomesTheSkeleton) {
  SiteSettings s;
  std::string err;
  // A missing file is no failure: it is created from the emptied record, and the read then gives
  // true.
  EXPECT_TRUE(ReadSettings(fs_, kPath, &s, &err));
  EXPECT_EQ(s, SiteSettings());
  // ACTIF is written empty, so the file's mere existence does not count as settings that were
  // saved once.
  EXPECT_EQ(fs_.Content(kPath),
            "SEARCH=\r\nALL=\r\nNEWS=\r\nREPERTOIRE=\r\nAUTORISE=OUI\r\nIMAGES=\r\nFRAME=\r\n"
            "JAVA=\r\nSOUND=\r\nPERSO=\r\nLIBRE=\r\nACTIF=\r\n");
}

TEST_F(SiteSettingsTest, WriteThenReadGivesTheSameValues) {
  // LIBRE holds an "=" and ends with two blanks. It comes back whole only if the line is split at
  // its first "=" and the end of the value is not trimmed.
  SiteSettings s{"s.htm", "a.htm", "n.htm", "C:\\site\\", "1", "0", "1", "0", "cgi-bin", "<CENTER>x=y</CENTER>  ", "1"};
  std::string err;
  ASSERT_TRUE(WriteSettings(fs_, kPath, s, &err)) << err;
  SiteSettings back;
  ASSERT_TRUE(ReadSettings(fs_, kPath, &back, &err)) << err;
  EXPECT_EQ(back, s);
  // The new file is written under another name and then renamed, so a leftover would show up in
  // this full list of paths.
  EXPECT_EQ(fs_.Paths(), (std::vector<std::string>{"C:", "C:\\prog", kPath}));  // no temporary left
}

TEST_F(SiteSettingsTest, ReadingRules) {
  fs_.AddFile(kPath,
              "search=Mixed.HTM\r\n"  // key in any case, value keeps its case
              "LIBRE=a=b \r\n"        // the whole rest, trailing blank kept
              "PERSO= cgi-bin\r\n"    // a key written tight: the value's own blanks
              "\r\n   \r\nAUTORISE=OUI\r\nautorise=non\r\n");
  SiteSettings s;
  std::string err;
  std::vector<SettingsWarning> warnings;
  ASSERT_TRUE(ReadSettings(fs_, kPath, &s, &err, &warnings)) << err;
  EXPECT_EQ(s.SEARCH, "Mixed.HTM");
  EXPECT_EQ(s.LIBRE, "a=b ");
  EXPECT_EQ(s.PERSO, " cgi-bin");
  EXPECT_EQ(s.ACTIF, "");  // no ACTIF line: still a first use
  // Blank lines and a second AUTORISE, even with another value, are passed over without a warning,
  // whereas a repeated key of the record is told.
  EXPECT_TRUE(warnings.empty()) << warnings.front().text;
}

// The twelve lines as the program writes them, line `at` replaced by `line`
// (added after them for 13).
std::string WithLine(int at, const std::string& line) {
  // `at` counts from 1 and must be from 1 to 13. For 13 an empty entry is added first, as
  // lines[12] would otherwise lie past the end.
  std::vector<std::string> lines = {"SEARCH=search.htm", "ALL=all.htm",   "NEWS=recent.htm", "REPERTOIRE=/srv/site\\",
                                    "AUTORISE=OUI",      "IMAGES=1",      "FRAME=0",         "JAVA=1",
                                    "SOUND=1",           "PERSO=cgi-bin", "LIBRE=",          "ACTIF=0"};
  if (at == 13) lines.emplace_back();
  lines[at - 1] = line;
  std::string file;
  for (const std::string& l : lines) file += l + "\r\n";
  return file;
}

// Each line that is not taken as it stands is told with its number and key;
// a value that cannot be used is refused, and not taken.
TEST_F(SiteSettingsTest, OddLinesAreToldWithTheirLineAndKey) {
  // 65536 is kLongestValue, 64 * 1024: a value of this length is still taken, and one more byte is
  // refused.
  const std::string libre_bound(65536, 'x');
  // A line replaces its own key's line (4 or 11) where a repeat would add a second warning, and
  // goes to 13 for an option or a deliberate repeat. The lines with a NUL byte give their length,
  // since a plain literal would end there: "REPERTOIRE=" is 11 bytes, "/srv/site" 9, the NUL 1 and
  // "/etc" 4, which makes 25.
  const struct {
    int at;  // the line's number
    std::string line;
    // A pointer to a member, so that each row names the field it checks and the loop reads it with
    // s.*c.field.
    std::string SiteSettings::*field;
    std::string value;  // what the field holds after reading
    const char* told;   // after "FILE, ligne 13 : "; empty for nothing told
    const char* key;
    bool refused;
  } cases[] = {
      {13, "FLUX=f.xml", &SiteSettings::FLUX, "f.xml", "", "", false},
      {13, "flux=f.xml", &SiteSettings::FLUX, "f.xml", "", "", false},
      {13, "FLUX = f.xml", &SiteSettings::FLUX, "f.xml", "blancs retirés autour de la clé « FLUX »", "FLUX", false},
      {13, " FLUX=f.xml", &SiteSettings::FLUX, "f.xml", "blancs retirés autour de la clé « FLUX »", "FLUX", false},
      {11, "\tLIBRE =  <b>x</b> ", &SiteSettings::LIBRE, "<b>x</b> ", "blancs retirés autour de la clé « LIBRE »",
       "LIBRE", false},
      {13, "MOBILE=oui", &SiteSettings::MOBILE, "0",
       "valeur « oui » de « MOBILE » non reconnue (0 ou 1), prise comme 0", "MOBILE", false},
      {13, "MOBILE=2", &SiteSettings::MOBILE, "0", "valeur « 2 » de « MOBILE » non reconnue (0 ou 1), prise comme 0",
       "MOBILE", false},
      {13, "MOBILE=true", &SiteSettings::MOBILE, "0",
       "valeur « true » de « MOBILE » non reconnue (0 ou 1), prise comme 0", "MOBILE", false},
      {13, "MOBILE=1.0", &SiteSettings::MOBILE, "1",
       "valeur « 1.0 » de « MOBILE » non reconnue (0 ou 1), prise comme 1", "MOBILE", false},
      {13, "NEWS=nouveau.htm", &SiteSettings::NEWS, "nouveau.htm",
       "clé « NEWS » déjà donnée ligne 3 ; la valeur de cette ligne-ci est prise", "NEWS", false},
      {13, "REPERTOIR=/srv/autre", &SiteSettings::REPERTOIRE, "/srv/site\\", "clé inconnue « REPERTOIR »", "REPERTOIR",
       false},
      {13, "2", &SiteSettings::FLUX, "", "ligne sans « = », ignorée", "", false},
      {13, "=f.xml", &SiteSettings::FLUX, "", "ligne sans clé avant « = », ignorée", "", false},
      {4, std::string("REPERTOIRE=/srv/site\0/etc", 25), &SiteSettings::REPERTOIRE, "",
       "la valeur de « REPERTOIRE » contient un caractère nul : elle n'est pas prise ; corrigez-la", "REPERTOIRE",
       true},
      {11, std::string("LIBRE=<b>\0</b>", 14), &SiteSettings::LIBRE, "",
       "la valeur de « LIBRE » contient un caractère nul : elle n'est pas prise ; corrigez-la", "LIBRE", true},
      {11, "LIBRE=" + libre_bound, &SiteSettings::LIBRE, libre_bound, "", "", false},
      {11, "LIBRE=" + libre_bound + "x", &SiteSettings::LIBRE, "",
       "la valeur de « LIBRE » dépasse 65 536 octets : elle n'est pas prise ; raccourcissez-la", "LIBRE", true},
      {11, "LIBRE=" + std::string(100 << 20, 'x'), &SiteSettings::LIBRE, "",
       "la valeur de « LIBRE » dépasse 65 536 octets : elle n'est pas prise ; raccourcissez-la", "LIBRE", true},
  };
  for (const auto& c : cases) {
    // Only the first 30 bytes name the case, as one line is 100 MiB long and would otherwise fill
    // a failure's output.
    const std::string name = c.line.substr(0, 30);
    fs_.AddFile(kPath, WithLine(c.at, c.line));
    SiteSettings s;
    std::string err;
    std::vector<SettingsWarning> warnings;
    // Reading gives true even when a value is refused. A caller learns of the refusal only from
    // `refused` in the warnings, so it has to look there before a run.
    ASSERT_TRUE(ReadSettings(fs_, kPath, &s, &err, &warnings)) << name;
    EXPECT_EQ(s.*c.field, c.value) << name;
    if (*c.told == '\0') {
      EXPECT_TRUE(warnings.empty()) << name << ": " << warnings.front().text;
      continue;
    }
    // ASSERT and not EXPECT: the lines below use warnings[0], which must exist.
    ASSERT_EQ(warnings.size(), 1u) << name;
    EXPECT_EQ(warnings[0].text, ShownPath(kPath) + Cp1252Literal(", ligne " + std::to_string(c.at) + " : " + c.told))
        << name;
    EXPECT_EQ(warnings[0].line, c.at) << name;
    EXPECT_EQ(warnings[0].key, c.key) << name;
    EXPECT_EQ(warnings[0].refused, c.refused) << name;
  }
}

// The file the program writes is one it reads again: a value longer than
// the reader takes is not written.
TEST_F(SiteSettingsTest, AValueTooLongIsNotWritten) {
  fs_.AddFile(kPath, "NEWS=kept\r\n");
  SiteSettings s;
  // One byte over the bound. The write is given up before the file is touched, so the previous
  // content is still there at the end.
  s.LIBRE = std::string(65537, 'x');
  std::string err;
  EXPECT_FALSE(WriteSettings(fs_, kPath, s, &err));
  EXPECT_EQ(err, ShownPath(kPath) + Cp1252Literal(": une valeur dépasse 65 536 octets ; raccourcissez-la"));
  EXPECT_EQ(fs_.Content(kPath), "NEWS=kept\r\n");
}

// ACTIF is the one field that reading does not empty first, so a file without that line keeps the
// value held in memory, while NEWS is replaced.
TEST_F(SiteSettingsTest, ActifSurvivesAFileThatLostIt) {
  SiteSettings s;
  s.ACTIF = "1";
  s.NEWS = "old";
  fs_.AddFile(kPath, "NEWS=new\r\n");
  std::string err;
  ASSERT_TRUE(ReadSettings(fs_, kPath, &s, &err)) << err;
  EXPECT_EQ(s.ACTIF, "1");
  EXPECT_EQ(s.NEWS, "new");
}

TEST_F(SiteSettingsTest, LineBreaksInAValueBecomeBlanks) {
  SiteSettings s;
  // Holds the three kinds of line break. CR LF counts as one break and gives one blank, not two.
  // Written as they are, the breaks would split the value into lines that have no key.
  s.LIBRE = "a\r\nb\nc\rd";
  s.ACTIF = "0";
  std::string err;
  ASSERT_TRUE(WriteSettings(fs_, kPath, s, &err)) << err;
  SiteSettings back;
  ASSERT_TRUE(ReadSettings(fs_, kPath, &back, &err)) << err;
  EXPECT_EQ(back.LIBRE, "a b c d");
  EXPECT_EQ(back.ACTIF, "0");
}

TEST_F(SiteSettingsTest, FailedWriteKeepsThePreviousFile) {
  fs_.AddFile(kPath, "NEWS=kept\r\n");
  // The failure is tied to the exact temporary name: a dot, the file's name, then 000001 for the
  // first try. If that naming changes, the failure no longer happens and the test must follow.
  fs_.FailOn(MemoryFileSystem::Op::kWrite, "C:\\prog\\.quorvo.INI.000001.tmp");
  SiteSettings s;
  s.NEWS = "lost";
  std::string err;
  EXPECT_FALSE(WriteSettings(fs_, kPath, s, &err));
  EXPECT_NE(err.find("C:\\prog\\.quorvo.INI.000001.tmp"), std::string::npos) << err;
  EXPECT_EQ(fs_.Content(kPath), "NEWS=kept\r\n");
  // The unfinished temporary file is removed too, so a failed save leaves the folder as it was.
  EXPECT_FALSE(fs_.Exists("C:\\prog\\.quorvo.INI.000001.tmp"));
}

TEST_F(SiteSettingsTest, AFileThatCannotBeReadIsToldNotTakenForAFirstUse) {
  fs_.AddFile(kPath, "NEWS=x\r\nACTIF=1\r\n");
  fs_.FailOn(MemoryFileSystem::Op::kRead, kPath);
  SiteSettings s;
  std::string err;
  EXPECT_FALSE(ReadSettings(fs_, kPath, &s, &err));
  // The record looks the same as on a first use, ACTIF being empty, so only the false result tells
  // the two apart.
  EXPECT_EQ(s, SiteSettings());
  EXPECT_NE(err.find("quorvo.INI"), std::string::npos) << err;

  fs_.AddDirectory("C:\\prog\\folder.INI");
  EXPECT_FALSE(ReadSettings(fs_, "C:\\prog\\folder.INI", &s, &err));
  EXPECT_EQ(err, ShownPath("C:\\prog\\folder.INI") + Cp1252Literal(": est un dossier"));
}

// Zero and nothing are different answers: 0 is a valid count that means no limit, while an empty
// optional means the text was not understood or is above 36500. Blanks alone count as empty and
// give the fallback.
TEST(WindowDaysTest, EmptyIsTheDefaultZeroEveryPage) {
  struct Case {
    const char* value;
    std::optional<int> days;
  } cases[] = {
      {"", 300}, {"  ", 300}, {"0", 0}, {" 45 ", 45}, {"36500", 36500}, {"36501", std::nullopt},
      {"-1", std::nullopt}, {"1.5", std::nullopt}, {"trois", std::nullopt}, {"123456", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(WindowDays(c.value, 300), c.days) << "\"" << c.value << "\"";
  SiteSettings s;
  s.JOURS_RECHERCHE = "deux";
  Message message;
  // The message names the key at fault and repeats the value, so the person can find the line in
  // the file.
  EXPECT_FALSE(CheckWindows(s, &message));
  EXPECT_EQ(message.text, Cp1252Literal("JOURS_RECHERCHE doit être un nombre de jours, de 0 à 36500 (0 : toutes les "
                                        "pages), ou rester vide ; il vaut : deux"));
  s.JOURS_RECHERCHE = "0";
  EXPECT_TRUE(CheckWindows(s, &message));
}

}  // namespace
}  // namespace quorvo
