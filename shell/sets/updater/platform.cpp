/*
 * Chooses at compile time the operating system and CPU architecture names for this build, falling
 * back to "linux" and "unknown"; key() joins them, as in "linux-x86_64".
 */
#include "shell/sets/updater/platform.hpp"

namespace tv::updater {

BuildPlatform build_platform() {
  BuildPlatform p;
#if defined(_WIN32)
  p.target = "windows";
#elif defined(__APPLE__)
  p.target = "darwin";
#else
  p.target = "linux";
#endif
#if defined(__x86_64__) || defined(_M_X64)
  p.arch = "x86_64";
#elif defined(__aarch64__) || defined(_M_ARM64)
  p.arch = "aarch64";
#elif defined(__i386__) || defined(_M_IX86)
  p.arch = "i686";
#elif defined(__arm__)
  p.arch = "armv7";
#else
  p.arch = "unknown";
#endif
  return p;
}

}  // namespace tv::updater
