#if !defined(_WIN32)

#include <spawn.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "shell/sets/updater/installer_launcher.hpp"

extern char** environ;

namespace tv::updater {
namespace {

class PosixInstallerLauncher final : public InstallerLauncher {
 public:
  shell::Result<void> start(const InstallerCommand& command) override {
    // Unpacked files carry no execute right; the installer we chose must have it.
    struct stat info {};
    if (::stat(command.file.c_str(), &info) == 0 && S_ISREG(info.st_mode))
      ::chmod(command.file.c_str(), (info.st_mode & 07777) | S_IRWXU);

    std::vector<std::string> args{command.file};
    args.insert(args.end(), command.parameters.begin(), command.parameters.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Its own session, so the installer outlives the host that is about to exit.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, command.file.c_str(), nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
      return std::unexpected("could not start the installer " + command.file + ": " +
                             std::strerror(rc));
    return {};
  }
};

}  // namespace

std::unique_ptr<InstallerLauncher> make_platform_installer_launcher() {
  return std::make_unique<PosixInstallerLauncher>();
}

}  // namespace tv::updater

#endif
