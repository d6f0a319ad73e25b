/*
 * Turns a verified package into an installer on disk and the command that starts it. The kind
 * detected from the package's bytes picks the path. A zip archive is unpacked into a new temporary
 * folder and searched for an installer, while a bare program or Windows Installer package is
 * written into one.
 */
#include "shell/sets/updater/installer_selection.hpp"

#include <system_error>

#include "shell/sets/updater/package_kind.hpp"
#include "shell/sets/updater/zip_unpack.hpp"

namespace tv::updater {
namespace {

shell::Result<InstallerFile> unpack_installer(std::span<const std::uint8_t> archive,
                                              std::uint64_t max_unpacked_bytes) {
  auto folder = unpack_zip_into_new_temporary_folder(archive, max_unpacked_bytes);
  if (!folder) return std::unexpected(folder.error());
  auto found = find_installer_in_folder(*folder);
  if (!found) {
    std::error_code ignored;
    // Nothing in the unpacked folder can run, so it is removed before the error is returned.
    std::filesystem::remove_all(*folder, ignored);
    return std::unexpected("binary for the current target not found in the archive");
  }
  return *found;
}

}  // namespace

shell::Result<PreparedInstaller> prepare_installer(std::span<const std::uint8_t> verified_package,
                                                   const InstallOptions& options) {
  auto kind = detect_package_kind(verified_package);
  if (!kind) return std::unexpected(kind.error());
  shell::Result<InstallerFile> installer;
  switch (*kind) {
    case PackageKind::zip:
      installer = unpack_installer(verified_package, options.max_unpacked_bytes);
      break;
    case PackageKind::installer_program:
      installer = write_installer_file(verified_package, InstallerKind::program);
      break;
    case PackageKind::windows_installer_package:
      installer = write_installer_file(verified_package, InstallerKind::windows_installer_package);
      break;
  }
  if (!installer) return std::unexpected(installer.error());
  // The command is built only once the file exists, since it needs the installer's final path.
  return PreparedInstaller{*installer, build_installer_command(*installer, options.command)};
}

}  // namespace tv::updater
