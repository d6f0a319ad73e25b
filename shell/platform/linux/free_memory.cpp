/*
 * Tunes and trims glibc's heap; with other C libraries both calls do nothing.
 */
#include "shell/platform/free_memory.hpp"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>

#include "shell/platform/memory_report.hpp"
#endif

namespace tv::shell::platform {

void give_back_free_memory() {
#if defined(__GLIBC__)
  // malloc_trim returns 1 only when some memory went back to the system; the test hook hears this
  // only where it is defined.
  const bool released = malloc_trim(0) == 1;
  if (report_memory_given_back) report_memory_given_back(released);
#endif
}

void keep_large_blocks_returnable() {
#if defined(__GLIBC__)
  // Setting either threshold stops glibc from moving both.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace tv::shell::platform
