/*
 * Tests how update archives are unpacked into a new temporary folder, how the installer is found
 * in it, and prepare_installer, which either unpacks an archive or writes a bare installer to
 * disk. The fixture points TMPDIR at a private folder, so update_folders_in_temp counts only
 * folders this test made with the "tolvane-ventrel-update-" prefix. Every failing case must leave
 * that count unchanged.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "bytes_and_failures.hpp"
#include "shell/sets/updater/installer_selection.hpp"
#include "shell/sets/updater/package_kind.hpp"
#include "shell/sets/updater/zip_unpack.hpp"
#include "test_peers.hpp"

namespace tv::updater {
namespace {

using test::bytes;
using test::failure;

class ZipPackage : public ::testing::Test {
 protected:
  // A temporary folder of the test's own, so folders made by other tests running beside it
  // do not count.
  void SetUp() override {
    std::filesystem::create_directories(scratch_ / "tmp");
    // The old value is kept so TearDown can restore it, or unset TMPDIR when there was none.
    if (const char* old = std::getenv("TMPDIR")) old_tmp_ = old;
    // On POSIX systems std::filesystem::temp_directory_path reads TMPDIR, so every temporary
    // folder lands under the scratch folder.
    setenv("TMPDIR", (scratch_ / "tmp").c_str(), 1);
  }
  void TearDown() override {
    std::filesystem::remove_all(scratch_);
    if (old_tmp_)
      setenv("TMPDIR", old_tmp_->c_str(), 1);
    else
      unsetenv("TMPDIR");
  }
  std::vector<std::uint8_t> zip(const test::ZipEntries& entries) {
    auto path = scratch_ / "package.zip";
    test::write_zip(path, entries);
    return test::read_bytes(path);
  }
  std::size_t update_folders_in_temp() const {
    std::size_t n = 0;
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
      if (e.path().filename().string().rfind("tolvane-ventrel-update-", 0) == 0) ++n;
    return n;
  }
  std::filesystem::path scratch_ = test::make_scratch_folder();
  std::optional<std::string> old_tmp_;
};

TEST_F(ZipPackage, TheInstallerIsTheEntryWithExactlyExeOrMsi) {
  auto folder = unpack_zip_into_new_temporary_folder(
                    zip({{"readme.txt", "r"}, {"Setup_1.0.4.exe", "MZ..."}}), 0)
                    .value();
  // The text file is skipped and the .exe entry is taken as a program.
  auto found = find_installer_in_folder(folder);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->kind, InstallerKind::program);
  EXPECT_EQ(found->path.filename(), "Setup_1.0.4.exe");
  EXPECT_EQ(test::read_file(found->path), "MZ...");

  folder = unpack_zip_into_new_temporary_folder(zip({{"tolvane.msi", "msi"}}), 0).value();
  ASSERT_TRUE(find_installer_in_folder(folder));
  EXPECT_EQ(find_installer_in_folder(folder)->kind, InstallerKind::windows_installer_package);

  InstallOptions options;
  auto before = update_folders_in_temp();
  // "SETUP.EXE" does not count, because the extension must be exactly lowercase ".exe" or ".msi".
  // The folder unpacked for the search is removed again.
  EXPECT_EQ(failure([&] {
              return prepare_installer(zip({{"SETUP.EXE", "MZ"}, {"notes.txt", "n"}}), options);
            }),
            "binary for the current target not found in the archive");
  EXPECT_EQ(update_folders_in_temp(), before) << "the unpacked archive must not stay behind";
  // An installer inside a sub-folder is not an entry of the folder itself.
  EXPECT_EQ(failure([&] {
              return prepare_installer(zip({{"bin/setup.exe", "MZ"}}), options);
            }),
            "binary for the current target not found in the archive");
}

TEST_F(ZipPackage, EntriesThatLeaveTheFolderRefuseTheWholeArchive) {
  // Parent steps, an absolute path, a backslash parent step and a drive-relative name are each
  // refused. A good entry comes first, yet no folder is made, so the whole archive is checked
  // before anything is written.
  for (const char* name :
       {"../setup.exe", "a/../../setup.exe", "/tmp/setup.exe", "..\\setup.exe", "C:setup.exe"}) {
    SCOPED_TRACE(name);
    auto before = update_folders_in_temp();
    auto message = failure([&] {
      return unpack_zip_into_new_temporary_folder(zip({{"ok.exe", "MZ"}, {name, "MZ"}}), 0);
    });
    EXPECT_NE(message.find("outside its folder"), std::string::npos) << message;
    EXPECT_EQ(update_folders_in_temp(), before) << "nothing may be unpacked";
  }
  // The escaping entry was never written beside the scratch folder.
  EXPECT_FALSE(std::filesystem::exists(scratch_.parent_path() / "setup.exe"));
  // A ".." that stays inside the folder is allowed, and "..setup.exe" is only a name, not a parent
  // step.
  EXPECT_TRUE(is_contained_entry_name("a/b/../setup.exe"));
  EXPECT_TRUE(is_contained_entry_name("..setup.exe"));
}

TEST_F(ZipPackage, UnpackingStopsAtTheSizeLimit) {
  auto before = update_folders_in_temp();
  auto message = failure([&] {
    // A 100000-byte entry against a limit of 1000 fails, and the partly unpacked folder is
    // removed.
    return unpack_zip_into_new_temporary_folder(zip({{"big.exe", std::string(100000, 'x')}}), 1000);
  });
  EXPECT_NE(message.find("limit of 1000 bytes"), std::string::npos) << message;
  EXPECT_EQ(update_folders_in_temp(), before);
}

TEST_F(ZipPackage, BareInstallersAreWrittenWithTheirExtension) {
  InstallOptions options;
  // Bytes starting with "MZ" are written unchanged to a file ending in .exe and run as a program.
  auto program = prepare_installer(bytes({'M', 'Z', 1, 2}), options).value().command;
  EXPECT_EQ(std::filesystem::path(program.file).extension(), ".exe");
  EXPECT_EQ(test::read_file(program.file), std::string("MZ\x01\x02", 4));
  // This byte sequence is taken as a Windows Installer package, so the command is msiexec with /i
  // and the quoted path.
  auto package = prepare_installer(bytes({0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1}), options)
                     .value()
                     .command;
  EXPECT_EQ(package.parameters[0], "/i");
  // parameters[1] is the path in quotes; substr drops the first and last character before the
  // extension is read.
  EXPECT_EQ(std::filesystem::path(package.parameters[1].substr(1, package.parameters[1].size() - 2))
                .extension(),
            ".msi");
}

}  // namespace
}  // namespace tv::updater
