// The floor of a run's work: the I/O the program cannot avoid, and nothing
// else. Each folder is listed once (readdir), each name that can be a page
// or a folder looked at once (fstatat, relative to its folder; entries the
// listing already types as something else are never looked at), the pages
// the walk takes with the bench's settings (names ending in .htm, none of
// the program's own names, no dot-names, no folder "frame" nor one ending in
// "test", any case) kept; each page changed within the window of days is
// opened relative to its folder (openat) and read until its title ends —
// with --keywords, until its keywords meta too, so that a page without one
// is read to its end. T threads share one queue of folders and pages: the
// walk and the reads overlap. Nothing is written.
//
//   floor [--threads T] [--days D] [--keywords] [--skip NAME]... SITE
//
// Prints on stderr, when asked with --verbose: folders, pages, pages read.
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

// A folder kept open while its listing or its pages need it.
struct folder {
  int fd;
  atomic_int users;
};

// One piece of work: a folder to list, or a page to read.
struct job {
  struct folder* in;  // the folder it is in (NULL for the root)
  char* name;
  int is_page;
  struct job* next;
};

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t wake = PTHREAD_COND_INITIALIZER;
static struct job* queue;  // pages first (pushed at the front), folders after
static struct job* queue_tail;
static int busy;  // threads working on a job
static time_t oldest;
static int strict;
static const char* skipped[16];
static int skipped_count;
static atomic_long folders_seen, pages_seen, pages_read;

static void put(struct job* j) {
  pthread_mutex_lock(&lock);
  j->next = NULL;
  if (j->is_page) {
    // A page is read before the next folder is listed: what a folder holds
    // is done while it is open.
    j->next = queue;
    queue = j;
    if (queue_tail == NULL) queue_tail = j;
  } else {
    if (queue_tail) queue_tail->next = j; else queue = j;
    queue_tail = j;
  }
  pthread_mutex_unlock(&lock);
  pthread_cond_signal(&wake);
}

static void let_go(struct folder* f) {
  if (f && atomic_fetch_sub(&f->users, 1) == 1) {
    close(f->fd);
    free(f);
  }
}

static int ends_with(const char* s, size_t n, const char* end) {
  size_t e = strlen(end);
  return n >= e && strncasecmp(s + n - e, end, e) == 0;
}

static int hidden(const char* name) { return name[0] == '.' || strncasecmp(name, "_vti_", 5) == 0; }

static int takes_folder(const char* name) {
  size_t n = strlen(name);
  if (hidden(name) || ends_with(name, n, "test")) return 0;
  for (int i = 0; i < skipped_count; ++i) if (strcmp(name, skipped[i]) == 0) return 0;
  return 1;
}

static int takes_file(const char* name) {
  static const char* own[] = {"index", "homepage", "search", "recent", "all"};
  if (hidden(name) || !ends_with(name, strlen(name), ".htm")) return 0;
  for (size_t i = 0; i < sizeof own / sizeof *own; ++i) if (strncasecmp(name, own[i], strlen(own[i])) == 0) return 0;
  return 1;
}

// Looks at the marks of buf[*from, have): the end of the title, a keywords
// meta. A mark not ended yet is looked at again once more is read.
static void look(const char* buf, size_t have, size_t* from, int* title, int* keywords) {
  size_t at = *from;
  for (;;) {
    const char* lt = memchr(buf + at, '<', have - at);
    if (lt == NULL) {
      at = have;
      break;
    }
    const char* gt = memchr(lt, '>', (size_t)(buf + have - lt));
    if (gt == NULL) {
      at = (size_t)(lt - buf);
      break;
    }
    const size_t n = (size_t)(gt - lt);
    if (n >= 6 && strncasecmp(lt, "</title", 7) == 0) *title = 1;
    if (n >= 5 && strncasecmp(lt, "<meta", 5) == 0) {
      for (const char* c = lt; c + 8 <= gt; ++c) {
        if ((*c == 'k' || *c == 'K') && strncasecmp(c, "keywords", 8) == 0) {
          *keywords = 1;
          break;
        }
      }
    }
    at = (size_t)(gt - buf) + 1;
  }
  *from = at;
}

static void read_page(struct folder* in, const char* name) {
  int fd = openat(in->fd, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return;
  atomic_fetch_add(&pages_read, 1);
  char buf[65536];
  size_t have = 0, from = 0;
  int title = 0, keywords = 0;
  for (;;) {
    // The first kilobyte holds the title of most pages; what more is read,
    // is read in large pieces.
    ssize_t got = read(fd, buf + have, have == 0 ? 1024 : sizeof buf - have);
    if (got <= 0) break;
    have += (size_t)got;
    look(buf, have, &from, &title, &keywords);
    if (title && (!strict || keywords)) break;
    if (have == sizeof buf) {  // keeps the mark not ended yet
      if (have - from > sizeof buf / 2) from = have - 64;
      memmove(buf, buf + from, have - from);
      have -= from;
      from = 0;
    }
  }
  close(fd);
}

static void list_folder(struct folder* in, const char* name) {
  int fd = in ? openat(in->fd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC) : open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR* dir = fdopendir(dup(fd));
  if (dir == NULL) {
    close(fd);
    return;
  }
  atomic_fetch_add(&folders_seen, 1);
  struct folder* f = malloc(sizeof *f);
  f->fd = fd;
  atomic_init(&f->users, 1);
  struct dirent* e;
  while ((e = readdir(dir)) != NULL) {
    const char* n = e->d_name;
    if (strcmp(n, ".") == 0 || strcmp(n, "..") == 0) continue;
    int maybe_dir = e->d_type == DT_DIR || e->d_type == DT_LNK || e->d_type == DT_UNKNOWN;
    int maybe_page = e->d_type == DT_REG || e->d_type == DT_LNK || e->d_type == DT_UNKNOWN;
    int as_dir = maybe_dir && takes_folder(n), as_page = maybe_page && takes_file(n);
    if (!as_dir && !as_page) continue;
    struct stat st;
    if (fstatat(fd, n, &st, 0) != 0) continue;
    if (S_ISDIR(st.st_mode) ? !as_dir : !(as_page && S_ISREG(st.st_mode))) continue;
    if (S_ISREG(st.st_mode)) atomic_fetch_add(&pages_seen, 1);
    if (S_ISREG(st.st_mode) && st.st_mtime < oldest) continue;
    struct job* j = malloc(sizeof *j);
    j->in = f;
    j->name = strdup(n);
    j->is_page = S_ISREG(st.st_mode);
    atomic_fetch_add(&f->users, 1);
    put(j);
  }
  closedir(dir);
  let_go(f);
}

static void* work(void* unused) {
  (void)unused;
  pthread_mutex_lock(&lock);
  for (;;) {
    while (queue == NULL && busy > 0) pthread_cond_wait(&wake, &lock);
    if (queue == NULL) break;  // nothing queued, no one working: the end
    struct job* j = queue;
    queue = j->next;
    if (queue == NULL) queue_tail = NULL;
    ++busy;
    pthread_mutex_unlock(&lock);
    if (j->is_page) read_page(j->in, j->name); else list_folder(j->in, j->name);
    let_go(j->in);
    free(j->name);
    free(j);
    pthread_mutex_lock(&lock);
    if (--busy == 0 && queue == NULL) pthread_cond_broadcast(&wake);
  }
  pthread_mutex_unlock(&lock);
  pthread_cond_broadcast(&wake);
  return NULL;
}

int main(int argc, char** argv) {
  int threads = 0, days = 600, verbose = 0;
  const char* site = NULL;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--threads") == 0 && i + 1 < argc) threads = atoi(argv[++i]);
    else if (strcmp(argv[i], "--days") == 0 && i + 1 < argc) days = atoi(argv[++i]);
    else if (strcmp(argv[i], "--keywords") == 0) strict = 1;
    else if (strcmp(argv[i], "--verbose") == 0) verbose = 1;
    else if (strcmp(argv[i], "--skip") == 0 && i + 1 < argc && skipped_count < 16) skipped[skipped_count++] = argv[++i];
    else site = argv[i];
  }
  if (site == NULL) {
    fprintf(stderr, "usage: floor [--threads T] [--days D] [--keywords] [--skip NAME]... SITE\n");
    return 2;
  }
  if (threads <= 0) {
    // Two threads a processor the process may use: one waits on the disk
    // while the other works.
    cpu_set_t set;
    threads = sched_getaffinity(0, sizeof set, &set) == 0 ? 2 * CPU_COUNT(&set) : 2;
  }
  oldest = time(NULL) - (time_t)days * 86400;
  struct job* root = malloc(sizeof *root);
  root->in = NULL;
  root->name = strdup(site);
  root->is_page = 0;
  put(root);
  pthread_t* t = malloc(sizeof *t * (size_t)threads);
  for (int i = 1; i < threads; ++i) pthread_create(&t[i], NULL, work, NULL);
  work(NULL);
  for (int i = 1; i < threads; ++i) pthread_join(t[i], NULL);
  if (verbose) {
    fprintf(stderr, "%d threads, %ld folders, %ld pages, %ld read\n", threads, atomic_load(&folders_seen),
            atomic_load(&pages_seen), atomic_load(&pages_read));
  }
  return 0;
}
