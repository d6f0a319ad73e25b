// A verified update package as the installation reads it: its kind by its leading bytes, then the
// installer chosen from it (a bare program or Windows Installer package, or the first of a zip's
// entries that is one) in a temporary folder of its own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>

#include "shell/sets/updater/installer_selection.hpp"
#include "shell/sets/updater/package_kind.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tv::updater;
  const std::span<const std::uint8_t> package(data, size);
  const auto kind = detect_package_kind(package);
  InstallOptions options;
  options.command.installer_args = {"/quiet"};
  options.command.own_arguments = {"--from-update"};
  options.max_unpacked_bytes = 1u << 20;
  const auto prepared = prepare_installer(package, options);
  if (!prepared) return 0;
  if (!kind) std::abort();  // only a package of a known kind yields an installer
  const auto& installer = prepared->installer;
  if (!std::filesystem::is_regular_file(installer.path)) std::abort();
  const auto extension = installer.path.extension();
  if (extension != ".exe" && extension != ".msi") std::abort();
  if (prepared->command.file.empty()) std::abort();
  remove_installer_folder(installer);
  if (std::filesystem::exists(installer.path)) std::abort();
  return 0;
}
