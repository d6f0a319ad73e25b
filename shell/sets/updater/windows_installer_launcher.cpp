/*
 * Starts the prepared installer on Windows through the shell. It converts the UTF-8 file and
 * parameter text to the wide strings that ShellExecuteW takes. The file builds to nothing on other
 * platforms.
 */
#if defined(_WIN32)

// shellapi.h builds on the types of windows.h, so the order matters.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <string>

#include "shell/sets/updater/installer_launcher.hpp"

namespace tv::updater {
namespace {

// Calls MultiByteToWideChar twice: the first call only measures the wide length, and the second
// writes into a string of that size.
std::wstring widen(const std::string& text) {
  if (text.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

class WindowsInstallerLauncher final : public InstallerLauncher {
 public:
  shell::Result<void> start(const InstallerCommand& command) override {
    std::wstring file = widen(command.file);
    std::wstring parameters = widen(command.parameter_text());
    // The "open" verb with SW_SHOW runs the installer as a visible program without waiting for it
    // to finish.
    HINSTANCE result =
        ShellExecuteW(nullptr, L"open", file.c_str(), parameters.c_str(), nullptr, SW_SHOW);
    // ShellExecuteW reports success with a value above 32.
    if (reinterpret_cast<INT_PTR>(result) <= 32)
      return std::unexpected("could not start the installer " + command.file + " (error " +
                             std::to_string(reinterpret_cast<INT_PTR>(result)) + ")");
    return {};
  }
};

}  // namespace

std::unique_ptr<InstallerLauncher> make_platform_installer_launcher() {
  return std::make_unique<WindowsInstallerLauncher>();
}

}  // namespace tv::updater

#endif
