#include "pages/page_cache.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pages/page_reading.h"
#include "pages/text_index.h"
#include "platform/files.h"
#include "util/encoding.h"
#include "util/text.h"

namespace quorvo {
namespace {

constexpr std::string_view kMagic = "QUORVO-CACHE";
// 5: a byte 0x81 of a page is held as its wide form (pages/page_reading.h).
// 6: what the text index keeps of a page.
// 7: a page read within a clock tick of its change, marked to be read again.
constexpr std::string_view kFormat = "7";
// Before the identity of a page whose texts may have changed since they were
// read, unseen: changed within a clock tick before the walk.
constexpr char kReadAgain = '~';
constexpr std::string_view kEnd = "END";
// The longest line a cache written by a run can hold: a path of the longest
// a system allows (32,767 characters, each up to kWideLength bytes), an
// identity, a title and keywords of the longest a page gives (each byte 0x81
// of them held as its wide form), each byte of them doubled by its escape at
// most, and the tabs. A longer line is damage, and is never held whole in
// memory.
// What the text index keeps of a page adds an excerpt, a title and the
// words: a character of these from one byte of the page at least (a wide
// one from two), a word's count and blank from two more, the parts of a
// compound again: within 16 bytes for each byte of the page read.
constexpr size_t kLongestTitlesLine = 2 * (32767 * kWideLength) + 16 + 2 * 2 * kPageTextChars * kWideLength + 3;
constexpr size_t kLongestLine =
    kLongestTitlesLine + 16 * kPageReadBytes + 2 * kTextIndexExcerptChars * kWideLength + 3;

std::string Hex(uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<size_t>(i)] = kDigits[value & 15];
  return text;
}

bool ParseHex(std::string_view text, uint64_t* value) {
  if (text.size() != 16) return false;
  *value = 0;
  for (const char c : text) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return false;
    }
    *value = *value * 16 + static_cast<uint64_t>(digit);
  }
  return true;
}

bool ParseCount(std::string_view text, int64_t* value) {
  if (text.empty() || text.size() > 18) return false;
  *value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    *value = *value * 10 + (c - '0');
  }
  return true;
}

void AppendEscaped(std::string* out, std::string_view field) {
  if (FindAny(field, "\\\t\r\n") == std::string_view::npos) {
    *out += field;  // as most fields are
    return;
  }
  for (const char c : field) {
    switch (c) {
      case '\\':
        *out += "\\\\";
        break;
      case '\t':
        *out += "\\t";
        break;
      case '\r':
        *out += "\\r";
        break;
      case '\n':
        *out += "\\n";
        break;
      default:
        *out += c;
    }
  }
}

// A line's fields, unescaped, into `fields` (whose strings are reused from
// line to line); false for a malformed escape. A field without "\\" is taken
// whole, as most are.
bool SplitFields(std::string_view line, std::vector<std::string>* fields) {
  size_t count = 0;
  for (;;) {
    const size_t tab = line.find('\t');
    const std::string_view field = line.substr(0, tab);
    if (fields->size() <= count) fields->emplace_back();
    std::string& out = (*fields)[count++];
    if (field.find('\\') == std::string_view::npos) {
      out.assign(field);
    } else {
      out.clear();
      for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
          out += field[i];
        } else if (++i < field.size() && (field[i] == '\\' || field[i] == 't' || field[i] == 'r' || field[i] == 'n')) {
          out += field[i] == '\\' ? '\\' : field[i] == 't' ? '\t' : field[i] == 'r' ? '\r' : '\n';
        } else {
          return false;
        }
      }
    }
    if (tab == std::string_view::npos) break;
    line.remove_prefix(tab + 1);
  }
  fields->resize(count);
  return true;
}

std::string HeaderLine(const std::string& base, const std::string& version) {
  std::string line(kMagic);
  line += '\t';
  line += kFormat;
  line += '\t';
  AppendEscaped(&line, version);
  line += '\t';
  AppendEscaped(&line, base);
  return line;
}

// The name part of a cache file from the base folder's last name.
std::string NamePart(const std::string& base) {
  std::string_view path = base;
  while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.remove_suffix(1);
  const size_t sep = path.find_last_of("\\/");
  if (sep != std::string_view::npos) path.remove_prefix(sep + 1);
  std::string name;
  for (const char c : path.substr(0, 40)) {
    const bool kept =
        (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_';
    name += kept ? c : '_';
  }
  return name.empty() ? "site" : name;
}

}  // namespace

std::string CacheFilePath(const std::string& folder, const std::string& base) {
  return folder + "\\" + NamePart(base) + "-" + Hex(Fnv1a(base)) + ".cache";
}

OpenedCache OpenPageCache(FileSystem& fs, const std::string& file, const std::string& base,
                          const std::string& version) {
  OpenedCache opened;
  CacheContent& content = opened.content;
  EntryInfo info;
  std::string err;
  if (!fs.GetInfo(file, &info, &err)) return opened;
  const auto unusable = [&](std::string reason) {
    content.load = CacheLoad::kUnusable;
    content.why = std::move(reason);
    opened.reader.reset();
    return std::move(opened);
  };
  opened.reader = fs.OpenForReading(file, &err);
  if (!opened.reader) return unusable(err);
  opened.reader->LimitLinesTo(kLongestLine);
  std::string line;
  if (!opened.reader->ReadLine(&line) || line.rfind(kMagic, 0) != 0) {
    return unusable(Cp1252Literal("ce n'est pas un cache de Quorvo"));
  }
  const std::string header = HeaderLine(base, version);
  if (!line.starts_with(header) || line.size() == header.size() || line[header.size()] != '\t') {
    content.load = CacheLoad::kStale;
    opened.reader.reset();
    return opened;
  }
  if (!ParseCount(std::string_view(line).substr(header.size() + 1), &opened.site_pages)) {
    return unusable(Cp1252Literal("en-tête du cache incohérent"));
  }
  opened.size = info.size;
  return opened;
}

namespace {

// Keeps in `content` what the text index kept of the page of a cache line's
// `fields` (its last three), once checked as what a run can write (in
// `page`, reused from line to line).
bool KeepIndexPage(const std::vector<std::string>& fields, uint64_t identity, IndexedPage* page,
                   CacheContent* content) {
  const size_t first = fields.size() - 3;
  if (!PageFromKept(fields[first], fields[first + 1], fields[first + 2], page)) return false;
  const uint64_t offset = content->index_texts.size();
  for (size_t i = first; i < fields.size(); ++i) {
    if (i > first) content->index_texts += '\t';
    content->index_texts += fields[i];
  }
  content->index_pages.push_back({WordHash(fields[0]), identity, offset, content->index_texts.size() - offset});
  return true;
}

// What ReadPageCache gives, out of memory aside.
CacheContent ReadPages(OpenedCache& opened) {
  CacheContent content = std::move(opened.content);
  if (!opened.reader) return content;
  LineReader& reader = *opened.reader;
  const auto unusable = [&](std::string reason) {
    content = CacheContent();
    content.load = CacheLoad::kUnusable;
    content.why = std::move(reason);
    return std::move(content);
  };
  // Room for what the file can hold at most, taken once: the texts are less
  // than the file, and a page's line has at least its identity, three tabs
  // and its line end. Memory not filled is never touched.
  const auto room = static_cast<size_t>(std::min<uint64_t>(opened.size, uint64_t{1} << 30));
  try {
    content.texts.reserve(room);
    content.pages.reserve(room / 20);
  } catch (const std::bad_alloc&) {
    // Only a hint: what is read takes the room it needs as it comes.
  }
  std::string line;
  std::vector<std::string> fields;
  IndexedPage checked;
  uint64_t sum = kFnvStart;
  int64_t count = 0;
  for (;;) {
    if (!reader.ReadLine(&line)) {
      return unusable(Cp1252Literal(reader.failed() ? "lecture interrompue" : "cache tronqué"));
    }
    if (line.starts_with(kEnd) && line.size() > kEnd.size() && line[kEnd.size()] == '\t') {
      int64_t stated = 0;
      uint64_t stated_sum = 0;
      const bool ended = SplitFields(line, &fields) && fields.size() == 3 && ParseCount(fields[1], &stated) &&
                         ParseHex(fields[2], &stated_sum) && stated == count && stated_sum == sum;
      if (!ended || reader.ReadLine(&line)) return unusable(Cp1252Literal("fin du cache incohérente"));
      content.load = CacheLoad::kUsed;
      return content;
    }
    uint64_t identity = 0;
    const auto at_line = [&] { return Cp1252Literal("ligne ") + std::to_string(count + 2); };
    if (line.size() > kLongestLine) return unusable(at_line() + Cp1252Literal(" trop longue"));
    if (!SplitFields(line, &fields) || (fields.size() != 4 && fields.size() != 5 && fields.size() != 7)) {
      return unusable(at_line() + Cp1252Literal(" malformée"));
    }
    const bool again = !fields[1].empty() && fields[1][0] == kReadAgain;
    if (!ParseHex(std::string_view(fields[1]).substr(again ? 1 : 0), &identity)) {
      return unusable(at_line() + Cp1252Literal(" malformée"));
    }
    const bool titles = fields.size() != 5;
    // Texts no page gives (a title with markup, a line break in keywords)
    // were never written by a run: the whole file is suspect.
    if (titles && !CouldBeRead(fields[2], fields[3])) {
      return unusable(at_line() + Cp1252Literal(" : titre ou mots clés qu'aucune page ne donne"));
    }
    if (fields.size() != 4 && !again && !KeepIndexPage(fields, identity, &checked, &content)) {
      return unusable(at_line() + Cp1252Literal(" : texte pour l'index qu'aucune page ne donne"));
    }
    sum = WordHash(line, sum);
    ++count;
    if (again) {
      // Only its identity is kept: the read that follows it is trusted.
      content.read_again.push_back({WordHash(fields[0]), identity});
      continue;
    }
    if (!titles) continue;
    content.pages.push_back({WordHash(fields[0]), identity, content.texts.size(),
                             static_cast<uint32_t>(fields[2].size()), static_cast<uint32_t>(fields[3].size())});
    content.texts += fields[2];
    content.texts += fields[3];
  }
}

// The serials of the rows of `table` that `content` marks to be read again,
// with the identity it gives them, ascending.
std::vector<int32_t> RowsReadAgain(const CacheContent& content, const std::string& base, const PageTable& table) {
  std::vector<int32_t> serials;
  if (content.read_again.empty()) return serials;
  std::unordered_map<uint64_t, uint64_t> identity_of;
  for (const CacheContent::Marked& marked : content.read_again) identity_of.emplace(marked.path_hash, marked.identity);
  for (int32_t r = 1; r <= table.size(); ++r) {
    const PageRow& row = table.row(r);
    if (row.identity == 0 || !row.path.starts_with(base)) continue;
    const auto found = identity_of.find(WordHash(std::string_view(row.path).substr(base.size())));
    if (found != identity_of.end() && found->second == row.identity) serials.push_back(row.serial);
  }
  std::sort(serials.begin(), serials.end());
  return serials;
}

int64_t MatchPages(CacheContent& content, const std::string& base, const PageTable& table, PageTexts* texts) {
  const std::vector<CacheContent::Page>& pages = content.pages;
  // The texts of the rows matched: given to `texts` once all are found, so
  // that running out of memory on the way leaves it as it was.
  std::vector<CachedTexts> matched;
  // The pages come in the table's order: each row is looked for after the
  // page the row before matched first, then among all, by their paths'
  // hashes in a table made once there is need (open addressing: a slot holds
  // a page's index and one, 0 when free).
  std::vector<uint32_t> slots;
  size_t mask = 0;
  auto slot_of = [&](uint64_t hash) { return static_cast<size_t>(hash ^ (hash >> 29)) & mask; };
  size_t next = 0;
  for (int32_t r = 1; r <= table.size(); ++r) {
    const PageRow& row = table.row(r);
    if (row.identity == 0 || !row.path.starts_with(base)) continue;
    const uint64_t hash = WordHash(std::string_view(row.path).substr(base.size()));
    size_t at = pages.size();
    if (next < pages.size() && pages[next].path_hash == hash) {
      at = next;
    } else {
      if (slots.empty()) {
        size_t size = 16;
        while (size < pages.size() * 2) size *= 2;
        slots.assign(size, 0);
        mask = size - 1;
        for (uint32_t i = 0; i < pages.size(); ++i) {
          size_t s = slot_of(pages[i].path_hash);
          while (slots[s] != 0) s = (s + 1) & mask;
          slots[s] = i + 1;
        }
      }
      for (size_t s = slot_of(hash); slots[s] != 0; s = (s + 1) & mask) {
        if (pages[slots[s] - 1].path_hash == hash) {
          at = slots[s] - 1;
          break;
        }
      }
    }
    if (at == pages.size()) continue;
    next = at + 1;
    if (pages[at].identity == row.identity) {
      matched.push_back({row.serial, pages[at].title_size, pages[at].keywords_size, pages[at].offset});
    }
  }
  texts->TakeCached(std::move(content.texts), matched, table.last_serial());
  return static_cast<int64_t>(matched.size());
}

// What `index` holds of the page of `row`: empty for none.
std::string_view KeptOf(const KeptIndexPages* index, const PageRow& row) {
  if (index == nullptr || row.serial < 0 || static_cast<size_t>(row.serial) >= index->size()) return {};
  return (*index)[static_cast<size_t>(row.serial)];
}

// The fields of what the text index kept, each escaped, after a tab each.
void AppendKept(std::string* line, std::string_view kept) {
  if (kept.empty()) return;
  for (;;) {
    const size_t tab = kept.find('\t');
    *line += '\t';
    AppendEscaped(line, kept.substr(0, tab));
    if (tab == std::string_view::npos) return;
    kept.remove_prefix(tab + 1);
  }
}

// Out of memory for the cache: a warning, never the run's end.
std::string NoMemoryText() { return Cp1252Literal("mémoire insuffisante pour le lire"); }

}  // namespace

CacheContent ReadPageCache(OpenedCache opened) {
  try {
    return ReadPages(opened);
  } catch (const std::bad_alloc&) {
    CacheContent content;
    content.load = CacheLoad::kUnusable;
    content.why = NoMemoryText();
    return content;
  }
}

CacheLoad UsePageCache(CacheContent content, const std::string& base, const PageTable& table, PageTexts* texts,
                       int64_t* loaded, std::string* why, std::vector<int32_t>* read_again) {
  *loaded = 0;
  if (read_again != nullptr) read_again->clear();
  if (content.load != CacheLoad::kUsed) {
    *why = std::move(content.why);
    return content.load;
  }
  try {
    std::vector<int32_t> again = RowsReadAgain(content, base, table);
    *loaded = MatchPages(content, base, table, texts);
    if (read_again != nullptr) *read_again = std::move(again);
  } catch (const std::bad_alloc&) {
    *why = NoMemoryText();  // `texts` holds nothing from the cache
    return CacheLoad::kUnusable;
  }
  return CacheLoad::kUsed;
}

KeptIndexPages TakeKeptIndexPages(CacheContent* content, const std::string& base, const PageTable& table) {
  KeptIndexPages kept;
  if (content->load != CacheLoad::kUsed || content->index_pages.empty()) return kept;
  std::unordered_map<uint64_t, size_t> by_path;
  by_path.reserve(content->index_pages.size());
  for (size_t i = 0; i < content->index_pages.size(); ++i) by_path.emplace(content->index_pages[i].path_hash, i);
  kept.resize(static_cast<size_t>(table.last_serial()) + 1);
  for (int32_t r = 1; r <= table.size(); ++r) {
    const PageRow& row = table.row(r);
    if (row.identity == 0 || !row.path.starts_with(base) || row.serial < 0) continue;
    const auto found = by_path.find(WordHash(std::string_view(row.path).substr(base.size())));
    if (found == by_path.end()) continue;
    const CacheContent::IndexPage& page = content->index_pages[found->second];
    if (page.identity != row.identity || static_cast<size_t>(row.serial) >= kept.size()) continue;
    kept[static_cast<size_t>(row.serial)] = content->index_texts.substr(page.offset, page.size);
  }
  content->index_texts = std::string();
  content->index_pages = {};
  return kept;
}

bool CacheIsPrivate(FileSystem& fs, const std::string& file, std::string* why) {
  const size_t sep = file.find_last_of("\\/");
  for (const std::string& path : {sep == std::string::npos ? std::string() : file.substr(0, sep), file}) {
    EntryInfo info;
    std::string missing;
    if (!path.empty() && fs.GetInfo(path, &info, &missing) && !fs.IsPrivate(path, why)) return false;
  }
  return true;
}

bool SavePageCache(FileSystem& fs, const std::string& file, const std::string& base, const std::string& version,
                   const PageTable& table, const PageTexts& texts, int64_t site_walk_ns, std::string* err,
                   const KeptIndexPages* index, const std::vector<int32_t>* read_again) {
  const size_t sep = file.find_last_of("\\/");
  if (sep != std::string::npos && !MakeDirectories(fs, file.substr(0, sep), err, Access::kOwnerOnly)) return false;
  return ReplaceFile(
      fs, file,
      [&](LineWriter& out) {
        out.WriteLine(HeaderLine(base, version) + "\t" + std::to_string(table.size()));
        uint64_t sum = kFnvStart;
        int64_t count = 0;
        TitleAndKeywords held;
        std::string line;
        for (int32_t r = 1; r <= table.size(); ++r) {
          const PageRow& row = table.row(r);
          const std::string_view kept = KeptOf(index, row);
          const bool titles = texts.Held(row, &held);
          if (row.identity == 0 || !row.path.starts_with(base) || (!titles && kept.empty())) continue;
          // Read within a tick of its change: maybe before a change that kept
          // its identity. Read again once by the next run, which trusts what
          // it reads then.
          const bool again = row.changed_ns >= site_walk_ns - kCacheTickNs &&
                             !(read_again != nullptr &&
                               std::binary_search(read_again->begin(), read_again->end(), row.serial));
          line.clear();
          AppendEscaped(&line, std::string_view(row.path).substr(base.size()));
          line += '\t';
          if (again) line += kReadAgain;
          line += Hex(row.identity);
          if (titles) {
            line += '\t';
            AppendEscaped(&line, held.title);
            line += '\t';
            AppendEscaped(&line, held.keywords);
          }
          AppendKept(&line, kept);
          out.WriteLine(line);
          sum = WordHash(line, sum);
          ++count;
        }
        out.WriteLine(std::string(kEnd) + "\t" + std::to_string(count) + "\t" + Hex(sum));
        return true;
      },
      err, Access::kOwnerOnly);
}

}  // namespace quorvo
