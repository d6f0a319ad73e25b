#include "shell/sets/updater/installer_selection.hpp"

#include <fstream>

#include "shell/sets/updater/package_kind.hpp"
#include "shell/sets/updater/temporary_folder.hpp"
#include "shell/sets/updater/updater_error.hpp"
#include "shell/sets/updater/zip_unpack.hpp"

namespace tv::updater {
namespace {

void removeFolderQuietly(const std::filesystem::path& folder) {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace

std::optional<InstallerFile> findInstallerInFolder(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    auto extension = entry.path().extension();
    if (extension == ".exe") return InstallerFile{InstallerKind::Program, entry.path()};
    if (extension == ".msi")
      return InstallerFile{InstallerKind::WindowsInstallerPackage, entry.path()};
  }
  return std::nullopt;
}

InstallerFile writeInstallerFile(std::span<const std::uint8_t> package, InstallerKind kind) {
  auto folder = makeNewTemporaryFolder();
  auto path = folder / (kind == InstallerKind::Program ? "installer.exe" : "installer.msi");
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(package.data()),
            static_cast<std::streamsize>(package.size()));
  if (!out.flush()) {
    out.close();
    removeFolderQuietly(folder);
    throw UpdaterError("could not write the installer to " + path.string());
  }
  return InstallerFile{kind, path};
}

void removeInstallerFolder(const InstallerFile& installer) {
  removeFolderQuietly(installer.path.parent_path());
}

PreparedInstaller prepareInstaller(std::span<const std::uint8_t> verifiedPackage,
                                   const InstallOptions& options) {
  InstallerFile installer;
  switch (detectPackageKind(verifiedPackage)) {
    case PackageKind::Zip: {
      auto folder = unpackZipIntoNewTemporaryFolder(verifiedPackage, options.maxUnpackedBytes);
      auto found = findInstallerInFolder(folder);
      if (!found) {
        removeFolderQuietly(folder);
        throw UpdaterError("binary for the current target not found in the archive");
      }
      installer = *found;
      break;
    }
    case PackageKind::InstallerProgram:
      installer = writeInstallerFile(verifiedPackage, InstallerKind::Program);
      break;
    case PackageKind::WindowsInstallerPackage:
      installer = writeInstallerFile(verifiedPackage, InstallerKind::WindowsInstallerPackage);
      break;
  }
  return PreparedInstaller{installer, buildInstallerCommand(installer, options.command)};
}

}  // namespace tv::updater
