/*
 * Puts installers on disk, each in a temporary folder of its own, and starts them, so removing an
 * installer's parent folder clears everything that came with it. A failed write or a failed start
 * removes that folder before the error is returned.
 */
#include "shell/sets/updater/installer_file.hpp"

#include <fstream>
#include <system_error>

#include "shell/sets/updater/temporary_folder.hpp"

namespace tv::updater {
namespace {

void remove_folder_quietly(const std::filesystem::path& folder) {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace

std::optional<InstallerFile> find_installer_in_folder(const std::filesystem::path& folder) {
  std::error_code ec;
  // An error opening or stepping through the folder ends the loop and gives nullopt, just as
  // finding no match does.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const auto extension = it->path().extension();
    if (extension == ".exe") return InstallerFile{InstallerKind::program, it->path()};
    if (extension == ".msi")
      return InstallerFile{InstallerKind::windows_installer_package, it->path()};
  }
  return std::nullopt;
}

shell::Result<InstallerFile> write_installer_file(std::span<const std::uint8_t> package,
                                                  InstallerKind kind) {
  auto folder = make_new_temporary_folder();
  if (!folder) return std::unexpected(folder.error());
  auto path = *folder / (kind == InstallerKind::program ? "installer.exe" : "installer.msi");
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(package.data()),
            static_cast<std::streamsize>(package.size()));
  // A failed open leaves the stream failed, so this one check also catches it; the half-written
  // folder is removed before the error.
  if (!out.flush()) {
    out.close();
    remove_folder_quietly(*folder);
    return std::unexpected("could not write the installer to " + path.string());
  }
  return InstallerFile{kind, path};
}

void remove_installer_folder(const InstallerFile& installer) {
  // The installer sits directly in its temporary folder, either written there or found at the top
  // of the unpacked archive, so its parent is that folder.
  remove_folder_quietly(installer.path.parent_path());
}

shell::Result<void> launch_installer(const PreparedInstaller& prepared,
                                     InstallerLauncher& launcher) {
  auto started = launcher.start(prepared.command);
  if (!started) remove_installer_folder(prepared.installer);
  return started;
}

}  // namespace tv::updater
