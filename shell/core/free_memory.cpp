/*
 * On glibc, returns malloc's free pages to the system and tells report_memory_given_back, if set,
 * whether malloc_trim released any; elsewhere it does nothing.
 */
#include "shell/core/free_memory.hpp"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>

#include "shell/core/memory_report.hpp"
#endif

namespace tv::shell {

void give_back_free_memory() {
#if defined(__GLIBC__)
  const bool released = malloc_trim(0) == 1;
  if (report_memory_given_back) report_memory_given_back(released);
#endif
}

}  // namespace tv::shell
