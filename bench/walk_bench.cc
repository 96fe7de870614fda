// Times the counting walk and one filtered walk on a real site, several runs,
// and prints the median time and the time per page.
//
// walk_bench SITE_DIR [RUNS] [THREADS]
// THREADS: how many folders the walk may list at once (the real file
// system's own number when not given).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/real_file_system.h"
#include "platform/window_system.h"
#include "walk/walk.h"

namespace {

using quorvo::QuietWindowSystem;

// The real file system, listing as many folders at once as asked.
class Listing : public quorvo::RealFileSystem {
 public:
  explicit Listing(int threads) : threads_(threads) {}
  int ConcurrentReads() const override { return threads_ > 0 ? threads_ : RealFileSystem::ConcurrentReads(); }

 private:
  int threads_;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: walk_bench SITE_DIR [RUNS] [THREADS]\n");
    return 2;
  }
  std::string root = std::string(argv[1]) + "\\";
  int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  Listing fs(argc > 3 ? std::atoi(argv[3]) : 0);
  QuietWindowSystem ui;
  // The filtered walk: the frame folder passed over, and cgi-bin.
  quorvo::WalkFilter filtered;
  filtered.skip_frame = true;
  filtered.excluded = "cgi-bin";
  struct Walk {
    const char* name;
    quorvo::WalkFilter filter;
  } walks[] = {{"counting walk", quorvo::CountingFilter()}, {"filtered walk", filtered}};
  for (const Walk& w : walks) {
    std::vector<double> times;
    int32_t pages = 0;
    for (int i = 0; i < runs; ++i) {
      quorvo::PageTable table;
      quorvo::SiteRecord record;
      auto start = std::chrono::steady_clock::now();
      if (w.filter.counting) {
        // As a run walks: folders listed ahead by the run's threads.
        const int listers = quorvo::Threads::SizesFor(quorvo::Threads::UsableCores(),
                                                      fs.OpenFilesLeft(), fs.ConcurrentReads())
                                .listers;
        quorvo::Threads threads(listers);
        quorvo::RecordSite(fs, ui, root, &record, 0, &threads, listers);
        pages = record.pages.size();
      } else {
        quorvo::Walk(fs, ui, root, w.filter, &table);
        pages = table.size();
      }
      times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    double median = Median(times);
    std::printf("%-20s %8d pages  median %8.3f s  %7.2f us/page\n", w.name, pages, median,
                pages ? median * 1e6 / pages : 0.0);
  }
  return 0;
}
