// The text index: what the search page's script reads to find a page by the
// words of its text, written beside the search page in a folder named after
// it ("search.htm": "search-texte"), as plain scripts that a <script src>
// loads from the disk and from any static host.
//
// The folder holds, for the index of generation G (a number that each run
// takes anew):
//  - "index.js", written last, whose first line is kTextIndexMark (the mark
//    that the folder is this program's): quorvoTexte.start({"g":G,
//    "pages":N,"per":P,"split":[...],"shards":[every word shard's K],
//    "h":{"wK":H,...,"dS":H,...}}); H the hash of each shard's content
//    (16 hex digits), which names its file: a shard that did not change
//    keeps its file from run to run;
//  - word shards "H-w-K.js": quorvoTexte.w("K",{"word":"postings",...});
//    where K is the word's first two characters, or three for a two-letter
//    start listed in "split" (a shard that would be too large), each
//    character a-z or 0-9 as it is and any other "_" and its hex code and
//    "_"; a word of two characters stays in its two-character shard. The
//    postings of a word: for each page holding it, in the order of the pages,
//    "+" when the page's title or address holds the word, a weight letter A-Z
//    (its BM25 impact in 26 steps, A the least) then the page's number less
//    the previous one's in base 36 (the first: the number).
//  - page shards "H-d-S.js": quorvoTexte.d(S,[[address,title,text],...]);
//    pages S*P to S*P+P-1: the address from the search page, the title (or
//    ""), and the start of the text (kTextIndexExcerptChars characters).
// Every text is ASCII, other characters as \uXXXX escapes. The words are
// those of pages/text_words.h, from the title, keywords, address and text.
#ifndef QUORVO_PAGES_TEXT_INDEX_H_
#define QUORVO_PAGES_TEXT_INDEX_H_

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "settings/outputs.h"
#include "util/threads.h"

namespace quorvo {

inline constexpr std::string_view kTextIndexMark = "/* Quorvo : index du texte des pages */";
inline constexpr size_t kTextIndexExcerptChars = 200;
inline constexpr size_t kTextIndexPagesPerShard = 32;


// A page's texts, as a visitor reads them, in Unicode.
struct PageText {
  std::u32string title;
  std::u32string keywords;
  std::u32string body;  // the body's text: no tags, scripts, styles, comments; references decoded
};

// The page's bytes decoded in its own charset: the one its charset
// declaration names (utf-8; windows-1252, iso-8859-1 and their kin), except
// that bytes valid as UTF-8 holding a character beyond ASCII are UTF-8 and
// a declared UTF-8 that is not valid is Windows-1252; without a declaration,
// UTF-8 when valid, else Windows-1252. Under another declared charset the
// bytes beyond ASCII are read as blanks.
std::u32string DecodePage(std::string_view bytes);

// Buffers that reading pages' texts and counting their words reuse from page
// to page, lent to one thread at a time: nothing of a page stays in them for
// the next, so that pages read with one scratch or with another come out the
// same.
class TextScratch {
 public:
  TextScratch();
  ~TextScratch();
  TextScratch(const TextScratch&) = delete;
  TextScratch& operator=(const TextScratch&) = delete;
  struct Buffers;
  Buffers& buffers() { return *buffers_; }

 private:
  std::unique_ptr<Buffers> buffers_;
};

// The texts of a page's decoded content; in the buffers of `scratch` when
// given.
PageText ReadPageText(std::u32string_view page);
PageText ReadPageText(std::u32string_view page, TextScratch* scratch);

// Words and their counts, the words one after another in one text: no
// allocation for each word.
class CountedWords {
 public:
  void clear() {
    text_.clear();
    entries_.clear();
  }
  void reserve(size_t words) { entries_.reserve(words); }
  void push_back(std::u32string_view word, uint32_t count) {
    text_.append(word);
    entries_.push_back({static_cast<uint32_t>(text_.size()), count});
  }
  size_t size() const { return entries_.size(); }
  std::u32string_view word(size_t i) const {
    const uint32_t from = i == 0 ? 0 : entries_[i - 1].end;
    return std::u32string_view(text_).substr(from, entries_[i].end - from);
  }
  uint32_t count(size_t i) const { return entries_[i].count; }

 private:
  struct Entry {
    uint32_t end;  // where the word ends in text_
    uint32_t count;
  };
  std::u32string text_;
  std::vector<Entry> entries_;
};

// One page of the index.
struct IndexedPage {
  std::u32string address;  // from the search page, "/" between names
  std::u32string title;
  std::u32string words_of_address;  // its folder and file names, less the extension
  PageText text;
  // Its words with their weighed counts, and their sum: made by CountWords
  // (on any thread), else by TextIndex::Add.
  CountedWords counts;
  uint32_t length = 0;
  bool counted = false;
};

// Counts the words of `page`, its fields weighed: the title counts three
// times, the keywords and the address twice, the text once.
void CountWords(IndexedPage* page);
void CountWords(IndexedPage* page, TextScratch* scratch);

// The start of a page's text that the index keeps: at most
// kTextIndexExcerptChars characters, cut at a blank in its second half.
std::u32string_view ExcerptOf(std::u32string_view body);

// What the index keeps of a page counted (CountWords), as the titles cache
// keeps it for the next run: the title, the excerpt and the words, in system
// text (util/encoding.h), none holding a tab, CR or LF. `words` is each word
// and its weighed count ("tarte:3"; ":1" left out), parted by blanks.
struct KeptPage {
  std::string title;
  std::string excerpt;
  std::string words;
};
KeptPage KeepOf(const IndexedPage& counted);

// The page that `kept` keeps, counted, its address left to the caller; false
// when `kept` is not what KeepOf gives of a page: a text not collapsed as a
// page's (a blank at an end, two in a row, a tab or a line break), an
// excerpt too long, a word that is no key (its characters folded word
// characters, two to 32), a count not above 1 in its shortest digits, a mark byte that starts
// no wide character. Whatever it holds, the index's files escape it.
bool PageFromKept(const KeptPage& kept, IndexedPage* page);
// The same of a KeptPage's three fields; `page`'s buffers are reused.
bool PageFromKept(std::string_view title, std::string_view excerpt, std::string_view words, IndexedPage* page);

// The index being made, page by page.
class TextIndex {
 public:
  // Adds a page; keeps its words and the start of its text only.
  void Add(const IndexedPage& page);
  // Makes room for `pages` pages, numbered from 0, that Put gives.
  void Resize(size_t pages);
  // Gives page `number` (below the size given to Resize), counted
  // (CountWords): from any thread, each page from one.
  void Put(size_t number, const IndexedPage& page);
  size_t pages() const { return pages_.size(); }

  // The files of the index, name and content, for generation `generation`;
  // made by `threads`, `width` at once, when given.
  std::vector<std::pair<std::string, std::string>> Files(uint64_t generation, Threads* threads = nullptr,
                                                         int width = 1) const;

 private:
  struct Page {
    std::string address;  // the script texts, escaped
    std::string title;
    std::string excerpt;
    uint32_t length = 0;  // words, fields weighed
  };
  struct Posting {
    uint32_t page;
    uint16_t count;  // the word's weighed count in the page
    bool named;      // in the page's title or address
  };
  using Word = std::pair<std::u32string, std::vector<Posting>>;
  // The words, in parts by their first two characters (PartOf), each with
  // its hash table and its lock: threads fill the parts at once. A word's
  // postings come in any order.
  static constexpr size_t kParts = 16;
  struct Part {
    std::vector<Word> words;
    std::vector<int32_t> slots;
    Word& Of(std::u32string_view key);
  };
  static size_t PartOf(std::u32string_view key);
  std::vector<Page> pages_;
  std::array<Part, kParts> parts_;
  std::vector<std::mutex> locks_ = std::vector<std::mutex>(kParts);
};

// Writes the index into `folder` (a path, the folder made when missing) as
// one, its generation one more than that of the index in place (1 when
// there is none with the mark): the new shards first, each written in place
// under its name and none synced alone, then all synced at once, then the
// folder, then index.js replaced; then the shards it does not name removed,
// and what runs killed while they wrote left. A shard the index in place
// names, at the size it should have, is not written again; any other file
// under a new shard's name (left cut short by a killed run) is. A failure
// leaves the previous index as it was, the new files removed; false with a
// message. The shards are written and synced by `threads`, `width` at once,
// when given.
bool WriteTextIndex(FileSystem& fs, const std::string& folder, const TextIndex& index, std::string* err,
                    Threads* threads = nullptr, int width = 1);

// Whether `folder` may be taken by the index: missing, empty, or holding
// index.js with the mark. `ours` tells whether the mark is there.
bool TextIndexFolderIsOurs(FileSystem& fs, const std::string& folder, bool* empty);

}  // namespace quorvo

#endif  // QUORVO_PAGES_TEXT_INDEX_H_
