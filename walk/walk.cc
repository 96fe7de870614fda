#include "walk/walk.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "util/encoding.h"
#include "util/text.h"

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
  uint64_t device = 0;
  uint64_t inode = 0;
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
  if (counting) return EndsWithUpper(name, ".HTM") || EndsWithUpper(name, ".HTML");
  if (!EndsWithUpper(name, ".HTM")) return false;
  for (std::string_view prefix : {"INDEX", "HOMEPAGE", "SEARCH", "RECENT", "ALL"}) {
    if (StartsWithUpper(name, prefix)) return false;
  }
  return true;
}

WalkFilter CountingFilter() {
  WalkFilter f;
  f.counting = true;
  return f;
}

WalkFilter FilterOfCode(int code, std::string_view excluded) {
  WalkFilter f;
  f.skip_images = code % 10 == 0;
  f.skip_frame = code / 10 % 10 == 0;
  f.skip_java = code / 100 % 10 == 0;
  f.skip_sound = code / 1000 % 10 == 0;
  if (code / 10000 % 10 == 1) f.excluded = std::string(excluded);
  return f;
}

namespace {

// One walk: a stack of the folders on the current path, each with the
// subfolders still to enter, and the rows found so far.
class SiteWalk {
 public:
  // `shown`, when given, receives each folder shown; `unreadable`, each
  // folder that could not be listed, with the reason.
  SiteWalk(FileSystem& fs, WindowSystem& ui, const WalkFilter& filter, std::vector<std::string>* shown = nullptr,
           std::vector<std::pair<std::string, std::string>>* unreadable = nullptr)
      : fs_(fs), ui_(ui), filter_(filter), shown_(shown), unreadable_(unreadable) {}

  std::vector<PageRow> Run(std::string_view root) {
    Enter(root, std::nullopt);
    while (!stack_.empty()) {
      Frame& top = stack_.back();
      if (top.next == top.subdirs.size()) {
        stack_.pop_back();
        continue;
      }
      Subfolder& sub = top.subdirs[top.next++];
      Enter(top.dir + sub.name, sub.info);
    }
    return std::move(rows_);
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
    if (!Identify(shown, info, &frame)) return;
    warnings_.clear();
    const bool listed = fs_.ListDirectoryWithInfo(frame.dir, &entries_, &warnings_, &err_);
    for (const std::string& w : warnings_) ui_.Warn(w);
    if (!listed) {
      ui_.Warn(Cp1252Literal("Répertoire illisible, ignoré : ") + err_);
      if (unreadable_ != nullptr) unreadable_->emplace_back(shown, err_);
      return;
    }
    for (DirEntry& e : entries_) {
      if (e.kind == EntryKind::kDirectory) {
        if (filter_.TakesFolder(e.name)) frame.subdirs.push_back({std::move(e.name), e.info});
      } else if (filter_.TakesEntry(e.name) && filter_.TakesFile(e.name)) {
        AddPage(frame.dir + e.name, e);
      }
    }
    stack_.push_back(std::move(frame));
  }

  // Notes the folder's device and inode; false, with a warning, when the
  // walk entered that folder already, by this path or another: each folder
  // is walked once, however many links lead to it.
  bool Identify(std::string_view shown, std::optional<EntryInfo> listed, Frame* frame) {
    EntryInfo info;
    if (listed) {
      info = *listed;
    } else if (!fs_.GetInfo(frame->dir, &info, &err_)) {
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

  // A row with the page's date; a warning when it is not a file or has no
  // date that can be read.
  void AddPage(std::string path, const DirEntry& listed) {
    EntryInfo file;
    if (listed.info) file = *listed.info;
    if (listed.kind != EntryKind::kFile) {
      ui_.Warn(Cp1252Literal("Ni fichier ni répertoire, ignoré : ") + ShownPath(path));
    } else if (!listed.info && !fs_.GetInfo(path, &file, &err_)) {
      ui_.Warn(Cp1252Literal("Date illisible, page ignorée : ") + err_);
    } else if (file.kind != EntryKind::kFile) {
      ui_.Warn(Cp1252Literal("Ni fichier ni répertoire, ignoré : ") + ShownPath(path));
    } else {
      rows_.push_back(
          PageRow{std::move(path), file.modified, PageIdentity(file), std::max(file.modified_ns, file.changed_ns)});
    }
  }

  FileSystem& fs_;
  WindowSystem& ui_;
  const WalkFilter& filter_;
  std::vector<std::string>* shown_;
  std::vector<std::pair<std::string, std::string>>* unreadable_;
  std::set<std::pair<uint64_t, uint64_t>> entered_;  // device and inode of each folder entered
  std::vector<PageRow> rows_;
  std::vector<Frame> stack_;
  std::vector<DirEntry> entries_;
  std::vector<std::string> warnings_;
  std::string err_;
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

void RecordSite(FileSystem& fs, WindowSystem& ui, std::string_view root, SiteRecord* record) {
  record->root = std::string(root);
  record->folders.clear();
  record->unreadable.clear();
  record->pages.Assign(SiteWalk(fs, ui, CountingFilter(), &record->folders, &record->unreadable).Run(root));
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
  row.identity = 0;
  return r;
}

std::vector<int32_t> WalkRecord(const SiteRecord& record, const WalkFilter& filter, WindowSystem& ui) {
  for (size_t i = 0; i < record.folders.size(); ++i) {
    const std::string& folder = record.folders[i];
    if (i == 0 || Reaches(filter, BelowRoot(folder, record.root), false)) {
      ui.SetStatusText(ShownPath(folder));
      ui.Yield();
    }
  }
  std::vector<int32_t> rows;
  for (int32_t r = 1; r <= record.pages.size(); ++r) {
    if (Reaches(filter, BelowRoot(record.pages.row(r).path, record.root), true)) rows.push_back(r);
  }
  return rows;
}

}  // namespace quorvo
