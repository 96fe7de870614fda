#include "settings/folder_chooser.h"

#include "util/encoding.h"

namespace quorvo {
namespace {

// The "/" belongs to the comparison, or "/mnt/usb2" would count as lying on "/mnt/usb". The root
// has its own case because adding "/" to it would give "//".
bool Holds(const std::string& volume, const std::string& path) {
  if (volume == "/") return !path.empty() && path[0] == '/';
  return path == volume || path.compare(0, volume.size() + 1, volume + "/") == 0;
}

std::string Join(const std::string& dir, const std::string& name) { return dir == "/" ? "/" + name : dir + "/" + name; }

// A letter in either case, Windows-1252's accented capitals too, as its
// lower case.
unsigned char Folded(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'A' && u <= 'Z') return static_cast<unsigned char>(u + 0x20);
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<unsigned char>(u + 0x20);
  return u;
}

// The folder a field names, as the rows hold it: "/" for "\\" and no
// trailing one but at the root; a drive alone ("C:") for its root.
std::string RowPath(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

}  // namespace

FolderChooser::FolderChooser(FileSystem& fs, std::vector<std::string> volumes, std::string current, std::string typed)
    : fs_(fs), volumes_(std::move(volumes)), current_(std::move(current)) {
  if (volumes_.empty()) volumes_.push_back("/");
  Message ignored;
  // The typed folder, or the nearest of its parents that lists, when it lies
  // on a volume: it stands for the current directory from then on.
  std::string start = RowPath(std::move(typed));
  for (;;) {
    if (start.empty() || !Holds(volumes_[VolumeOf(start)], start)) break;
    if (List(start, &ignored)) {
      current_ = start;
      volume_ = VolumeOf(start);
      return;
    }
    const size_t slash = start.find_last_of('/');
    if (start == "/" || slash == std::string::npos) break;
    start = slash == 0 ? "/" : start.substr(0, slash);
  }
  volume_ = VolumeOf(current_);
  if (!List(current_, &ignored)) List(volumes_[volume_], &ignored);
}

size_t FolderChooser::VolumeOf(const std::string& path) const {
  size_t best = 0, best_length = 0;
  for (size_t i = 0; i < volumes_.size(); ++i) {
    if (Holds(volumes_[i], path) && volumes_[i].size() >= best_length) {
      best = i;
      best_length = volumes_[i].size();
    }
  }
  return best;
}

bool FolderChooser::List(const std::string& path, Message* message) {
  std::vector<DirEntry> entries;
  std::vector<std::string> warnings;
  std::string err;
  // A drive ("C:") is listed at its root: the bare letter names the current
  // folder of that drive.
  const bool drive = path.size() == 2 && path[1] == ':';
  if (!fs_.ListDirectory(drive ? path + "/" : path, &entries, &warnings, &err)) {
    message->text = Cp1252Literal("Impossible de lire ce répertoire : ") + err;
    return false;
  }
  rows_.clear();
  // The parents, from the root down, then the directory itself.
  std::vector<std::string> chain;
  // "/home/ana" yields "/", "/home", "/home/ana"; "C:/sites" yields "C:", "C:/sites", ending where
  // no slash is left.
  for (std::string p = path;;) {
    chain.insert(chain.begin(), p);
    size_t slash = p.find_last_of('/');
    if (p == "/" || slash == std::string::npos) break;
    p = slash == 0 ? "/" : p.substr(0, slash);
  }
  int depth = 0;
  for (const std::string& p : chain) {
    // Without a slash, npos + 1 wraps to 0 and the drive keeps its whole name, "C:".
    std::string name = p == "/" ? "/" : p.substr(p.find_last_of('/') + 1);
    rows_.push_back({p, name, depth++, true});
  }
  for (const DirEntry& e : entries) {
    if (e.kind == EntryKind::kDirectory && !e.name.empty() && e.name[0] != '.') {
      rows_.push_back({Join(path, e.name), e.name, depth, false});
    }
  }
  directory_ = path;
  return true;
}

void FolderChooser::Changed() {
  chosen_ = directory_;
  ok_enabled_ = true;
}

bool FolderChooser::SelectVolume(size_t index, Message* message) {
  if (index >= volumes_.size()) return true;
  const std::string target = VolumeOf(current_) == index ? current_ : volumes_[index];
  // Compared before List overwrites directory_; picking the volume whose directory is already
  // shown chooses nothing.
  const bool moves = target != directory_;
  if (!List(target, message)) return false;
  volume_ = index;
  if (moves) Changed();
  return true;
}

bool FolderChooser::Open(const std::string& path, Message* message) {
  if (!List(path, message)) return false;
  // The folder may be the mount point of another volume, so the volume is worked out again.
  volume_ = VolumeOf(path);
  Changed();
  return true;
}

void FolderChooser::Highlight(size_t row) {
  if (row >= rows_.size()) return;
  chosen_ = rows_[row].path;
  ok_enabled_ = true;
}

size_t FolderChooser::NextStartingWith(size_t from, char letter) const {
  for (size_t step = 1; step <= rows_.size(); ++step) {
    const size_t row = (from + step) % rows_.size();
    const std::string& name = rows_[row].name;
    if (!name.empty() && Folded(name[0]) == Folded(letter)) return row;
  }
  return from;
}

bool FolderChooser::Up(Message* message) {
  if (directory_ == "/" || directory_.empty()) return true;
  const size_t slash = directory_.find_last_of('/');
  if (slash == std::string::npos) return true;
  return Open(slash == 0 ? "/" : directory_.substr(0, slash), message);
}

}  // namespace quorvo
