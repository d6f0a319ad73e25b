/*
 * Takes a found update from package to running installer in two calls the caller makes in order.
 * download_verified_package fetches the package into memory and checks its signature against the
 * configured key. start_installer turns those verified bytes into a prepared installer command and
 * hands it to a launcher. Neither function keeps state, so the verified bytes pass between them
 * only through the caller.
 */
#include "shell/sets/updater/update_installation.hpp"

#include "shell/sets/updater/installer_selection.hpp"
#include "shell/sets/updater/minisign.hpp"

namespace tv::updater {

shell::Result<std::vector<std::uint8_t>> download_verified_package(const PendingUpdate& update,
                                                                   const UpdaterSettings& settings,
                                                                   HttpOptions http,
                                                                   const ProgressSend& send) {
  // The settings decide insecure transport, overriding whatever the caller's options held.
  http.allow_insecure_transport = settings.dangerous_insecure_transport_protocol;
  // A limit left unset becomes kMaxPackageBytes (512 MiB), so the download is bounded either way.
  if (!http.max_body_bytes) http.max_body_bytes = kMaxPackageBytes;
  auto package = download_package(update.package.url, http, send);
  if (!package) return package;
  // On a bad signature the downloaded bytes are dropped and only the verification error is
  // returned.
  auto verified = verify_package_signature(*package, settings.pubkey, update.package.signature);
  if (!verified) return std::unexpected(verified.error());
  return package;
}

shell::Result<InstallerCommand> start_installer(std::span<const std::uint8_t> verified_package,
                                                const UpdaterSettings& settings,
                                                const InstallationInputs& inputs,
                                                InstallerLauncher& launcher) {
  InstallOptions options;
  options.command.mode = settings.install_mode;
  options.command.installer_args = settings.installer_args;
  options.command.own_arguments = inputs.own_arguments;
  options.command.system_root = inputs.system_root;
  options.max_unpacked_bytes = inputs.max_unpacked_bytes;
  auto prepared = prepare_installer(verified_package, options);
  if (!prepared) return std::unexpected(prepared.error());
  auto started = launch_installer(*prepared, launcher);
  if (!started) return std::unexpected(started.error());
  return prepared->command;
}

}  // namespace tv::updater
