#include "pages/page_cache.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "testing/memory_file_system.h"
#include "testing/recording_window_system.h"
#include "util/text.h"

namespace quorvo {
namespace {

TEST(PageCacheTest, OneFileASiteNamedAfterItsLastFolder) {
  const struct {
    const char* base;
    const char* name;  // before the hash
  } cases[] = {
      {"C:\\sites\\mon-site_2\\", "mon-site_2-"},
      {"/srv/www/\xe9t\xe9/", "_t_-"},
      {"C:\\", "C_-"},
      {"\\", "site-"},
  };
  for (const auto& c : cases) {
    const std::string file = CacheFilePath("C:\\cache", c.base);
    EXPECT_EQ(file.rfind(std::string("C:\\cache\\") + c.name, 0), 0u) << c.base << " gives " << file;
    EXPECT_TRUE(file.ends_with(".cache")) << file;
  }
  // Two sites whose last folders read alike never share a file.
  EXPECT_NE(CacheFilePath("C:\\cache", "C:\\a\\site\\"), CacheFilePath("C:\\cache", "D:\\b\\site\\"));
}

// What a run saves, the next run gets back: the texts of the pages whose
// identity did not change, escapes and all, and nothing of a page changed
// within a clock tick of the walk.
TEST(PageCacheTest, TheTextsOfUnchangedPagesComeBackAsTheyWere) {
  MemoryFileSystem fs;
  RecordingWindowSystem ui;
  const std::string base = "C:\\site\\";
  const std::string file = CacheFilePath("C:\\cache", base);
  const int64_t walk_ns = 1'000'000'000'000;
  PageTable table;
  table.Assign({
      PageRow{base + "a.htm", {}, 11, walk_ns - 10 * kCacheTickNs},
      PageRow{base + "d\\b.htm", {}, 12, walk_ns - 10 * kCacheTickNs},
      PageRow{base + "c.htm", {}, 13, walk_ns - kCacheTickNs / 2},  // changed just before the walk
      PageRow{base + "e.htm", {}, 0, walk_ns - 10 * kCacheTickNs},  // no identity known
  });
  for (const auto& [path, content] : {std::pair{"a.htm", "<title>Tab\there \\ back</title>"},
                                      std::pair{"d\\b.htm", "<meta name=\"keywords\" content=\"k1, k2\">"},
                                      std::pair{"c.htm", "<title>C</title>"}, std::pair{"e.htm", "<title>E</title>"}}) {
    fs.AddFile(base + path, content);
  }
  PageTexts read(fs, ui);
  for (int32_t r = 1; r <= table.size(); ++r) read.Of(table.row(r));
  std::string err;
  ASSERT_TRUE(SavePageCache(fs, file, base, "1.0.0", table, read, walk_ns, &err)) << err;

  // The next run: b changed since.
  const int32_t a = FindRow(table, base + "a.htm");
  const int32_t b = FindRow(table, base + "d\\b.htm");
  table.row(b).identity = 22;
  PageTexts cached(fs, ui);
  int64_t loaded = 0;
  std::string why;
  ASSERT_EQ(UsePageCache(ReadPageCache(OpenPageCache(fs, file, base, "1.0.0")), base, table, &cached, &loaded, &why),
            CacheLoad::kUsed)
      << why;
  EXPECT_EQ(loaded, 1);
  TitleAndKeywords texts;
  ASSERT_TRUE(cached.Held(table.row(a), &texts));
  EXPECT_EQ(texts.title, "Tab\there \\ back");
  for (int32_t r = 1; r <= table.size(); ++r) {
    if (r != a) {
      EXPECT_FALSE(cached.Held(table.row(r))) << table.row(r).path;
    }
  }

  // Another version of the program, or another site: not used, no reason.
  for (const auto& [version, other_base] : {std::pair{"0.9.0", base}, std::pair{"1.0.0", std::string("C:\\other\\")}}) {
    PageTexts none(fs, ui);
    EXPECT_EQ(UsePageCache(ReadPageCache(OpenPageCache(fs, file, other_base, version)), other_base, table, &none,
                           &loaded, &why),
              CacheLoad::kStale)
        << version << " " << other_base;
  }
  PageTexts none(fs, ui);
  EXPECT_EQ(UsePageCache(ReadPageCache(OpenPageCache(fs, "C:\\cache\\missing.cache", base, "1.0.0")), base, table,
                         &none, &loaded, &why),
            CacheLoad::kNone);
}

// A page changed within a tick of the walk is marked in the cache: the next
// run takes none of its texts but knows it, and what that run reads of it,
// its identity the same, is saved unmarked.
TEST(PageCacheTest, APageReadWithinATickIsMarkedThenTrustedOnceReadAgain) {
  MemoryFileSystem fs;
  RecordingWindowSystem ui;
  const std::string base = "C:\\site\\";
  const std::string file = CacheFilePath("C:\\cache", base);
  const int64_t walk_ns = 1'000'000'000'000;
  PageTable table;
  table.Assign({PageRow{base + "c.htm", {}, 13, walk_ns - kCacheTickNs / 2}});
  fs.AddFile(base + "c.htm", "<title>C</title>");
  const auto save = [&](const std::vector<int32_t>* read_again) {
    PageTexts read(fs, ui);
    read.Of(table.row(1));
    std::string err;
    EXPECT_TRUE(SavePageCache(fs, file, base, "1.0.0", table, read, walk_ns, &err, nullptr, read_again)) << err;
  };
  const auto load = [&](PageTexts* texts, std::vector<int32_t>* read_again) {
    int64_t loaded = 0;
    std::string why;
    EXPECT_EQ(UsePageCache(ReadPageCache(OpenPageCache(fs, file, base, "1.0.0")), base, table, texts, &loaded, &why,
                           read_again),
              CacheLoad::kUsed)
        << why;
  };
  save(nullptr);
  EXPECT_NE(fs.Content(file).find("c.htm\t~000000000000000d\tC\t"), std::string::npos) << fs.Content(file);
  PageTexts first(fs, ui);
  std::vector<int32_t> again;
  load(&first, &again);
  EXPECT_FALSE(first.Held(table.row(1)));
  EXPECT_EQ(again, std::vector<int32_t>{table.row(1).serial});
  // Changed since it was marked: a read of another version, marked again.
  table.row(1).identity = 14;
  std::vector<int32_t> changed;
  PageTexts other(fs, ui);
  load(&other, &changed);
  EXPECT_EQ(changed, std::vector<int32_t>{});
  table.row(1).identity = 13;
  save(&again);
  PageTexts next(fs, ui);
  load(&next, &again);
  TitleAndKeywords texts;
  ASSERT_TRUE(next.Held(table.row(1), &texts));
  EXPECT_EQ(texts.title, "C");
  EXPECT_EQ(again, std::vector<int32_t>{});
}

// A cache whose title was rewritten, its check line made right again: a
// reference to a line break, which a read makes a blank, makes it unusable.
TEST(PageCacheTest, ATitleNoReadGivesMakesTheCacheUnusable) {
  MemoryFileSystem fs;
  RecordingWindowSystem ui;
  const std::string base = "C:\\site\\";
  const std::string file = CacheFilePath("C:\\cache", base);
  const int64_t walk_ns = 1'000'000'000'000;
  PageTable table;
  table.Assign({PageRow{base + "p1.htm", {}, 11, walk_ns - 10 * kCacheTickNs}});
  fs.AddFile(base + "p1.htm", "<title>Vrai titre</title>");
  PageTexts read(fs, ui);
  read.Of(table.row(1));
  std::string err;
  ASSERT_TRUE(SavePageCache(fs, file, base, "1.0.0", table, read, walk_ns, &err)) << err;
  const auto with_title = [&](const std::string& title) {
    const std::string line = "p1.htm\t000000000000000b\t" + title + "\t";
    char check[17];
    std::snprintf(check, sizeof check, "%016llx", static_cast<unsigned long long>(WordHash(line)));
    const std::string good = fs.Content(file);
    return good.substr(0, good.find("\r\n") + 2) + line + "\r\nEND\t1\t" + check + "\r\n";
  };
  ASSERT_EQ(with_title("Vrai titre"), fs.Content(file));  // the line rewritten as it was
  fs.AddFile(file, with_title("Vrai titre&#10;p2.htm~Faux\x85"));
  PageTexts cached(fs, ui);
  int64_t loaded = 0;
  std::string why;
  EXPECT_EQ(UsePageCache(ReadPageCache(OpenPageCache(fs, file, base, "1.0.0")), base, table, &cached, &loaded, &why),
            CacheLoad::kUnusable);
  EXPECT_EQ(why, "ligne 2 : titre ou mots cl\xe9s qu'aucune page ne donne");
  EXPECT_EQ(loaded, 0);
}

}  // namespace
}  // namespace quorvo
