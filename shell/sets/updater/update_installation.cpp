#include "shell/sets/updater/update_installation.hpp"

#include "shell/sets/updater/installer_selection.hpp"
#include "shell/sets/updater/minisign.hpp"

namespace tv::updater {

std::vector<std::uint8_t> downloadVerifiedPackage(const PendingUpdate& update,
                                                  const UpdaterSettings& settings, HttpOptions http,
                                                  const ProgressSend& send) {
  http.allowInsecureTransport = settings.dangerousInsecureTransportProtocol;
  if (!http.maxBodyBytes) http.maxBodyBytes = kMaxPackageBytes;
  auto package = downloadPackage(update.package.url, http, send);
  verifyPackageSignature(package, settings.pubkey, update.package.signature);
  return package;
}

InstallerCommand startInstaller(std::span<const std::uint8_t> verifiedPackage,
                                const UpdaterSettings& settings, const InstallationInputs& inputs,
                                InstallerLauncher& launcher) {
  InstallOptions options;
  options.command.mode = settings.installMode;
  options.command.installerArgs = settings.installerArgs;
  options.command.ownArguments = inputs.ownArguments;
  options.command.systemRoot = inputs.systemRoot;
  options.maxUnpackedBytes = inputs.maxUnpackedBytes;
  PreparedInstaller prepared = prepareInstaller(verifiedPackage, options);
  try {
    launcher.start(prepared.command);
  } catch (...) {
    removeInstallerFolder(prepared.installer);  // nothing will run from it
    throw;
  }
  return prepared.command;
}

}  // namespace tv::updater
