/*
 * Keeps the whole disk as one sorted map from normalised path to node, and answers calls by
 * looking up or changing that map under a recursive mutex, since methods call one another while
 * they hold it. Planned failures and limits sit in side tables keyed by operation and path, and
 * are looked up before the map is changed. A reader works on its own copy of the content, so later
 * changes to the file do not reach it. Writers and directory locks instead go back to the file
 * system through a raw pointer, so it must outlive them.
 */
#include "testing/memory_file_system.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "platform/line_reader.h"
#include "util/text.h"

namespace quorvo {
namespace {

// Gives out a private copy of a file's content in pieces. It needs no mutex: the only state it
// shares is the counts, which are atomic and kept alive by the shared pointer.
class StringLineReader : public ChunkedLineReader {
 public:
  // The file's size is known, as a disk's is once the file is opened.
  StringLineReader(std::string content, size_t read_size, size_t fail_at, std::shared_ptr<MemoryReadCounts> reads)
      : content_(std::move(content)),
        read_size_(read_size == 0 ? SIZE_MAX : read_size),
        fail_at_(fail_at),
        reads_(std::move(reads)) {
    // Reads the member, not the parameter of nearly the same name, which has already been moved
    // from.
    KnowSize(content_.size());
  }

 protected:
  // Gives the smallest of what the caller has room for, the read size, the bytes left and the
  // bytes before the planned error. With 10 bytes of content, a read size of 4 and an error at 6,
  // the calls give 4, 2, then -1; with no error planned they give 4, 4, 2, then 0 for the end.
  long Fill(char* buf, size_t capacity) override {
    ++reads_->reads;
    // An error planned exactly at the content's length strikes after the last byte, in place of
    // the end; one planned beyond it is never reached.
    if (pos_ >= fail_at_) return -1;
    size_t n = std::min({capacity, read_size_, content_.size() - pos_, fail_at_ - pos_});
    reads_->bytes += n;
    std::memcpy(buf, content_.data() + pos_, n);
    pos_ += n;
    return static_cast<long>(n);
  }
  // The error point counts from the start of the file, so a second pass fails at the same byte.
  // The counts of reads go on adding up.
  bool Restart() override {
    pos_ = 0;
    return true;
  }

 private:
  std::string content_;
  size_t read_size_;
  size_t fail_at_;
  std::shared_ptr<MemoryReadCounts> reads_;
  size_t pos_ = 0;
};

}  // namespace

// Appends lines to the node under its key, looking the node up again for each line instead of
// keeping a pointer that a removal or rename would leave dangling.
class MemoryFileSystem::Writer : public LineWriter {
 public:
  Writer(MemoryFileSystem* fs, std::string key) : fs_(fs), key_(std::move(key)) {}
  void WriteLine(std::string_view line) override {
    auto hold = fs_->Hold();
    // Tested at each line, so a failure planned after the file was opened still counts. The flag
    // stays set until Close reports it, and the line is appended all the same.
    if (fs_->Fails(Op::kWrite, key_)) failed_ = true;
    Node* node = fs_->Find(key_);
    // The file was removed or renamed since it was opened: the line is dropped, and this alone is
    // not an error.
    if (node == nullptr) return;
    node->content.append(line);
    node->content.append("\r\n");
  }
  bool Close(std::string* err) override {
    if (failed_) *err = key_ + ": write failed";
    return !failed_;
  }

 private:
  MemoryFileSystem* fs_;
  std::string key_;
  bool failed_ = false;
};

// Gives the one spelling under which a path is stored: "/srv/site/" becomes "\srv\site". A lone
// "\" is kept, as it is the root. A key passed through again comes out unchanged, so callers may
// pass either form.
std::string MemoryFileSystem::Key(std::string_view path) {
  // "/" separates like "\", as on the host.
  std::string key(path);
  std::replace(key.begin(), key.end(), '/', '\\');
  while (key.size() > 1 && key.back() == '\\') key.pop_back();
  return key;
}

bool MemoryFileSystem::Fails(Op op, std::string_view path) const { return failures_.count({op, Key(path)}) != 0; }

// The pointer goes into the map: adding other entries leaves it valid, erasing this one does not.
MemoryFileSystem::Node* MemoryFileSystem::Find(std::string_view path) {
  auto it = nodes_.find(Key(path));
  return it == nodes_.end() ? nullptr : &it->second;
}

std::string MemoryFileSystem::Parent(const std::string& key) {
  std::string_view parent = DirectoryPart(key);
  if (parent.empty() && key.size() > 1 && key[0] == '\\') return "\\";  // the root
  return std::string(parent);
}

void MemoryFileSystem::AddDirectory(std::string_view path) {
  auto hold = Hold();
  std::string key = Key(path);
  if (key.empty()) return;
  std::string parent = Parent(key);
  // Parents come first, by recursion; the test against the key itself stops a path that is its own
  // parent from recursing for ever.
  if (!parent.empty() && parent != key) AddDirectory(parent);
  Node& node = nodes_[key];
  // 0 marks a node just made by the lookup, as numbers start at 1. An entry that exists keeps its
  // number.
  if (node.inode == 0) node.inode = next_inode_++;
  node.kind = EntryKind::kDirectory;
}

void MemoryFileSystem::AddFile(std::string_view path, std::string_view content, DateTime modified) {
  auto hold = Hold();
  std::string key = Key(path);
  std::string parent = Parent(key);
  if (!parent.empty()) AddDirectory(parent);
  Node& node = nodes_[key];
  if (node.inode == 0) node.inode = next_inode_++;
  node.kind = EntryKind::kFile;
  node.content = std::string(content);
  node.modified = modified;
  // Moves on with every replacement, so a file rewritten with the same date still shows a new
  // change time in GetInfo.
  node.changed = ++changes_;
}

void MemoryFileSystem::AddOther(std::string_view path) {
  auto hold = Hold();
  std::string key = Key(path);
  std::string parent = Parent(key);
  if (!parent.empty()) AddDirectory(parent);
  Node& node = nodes_[key];
  node.inode = next_inode_++;
  node.kind = EntryKind::kOther;
}

bool MemoryFileSystem::Exists(std::string_view path) const {
  auto hold = Hold();
  return nodes_.count(Key(path)) != 0;
}

std::string MemoryFileSystem::Content(std::string_view path) const {
  auto hold = Hold();
  auto it = nodes_.find(Key(path));
  return it == nodes_.end() ? std::string() : it->second.content;
}

std::vector<std::string> MemoryFileSystem::Paths() const {
  auto hold = Hold();
  std::vector<std::string> out;
  for (const auto& [key, node] : nodes_) out.push_back(key);
  return out;
}

void MemoryFileSystem::HoldLock(std::string_view path) {
  auto hold = Hold();
  held_locks_.insert(Key(path));
}

void MemoryFileSystem::ReleaseLock(std::string_view path) {
  auto hold = Hold();
  held_locks_.erase(Key(path));
}

bool MemoryFileSystem::Locked(std::string_view path) const {
  auto hold = Hold();
  return held_locks_.count(Key(path)) != 0;
}

bool MemoryFileSystem::OwnerOnly(std::string_view path) const {
  auto hold = Hold();
  return owner_only_.count(Key(path)) != 0;
}

void MemoryFileSystem::LimitOn(Op op, std::string_view path, int times) {
  auto hold = Hold();
  // A later call for the same operation and path replaces the count left from an earlier one.
  limits_[{op, Key(path)}] = times;
}

void MemoryFileSystem::FailReadAfter(std::string_view path, size_t bytes) {
  auto hold = Hold();
  read_failures_[Key(path)] = bytes;
}

void MemoryFileSystem::FailOn(Op op, std::string_view path) {
  auto hold = Hold();
  failures_.insert({op, Key(path)});
}

bool MemoryFileSystem::ListDirectory(std::string_view path, std::vector<DirEntry>* entries,
                                     std::vector<std::string>* /*warnings*/, std::string* err) {
  auto hold = Hold();
  std::string key = Key(path);
  // Recorded before the checks, so a listing that fails is in the record too.
  listed_.push_back(key);
  Node* dir = Find(key);
  if (dir == nullptr || dir->kind != EntryKind::kDirectory || Fails(Op::kList, key)) {
    *err = key + ": cannot list the directory";
    return false;
  }
  std::string prefix = key == "\\" ? key : key + "\\";
  entries->clear();
  // Keys with a common prefix lie together in the sorted map, so the scan begins at the first and
  // ends at the first without it. The separator ending the prefix keeps "\srv2" out of the listing
  // of "\srv".
  for (auto it = nodes_.lower_bound(prefix); it != nodes_.end(); ++it) {
    const std::string& name = it->first;
    if (name.compare(0, prefix.size(), prefix) != 0) break;
    std::string_view rest = std::string_view(name).substr(prefix.size());
    // A further separator means a deeper entry: for "\srv", "site" is listed and "site\a.htm" is
    // passed over.
    if (rest.find('\\') != std::string_view::npos) continue;
    entries->push_back({std::string(rest), it->second.kind, std::nullopt});
  }
  return true;
}

// Uses up one planned failure per call: a count of 2 fails two calls and lets the third through. A
// negative count is never lowered, so it lasts.
bool MemoryFileSystem::Limits(Op op, std::string_view path) {
  auto it = limits_.find({op, Key(path)});
  if (it == limits_.end() || it->second == 0) return false;
  if (it->second > 0) --it->second;
  return true;
}

bool MemoryFileSystem::ListDirectoryWithInfo(std::string_view path, std::vector<DirEntry>* entries,
                                             std::vector<std::string>* warnings, std::string* err, bool* limited,
                                             const NameTest* wants_info) {
  auto hold = Hold();
  *limited = Limits(Op::kList, path);
  if (*limited) {
    // ListDirectory is not reached on this path, so the attempt is recorded here.
    listed_.push_back(Key(path));
    *err = Key(path) + ": too many open files";
    return false;
  }
  if (!ListDirectory(path, entries, warnings, err)) return false;
  const std::string prefix = Key(path) == "\\" ? "\\" : Key(path) + "\\";
  for (DirEntry& e : *entries) {
    EntryInfo info;
    std::string ignored;
    // The name test applies to files alone; directories get their information whatever their name.
    if (e.kind == EntryKind::kFile && wants_info != nullptr && !(*wants_info)(e.name)) continue;
    // An entry whose information cannot be had stays in the list without it, and the listing still
    // succeeds.
    if (e.kind != EntryKind::kOther && GetInfo(prefix + e.name, &info, &ignored)) e.info = info;
  }
  return true;
}

bool MemoryFileSystem::GetInfo(std::string_view path, EntryInfo* info, std::string* err) {
  auto hold = Hold();
  Node* node = Find(path);
  if (node == nullptr || Fails(Op::kInfo, path)) {
    *err = Key(path) + ": no such entry";
    return false;
  }
  info->kind = node->kind;
  info->modified = node->modified;
  info->device = 1;
  info->inode = node->inode;
  info->size = node->content.size();
  info->modified_ns = SecondsBetween(DateTime{}, node->modified) * 1000000000;
  // With a modified_ns of 10000000000 and a change count of 7, this gives 10000000007: two changes
  // under one date stay apart.
  info->changed_ns = info->modified_ns + static_cast<int64_t>(node->changed);
  return true;
}

bool MemoryFileSystem::RemoveFile(std::string_view path, std::string* err) {
  auto hold = Hold();
  Node* node = Find(path);
  if (node == nullptr || node->kind == EntryKind::kDirectory || Fails(Op::kRemove, path)) {
    *err = Key(path) + ": cannot remove";
    return false;
  }
  removed_.push_back(Key(path));
  nodes_.erase(Key(path));
  unsynced_.erase(Key(path));
  return true;
}

bool MemoryFileSystem::IsPrivate(std::string_view path, std::string* why) {
  auto hold = Hold();
  if (shared_.count(Key(path)) == 0) return true;
  *why = Key(path) + ": another user may write it";
  return false;
}

// Stricter than AddDirectory: the parent must already be a directory and the name must be free,
// even of another directory.
bool MemoryFileSystem::MakeDirectory(std::string_view path, Access access, std::string* err) {
  auto hold = Hold();
  const std::string key = Key(path);
  const std::string parent = Parent(key);
  Node* dir = parent.empty() ? nullptr : Find(parent);
  if (Find(key) != nullptr || dir == nullptr || dir->kind != EntryKind::kDirectory || Fails(Op::kCreate, key)) {
    *err = key + ": cannot make the directory";
    return false;
  }
  created_.push_back(key);
  AddDirectory(key);
  if (access == Access::kOwnerOnly) owner_only_.insert(key);
  return true;
}

bool MemoryFileSystem::CanCreateIn(std::string_view directory) {
  auto hold = Hold();
  Node* dir = Find(directory);
  return dir != nullptr && dir->kind == EntryKind::kDirectory && !Fails(Op::kCreate, directory);
}

bool MemoryFileSystem::Rename(std::string_view from, std::string_view to, std::string* err) {
  auto hold = Hold();
  Node* source = Find(from);
  Node* target = Find(to);
  // The planned failure is looked up under the new name, not the old one.
  if (source == nullptr || (target != nullptr && target->kind == EntryKind::kDirectory) || Fails(Op::kRename, to)) {
    *err = Key(to) + ": cannot rename";
    return false;
  }
  // Copied before the erase below, which destroys the node `source` points to. Erasing before
  // storing also lets a file renamed to its own name survive.
  Node moved = *source;
  moved.changed = ++changes_;
  // The owner-only mark travels with the file, and a target's old mark goes when the newcomer has
  // none.
  if (owner_only_.erase(Key(from)) != 0) {
    owner_only_.insert(Key(to));
  } else {
    owner_only_.erase(Key(to));
  }
  nodes_.erase(Key(from));
  nodes_[Key(to)] = moved;
  return true;
}

bool MemoryFileSystem::Append(std::string_view path, std::string_view bytes, std::string* err) {
  auto hold = Hold();
  const std::string key = Key(path);
  Node* node = Find(key);
  const std::string parent = Parent(key);
  Node* dir = parent.empty() ? nullptr : Find(parent);
  // A failure planned for kCreate matters only when the file is missing; one for kWrite stops both
  // cases.
  if ((node != nullptr && node->kind != EntryKind::kFile) || dir == nullptr || dir->kind != EntryKind::kDirectory ||
      Fails(Op::kWrite, key) || (node == nullptr && Fails(Op::kCreate, key))) {
    *err = key + ": cannot append";
    return false;
  }
  if (node == nullptr) {
    created_.push_back(key);
    // A file that Append itself makes is for its owner alone; one that exists keeps the access it
    // had.
    owner_only_.insert(key);
  }
  Node& file = nodes_[key];
  if (file.inode == 0) file.inode = next_inode_++;
  file.kind = EntryKind::kFile;
  file.content.append(bytes);
  file.modified = write_time_;
  file.changed = ++changes_;
  return true;
}

std::unique_ptr<LineReader> MemoryFileSystem::OpenForReading(std::string_view path, std::string* err, bool* limited) {
  auto hold = Hold();
  // Attempts that fail are recorded as well.
  opened_.push_back(Key(path));
  *limited = Limits(Op::kRead, path);
  if (*limited) {
    *err = Key(path) + ": too many open files";
    return nullptr;
  }
  Node* node = Find(path);
  if (node == nullptr || node->kind != EntryKind::kFile || Fails(Op::kRead, path)) {
    *err = Key(path) + ": cannot open";
    return nullptr;
  }
  const auto fail = read_failures_.find(Key(path));
  return std::make_unique<StringLineReader>(node->content, read_size_,
                                            fail == read_failures_.end() ? SIZE_MAX : fail->second, reads_.count);
}

// A failure planned for kCreate on either the file or its folder stops it, in keeping with
// CanCreateIn. Replacing a file empties it but keeps its inode.
std::unique_ptr<LineWriter> MemoryFileSystem::Create(std::string_view path, std::string* err) {
  auto hold = Hold();
  std::string key = Key(path);
  Node* node = Find(key);
  std::string parent = Parent(key);
  Node* dir = parent.empty() ? nullptr : Find(parent);
  if ((node != nullptr && node->kind != EntryKind::kFile) || dir == nullptr || dir->kind != EntryKind::kDirectory ||
      Fails(Op::kCreate, key) || Fails(Op::kCreate, parent)) {
    *err = key + ": cannot create";
    return nullptr;
  }
  created_.push_back(key);
  unsynced_.erase(key);
  Node& file = nodes_[key];
  if (file.inode == 0) file.inode = next_inode_++;
  file.kind = EntryKind::kFile;
  file.content.clear();
  file.modified = write_time_;
  file.changed = ++changes_;
  return std::make_unique<Writer>(this, key);
}

std::unique_ptr<LineWriter> MemoryFileSystem::CreateReplacement(std::string_view path, std::string* temp_path,
                                                                std::string* err, Access access) {
  auto hold = Hold();
  const std::string key = Key(path);
  // The folder part ends at the last separator, "\\" or "/", as on the host.
  const size_t sep = key.find_last_of("\\/");
  const std::string folder = sep == std::string::npos ? "" : key.substr(0, sep + 1);
  const std::string name = key.substr(sep == std::string::npos ? 0 : sep + 1);
  // Takes the lowest free number. The mutex is held from this search until Create has added the
  // node, so two threads cannot pick the same name.
  for (int n = 1;; ++n) {
    char unique[16];
    std::snprintf(unique, sizeof unique, "%06d", n);
    *temp_path = folder + ReplacementName(name, unique);
    if (Find(*temp_path) == nullptr) break;
  }
  std::unique_ptr<LineWriter> out = Create(*temp_path, err);
  if (out && access == Access::kOwnerOnly) owner_only_.insert(Key(*temp_path));
  return out;
}

std::unique_ptr<LineWriter> MemoryFileSystem::CreateInPlace(std::string_view path, std::string* err, Access access) {
  auto hold = Hold();
  std::unique_ptr<LineWriter> out = Create(path, err);
  if (!out) return nullptr;
  if (access == Access::kOwnerOnly) owner_only_.insert(Key(path));
  // Must follow Create, which takes the key out of this set.
  unsynced_.insert(Key(path));
  durability_.push_back("create " + Key(path));
  return out;
}

bool MemoryFileSystem::SyncFile(std::string_view path, std::string* err) {
  auto hold = Hold();
  if (Find(path) == nullptr || Fails(Op::kSync, path)) {
    *err = Key(path) + ": cannot sync";
    return false;
  }
  unsynced_.erase(Key(path));
  // Only syncs that succeed are recorded.
  durability_.push_back("sync " + Key(path));
  return true;
}

std::set<std::string> MemoryFileSystem::unsynced() const {
  auto hold = Hold();
  std::set<std::string> files;
  for (const std::string& key : unsynced_) {
    // Rename leaves the old name in the set, so names that no longer exist are passed over here.
    if (nodes_.count(key) != 0) files.insert(key);
  }
  return files;
}

// Holds a directory's lock for as long as the object lives; destroying it frees the key for the
// next TryLockDirectory.
class MemoryFileSystem::Lock : public DirectoryLock {
 public:
  Lock(MemoryFileSystem* fs, std::string key) : fs_(fs), key_(std::move(key)) {}
  ~Lock() override {
    auto hold = fs_->Hold();
    fs_->held_locks_.erase(key_);
  }

 private:
  MemoryFileSystem* fs_;
  std::string key_;
};

std::unique_ptr<DirectoryLock> MemoryFileSystem::TryLockDirectory(std::string_view path, bool* busy, std::string* err) {
  auto hold = Hold();
  const std::string key = Key(path);
  *busy = false;
  Node* dir = Find(key);
  if (dir == nullptr || dir->kind != EntryKind::kDirectory || Fails(Op::kLock, key)) {
    *err = key + ": cannot lock";
    return nullptr;
  }
  // HoldLock fills the same set, so a lock held by the test and one held by a Lock object look
  // alike. Here `busy` tells the caller why it got null, and `err` is left untouched.
  if (held_locks_.count(key) != 0) {
    *busy = true;
    return nullptr;
  }
  held_locks_.insert(key);
  return std::make_unique<Lock>(this, key);
}

}  // namespace quorvo
