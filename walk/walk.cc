#include "walk/walk.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "util/encoding.h"
#include "util/text.h"
#include "util/threads.h"

namespace quorvo {
namespace {

// A subfolder still to enter, with its identity when the listing gave it.
struct Subfolder {
  std::string name;
  std::optional<EntryInfo> info;
};

struct Frame {
  std::string dir;                 // with its trailing "\"
  std::vector<Subfolder> subdirs;  // in listing order
  size_t next = 0;
  size_t asked = 0;  // the subfolders asked of the read-ahead so far
  uint64_t device = 0;
  uint64_t inode = 0;
  size_t folder = 0;  // its place in the walk's folders
};

// A folder walked: where its pages are among the walk's rows, and the
// folders walked in it.
struct WalkedFolder {
  std::string dir;  // with its trailing "\\"
  size_t first_row;
  size_t end_row;
  std::vector<size_t> children;  // in walk order
};

}  // namespace

bool IsHiddenName(std::string_view name) {
  // The web editors of old keep one metadata page per page in folders named
  // _vti_cnf, _vti_pvt...; they marked them hidden, as "." marks a name here.
  return name.empty() || name[0] == '.' || StartsWithUpper(name, "_VTI_");
}

bool WalkFilter::TakesEntry(std::string_view name) const {
  if (IsHiddenName(name)) return false;
  if (counting) return true;
  if ((skip_images && name == "images") || (skip_frame && name == "frame") || (skip_java && name == "java") ||
      (skip_sound && name == "sound")) {
    return false;
  }
  return excluded.empty() || name != excluded;
}

bool WalkFilter::TakesFolder(std::string_view name) const { return TakesEntry(name) && !EndsWithUpper(name, "TEST"); }

bool WalkFilter::TakesFile(std::string_view name) const {
  if (counting || today || every_page_name) return EndsWithUpper(name, ".HTM") || EndsWithUpper(name, ".HTML");
  if (!EndsWithUpper(name, ".HTM")) return false;
  for (std::string_view prefix : {"INDEX", "HOMEPAGE", "SEARCH", "RECENT", "ALL"}) {
    if (StartsWithUpper(name, prefix)) return false;
  }
  return true;
}

bool WalkFilter::IsOwnOutput(std::string_view name) const {
  const OutputFile* output = OutputNamed(own_outputs, name);
  if (today && IsHomePageName(name)) return true;
  if (output == nullptr) return false;
  if (output->kind == OutputKind::kPage) return today;
  return !is_own || is_own(own_folder + std::string(name), output->kind);
}

bool IsHomePageName(std::string_view name) {
  return UpperCase(name) == "INDEX.HTM" || UpperCase(name) == "INDEX.HTML";
}

WalkFilter CountingFilter() {
  WalkFilter f;
  f.counting = true;
  return f;
}

WalkFilter FilterOfSettings(const SiteSettings& settings, std::string_view base_folder) {
  WalkFilter f;
  f.skip_images = !ReadsAsOne(settings.IMAGES);
  f.skip_frame = !ReadsAsOne(settings.FRAME);
  f.skip_java = !ReadsAsOne(settings.JAVA);
  f.skip_sound = !ReadsAsOne(settings.SOUND);
  if (ReadsAsOne(settings.ACTIF)) f.excluded = settings.PERSO;
  f.today = ReadsAsOne(settings.ACTUEL);
  f.own_folder = std::string(base_folder);
  f.own_outputs = RunOutputs(settings);
  return f;
}

namespace {

// What a folder holds for the walk: its pages, as rows, and the subfolders
// to enter, with what reading it told, in the order the walk tells it.
struct FolderListing {
  bool listed = false;
  std::string err;       // why it could not be listed
  bool limited = false;  // because of a limit of the process or the machine
  std::vector<std::string> warnings;
  std::vector<Subfolder> subdirs;
  std::vector<PageRow> rows;
};

// A row with the page's date; a warning when it is not a file or has no
// date that can be read.
void AddPage(FileSystem& fs, std::string path, const DirEntry& listed, FolderListing* out) {
  EntryInfo file;
  if (listed.info) file = *listed.info;
  std::string err;
  if (listed.kind != EntryKind::kFile) {
    out->warnings.push_back(Cp1252Literal("Ni fichier ni répertoire, ignoré : ") + ShownPath(path));
  } else if (!listed.info && !fs.GetInfo(path, &file, &err)) {
    out->warnings.push_back(Cp1252Literal("Date illisible, page ignorée : ") + err);
  } else if (file.kind != EntryKind::kFile) {
    out->warnings.push_back(Cp1252Literal("Ni fichier ni répertoire, ignoré : ") + ShownPath(path));
  } else {
    PageRow row{std::move(path), file.modified, PageIdentity(file), std::max(file.modified_ns, file.changed_ns)};
    row.modified_ns = file.modified_ns;
    out->rows.push_back(std::move(row));
  }
}

// Lists the folder `dir` (with its trailing "\") under `filter`.
FolderListing ReadFolder(FileSystem& fs, const WalkFilter& filter, const std::string& dir) {
  FolderListing out;
  std::vector<DirEntry> entries;
  // Only a file that can be a page is looked at for its date.
  const FileSystem::NameTest can_be_page = [&](std::string_view name) {
    return filter.TakesEntry(name) && filter.TakesFile(name);
  };
  out.listed = fs.ListDirectoryWithInfo(dir, &entries, &out.warnings, &out.err, &out.limited, &can_be_page);
  if (!out.listed) return out;
  for (DirEntry& e : entries) {
    if (e.kind == EntryKind::kDirectory) {
      if (filter.TakesFolder(e.name)) out.subdirs.push_back({std::move(e.name), e.info});
    } else if (filter.TakesEntry(e.name) && filter.TakesFile(e.name) &&
               !(dir == filter.own_folder && filter.IsOwnOutput(e.name))) {
      AddPage(fs, dir + e.name, e, &out);
    }
  }
  return out;
}

// Folders listed ahead of the walk by threads of the run's, when the file
// system can list several at once: listing a large tree is mostly waiting
// for the disk, or the system's work on another core. The walk asks for the
// folders it will enter, in the order it will enter them, and takes each
// listing when it gets there; what it tells, it tells then, so nothing the
// user sees changes. At most kWindow listings are asked and not taken.
//
// Shared with the listers (guarded by mutex_): the folders asked, and their
// listings. The listers also read the file system, which outlives the walk,
// and this object's own copy of the filter: ~ListingAhead waits for them.
class ListingAhead {
 public:
  static constexpr size_t kWindow = 256;

  // `width`: folders listed at once, the walk's own thread included.
  ListingAhead(FileSystem& fs, const WalkFilter& filter, Threads* threads, int width) : fs_(fs), filter_(filter) {
    if (threads == nullptr) return;
    try {
      for (int t = 1; t < width; ++t) listers_.push_back(threads->Aside([this] { return List(); }));
    } catch (...) {
      // No memory for more: those given, or the walk alone, list.
    }
  }
  ~ListingAhead() { Stop(); }

  // Whether another folder may be asked for now.
  bool Room() const { return !listers_.empty() && asked_.size() < kWindow; }

  void Ask(const std::string& dir) {
    {
      std::lock_guard lock(mutex_);
      auto item = std::make_shared<Item>();
      item->dir = dir;
      asked_.emplace(dir, item);
      to_read_.push_back(std::move(item));
    }
    work_.notify_one();
  }

  // The listing of `dir`, once read, when it was asked for.
  std::optional<FolderListing> Take(const std::string& dir) {
    std::unique_lock lock(mutex_);
    auto found = asked_.find(dir);
    if (found == asked_.end()) return std::nullopt;
    const std::shared_ptr<Item> item = std::move(found->second);
    asked_.erase(found);
    if (item->state == State::kAsked) {
      // Not started: this thread reads it rather than wait for a turn.
      item->state = State::kTaken;
      lock.unlock();
      return ReadFolder(fs_, filter_, dir);
    }
    done_.wait(lock, [&] { return item->state == State::kRead; });
    std::optional<FolderListing> listing = std::move(item->listing);
    lock.unlock();
    if (!listing) listing = ReadFolder(fs_, filter_, dir);  // its lister ran out of memory
    return listing;
  }

  // Lists no more ahead, and returns once the listers have let go of their
  // folders; what was asked is read by the walk's thread when taken.
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    work_.notify_all();
    listers_.clear();  // each waited for, or never started
  }

 private:
  enum class State { kAsked, kReading, kRead, kTaken };
  struct Item {
    std::string dir;
    State state = State::kAsked;
    std::optional<FolderListing> listing;
  };

  // A lister: lists the folders asked, in the order asked, until the stop.
  bool List() {
    std::unique_lock lock(mutex_);
    for (;;) {
      work_.wait(lock, [&] { return stopping_ || !to_read_.empty(); });
      if (stopping_) return true;
      const std::shared_ptr<Item> item = std::move(to_read_.front());
      to_read_.pop_front();
      if (item->state != State::kAsked) continue;  // the walk read it itself
      item->state = State::kReading;
      lock.unlock();
      std::optional<FolderListing> listing;
      try {
        listing = ReadFolder(fs_, filter_, item->dir);
      } catch (...) {
        // Out of memory: left to the walk's own thread, where it is told.
      }
      lock.lock();
      item->listing = std::move(listing);
      item->state = State::kRead;
      done_.notify_all();
    }
  }

  FileSystem& fs_;
  const WalkFilter filter_;
  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable done_;
  std::unordered_map<std::string, std::shared_ptr<Item>> asked_;  // by folder, until taken
  std::deque<std::shared_ptr<Item>> to_read_;                     // in the order asked, until started
  bool stopping_ = false;
  std::vector<Threads::Task<bool>> listers_;  // last: dropped first
};

// One walk: a stack of the folders on the current path, each with the
// subfolders still to enter, and the rows found so far.
class SiteWalk {
 public:
  // `shown`, when given, receives each folder shown; `unreadable`, each
  // folder that could not be listed, with the reason. Folders are listed
  // ahead by `threads`, when given, `listers` at once.
  SiteWalk(FileSystem& fs, WindowSystem& ui, const WalkFilter& filter, std::vector<std::string>* shown = nullptr,
           std::vector<std::pair<std::string, std::string>>* unreadable = nullptr, Threads* threads = nullptr,
           int listers = 1, WalkWatcher* watcher = nullptr)
      : fs_(fs),
        ui_(ui),
        filter_(filter),
        shown_(shown),
        unreadable_(unreadable),
        watcher_(watcher),
        ahead_(fs, filter_, threads, listers) {}

  // Makes room for about `pages` rows and the table's row 0: a site grows
  // or shrinks a little from one run to the next. Room not filled is never
  // touched. Only a hint: room that cannot be had is done without.
  void Expect(int64_t pages) {
    if (pages <= 0 || pages > (int64_t{1} << 24)) return;
    const auto rows = static_cast<size_t>(pages);
    try {
      rows_.reserve(rows + rows / 8 + 64);
    } catch (const std::bad_alloc&) {
      // The rows grow as they come.
    }
  }

  // The pages found, in key order: the table takes them without sorting.
  std::vector<PageRow> Run(std::string_view root) {
    Enter(root, std::nullopt);
    // A stop the user asks for ends the walk at the next folder: what was
    // found is partial, and the run writes nothing from it.
    while (!stack_.empty() && !ui_.StopRequested()) {
      Frame& top = stack_.back();
      if (top.next == top.subdirs.size()) {
        stack_.pop_back();
        continue;
      }
      Subfolder& sub = top.subdirs[top.next++];
      Enter(top.dir + sub.name, sub.info);
    }
    PutInKeyOrder();
    return std::move(rows_);
  }

  // Tells the watcher the row of each page, once the table holds the rows
  // Run gave (in key order, each key once: the row of the page now at place
  // i is i + 1).
  void Place() {
    if (watcher_ == nullptr) return;
    std::vector<int32_t> row_of(moved_to_.empty() ? listed_ : moved_to_.size());
    for (size_t k = 0; k < row_of.size(); ++k) {
      row_of[k] = static_cast<int32_t>(moved_to_.empty() ? k : moved_to_[k]) + 1;
    }
    watcher_->Placed(row_of);
  }

 private:
  // Shows and lists one folder; pushes its frame when it can be walked.
  // `info`: the folder's identity as its parent's listing gave it.
  void Enter(std::string_view shown, std::optional<EntryInfo> info) {
    if (shown_ != nullptr) shown_->emplace_back(shown);
    ui_.SetStatusText(ShownPath(shown));
    ui_.Yield();
    Frame frame;
    frame.dir = std::string(shown);
    if (frame.dir.empty() || frame.dir.back() != '\\') frame.dir += '\\';
    std::optional<FolderListing> listing = ahead_.Take(frame.dir);
    if (!Identify(shown, info, &frame)) return;
    if (!listing) listing = ReadFolder(fs_, filter_, frame.dir);
    if (!listing->listed && listing->limited) {
      // Too many files open, or no memory: the run's limits, not the
      // folder's. Tried again alone, once the listers have let go.
      ahead_.Stop();
      listing = ReadFolder(fs_, filter_, frame.dir);
      if (!listing->listed && listing->limited) throw LimitReached(listing->err);
    }
    for (const std::string& w : listing->warnings) ui_.Warn(w);
    if (!listing->listed) {
      ui_.Warn(Cp1252Literal("Répertoire illisible, ignoré : ") + listing->err);
      if (unreadable_ != nullptr) unreadable_->emplace_back(shown, listing->err);
      return;
    }
    frame.folder = folders_.size();
    if (!stack_.empty()) folders_[stack_.back().folder].children.push_back(frame.folder);
    folders_.push_back(WalkedFolder{frame.dir, rows_.size(), rows_.size() + listing->rows.size(), {}});
    const size_t first = rows_.size();
    rows_.insert(rows_.end(), std::make_move_iterator(listing->rows.begin()),
                 std::make_move_iterator(listing->rows.end()));
    listed_ = rows_.size();
    if (watcher_ != nullptr) {
      watcher_->Listed(frame.dir, std::span<const PageRow>(rows_).subspan(first), first);
    }
    frame.subdirs = std::move(listing->subdirs);
    stack_.push_back(std::move(frame));
    AskAhead();
  }

  // Asks for the folders the walk will enter next: the subfolders still to
  // enter, those of the innermost folder first.
  void AskAhead() {
    for (auto f = stack_.rbegin(); f != stack_.rend() && ahead_.Room(); ++f) {
      while (f->asked < f->subdirs.size() && ahead_.Room()) ahead_.Ask(f->dir + f->subdirs[f->asked++].name + '\\');
    }
  }

  // Puts the rows in key order, in place: a folder's pages and the pages
  // below each of its subfolders come in the order of their keys, the
  // subfolder's key being its path with the "\\" (a folder "d1" comes after
  // "d10", whose key "d10\\" is the smaller).
  void PutInKeyOrder() {
    if (folders_.empty()) return;
    auto by_key = [](const PageRow& a, const PageRow& b) { return CompareCodeValue(a.path, b.path) < 0; };
    std::vector<uint32_t> order;  // the rows' places now, in key order
    order.reserve(rows_.size());
    struct Place {
      size_t folder;
      size_t row;        // its next page
      size_t child = 0;  // its next subfolder, in key order
    };
    std::vector<Place> path;
    auto enter = [&](size_t folder) {
      WalkedFolder& f = folders_[folder];
      std::sort(f.children.begin(), f.children.end(),
                [this](size_t a, size_t b) { return CompareCodeValue(folders_[a].dir, folders_[b].dir) < 0; });
      // A listing in another order (the host's own) is put in key order.
      const auto first = rows_.begin() + static_cast<std::ptrdiff_t>(f.first_row);
      const auto end = rows_.begin() + static_cast<std::ptrdiff_t>(f.end_row);
      if (!std::is_sorted(first, end, by_key)) std::sort(first, end, by_key);
      path.push_back(Place{folder, f.first_row});
    };
    enter(0);
    while (!path.empty()) {
      Place& at = path.back();
      const WalkedFolder& f = folders_[at.folder];
      const std::string* next_key = at.child < f.children.size() ? &folders_[f.children[at.child]].dir : nullptr;
      while (at.row < f.end_row && (next_key == nullptr || CompareCodeValue(rows_[at.row].path, *next_key) < 0)) {
        order.push_back(static_cast<uint32_t>(at.row++));
      }
      if (next_key == nullptr) {
        path.pop_back();
      } else {
        enter(f.children[at.child++]);  // `at` and `f` are not used after this
      }
    }
    // Each row to its place, one swap a row; most walks need none.
    if (order.size() != rows_.size()) return;  // never: each row is in one folder
    std::vector<uint32_t> to(order.size());
    bool moved = false;
    for (uint32_t k = 0; k < order.size(); ++k) {
      to[order[k]] = k;
      moved = moved || order[k] != k;
    }
    if (!moved) return;
    std::vector<uint32_t>().swap(order);
    if (watcher_ != nullptr) moved_to_ = to;
    for (uint32_t i = 0; i < to.size(); ++i) {
      while (to[i] != i) {
        const uint32_t j = to[i];
        std::swap(rows_[i], rows_[j]);
        std::swap(to[i], to[j]);
      }
    }
  }

  // Notes the folder's device and inode; false, with a warning, when the
  // walk entered that folder already, by this path or another: each folder
  // is walked once, however many links lead to it.
  bool Identify(std::string_view shown, std::optional<EntryInfo> listed, Frame* frame) {
    EntryInfo info;
    std::string err;
    if (listed) {
      info = *listed;
    } else if (!fs_.GetInfo(frame->dir, &info, &err)) {
      return true;
    }
    if (!entered_.insert({info.device, info.inode}).second) {
      bool ancestor = false;
      for (const Frame& f : stack_) ancestor = ancestor || (f.device == info.device && f.inode == info.inode);
      ui_.Warn(Cp1252Literal(ancestor ? "Répertoire déjà parcouru (lien vers un parent), ignoré : "
                                      : "Répertoire déjà parcouru par un autre chemin, ignoré : ") +
               ShownPath(shown));
      return false;
    }
    frame->device = info.device;
    frame->inode = info.inode;
    return true;
  }

  FileSystem& fs_;
  WindowSystem& ui_;
  const WalkFilter filter_;  // a copy: the walk may be given a temporary
  std::vector<std::string>* shown_;
  std::vector<std::pair<std::string, std::string>>* unreadable_;
  WalkWatcher* watcher_;
  size_t listed_ = 0;              // the pages listed so far
  std::vector<uint32_t> moved_to_;  // for the watcher: each page's place in key order, when one moved
  std::set<std::pair<uint64_t, uint64_t>> entered_;  // device and inode of each folder entered
  std::vector<WalkedFolder> folders_;                // in walk order, the root first
  std::vector<PageRow> rows_;                        // each folder's pages together
  std::vector<Frame> stack_;
  ListingAhead ahead_;
};

// Whether the walk under `filter` reaches a path below the root: each folder
// of `relative` ("a\b\page.htm", "a\b") passes the folder test, and the
// last part, when `file`, the file tests.
bool Reaches(const WalkFilter& filter, std::string_view relative, bool file) {
  for (;;) {
    const size_t sep = relative.find('\\');
    const std::string_view part = relative.substr(0, sep);
    if (sep == std::string_view::npos) {
      return file ? filter.TakesEntry(part) && filter.TakesFile(part) : filter.TakesFolder(part);
    }
    if (!filter.TakesFolder(part)) return false;
    relative.remove_prefix(sep + 1);
  }
}

// The part of a path below the root folder (given with or without its "\").
std::string_view BelowRoot(std::string_view path, std::string_view root) {
  if (!root.empty() && root.back() == '\\') root.remove_suffix(1);
  return path.size() > root.size() ? path.substr(root.size() + 1) : std::string_view();
}

}  // namespace

void Walk(FileSystem& fs, WindowSystem& ui, std::string_view root, const WalkFilter& filter, PageTable* table) {
  table->Assign(SiteWalk(fs, ui, filter).Run(root));
}

void RecordSite(FileSystem& fs, WindowSystem& ui, std::string_view root, SiteRecord* record, int64_t expected_pages,
                Threads* threads, int listers, WalkWatcher* watcher) {
  record->root = std::string(root);
  record->folders.clear();
  record->unreadable.clear();
  SiteWalk walk(fs, ui, CountingFilter(), &record->folders, &record->unreadable, threads, listers, watcher);
  walk.Expect(expected_pages);
  record->pages.Assign(walk.Run(root));
  walk.Place();
}

bool WalkTakes(const WalkFilter& filter, std::string_view root, std::string_view dir, std::string_view name) {
  std::string_view in = BelowRoot(dir, root);
  if (!in.empty() && in.back() == '\\') in.remove_suffix(1);
  if (!in.empty() && !Reaches(filter, in, false)) return false;
  return filter.TakesEntry(name) && !(in.empty() && filter.IsOwnOutput(name)) && filter.TakesFile(name);
}

int32_t NotePage(SiteRecord* record, const std::string& path, const DateTime& modified, bool* inserted) {
  *inserted = false;
  if (!Reaches(CountingFilter(), BelowRoot(path, record->root), true)) return 0;
  int32_t r = FindRow(record->pages, path);
  if (r < 0) {
    r = SortedInsert(record->pages, path, true);
    *inserted = true;
  }
  PageRow& row = record->pages.row(r);
  row.modified = modified;
  row.modified_ns = 0;
  row.identity = 0;
  return r;
}

void ShowRecordWalk(const SiteRecord& record, const WalkFilter& filter, WindowSystem& ui) {
  for (size_t i = 0; i < record.folders.size(); ++i) {
    const std::string& folder = record.folders[i];
    if (i == 0 || Reaches(filter, BelowRoot(folder, record.root), false)) {
      ui.SetStatusText(ShownPath(folder));
      ui.Yield();
    }
  }
}

// Each row of the record the walk under `filter` reaches: its folder taken,
// its name passing the entry test, no file of ours in the base folder; `take`
// says, of its file name and whether it is in the base folder, what to do
// with it. The rows of one folder come together: its test is made once for
// them.
template <typename Take>
void ForReachedRows(const SiteRecord& record, const WalkFilter& filter, Take take) {
  std::string_view folder;
  bool folder_reached = false;
  for (int32_t r = 1; r <= record.pages.size(); ++r) {
    const std::string_view relative = BelowRoot(record.pages.row(r).path, record.root);
    const size_t sep = relative.rfind('\\');
    const std::string_view name = sep == std::string_view::npos ? relative : relative.substr(sep + 1);
    const std::string_view in = sep == std::string_view::npos ? std::string_view() : relative.substr(0, sep);
    if (r == 1 || in != folder) {
      folder = in;
      folder_reached = in.empty() || Reaches(filter, in, false);
    }
    if (folder_reached && filter.TakesEntry(name) && !(in.empty() && filter.IsOwnOutput(name))) {
      take(r, name, in.empty());
    }
  }
}

LeftOutByName CountLeftOut(const SiteRecord& record, const WalkFilter& filter) {
  LeftOutByName out;
  ForReachedRows(record, filter, [&](int32_t, std::string_view name, bool in_base) {
    // The run's three pages are no page of the owner's. A file under the
    // name of another output was reached only as a page of the owner's, as
    // the lists see it: it counts like any other.
    const OutputFile* output = in_base ? OutputNamed(filter.own_outputs, name) : nullptr;
    if (filter.TakesFile(name) || (output != nullptr && output->kind == OutputKind::kPage)) return;
    if (EndsWithUpper(name, ".HTML")) {
      ++out.html;
    } else {
      ++out.prefixed;
    }
  });
  return out;
}

std::vector<int32_t> RecordRows(const SiteRecord& record, const WalkFilter& filter) {
  std::vector<int32_t> rows;
  ForReachedRows(record, filter, [&](int32_t r, std::string_view name, bool) {
    if (filter.TakesFile(name)) rows.push_back(r);
  });
  return rows;
}

}  // namespace quorvo
