#include "pages/frame_parts.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "util/text.h"

namespace quorvo {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// The value of attribute `attribute` (lower case) in the tag `tag` (its
// text between "<" and ">"), or nothing.
std::optional<std::string> AttributeOf(std::string_view tag, std::string_view attribute) {
  size_t i = 0;
  while (i < tag.size()) {
    while (i < tag.size() && IsSpace(tag[i])) ++i;
    const size_t name_start = i;
    while (i < tag.size() && !IsSpace(tag[i]) && tag[i] != '=') ++i;
    std::string name;
    for (size_t k = name_start; k < i; ++k) name.push_back(Lower(tag[k]));
    while (i < tag.size() && IsSpace(tag[i])) ++i;
    if (i >= tag.size() || tag[i] != '=') {
      if (i == name_start) ++i;
      continue;
    }
    ++i;
    while (i < tag.size() && IsSpace(tag[i])) ++i;
    std::string value;
    if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
      const char quote = tag[i++];
      const size_t end = tag.find(quote, i);
      value = std::string(tag.substr(i, end == std::string_view::npos ? end : end - i));
      i = end == std::string_view::npos ? tag.size() : end + 1;
    } else {
      const size_t start = i;
      while (i < tag.size() && !IsSpace(tag[i])) ++i;
      value = std::string(tag.substr(start, i - start));
    }
    if (name == attribute) return std::string(TrimBlanks(value));
  }
  return std::nullopt;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The page's text, each line end one LF: its bytes as they are where the
// reader gives them and they hold no CR, else gathered in `joined`.
std::string_view PageText(LineReader& in, std::string* joined) {
  if (!in.GivesBytes()) {
    std::string line;
    while (in.ReadLine(&line)) {
      *joined += line;
      *joined += '\n';
    }
    return *joined;
  }
  while (in.ReadMore()) {
  }
  const std::string_view bytes = in.Bytes();
  if (bytes.find('\r') == std::string_view::npos) return bytes;
  joined->reserve(bytes.size());
  for (size_t at = 0; at < bytes.size();) {
    const size_t cr = std::min(bytes.find('\r', at), bytes.size());
    joined->append(bytes.substr(at, cr - at));
    if (cr == bytes.size()) break;
    joined->push_back('\n');
    at = cr + (cr + 1 < bytes.size() && bytes[cr + 1] == '\n' ? 2 : 1);
  }
  return *joined;
}

}  // namespace

NamedPages NamedIn(std::string_view html) {
  NamedPages named;
  size_t at = 0;
  while ((at = html.find('<', at)) != std::string_view::npos) {
    const size_t end = html.find('>', at);
    if (end == std::string_view::npos) break;
    const std::string_view tag = html.substr(at + 1, end - at - 1);
    at = end + 1;
    size_t name_end = 0;
    while (name_end < tag.size() && !IsSpace(tag[name_end])) ++name_end;
    std::string name;
    for (size_t k = 0; k < name_end; ++k) name.push_back(Lower(tag[k]));
    const std::string_view attributes = tag.substr(name_end);
    if (name == "frame" || name == "iframe") {
      if (auto src = AttributeOf(attributes, "src")) named.frame_sources.push_back(*src);
    } else if (name == "a" || name == "area") {
      if (auto href = AttributeOf(attributes, "href")) named.links.push_back(*href);
    }
  }
  return named;
}

std::string ReferencedPath(std::string_view page_path, std::string_view base_folder, std::string_view reference) {
  reference = reference.substr(0, reference.find_first_of("#?"));
  if (reference.empty()) return std::string();
  // A scheme ("http:", "mailto:") or a host ("//host/") is not the site's.
  const size_t colon = reference.find(':');
  if ((colon != std::string_view::npos && reference.find('/') > colon) || reference.starts_with("//")) {
    return std::string();
  }
  std::string decoded;
  for (size_t i = 0; i < reference.size(); ++i) {
    if (reference[i] == '%' && i + 2 < reference.size() && HexValue(reference[i + 1]) >= 0 &&
        HexValue(reference[i + 2]) >= 0) {
      decoded.push_back(static_cast<char>(HexValue(reference[i + 1]) * 16 + HexValue(reference[i + 2])));
      i += 2;
    } else {
      decoded.push_back(reference[i] == '/' ? '\\' : reference[i]);
    }
  }
  std::string base(base_folder);
  if (base.empty() || base.back() != '\\') base += '\\';
  if (!page_path.starts_with(base)) return std::string();
  // The folders below the base, then each part of the reference.
  std::vector<std::string> parts;
  // False when it climbs above the base.
  const auto add = [&](std::string_view text) {
    size_t start = 0;
    while (start <= text.size()) {
      const size_t sep = text.find('\\', start);
      const std::string_view part = text.substr(start, sep == std::string_view::npos ? sep : sep - start);
      if (part == "..") {
        if (parts.empty()) return false;
        parts.pop_back();
      } else if (!part.empty() && part != ".") {
        parts.emplace_back(part);
      }
      if (sep == std::string_view::npos) break;
      start = sep + 1;
    }
    return true;
  };
  if (decoded.front() != '\\') {
    const std::string_view below = page_path.substr(base.size());
    const size_t last = below.rfind('\\');
    if (last != std::string_view::npos) add(below.substr(0, last));
  }
  if (!add(decoded) || parts.empty()) return std::string();
  std::string path = base;
  for (size_t i = 0; i < parts.size(); ++i) path += (i > 0 ? "\\" : "") + parts[i];
  return path;
}

std::map<int32_t, int32_t> FindFrameParts(FileSystem& fs, const PageTable& table, const std::string& base_folder,
                                          uint64_t byte_limit, ProgressLine* progress,
                                          const std::function<bool()>& stopped) {
  // The rows each row frames (another page, once each, in the order met),
  // and the rows some page links to.
  std::vector<std::vector<int32_t>> frames(static_cast<size_t>(table.size()) + 1);
  std::vector<bool> framed(frames.size(), false), linked(frames.size(), false);
  for (int32_t r = 1; r <= table.size(); ++r) {
    if (stopped && stopped()) break;
    if (progress != nullptr && r > 1) progress->Step();
    const PageRow& row = table.row(r);
    std::string err;
    std::unique_ptr<LineReader> in = fs.OpenForReading(row.path, &err);
    if (!in) continue;
    in->LimitTo(byte_limit);
    std::string joined;
    const NamedPages named = NamedIn(PageText(*in, &joined));
    for (const std::string& src : named.frame_sources) {
      // A page framing itself is no part: only another page makes one.
      const std::string path = ReferencedPath(row.path, base_folder, src);
      const int32_t target = path.empty() ? -1 : FindRow(table, path);
      if (target > 0 && target != r && std::find(frames[r].begin(), frames[r].end(), target) == frames[r].end()) {
        frames[r].push_back(target);
        framed[target] = true;
      }
    }
    for (const std::string& href : named.links) {
      const std::string path = ReferencedPath(row.path, base_folder, href);
      const int32_t target = path.empty() ? -1 : FindRow(table, path);
      if (target > 0) linked[target] = true;
    }
  }
  // The pages of their own: those no other page frames, and those a page
  // links to. The parts are the pages they frame, and those the parts frame
  // in turn, no page linking to them; pages that only frame each other,
  // reached from no page of its own, stay pages of their own. Each part
  // leads to the page of its own above it, the first one met in the table's
  // order at the nearest depth.
  std::vector<int32_t> top(frames.size(), 0);
  std::vector<int32_t> level;
  for (int32_t r = 1; r <= table.size(); ++r) {
    if (!framed[r] || linked[r]) level.push_back(r);
  }
  for (const int32_t r : level) top[r] = r;
  std::map<int32_t, int32_t> parts;
  while (!level.empty()) {
    std::vector<int32_t> next;
    for (const int32_t r : level) {
      for (const int32_t target : frames[r]) {
        if (top[target] != 0) continue;
        top[target] = top[r];
        parts[table.row(target).serial] = table.row(top[r]).serial;
        next.push_back(target);
      }
    }
    std::sort(next.begin(), next.end());
    level = std::move(next);
  }
  return parts;
}

}  // namespace quorvo
