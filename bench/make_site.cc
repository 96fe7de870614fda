// Generates a site for benchmarks: a seeded tree of HTML pages with titles,
// some with a keywords meta, dates spread over a number of days.
//
// make_site DIR [--pages N] [--fanout F] [--per-dir P] [--size BYTES]
//               [--keywords SHARE] [--days D] [--seed S]
#include <sys/stat.h>
#include <sys/time.h>
#include <utime.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace {

struct Options {
  std::string dir;
  long pages = 10000;
  int fanout = 8;         // subfolders per folder
  int per_dir = 40;       // pages per folder
  long size = 6000;       // bytes per page, roughly
  double keywords = 0.5;  // share of pages with a keywords meta
  int days = 900;         // dates spread over this many days back
  unsigned seed = 1;
};

const char* kWords[] = {"voyage",   "recette", "été",      "Rome",    "Lisbonne", "tarte", "pommes",
                        "musée",    "photos",  "archives", "cuisine", "montagne", "plage", "forêt",
                        "histoire", "rivière", "château",  "marché",  "œuvre",    "jardin"};

std::string Words(std::mt19937& rng, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    if (i) out += ' ';
    out += kWords[rng() % (sizeof kWords / sizeof *kWords)];
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  // The folder comes first: "--help" there asks for the usage, not a site.
  if (argc < 2 || argv[1][0] == '-') {
    std::fprintf(stderr,
                 "usage: make_site DIR [--pages N] [--fanout F] [--per-dir P] [--size B] "
                 "[--keywords SHARE] [--days D] [--seed S]\n");
    return 2;
  }
  o.dir = argv[1];
  for (int i = 2; i + 1 < argc; i += 2) {
    std::string k = argv[i];
    const char* v = argv[i + 1];
    if (k == "--pages")
      o.pages = std::atol(v);
    else if (k == "--fanout")
      o.fanout = std::atoi(v);
    else if (k == "--per-dir")
      o.per_dir = std::atoi(v);
    else if (k == "--size")
      o.size = std::atol(v);
    else if (k == "--keywords")
      o.keywords = std::atof(v);
    else if (k == "--days")
      o.days = std::atoi(v);
    else if (k == "--seed")
      o.seed = static_cast<unsigned>(std::atol(v));
  }
  std::mt19937 rng(o.seed);
  std::uniform_real_distribution<double> unit(0, 1);
  const time_t now = std::time(nullptr);
  std::string filler;
  while (static_cast<long>(filler.size()) < o.size) filler += "<p>" + Words(rng, 12) + ".</p>\r\n";

  // Folders are made breadth first: folder k holds folders k*fanout+1 .. k*fanout+fanout.
  std::vector<std::string> folders = {o.dir};
  ::mkdir(o.dir.c_str(), 0755);
  long written = 0;
  for (size_t f = 0; written < o.pages; ++f) {
    while (folders.size() <= f * o.fanout + o.fanout && folders.size() * o.per_dir < static_cast<size_t>(o.pages) * 2) {
      size_t parent = (folders.size() - 1) / o.fanout;
      std::string path = folders[parent] + "/d" + std::to_string(folders.size());
      ::mkdir(path.c_str(), 0755);
      folders.push_back(path);
    }
    for (int p = 0; p < o.per_dir && written < o.pages; ++p, ++written) {
      std::string path = folders[f % folders.size()] + "/page" + std::to_string(written) + ".htm";
      std::FILE* out = std::fopen(path.c_str(), "wb");
      if (!out) {
        std::perror(path.c_str());
        return 1;
      }
      std::string head = "<HTML>\r\n<HEAD>\r\n<TITLE>" + Words(rng, 4) + "</TITLE>\r\n";
      if (unit(rng) < o.keywords) head += "<META NAME=\"KEYWORDS\" CONTENT=\"" + Words(rng, 5) + "\">\r\n";
      head += "</HEAD>\r\n<BODY>\r\n";
      std::fputs(head.c_str(), out);
      std::fwrite(filler.data(), 1, filler.size(), out);
      std::fputs("</BODY>\r\n</HTML>\r\n", out);
      std::fclose(out);
      struct utimbuf times;
      times.actime = times.modtime = now - static_cast<time_t>(unit(rng) * o.days * 86400.0);
      ::utime(path.c_str(), &times);
    }
  }
  std::printf("%ld pages in %zu folders under %s\n", written, folders.size(), o.dir.c_str());
  return 0;
}
