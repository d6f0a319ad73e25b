#include "shell/sets/updater/platform.hpp"

#include <fstream>
#include <iterator>

#if defined(_WIN32)
// shellapi.h builds on the types of windows.h, so the order matters.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on
#endif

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

std::vector<std::string> own_command_line_arguments() {
  std::vector<std::string> args;
#if defined(__linux__)
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t start = 0;
  bool first = true;
  while (start < all.size()) {
    std::size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    if (!first) args.push_back(all.substr(start, end - start));
    first = false;
    start = end + 1;
  }
#elif defined(_WIN32)
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; wide && i < count; ++i) {
    int n = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string arg(n > 0 ? static_cast<std::size_t>(n - 1) : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), n, nullptr, nullptr);
    args.push_back(arg);
  }
  if (wide) LocalFree(wide);
#endif
  return args;
}

}  // namespace tv::updater
