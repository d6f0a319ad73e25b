#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "shell/sets/updater/installer_selection.hpp"
#include "shell/sets/updater/package_kind.hpp"
#include "shell/sets/updater/updater_error.hpp"
#include "shell/sets/updater/zip_unpack.hpp"
#include "test_peers.hpp"

namespace tv::updater {
namespace {

std::vector<std::uint8_t> bytes(std::initializer_list<int> list) {
  std::vector<std::uint8_t> out;
  for (int b : list) out.push_back(static_cast<std::uint8_t>(b));
  return out;
}

std::string failure(const std::function<void()>& action) {
  try {
    action();
  } catch (const UpdaterError& e) {
    return e.what();
  }
  return "";
}

TEST(PackageKind, IsReadFromTheLeadingBytes) {
  EXPECT_EQ(detectPackageKind(bytes({'P', 'K', 3, 4, 0})), PackageKind::Zip);
  EXPECT_EQ(detectPackageKind(bytes({'P', 'K', 5, 6})), PackageKind::Zip);
  EXPECT_EQ(detectPackageKind(bytes({'P', 'K', 7, 8})), PackageKind::Zip);
  EXPECT_EQ(detectPackageKind(bytes({'P', 'K', '0', '0', 'P', 'K', 3, 4})), PackageKind::Zip);
  EXPECT_EQ(detectPackageKind(bytes({'M', 'Z', 0x90})), PackageKind::InstallerProgram);
  EXPECT_EQ(detectPackageKind(bytes({0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1, 0})),
            PackageKind::WindowsInstallerPackage);
  for (auto b : {bytes({}), bytes({'P', 'K'}), bytes({'P', 'K', 1, 2}), bytes({'M'}),
                 bytes({0xD0, 0xCF, 0x11}), bytes({'#', '!'})})
    EXPECT_EQ(failure([&] { detectPackageKind(b); }), "invalid updater binary format");
}

class ZipPackage : public ::testing::Test {
 protected:
  // A temporary folder of the test's own, so folders made by other tests running beside it
  // do not count.
  void SetUp() override {
    std::filesystem::create_directories(scratch_ / "tmp");
    if (const char* old = std::getenv("TMPDIR")) oldTmp_ = old;
    setenv("TMPDIR", (scratch_ / "tmp").c_str(), 1);
  }
  void TearDown() override {
    std::filesystem::remove_all(scratch_);
    if (oldTmp_)
      setenv("TMPDIR", oldTmp_->c_str(), 1);
    else
      unsetenv("TMPDIR");
  }
  std::vector<std::uint8_t> zip(const test::ZipEntries& entries) {
    auto path = scratch_ / "package.zip";
    test::writeZip(path, entries);
    return test::readBytes(path);
  }
  std::size_t updateFoldersInTemp() const {
    std::size_t n = 0;
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
      if (e.path().filename().string().rfind("tolvane-ventrel-update-", 0) == 0) ++n;
    return n;
  }
  std::filesystem::path scratch_ = test::makeScratchFolder();
  std::optional<std::string> oldTmp_;
};

TEST_F(ZipPackage, TheInstallerIsTheEntryWithExactlyExeOrMsi) {
  auto folder =
      unpackZipIntoNewTemporaryFolder(zip({{"readme.txt", "r"}, {"Setup_1.0.4.exe", "MZ..."}}), 0);
  auto found = findInstallerInFolder(folder);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->kind, InstallerKind::Program);
  EXPECT_EQ(found->path.filename(), "Setup_1.0.4.exe");
  EXPECT_EQ(test::readFile(found->path), "MZ...");

  folder = unpackZipIntoNewTemporaryFolder(zip({{"tolvane.msi", "msi"}}), 0);
  ASSERT_TRUE(findInstallerInFolder(folder));
  EXPECT_EQ(findInstallerInFolder(folder)->kind, InstallerKind::WindowsInstallerPackage);

  InstallOptions options;
  auto before = updateFoldersInTemp();
  EXPECT_EQ(failure([&] {
              prepareInstaller(zip({{"SETUP.EXE", "MZ"}, {"notes.txt", "n"}}), options);
            }),
            "binary for the current target not found in the archive");
  EXPECT_EQ(updateFoldersInTemp(), before) << "the unpacked archive must not stay behind";
  // An installer inside a sub-folder is not an entry of the folder itself.
  EXPECT_EQ(failure([&] {
              prepareInstaller(zip({{"bin/setup.exe", "MZ"}}), options);
            }),
            "binary for the current target not found in the archive");
}

TEST_F(ZipPackage, EntriesThatLeaveTheFolderRefuseTheWholeArchive) {
  for (const char* name :
       {"../setup.exe", "a/../../setup.exe", "/tmp/setup.exe", "..\\setup.exe", "C:setup.exe"}) {
    SCOPED_TRACE(name);
    auto before = updateFoldersInTemp();
    auto message = failure([&] {
      unpackZipIntoNewTemporaryFolder(zip({{"ok.exe", "MZ"}, {name, "MZ"}}), 0);
    });
    EXPECT_NE(message.find("outside its folder"), std::string::npos) << message;
    EXPECT_EQ(updateFoldersInTemp(), before) << "nothing may be unpacked";
  }
  EXPECT_FALSE(std::filesystem::exists(scratch_.parent_path() / "setup.exe"));
  EXPECT_TRUE(isContainedEntryName("a/b/../setup.exe"));
  EXPECT_TRUE(isContainedEntryName("..setup.exe"));
}

TEST_F(ZipPackage, UnpackingStopsAtTheSizeLimit) {
  auto before = updateFoldersInTemp();
  auto message = failure([&] {
    unpackZipIntoNewTemporaryFolder(zip({{"big.exe", std::string(100000, 'x')}}), 1000);
  });
  EXPECT_NE(message.find("limit of 1000 bytes"), std::string::npos) << message;
  EXPECT_EQ(updateFoldersInTemp(), before);
}

TEST_F(ZipPackage, BareInstallersAreWrittenWithTheirExtension) {
  InstallOptions options;
  auto program = prepareInstaller(bytes({'M', 'Z', 1, 2}), options).command;
  EXPECT_EQ(std::filesystem::path(program.file).extension(), ".exe");
  EXPECT_EQ(test::readFile(program.file), std::string("MZ\x01\x02", 4));
  auto package =
      prepareInstaller(bytes({0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1}), options).command;
  EXPECT_EQ(package.parameters[0], "/i");
  EXPECT_EQ(std::filesystem::path(package.parameters[1].substr(1, package.parameters[1].size() - 2))
                .extension(),
            ".msi");
}

}  // namespace
}  // namespace tv::updater
