#include "walk/walk.h"

#include <array>
#include <optional>
#include <vector>

#include "util/encoding.h"
#include "util/text.h"

namespace quorvo {
namespace {

struct Frame {
  std::string dir;                   // with its trailing "\"
  std::vector<std::string> subdirs;  // in listing order
  size_t next = 0;
  uint64_t device = 0;
  uint64_t inode = 0;
};

}  // namespace

bool WalkFilter::TakesEntry(std::string_view name) const {
  if (name.empty() || name[0] == '.') return false;
  if (counting) return true;
  if ((skip_images && name == "images") || (skip_frame && name == "frame") ||
      (skip_java && name == "java") || (skip_sound && name == "sound")) {
    return false;
  }
  return excluded.empty() || name != excluded;
}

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

bool ReadsAsOne(std::string_view text) {
  std::optional<double> value = ParseDecimal(text);
  return value && *value == 1.0;
}

int WalkCode(const SiteSettings& s) {
  int code = 0;
  if (ReadsAsOne(s.IMAGES)) code += 1;
  if (ReadsAsOne(s.FRAME)) code += 10;
  if (ReadsAsOne(s.JAVA)) code += 100;
  if (ReadsAsOne(s.SOUND)) code += 1000;
  if (ReadsAsOne(s.ACTIF) && !s.PERSO.empty()) code += 10000;
  return code;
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

void Walk(FileSystem& fs, WindowSystem& ui, std::string_view root, const WalkFilter& filter,
          PageTable* table) {
  std::vector<PageRow> rows;
  std::vector<Frame> stack;
  std::vector<DirEntry> entries;
  std::vector<std::string> warnings;
  std::string err;

  // Shows and lists one folder; pushes its frame when it can be walked.
  auto enter = [&](std::string_view shown) {
    ui.SetStatusText(shown);
    ui.Yield();
    Frame frame;
    frame.dir = std::string(shown);
    if (frame.dir.empty() || frame.dir.back() != '\\') frame.dir += '\\';
    EntryInfo info;
    if (fs.GetInfo(frame.dir, &info, &err)) {
      for (const Frame& f : stack) {
        if (f.device == info.device && f.inode == info.inode) {
          ui.Warn(Ansi("Répertoire déjà parcouru (lien vers un parent), ignoré : ") +
                  std::string(shown));
          return;
        }
      }
      frame.device = info.device;
      frame.inode = info.inode;
    }
    warnings.clear();
    bool listed = fs.ListDirectory(frame.dir, &entries, &warnings, &err);
    for (const std::string& w : warnings) ui.Warn(w);
    if (!listed) {
      ui.Warn(Ansi("Répertoire illisible, ignoré : ") + err);
      return;
    }
    for (const DirEntry& e : entries) {
      if (!filter.TakesEntry(e.name)) continue;
      if (e.kind == EntryKind::kDirectory) {
        if (!EndsWithUpper(e.name, "TEST")) frame.subdirs.push_back(e.name);
        continue;
      }
      if (!filter.TakesFile(e.name)) continue;
      std::string path = frame.dir + e.name;
      EntryInfo file;
      if (e.kind != EntryKind::kFile) {
        ui.Warn(Ansi("Ni fichier ni répertoire, ignoré : ") + path);
      } else if (!fs.GetInfo(path, &file, &err)) {
        ui.Warn(Ansi("Date illisible, page ignorée : ") + err);
      } else if (file.kind != EntryKind::kFile) {
        ui.Warn(Ansi("Ni fichier ni répertoire, ignoré : ") + path);
      } else {
        rows.push_back(PageRow{std::move(path), file.modified});
      }
    }
    stack.push_back(std::move(frame));
  };

  enter(root);
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next == top.subdirs.size()) {
      stack.pop_back();
      continue;
    }
    std::string sub = top.dir + top.subdirs[top.next++];
    enter(sub);
  }
  table->Assign(std::move(rows));
}

}  // namespace quorvo
