/*
 * Picks, by output kind, the recognizer that decides whether a path holds this program's own work.
 */
#include "pages/own_output.h"

#include "pages/feed.h"
#include "pages/page_stage.h"
#include "pages/sitemap.h"
#include "pages/text_index.h"

namespace quorvo {

// Both sitemap kinds share one check; for kTextIndex the `empty` result is dropped.
bool IsOwnOutput(FileSystem& fs, const std::string& path, OutputKind kind) {
  switch (kind) {
    case OutputKind::kPage:
      return IsGeneratedPage(fs, path);
    case OutputKind::kFeed:
      return IsOwnFeed(fs, path);
    case OutputKind::kSitemap:
    case OutputKind::kSitemapPart:
      return IsOwnSitemap(fs, path);
    case OutputKind::kTextIndex: {
      bool empty = false;
      return TextIndexFolderIsOurs(fs, path, &empty);
    }
  }
  // A kind without a case above counts as not ours.
  return false;
}

}  // namespace quorvo
