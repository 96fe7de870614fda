// The frame parts of a site: pages that another page shows as a frame's
// source (<FRAME SRC=...>, <IFRAME SRC=...>) and that no page links to
// otherwise. They are pieces of another page (a menu, a footer), not pages
// of their own.
#ifndef QUORVO_PAGES_FRAME_PARTS_H_
#define QUORVO_PAGES_FRAME_PARTS_H_

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/progress.h"
#include "walk/page_table.h"

namespace quorvo {

// What a page names: the frames' sources and the links (A, AREA), as
// written, in the order met.
struct NamedPages {
  std::vector<std::string> frame_sources;
  std::vector<std::string> links;
};

// The sources and links of a page's text (HTML, any letter case, values
// quoted or not).
NamedPages NamedIn(std::string_view html);

// The page path that `reference` (an address as a page of `page_path` writes
// it) names, with "\" between folders, under `base_folder` (with its "\"):
// query, fragment and "%XX" escapes resolved, "." and ".." folded; empty when
// it names nothing of the site (another scheme or host, above the base).
std::string ReferencedPath(std::string_view page_path, std::string_view base_folder, std::string_view reference);

// The frame parts among the pages of `table`, by serial, each with the
// serial of the page that shows it: the page of its own above it (a part of
// a part leads to the page framing the first), the first in the table's
// order when several frame it. A part is a page that a page of its own
// frames, or that a part frames, and that no page links to; pages framing
// only each other are pages of their own. Each page is read (its first
// `byte_limit` bytes); a page that cannot be read names nothing.
// Each page read is a step of `progress` (when given); `stopped` (when
// given) is asked before each page: true ends the reading there, with the
// parts found so far.
std::map<int32_t, int32_t> FindFrameParts(FileSystem& fs, const PageTable& table, const std::string& base_folder,
                                          uint64_t byte_limit = 4u << 20, ProgressLine* progress = nullptr,
                                          const std::function<bool()>& stopped = nullptr);

}  // namespace quorvo

#endif  // QUORVO_PAGES_FRAME_PARTS_H_
