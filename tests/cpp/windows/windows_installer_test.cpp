// The updater's Windows pieces on Windows itself (under Wine in this project's test command):
// the platform, the temporary folder, the program's own arguments, and the installer started
// through the real launcher, both an installer program and a Windows Installer package handed
// to the system's msiexec.

#include <gtest/gtest.h>
// tlhelp32.h builds on the types of windows.h, so the order matters.
// clang-format off
#include <windows.h>
#include <tlhelp32.h>
// clang-format on

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "shell/sets/updater/installer_command.hpp"
#include "shell/sets/updater/installer_file.hpp"
#include "shell/sets/updater/installer_launcher.hpp"
#include "shell/sets/updater/platform.hpp"
#include "shell/sets/updater/temporary_folder.hpp"

namespace tv::updater {
namespace {

namespace fs = std::filesystem;

// GetModuleFileNameW with a null module gives the running test program's path, so helper files
// such as install_recorder.exe are found beside it.
fs::path beside_this_program(const wchar_t* name) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  return fs::path(self).parent_path() / name;
}

// A missing file yields an empty vector, which the callers assert against.
std::vector<std::uint8_t> read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// u8string gives UTF-8 as char8_t, and the bytes are copied unchanged into a std::string to
// compare with the recorder's UTF-8 lines.
std::string utf8(const fs::path& path) {
  const auto text = path.u8string();
  return std::string(text.begin(), text.end());
}

// ASSERT_TRUE in a void helper ends only this helper on failure, not the calling test.
void set_environment(const wchar_t* name, const fs::path& value) {
  ASSERT_TRUE(SetEnvironmentVariableW(name, value.c_str()));
}

// What the recording installer wrote: its raw command line, then its arguments as read back.
struct Record {
  // The first line is exactly what GetCommandLineW returned inside the installer.
  std::string command_line;
  std::vector<std::string> arguments;
};

// The installer runs on its own schedule once started; wait for its record. One that never comes
// is the test's hang, which its limit names.
std::optional<Record> wait_for_record(const fs::path& file) {
  while (!fs::exists(file)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The recorder renames its finished file into place, so once the file exists it is complete.
  std::ifstream in(file, std::ios::binary);
  Record record;
  std::getline(in, record.command_line);
  // Each later line is one argument. An empty argument is an empty line, so it comes back as "".
  for (std::string line; std::getline(in, line);) record.arguments.push_back(line);
  return record;
}

// Each process name in the snapshot is compared to msiexec.exe without regard to case. If no
// snapshot can be taken, msiexec counts as not running.
bool msiexec_running() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  bool found = false;
  for (BOOL more = Process32FirstW(snapshot, &entry); more && !found;
       more = Process32NextW(snapshot, &entry))
    found = _wcsicmp(entry.szExeFile, L"msiexec.exe") == 0;
  CloseHandle(snapshot);
  return found;
}

// One installation at a time: msiexec refuses to start another while one runs.
void wait_until_msiexec_has_ended() {
  // After 60 seconds the wait gives up and returns even if msiexec is still running, so a stuck
  // msiexec cannot hang the test forever.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (msiexec_running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// Each test gets a private temporary folder, and TMP and TEMP are redirected into it for the code
// under test.
class WindowsInstaller : public ::testing::Test {
 protected:
  void SetUp() override {
    // A temporary folder of the test's own, with a blank and non-ASCII letters in its path as
    // a user's folder may have.
    scratch_ = make_new_temporary_folder().value();
    temp_ = scratch_ / L"Temp \u7530\u4E2D";
    fs::create_directories(temp_);
    // Both variables point at the same folder, whichever one the code under test reads.
    set_environment(L"TMP", temp_);
    set_environment(L"TEMP", temp_);
    // Child processes inherit this environment, so installers the launcher starts can see the
    // recorder's path.
    set_environment(L"TV_MSI_RECORDER", beside_this_program(L"install_recorder.exe"));
  }
  void TearDown() override {
    // A package case may leave msiexec running, and the next installation would be refused while
    // it runs.
    wait_until_msiexec_has_ended();
    // Removal errors are ignored rather than failing the test during cleanup.
    std::error_code ignored;
    fs::remove_all(scratch_, ignored);
  }

  // Starts `command` through the platform's launcher and returns what the installer recorded.
  std::optional<Record> start_and_record(const PreparedInstaller& prepared) {
    // Each start gets a new record file, so wait_for_record never returns a record left by an
    // earlier start.
    const auto record = scratch_ / ("record-" + std::to_string(++records_) + ".txt");
    // It is set just before launching, so the started installer inherits this record's path.
    set_environment(L"TV_RECORD_FILE", record);
    auto launcher = make_platform_installer_launcher();
    auto started = launch_installer(prepared, *launcher);
    EXPECT_TRUE(started) << (started ? "" : started.error());
    if (!started) return std::nullopt;
    return wait_for_record(record);
  }

  fs::path scratch_, temp_;
  int records_ = 0;
};

// The platform key joins target and arch with a hyphen, as the expected "windows-x86_64" shows.
TEST(WindowsPlatform, IsWindowsX8664) {
  const auto platform = build_platform();
  EXPECT_EQ(platform.target, "windows");
  EXPECT_EQ(platform.arch, "x86_64");
  EXPECT_EQ(platform.key(), "windows-x86_64");
}

// Two calls must give distinct, empty folders whose parent is temp_, and whose names carry the
// update prefix.
TEST_F(WindowsInstaller, TemporaryFoldersAreNewAndInsideTheUsersTemporaryFolder) {
  const auto first = make_new_temporary_folder().value();
  const auto second = make_new_temporary_folder().value();
  EXPECT_NE(first, second);
  for (const auto& folder : {first, second}) {
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
    // Both sides are made canonical, so different spellings of the same folder, including one with
    // a blank and non-ASCII letters, still compare equal.
    EXPECT_EQ(fs::canonical(folder.parent_path()), fs::canonical(temp_));
    EXPECT_EQ(folder.filename().wstring().rfind(L"tolvane-ventrel-update-", 0), 0u);
  }
}

// Each mode maps to fixed leading flags. In the last row the host's own arguments follow "/ARGS",
// and the installer_args from settings come after them.
TEST_F(WindowsInstaller, AnInstallerProgramReceivesExactlyItsCommandLineInEveryMode) {
  const auto recorder = read_bytes(beside_this_program(L"install_recorder.exe"));
  ASSERT_FALSE(recorder.empty());
  struct Case {
    InstallMode mode;
    std::vector<std::string> own_arguments, installer_args;
    const char* parameters;
  };
  const Case cases[] = {
      {InstallMode::passive, {}, {}, "/P /R /UPDATE /ARGS"},
      {InstallMode::quiet, {}, {}, "/S /R /UPDATE /ARGS"},
      {InstallMode::basic_ui, {}, {}, "/UPDATE /ARGS"},
      {InstallMode::passive,
       {"--data=C:\\Samples", "-v"},
       {"/D=C:\\Apps"},
       "/P /R /UPDATE /ARGS --data=C:\\Samples -v /D=C:\\Apps"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameters);
    // Each case writes a new installer file, so every start runs from a fresh path.
    const auto installer = write_installer_file(recorder, InstallerKind::program).value();
    InstallerCommandInputs inputs;
    inputs.mode = c.mode;
    inputs.own_arguments = c.own_arguments;
    inputs.installer_args = c.installer_args;
    const auto command = build_installer_command(installer, inputs);
    // For an installer program, the command starts the unpacked installer itself.
    EXPECT_EQ(command.file, utf8(installer.path));
    const auto record = start_and_record({installer, command});
    ASSERT_TRUE(record) << "the installer did not run";
    // ShellExecuteW puts the program, quoted, before the parameters it was given.
    EXPECT_EQ(record->command_line, "\"" + utf8(installer.path) + "\" " + c.parameters);
    // The installer must read back exactly the parameters the command carried, with no splitting
    // or merging on the way.
    std::vector<std::string> expected = command.parameters;
    EXPECT_EQ(record->arguments, expected);
  }
}

// For a package, the launcher starts msiexec under SYSTEMROOT. The recorder, run from the package,
// writes a line starting "msiexec:" whose fields the test compares.
TEST_F(WindowsInstaller, APackageIsHandedToMsiexecWithItsQuotedPathAndProperties) {
  const auto package = read_bytes(beside_this_program(L"recording.msi"));
  ASSERT_FALSE(package.empty());
  const char* system_root = std::getenv("SYSTEMROOT");
  ASSERT_NE(system_root, nullptr);
  struct Case {
    InstallMode mode;
    std::vector<std::string> own_arguments;
    const char* launch_app_args;
    // Quiet mode gets level 2, while passive and basic_ui both get 3.
    const char* ui_level;  // msiexec's user-interface level: 2 none, 3 basic
  };
  const Case cases[] = {
      {InstallMode::passive, {}, "", "3"},
      {InstallMode::quiet, {}, "", "2"},
      {InstallMode::basic_ui, {}, "", "3"},
      {InstallMode::passive, {"--data=C:\\Samples", "-v"}, "--data=C:\\Samples -v", "3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.launch_app_args);
    // Each case waits for the previous msiexec to end, since a second installation would be
    // refused.
    wait_until_msiexec_has_ended();
    const auto installer =
        write_installer_file(package, InstallerKind::windows_installer_package).value();
    InstallerCommandInputs inputs;
    inputs.mode = c.mode;
    inputs.own_arguments = c.own_arguments;
    inputs.system_root = system_root;
    const auto command = build_installer_command(installer, inputs);
    EXPECT_EQ(command.file, std::string(system_root) + "\\System32\\msiexec.exe");
    const auto record = start_and_record({installer, command});
    ASSERT_TRUE(record) << "msiexec did not run the package";
    // Only the text from "msiexec:" on is compared.
    const auto at = record->command_line.find("msiexec:");
    ASSERT_NE(at, std::string::npos) << record->command_line;
    EXPECT_EQ(record->command_line.substr(at), std::string("msiexec:True|") + c.launch_app_args +
                                                   "|" + c.ui_level + "|" + utf8(installer.path));
  }
}

// The file is a program only by name. The launch must fail with the "could not start the installer
// " prefix, and the folder the installer was written into must be gone.
TEST_F(WindowsInstaller, AnInstallerThatCannotStartLeavesNoFolder) {
  const std::string not_a_program = "MZ but not a program";
  const auto installer =
      write_installer_file(std::vector<std::uint8_t>(not_a_program.begin(), not_a_program.end()),
                           InstallerKind::program)
          .value();
  auto launcher = make_platform_installer_launcher();
  // With default inputs, the command carries no mode, arguments or system root.
  auto started = launch_installer({installer, build_installer_command(installer, {})}, *launcher);
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error().rfind("could not start the installer ", 0), 0u) << started.error();
  EXPECT_FALSE(fs::exists(installer.path.parent_path()));
}

// The parameters are written already quoted in Windows style. Reading them back must undo the
// quoting: "\"with blank\"" gives with blank, escaped quotes become plain quotes, "\"\"" gives an
// empty argument, and non-ASCII UTF-8 text passes through unchanged.
TEST_F(WindowsInstaller, OwnArgumentsAreReadAsWindowsSplitsThem) {
  const auto recorder = read_bytes(beside_this_program(L"install_recorder.exe"));
  const auto installer = write_installer_file(recorder, InstallerKind::program).value();
  InstallerCommand command;
  command.file = utf8(installer.path);
  command.parameters = {"plain", "\"with blank\"", "\"say \\\"hi\\\"\"", "\"\"",
                        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"};
  const auto record = start_and_record({installer, command});
  ASSERT_TRUE(record);
  EXPECT_EQ(record->arguments, (std::vector<std::string>{"plain", "with blank", "say \"hi\"", "",
                                                         "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"}));
}

}  // namespace
}  // namespace tv::updater
