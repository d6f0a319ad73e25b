// The installer of the Windows tests. It writes, as UTF-8 lines into the file that
// TV_RECORD_FILE names, the command line it was started with exactly as it received it, then
// each argument as the updater reads a program's own arguments. It then fails, so a Windows
// Installer package that runs it as its custom action stops there and installs nothing.

#include <windows.h>

#include <fstream>
#include <string>

#include "shell/platform/own_process.hpp"

namespace {

std::string utf8(const wchar_t* text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(n > 1 ? static_cast<std::size_t>(n - 1) : 0, '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace

int wmain() {
  wchar_t record[32768];
  if (!GetEnvironmentVariableW(L"TV_RECORD_FILE", record, 32768)) return 2;
  const std::wstring target(record);
  // Written beside and renamed, so the test never reads half a record.
  const std::wstring partial = target + L".partial";
  {
    std::ofstream out(partial.c_str(), std::ios::binary | std::ios::trunc);
    out << utf8(GetCommandLineW()) << '\n';
    for (const auto& argument : tv::shell::platform::own_command_line_arguments())
      out << argument << '\n';
    if (!out.flush()) return 3;
  }
  if (!MoveFileExW(partial.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) return 4;
  return 1;
}
