// Whether a file of the base folder is one this program wrote, for each kind
// of the run's outputs (settings/outputs.h).
#ifndef QUORVO_PAGES_OWN_OUTPUT_H_
#define QUORVO_PAGES_OWN_OUTPUT_H_

#include <string>

#include "platform/file_system.h"
#include "settings/outputs.h"

namespace quorvo {

// A page by its title (IsGeneratedPage), a feed by its generator element
// (IsOwnFeed), a sitemap, index or part by its marker (IsOwnSitemap), each
// also as the version before the markers wrote it. False for a file that
// cannot be read.
bool IsOwnOutput(FileSystem& fs, const std::string& path, OutputKind kind);

}  // namespace quorvo

#endif  // QUORVO_PAGES_OWN_OUTPUT_H_
