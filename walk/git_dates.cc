#include "walk/git_dates.h"

#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/clock.h"
#include "util/encoding.h"

namespace quorvo {
namespace {

// Every run starts so: the folder's own tree, no lock taken, no pager, no
// colours, names unquoted.
std::vector<std::string> GitArguments(const std::string& folder, std::vector<std::string> rest) {
  std::vector<std::string> args{"-C", folder, "--no-optional-locks", "-c", "core.quotepath=off",
                                "-c", "color.ui=never", "-c", "log.showSignature=false"};
  args.insert(args.end(), rest.begin(), rest.end());
  return args;
}

// The page path of a name git gives (UTF-8, "/" between folders, from the
// base folder); empty when it cannot be a page's.
std::string PagePath(std::string_view root, std::string_view name) {
  const std::optional<std::string> system = SystemTextFromUtf8(name);
  if (!system || system->empty()) return std::string();
  std::string path(root);
  if (path.empty() || path.back() != '\\') path += '\\';
  for (char c : *system) path.push_back(c == '/' ? '\\' : c);
  return path;
}

std::vector<std::string_view> NulSplit(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\0', start);
    const std::string_view part = text.substr(start, end == std::string_view::npos ? end : end - start);
    if (!part.empty()) parts.push_back(part);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

}  // namespace

GitDating DateFromGit(Programs& programs, const std::string& host_folder, SiteRecord* record) {
  GitDating dating;
  const std::vector<std::string> cleared{"GIT_"};
  std::string err;
  const auto warn = [&](std::string_view why) {
    dating.warning = Cp1252Literal("Dates de git non lues (") + std::string(why) +
                     Cp1252Literal(") ; les pages gardent la date de leur fichier");
    return dating;
  };
  // Newest first: a name's first commit is its last change. Outside a work
  // tree (or in one with no commit yet) git ends with an error: no dates.
  const ProgramResult log = programs.Run(
      "git",
      GitArguments(host_folder, {"log", "-z", "--format=%x01%ct", "--name-only", "--no-renames", "--relative", "--",
                                 "."}),
      cleared, kGitOutputBound, &err);
  // git missing, or there but not started (no file descriptor or process
  // left): the owner is told which, and the system's reason for the latter.
  if (!log.started) {
    return warn(log.missing ? Cp1252Literal("git introuvable") : Cp1252Literal("git n'a pas pu être lancé : ") + err);
  }
  if (log.cut) return warn(Cp1252Literal("historique trop long"));
  if (log.exit_code != 0) {
    dating.not_a_work_tree = true;
    return dating;
  }
  // The files that differ from their last commit, staged or not, below the
  // folder and named from it.
  const ProgramResult diff = programs.Run(
      "git",
      GitArguments(host_folder, {"diff", "--name-only", "-z", "--no-renames", "--no-ext-diff", "--no-textconv",
                                 "--relative", "HEAD", "--", "."}),
      cleared, kGitOutputBound, &err);
  if (!diff.started || diff.cut || diff.exit_code != 0) return warn(Cp1252Literal("git diff a échoué"));
  std::set<std::string> changed;
  for (std::string_view name : NulSplit(diff.output)) changed.insert(PagePath(record->root, name));

  std::unordered_map<std::string, int64_t> last_change;
  std::string_view rest = log.output;
  while (!rest.empty()) {
    if (rest.front() != '\x01') break;
    const size_t end = rest.find('\x01', 1);
    std::string_view commit = rest.substr(1, end == std::string_view::npos ? end : end - 1);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    const size_t time_end = commit.find('\0');
    if (time_end == std::string_view::npos) continue;
    int64_t seconds = 0;
    for (char c : commit.substr(0, time_end)) {
      if (c < '0' || c > '9') break;
      seconds = seconds * 10 + (c - '0');
    }
    std::string_view names = commit.substr(time_end + 1);
    if (!names.empty() && names.front() == '\n') names.remove_prefix(1);
    for (std::string_view name : NulSplit(names)) last_change.emplace(PagePath(record->root, name), seconds);
  }

  dating.used = true;
  PageTable& pages = record->pages;
  for (int32_t r = 1; r <= pages.size(); ++r) {
    PageRow& row = pages.row(r);
    const auto found = last_change.find(row.path);
    if (found == last_change.end()) continue;
    if (changed.contains(row.path)) {
      ++dating.changed;
      continue;
    }
    row.modified = LocalDateTime(static_cast<std::time_t>(found->second));
    row.modified_ns = found->second * 1'000'000'000;
    ++dating.dated;
  }
  return dating;
}

}  // namespace quorvo
