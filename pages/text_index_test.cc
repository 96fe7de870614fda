#include "pages/text_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"
#include "testing/memory_file_system.h"

namespace quorvo {
namespace {

constexpr const char* kFolder = "C:\\site\\search-texte";

IndexedPage Page(std::u32string address, std::u32string html) {
  IndexedPage page;
  page.address = address;
  page.words_of_address = address.substr(0, address.rfind(U'.'));
  page.text = ReadPageText(html);
  return page;
}

TextIndex TwoPages() {
  TextIndex index;
  index.Add(Page(U"a/moulin.htm", U"<title>Le moulin</title><body><p>La roue tourne.</p></body>"));
  index.Add(Page(U"b.htm", U"<title>Roue</title><body>roue roue libre</body>"));
  return index;
}

// A shard's file name less its hash ("0123456789abcdef-w-ro.js": "w-ro");
// the name itself when it has none.
std::string Unhashed(const std::string& name) {
  const size_t dash = name.find('-');
  if (dash != 16 || name.find_first_not_of("0123456789abcdef") != 16) return name;
  return name.substr(17, name.size() - 17 - 3);
}

// The text with every run of 16 hex digits made "#".
std::string HashesHidden(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    size_t n = 0;
    while (i + n < text.size() && std::string_view("0123456789abcdef").find(text[i + n]) != std::string::npos) ++n;
    if (n == 16) {
      out += '#';
      i += n;
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::vector<std::string> Names(MemoryFileSystem& fs) {
  std::vector<DirEntry> entries;
  std::vector<std::string> warnings;
  std::string err;
  fs.ListDirectory(kFolder, &entries, &warnings, &err);
  std::vector<std::string> names;
  for (const DirEntry& e : entries) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  return names;
}

// The files of the index by their names less the hashes, and what index.js
// tells of each shard's hash.
struct Files {
  std::map<std::string, std::string> content;  // "w-ro": its content
  std::map<std::string, std::string> file;     // "w-ro": its file's name
};
Files FilesOf(MemoryFileSystem& fs) {
  Files files;
  for (const std::string& name : Names(fs)) {
    files.content[Unhashed(name)] = fs.Content(std::string(kFolder) + "\\" + name);
    files.file[Unhashed(name)] = name;
  }
  return files;
}

// The file names that writes made since `from` writes (their replacements'
// names told back).
std::vector<std::string> Written(const MemoryFileSystem& fs, size_t from) {
  std::vector<std::string> names;
  for (size_t i = from; i < fs.created().size(); ++i) {
    const std::string& path = fs.created()[i];
    const std::string name = path.substr(path.rfind('\\') + 1);
    names.push_back(Unhashed(ReplacedFileName(name).value_or(name)));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The files as the search page reads them: the words' shards by their two
// first characters, postings in page order with their weight letters, the
// pages' shard, the marked index.js naming every shard.
TEST(TextIndexTest, WritesShardsOfWordsAndPages) {
  MemoryFileSystem fs;
  fs.AddDirectory("C:\\site");
  std::string err;
  ASSERT_TRUE(WriteTextIndex(fs, kFolder, TwoPages(), &err)) << err;
  Files files = FilesOf(fs);
  std::vector<std::string> shards;
  for (const auto& [name, content] : files.content) shards.push_back(name);
  EXPECT_EQ(shards, (std::vector<std::string>{"d-0", "index.js", "w-li", "w-mo", "w-ro", "w-to"}));
  const std::string index = files.content["index.js"];
  EXPECT_EQ(HashesHidden(index),
            "/* Quorvo : index du texte des pages */\r\nquorvoTexte.start({\"g\":1,\"pages\":2,\"per\":32,"
            "\"split\":[],\"shards\":[\"li\",\"mo\",\"ro\",\"to\"],"
            "\"h\":{\"wli\":\"#\",\"wmo\":\"#\",\"wro\":\"#\",\"wto\":\"#\",\"d0\":\"#\"}});\r\n");
  // Each shard's file is named by the hash index.js gives it, the hashes
  // of different contents different.
  std::set<std::string> hashes;
  for (const char* id : {"wli", "wmo", "wro", "wto", "d0"}) {
    const size_t at = index.find(std::string("\"") + id + "\":\"");
    ASSERT_NE(at, std::string::npos) << id;
    const std::string hash = index.substr(at + std::strlen(id) + 4, 16);
    const std::string shard = std::string(1, id[0]) + "-" + (id + 1);
    EXPECT_EQ(files.file[shard], hash + "-" + shard + ".js");
    hashes.insert(hash);
  }
  EXPECT_EQ(hashes.size(), 5u);
  const std::string roue = files.content["w-ro"];
  // Both pages, the second (more often, in its title) weighing more.
  ASSERT_EQ(roue.find("quorvoTexte.w(\"ro\",{\r\n\"roue\":\""), 0u) << roue;
  // The second holds it in its title: "+" before its weight.
  const size_t at = roue.find("\"roue\":\"") + 8;
  EXPECT_EQ(roue[at + 1], '0');
  EXPECT_EQ(roue[at + 2], '+');
  EXPECT_EQ(roue[at + 4], '1');
  EXPECT_LT(roue[at], roue[at + 3]) << roue;
  // "moulin" is in the first one's title and address, "tourne" in its text only.
  const std::string mo = files.content["w-mo"];
  EXPECT_NE(mo.find("\"moulin\":\"+"), std::string::npos) << mo;
  const std::string to = files.content["w-to"];
  EXPECT_EQ(to.find('+'), std::string::npos) << to;
  EXPECT_EQ(files.content["d-0"],
            "quorvoTexte.d(0,[\r\n[\"a/moulin.htm\",\"Le moulin\",\"La roue tourne.\"],\r\n"
            "[\"b.htm\",\"Roue\",\"roue roue libre\"]]);\r\n");
}

// A word that every page holds weighs least (BM25's rarity): in the same
// page, with the same count, a word of one page only weighs more.
TEST(TextIndexTest, AWordOfEveryPageWeighsLeast) {
  MemoryFileSystem fs;
  fs.AddDirectory("C:\\site");
  TextIndex index;
  index.Add(Page(U"p0.htm", U"<body>salle rare</body>"));
  for (const char32_t* name : {U"p1.htm", U"p2.htm", U"p3.htm", U"p4.htm"}) {
    index.Add(Page(name, U"<body>salle vide</body>"));
  }
  std::string err;
  ASSERT_TRUE(WriteTextIndex(fs, kFolder, index, &err)) << err;
  Files files = FilesOf(fs);
  const std::string salle = files.content["w-sa"];
  const std::string rare = files.content["w-ra"];
  // Each page's posting: its weight letter, then its number (0 first).
  EXPECT_NE(salle.find("\"salle\":\"A0A1A1A1A1\""), std::string::npos) << salle;
  EXPECT_NE(rare.find("\"rare\":\"D0\""), std::string::npos) << rare;
}

// Whatever a page's text holds, the index's files are scripts it cannot
// break out of: printable ASCII only, no "<" (so no "</script" nor "<!--"),
// quotes and backslashes escaped, line terminators as \u escapes.
TEST(TextIndexTest, EveryTextIsEscapedForAClassicScript) {
  MemoryFileSystem fs;
  fs.AddDirectory("C:\\site");
  TextIndex index;
  const std::u32string nasty = U"a\"b\\c\u2028d\u2029e &lt;/script&gt;&lt;!--f--&gt; g\U0001F600h";
  index.Add(Page(U"x\"</script>.htm", U"<title>" + nasty + U"</title><body>" + nasty + U"</body>"));
  std::string err;
  ASSERT_TRUE(WriteTextIndex(fs, kFolder, index, &err)) << err;
  for (const std::string& name : Names(fs)) {
    const std::string content = fs.Content(std::string(kFolder) + "\\" + name);
    for (size_t i = 0; i < content.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(content[i]);
      const bool line_end = content.compare(i, 2, "\r\n") == 0 || (i > 0 && content.compare(i - 1, 2, "\r\n") == 0);
      ASSERT_TRUE(line_end || (c >= 0x20 && c < 0x7f)) << name << " at " << i;
    }
    EXPECT_EQ(content.find('<'), std::string::npos) << name;
  }
  const std::string pages = FilesOf(fs).content["d-0"];
  EXPECT_NE(pages.find("\"a\\\"b\\\\c\\u2028d\\u2029e \\u003c/script\\u003e\\u003c!--f--\\u003e g\\ud83d\\ude00h\""),
            std::string::npos)
      << pages;
}

// What the index keeps of a page, as the titles cache holds it, gives the
// page back; a text that no page gives is refused.
TEST(TextIndexTest, KeptPagesComeBackAndOnlyTheyDo) {
  IndexedPage page = Page(U"r\u00e9sum\u00e9.htm",
                          U"<title>Cr\u00e8me \u0141\u00f3d\u017a</title><body>Tarte tarte aux pommes \u2028 \u0081x"
                          U"</body>");
  CountWords(&page);
  const KeptPage kept = KeepOf(page);
  IndexedPage back;
  ASSERT_TRUE(PageFromKept(kept, &back));
  EXPECT_EQ(back.text.title, page.text.title);
  EXPECT_EQ(back.text.body, page.text.body);
  EXPECT_EQ(back.length, page.length);
  auto sorted = [](const CountedWords& words) {
    std::vector<std::pair<std::u32string, uint32_t>> counts;
    for (size_t k = 0; k < words.size(); ++k) counts.emplace_back(words.word(k), words.count(k));
    std::sort(counts.begin(), counts.end());
    return counts;
  };
  EXPECT_EQ(sorted(back.counts), sorted(page.counts));
  EXPECT_NE(kept.words.find("tarte:2"), std::string::npos) << kept.words;
  struct Case {
    const char* name;
    KeptPage kept;
  };
  const Case cases[] = {
      {"two blanks", {"t", "a  b", "tarte"}},
      {"a blank at the end", {"t ", "a", "tarte"}},
      {"a tab", {"t\tu", "a", "tarte"}},
      {"a line break", {"t", "a\nb", "tarte"}},
      {"an excerpt too long", {"t", std::string(201, 'a'), "tarte"}},
      {"a word with a capital", {"t", "a", "Tarte"}},
      {"a word with markup", {"t", "a", "ta<b"}},
      {"a word of one letter", {"t", "a", "t"}},
      {"a word too long", {"t", "a", std::string(33, 'a')}},
      {"a count of zero", {"t", "a", "tarte:0"}},
      {"a count of one written", {"t", "a", "tarte:1"}},
      {"a count with a zero first", {"t", "a", "tarte:02"}},
      {"a count not a number", {"t", "a", "tarte:2x"}},
      {"two blanks between words", {"t", "a", "tarte  pomme"}},
      {"a mark that starts no wide character", {"t\x81zz", "a", "tarte"}},
      {"a wide form of a character the code page has", {"t\x81" "0000E9", "a", "tarte"}},
  };
  for (const Case& c : cases) {
    IndexedPage out;
    EXPECT_FALSE(PageFromKept(c.kept, &out)) << c.name;
  }
  IndexedPage out;
  EXPECT_TRUE(PageFromKept({"t", "a", "tarte:2 pomme"}, &out));
}

// A new index replaces the old one as a whole: the old index's shards go
// once index.js names the new ones; leftovers of a killed run go too, the
// owner's other files stay.
TEST(TextIndexTest, ReplacesTheWholeIndexAndRemovesLeftovers) {
  MemoryFileSystem fs;
  fs.AddDirectory("C:\\site");
  std::string err;
  ASSERT_TRUE(WriteTextIndex(fs, kFolder, TwoPages(), &err)) << err;
  fs.AddFile(std::string(kFolder) + "\\5-w-zz.js", "left by a killed run");
  fs.AddFile(std::string(kFolder) + "\\0123456789abcdef-d-3.js", "left by a killed run");
  fs.AddFile(std::string(kFolder) + "\\" + ReplacementName("index.js", "a1b2c3"), "left by a killed run");
  fs.AddFile(std::string(kFolder) + "\\notes.txt", "the owner's");
  fs.AddFile(std::string(kFolder) + "\\x-w-ab.js", "the owner's");
  TextIndex one;
  one.Add(Page(U"c.htm", U"<body>lanterne</body>"));
  ASSERT_TRUE(WriteTextIndex(fs, kFolder, one, &err)) << err;
  std::vector<std::string> names;
  for (const std::string& name : Names(fs)) names.push_back(Unhashed(name));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"d-0", "index.js", "notes.txt", "w-la", "x-w-ab.js"}));
  EXPECT_NE(FilesOf(fs).content["index.js"].find("{\"g\":2,"), std::string::npos);
}

// A run after one page changed writes only the shards that hold what
// changed, and index.js; the index is the same as one written anew.
TEST(TextIndexTest, ARunWritesOnlyTheShardsThatChanged) {
  auto three = [](const char32_t* third) {
    TextIndex index;
    index.Add(Page(U"a.htm", U"<title>Moulin</title><body>roue</body>"));
    index.Add(Page(U"b.htm", U"<title>Lanterne</title><body>tarte</body>"));
    index.Add(Page(U"c.htm", third));
    return index;
  };
  MemoryFileSystem fs;
  fs.AddDirectory("C:\\site");
  std::string err;
  ASSERT_TRUE(WriteTextIndex(fs, kFolder, three(U"<title>Verger</title><body>tarte pomme</body>"), &err)) << err;
  const size_t before = fs.created().size();
  const TextIndex changed = three(U"<title>Verger</title><body>tarte poire</body>");
  ASSERT_TRUE(WriteTextIndex(fs, kFolder, changed, &err)) << err;
  EXPECT_EQ(Written(fs, before), (std::vector<std::string>{"d-0", "index.js", "w-po"}));
  MemoryFileSystem anew;
  anew.AddDirectory("C:\\site");
  ASSERT_TRUE(WriteTextIndex(anew, kFolder, changed, &err)) << err;
  Files kept = FilesOf(fs), fresh = FilesOf(anew);
  EXPECT_EQ(kept.file, fresh.file);
  for (Files* files : {&kept, &fresh}) {
    std::string& index = files->content["index.js"];
    index.erase(index.find("\"g\":") + 4, 1);
  }
  EXPECT_EQ(kept.content, fresh.content);
  EXPECT_NE(kept.content["w-po"].find("\"poire\""), std::string::npos);
  EXPECT_EQ(kept.content["w-po"].find("\"pomme\""), std::string::npos);
}

// A failure at any step of a run (a new shard's creation, write or sync,
// the folder's sync, index.js's write or rename) keeps the previous index
// whole and leaves nothing of the new one, written by one thread or several.
TEST(TextIndexTest, AFailureKeepsThePreviousIndex) {
  TextIndex changed = TwoPages();
  changed.Add(Page(U"c.htm", U"<body>route mouette</body>"));
  const auto new_files = changed.Files(2);
  auto path_of = [&](const std::string& shard) {
    for (const auto& [name, content] : new_files) {
      if (Unhashed(name) == shard) return std::string(kFolder) + "\\" + name;
    }
    return std::string("none");
  };
  using Op = MemoryFileSystem::Op;
  const std::pair<Op, std::string> failures[] = {
      {Op::kCreate, path_of("w-ro")},
      {Op::kWrite, path_of("w-ro")},
      {Op::kSync, path_of("w-ro")},
      {Op::kWrite, path_of("d-0")},
      {Op::kSync, path_of("d-0")},
      {Op::kSync, kFolder},
      {Op::kWrite, std::string(kFolder) + "\\.index.js.000001.tmp"},
      {Op::kRename, std::string(kFolder) + "\\index.js"},
  };
  for (const int width : {1, 4}) {
    Threads threads(4);
    for (const auto& [op, path] : failures) {
      MemoryFileSystem fs;
      fs.AddDirectory("C:\\site");
      std::string err;
      ASSERT_TRUE(WriteTextIndex(fs, kFolder, TwoPages(), &err, &threads, width)) << err;
      const Files before = FilesOf(fs);
      fs.FailOn(op, path);
      EXPECT_FALSE(WriteTextIndex(fs, kFolder, changed, &err, &threads, width)) << path;
      EXPECT_FALSE(err.empty()) << path;
      const Files after = FilesOf(fs);
      EXPECT_EQ(after.file, before.file) << width << " " << path;
      EXPECT_EQ(after.content, before.content) << width << " " << path;
    }
  }
}

// The new shards are written under their own names, not renamed, and
// index.js, written last, is begun only once every shard it names is
// synced and the folder too.
TEST(TextIndexTest, IndexJsComesOnceEveryShardIsSynced) {
  struct Watching : MemoryFileSystem {
    std::unique_ptr<LineWriter> CreateReplacement(std::string_view path, std::string* temp_path, std::string* err,
                                                  Access access) override {
      if (path.ends_with("\\index.js")) {
        unsynced_then = unsynced();
        log_then = durability();
      }
      return MemoryFileSystem::CreateReplacement(path, temp_path, err, access);
    }
    std::set<std::string> unsynced_then = {"not begun"};
    std::vector<std::string> log_then;
  };
  for (const int width : {1, 4}) {
    Threads threads(4);
    Watching fs;
    fs.AddDirectory("C:\\site");
    std::string err;
    ASSERT_TRUE(WriteTextIndex(fs, kFolder, TwoPages(), &err, &threads, width)) << err;
    EXPECT_EQ(fs.unsynced_then, std::set<std::string>()) << width;
    ASSERT_FALSE(fs.log_then.empty());
    EXPECT_EQ(fs.log_then.back(), std::string("sync ") + kFolder) << width;
    // Five shards, each made in place and synced, then the folder.
    EXPECT_EQ(std::count_if(fs.log_then.begin(), fs.log_then.end(),
                            [](const std::string& e) { return e.starts_with("create "); }),
              5);
    EXPECT_EQ(fs.log_then.size(), 11u);
    for (const std::string& path : fs.created()) {
      EXPECT_TRUE(!ReplacedFileName(path.substr(path.rfind('\\') + 1)) || path.find("index.js") != std::string::npos)
          << path;
    }
  }
}

// A shard's file that is not whole is never taken as it is: neither one the
// index in place names, cut short, nor one a killed run left under the name
// of a shard the new index needs; nor is anything else under that name
// written through.
TEST(TextIndexTest, AShardFileCutShortIsWrittenAgain) {
  TextIndex changed = TwoPages();
  changed.Add(Page(U"c.htm", U"<body>route mouette</body>"));
  struct Case {
    const char* what;
    bool named;  // the cut file is one the index in place names
    bool other;  // not a file but another kind of entry (a link)
  };
  for (const Case c :
       {Case{"named", true, false}, Case{"left by a killed run", false, false}, Case{"a link", false, true}}) {
    MemoryFileSystem fs;
    fs.AddDirectory("C:\\site");
    std::string err;
    ASSERT_TRUE(WriteTextIndex(fs, kFolder, TwoPages(), &err)) << err;
    const TextIndex same = TwoPages();
    const TextIndex& next = c.named ? same : changed;
    const auto files = next.Files(2);
    std::string name, whole;
    for (const auto& [n, content] : files) {
      if (Unhashed(n) == "w-ro") name = n, whole = content;
    }
    ASSERT_FALSE(name.empty());
    const std::string path = std::string(kFolder) + "\\" + name;
    if (c.other) {
      fs.AddOther(path);
    } else {
      fs.AddFile(path, whole.substr(0, whole.size() / 2));
    }
    ASSERT_TRUE(WriteTextIndex(fs, kFolder, next, &err)) << err;
    EXPECT_EQ(fs.Content(path), whole) << c.what;
  }
}

// Pages put by several threads, in any order, make the same files as pages
// added one after the other.
TEST(TextIndexTest, PagesPutByThreadsMakeTheSameIndex) {
  const char32_t* words[] = {U"moulin", U"roue", U"tarte", U"pomme", U"lanterne", U"verger", U"rivière", U"château"};
  std::vector<IndexedPage> pages;
  for (int n = 0; n < 200; ++n) {
    std::u32string body;
    for (int k = 0; k < 1 + n % 7; ++k) body += std::u32string(words[(n * 5 + k * 3) % 8]) + U" ";
    IndexedPage page = Page(U"p" + std::u32string(1, U'a' + n % 26) + U".htm",
                            U"<title>" + std::u32string(words[n % 8]) + U"</title><body>" + body + U"</body>");
    CountWords(&page);
    pages.push_back(page);
  }
  TextIndex in_order;
  for (const IndexedPage& page : pages) in_order.Add(page);
  Threads threads(4);
  TextIndex by_threads;
  by_threads.Resize(pages.size());
  threads.ForEach(pages.size(), 4, [&](size_t i) {
    const size_t number = pages.size() - 1 - i;  // the last first
    by_threads.Put(number, pages[number]);
  });
  EXPECT_EQ(by_threads.Files(3, &threads, 4), in_order.Files(3));
}

// One scratch reused from page to page leaves nothing of a page for the
// next: each page reads and counts as it does with a scratch of its own,
// a long page before a short one included.
TEST(TextIndexTest, AReusedScratchGivesWhatAFreshOneGives) {
  const std::u32string pages[] = {
      U"<title>Le moulin &amp; la roue</title><meta name=keywords content=\"eau, farine\"><body>"
      U"La roue tourne, tourne encore &eacute;ternellement au moulin de la rivi&egrave;re haute</body>",
      U"<body>pomme</body>",
      U"<title>Verger</title><body>tarte</body>",
      U"",
  };
  TextScratch scratch;
  for (const std::u32string& html : pages) {
    IndexedPage reused, fresh;
    reused.text = ReadPageText(html, &scratch);
    fresh.text = ReadPageText(html);
    EXPECT_EQ(reused.text.title, fresh.text.title);
    EXPECT_EQ(reused.text.keywords, fresh.text.keywords);
    EXPECT_EQ(reused.text.body, fresh.text.body);
    CountWords(&reused, &scratch);
    CountWords(&fresh);
    ASSERT_EQ(reused.counts.size(), fresh.counts.size());
    for (size_t k = 0; k < fresh.counts.size(); ++k) {
      EXPECT_EQ(reused.counts.word(k), fresh.counts.word(k));
      EXPECT_EQ(reused.counts.count(k), fresh.counts.count(k));
    }
    EXPECT_EQ(reused.length, fresh.length);
  }
  // And what they give: the short page's words only.
  IndexedPage pomme;
  pomme.text = ReadPageText(pages[1], &scratch);
  CountWords(&pomme, &scratch);
  ASSERT_EQ(pomme.counts.size(), 1u);
  EXPECT_EQ(pomme.counts.word(0), U"pomme");
  EXPECT_EQ(pomme.text.body, U"pomme");
}

TEST(TextIndexTest, AFolderIsOursByTheMarkOfItsIndex) {
  MemoryFileSystem fs;
  bool empty = false;
  EXPECT_TRUE(TextIndexFolderIsOurs(fs, kFolder, &empty));
  EXPECT_TRUE(empty);
  fs.AddFile(std::string(kFolder) + "\\photo.jpg", "x");
  EXPECT_FALSE(TextIndexFolderIsOurs(fs, kFolder, &empty));
  fs.AddFile(std::string(kFolder) + "\\index.js", "quorvoTexte.start({\"g\":1});");
  EXPECT_FALSE(TextIndexFolderIsOurs(fs, kFolder, &empty));
  fs.AddFile(std::string(kFolder) + "\\index.js", "/* Quorvo : index du texte des pages */\r\nquorvoTexte.start({\"g\":1});");
  EXPECT_TRUE(TextIndexFolderIsOurs(fs, kFolder, &empty));
  EXPECT_FALSE(empty);
}

// The page's charset: declared, else UTF-8 when valid, else Windows-1252.
TEST(TextIndexTest, DecodesEachPageInItsCharset) {
  const struct {
    std::string bytes;
    std::u32string text;
  } kCases[] = {
      {"\xc3\xa9t\xc3\xa9", U"\u00e9t\u00e9"},                                      // valid UTF-8
      {"\xe9t\xe9 \x80", U"\u00e9t\u00e9 \u20ac"},                                  // not: Windows-1252
      {"<meta charset=utf-8>\xe9", U"<meta charset=utf-8>\u00e9"},                  // declared, not valid
      {"<meta charset=\"iso-8859-1\">\xe9", U"<meta charset=\"iso-8859-1\">\u00e9"},  // declared
      {"<meta charset=big5>\xa7\x41", U"<meta charset=big5> A"},                    // another charset
  };
  for (const auto& c : kCases) EXPECT_EQ(DecodePage(c.bytes), c.text) << c.bytes;
}

}  // namespace
}  // namespace quorvo
