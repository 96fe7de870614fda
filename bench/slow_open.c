// A network disk, roughly: preloaded (LD_PRELOAD), it makes each open of a
// page (a name ending in .htm or .html) wait 1 ms, as a round trip to a file
// server does. Listings and dates are left as fast as the local disk's.
//   cc -shared -fPIC -O2 -o slow_open.so slow_open.c -ldl
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <string.h>
#include <strings.h>
#include <time.h>

static void wait_if_page(const char* path) {
  const size_t n = strlen(path);
  if ((n > 4 && strcasecmp(path + n - 4, ".htm") == 0) || (n > 5 && strcasecmp(path + n - 5, ".html") == 0)) {
    const struct timespec ms = {0, 1000000};
    nanosleep(&ms, NULL);
  }
}

#define WRAP_OPEN(name)                                                  \
  int name(const char* path, int flags, ...) {                           \
    static int (*real)(const char*, int, ...);                           \
    if (!real) real = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, #name); \
    va_list args;                                                        \
    va_start(args, flags);                                               \
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0; \
    va_end(args);                                                        \
    wait_if_page(path);                                                  \
    return real(path, flags, mode);                                      \
  }
#define WRAP_OPENAT(name)                                                \
  int name(int dir, const char* path, int flags, ...) {                  \
    static int (*real)(int, const char*, int, ...);                      \
    if (!real) real = (int (*)(int, const char*, int, ...))dlsym(RTLD_NEXT, #name); \
    va_list args;                                                        \
    va_start(args, flags);                                               \
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0; \
    va_end(args);                                                        \
    wait_if_page(path);                                                  \
    return real(dir, path, flags, mode);                                 \
  }

WRAP_OPEN(open)
WRAP_OPEN(open64)
WRAP_OPENAT(openat)
WRAP_OPENAT(openat64)
