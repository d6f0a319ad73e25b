/*
 * Exposes the self-update to the page as four commands, each run off the main thread through the
 * application's spawn. check asks the endpoints and, when a newer release exists, stores it as a
 * PendingUpdateResource whose resource id is sent back in the record. download, install and
 * download_and_install all name that id. download keeps the verified bytes on the resource so that
 * a later install can start the installer, while download_and_install does both in one task
 * without keeping them. Settings are read once in setup, and a settings failure makes every later
 * call reject with its text.
 */
#include "shell/sets/updater/updater_set.hpp"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/core/app_handle.hpp"
#include "shell/core/arguments.hpp"
#include "shell/core/channel.hpp"
#include "shell/core/resource_table.hpp"
#include "shell/core/result.hpp"
#include "shell/sets/updater/platform.hpp"
#include "shell/sets/updater/update_check.hpp"
#include "shell/sets/updater/update_installation.hpp"
#include "shell/sets/updater/updater_settings.hpp"
#include "shell/sets/updater/updater_test_seam.hpp"

namespace tv::sets {
namespace {

using updater::Json;

// A pending update in the resource table; `download` leaves its verified package here
// for a later `install`.
class PendingUpdateResource final : public shell::Resource {
 public:
  explicit PendingUpdateResource(updater::PendingUpdate update) : update_(std::move(update)) {}

  const updater::PendingUpdate& update() const { return update_; }

  // A second download replaces the kept package. The lock is needed because download and install
  // run in separate spawned tasks that may reach the same resource at once.
  void keep_verified_package(std::vector<std::uint8_t> package) {
    std::lock_guard lock(mutex_);
    verified_package_ = std::move(package);
  }
  // Returns a copy taken under the lock, so install can use it while the resource keeps its own
  // copy for another attempt.
  std::optional<std::vector<std::uint8_t>> verified_package() const {
    std::lock_guard lock(mutex_);
    return verified_package_;
  }

 private:
  const updater::PendingUpdate update_;
  mutable std::mutex mutex_;
  std::optional<std::vector<std::uint8_t>> verified_package_;
};

// The weak function is null unless a test host defines it; in that case no override applies and
// the release settings stand.
UpdaterTestOverrides test_overrides() {
  return updater_test_overrides_from_environment ? updater_test_overrides_from_environment()
                                                 : UpdaterTestOverrides{};
}

std::optional<std::string> system_root() {
  const char* root = std::getenv("SYSTEMROOT");
  return root ? std::optional<std::string>(root) : std::nullopt;
}

class UpdaterSet final : public shell::CommandSet {
 public:
  std::string name() const override { return "updater"; }

  void setup(shell::AppHandle& app, const shell::Json& settings) override {
    current_version_ = app.package_info().version.to_string();
    http_.user_agent = "tolvane-ventrel-updater/" + current_version_;
    // A null settings value is read as an empty object, which then fails for the missing required
    // pubkey rather than for a wrong type.
    auto read =
        updater::read_updater_settings(settings.is_null() ? Json::object() : Json(settings));
    if (!read) {
      settings_error_ = read.error();  // every call then fails with it; the application runs on
      return;
    }
    settings_ = std::move(*read);
    // Overrides apply only after valid settings were read, and an endpoint override replaces the
    // whole list with that single endpoint.
    auto overrides = test_overrides();
    http_.ca_file = overrides.ca_file;
    if (overrides.endpoint) settings_->endpoints = {*overrides.endpoint};
    if (overrides.pubkey) settings_->pubkey = *overrides.pubkey;
  }

  // Returns false for any other command, reporting that this set did not take the call.
  bool handle(shell::Call& call, shell::AppHandle& app) override {
    const auto command = call.command_name();
    if (command == "check") return spawn(call, app, &UpdaterSet::check);
    if (command == "download") return spawn(call, app, &UpdaterSet::download);
    if (command == "install") return spawn(call, app, &UpdaterSet::install);
    if (command == "download_and_install")
      return spawn(call, app, &UpdaterSet::download_and_install);
    return false;
  }

 private:
  // A step answers the call itself on success (or ends the process); its error is the rejection.
  using Step = shell::Result<void> (UpdaterSet::*)(const shell::Call&, shell::AppHandle&);

  // The settings check runs on the calling thread and rejects at once. Only when settings were
  // read does the step run as a spawned task. True is returned either way, because the call has
  // been taken.
  bool spawn(shell::Call& call, shell::AppHandle& app, Step step) {
    if (!settings_) {
      call.responder.reject(settings_error_.value_or("the updater has not been set up"));
      return true;
    }
    // Moved, not copied: the arguments may be large, and copying them would hold the main thread.
    app.spawn([this, call = std::move(call), &app, step] {
      shell::Result<void> done;
      try {
        done = (this->*step)(call, app);
      } catch (const std::exception& e) {
        // Only the libraries throw (memory, JSON access); that still ends just this call.
        done = std::unexpected(std::string(e.what()));
      }
      if (!done) call.responder.reject(done.error());
    });
    return true;
  }

  // The set's HTTP options, with the transfer ending when the application does.
  updater::HttpOptions http_for(const shell::AppHandle& app) const {
    updater::HttpOptions http = http_;
    http.stop = app.stop_token();
    return http;
  }

  shell::Result<void> check(const shell::Call& call, shell::AppHandle& app) {
    updater::CheckInputs inputs{*settings_, current_version_, updater::build_platform(),
                                http_for(app)};
    auto update = updater::check_for_update(inputs);
    if (!update) return std::unexpected(update.error());
    // When there is no newer release, the no-update record is sent and nothing goes into the
    // resource table.
    if (!*update) {
      call.responder.resolve(updater::update_record(std::nullopt, nullptr));
      return {};
    }
    auto resource = std::make_shared<PendingUpdateResource>(std::move(**update));
    // download, install and download_and_install later read this id back through pending_update.
    const shell::ResourceId rid = app.resources().add(resource);
    call.responder.resolve(updater::update_record(rid, &resource->update()));
    return {};
  }

  shell::Result<void> download(const shell::Call& call, shell::AppHandle& app) {
    auto pending = pending_update(call, app);
    if (!pending) return std::unexpected(pending.error());
    // The package reaches the resource only after download_verified_package has checked its
    // signature, so install only finds bytes that passed that check.
    auto package = download_with_progress(call, app, **pending);
    if (!package) return std::unexpected(package.error());
    (*pending)->keep_verified_package(std::move(*package));
    call.responder.resolve(nullptr);
    return {};
  }

  shell::Result<void> install(const shell::Call& call, shell::AppHandle& app) {
    auto pending = pending_update(call, app);
    if (!pending) return std::unexpected(pending.error());
    // An install of an id that has had no successful download is refused.
    auto package = (*pending)->verified_package();
    if (!package)
      return std::unexpected("the update has not been downloaded; call `download` first");
    return install_and_exit(*package, app);
  }

  shell::Result<void> download_and_install(const shell::Call& call, shell::AppHandle& app) {
    auto pending = pending_update(call, app);
    if (!pending) return std::unexpected(pending.error());
    // Here the verified bytes go straight to the installer and are not kept on the resource.
    auto package = download_with_progress(call, app, **pending);
    if (!package) return std::unexpected(package.error());
    return install_and_exit(*package, app);
  }

  // The verified package of the pending update, its progress sent on the call's channel.
  shell::Result<std::vector<std::uint8_t>> download_with_progress(
      const shell::Call& call, const shell::AppHandle& app, const PendingUpdateResource& pending) {
    // The onEvent channel is required; without it the call fails before any request is sent.
    auto channel = progress_channel(call);
    if (!channel) return std::unexpected(channel.error());
    // The progress callback holds the channel by reference, which stays valid because the download
    // finishes before this function returns.
    return updater::download_verified_package(pending.update(), *settings_, http_for(app),
                                              [&](Json m) { channel->send(std::move(m)); });
  }

  shell::Result<void> install_and_exit(const std::vector<std::uint8_t>& package,
                                       shell::AppHandle& app) {
    // The window closed while the package came in: an installer started now would replace the
    // program behind the user's back.
    if (app.stop_token().stop_requested())
      return std::unexpected("the installation was not started because the application is ending");
    auto launcher = updater::make_platform_installer_launcher();
    updater::InstallationInputs inputs{updater::own_command_line_arguments(), system_root()};
    // Exit is requested only after the installer has started. A launch failure returns its error,
    // and the application keeps running.
    auto started = updater::start_installer(package, *settings_, inputs, *launcher);
    if (!started) return std::unexpected(started.error());
    // The installer replaces this program, so the call is never answered.
    app.exit(0);
    return {};
  }

  shell::Result<std::shared_ptr<PendingUpdateResource>> pending_update(
      const shell::Call& call, shell::AppHandle& app) const {
    // If the id cannot be read from the arguments, the call rejects with the reader's error.
    const auto rid = shell::ArgumentReader(call).resource_id();
    if (!rid) return std::unexpected(rid.error());
    // When the table gives nothing for this id, the error names it; for example, id 7 gives "no
    // pending update has the resource id 7".
    auto pending = app.resources().get<PendingUpdateResource>(*rid);
    if (!pending)
      return std::unexpected("no pending update has the resource id " + std::to_string(*rid));
    return pending;
  }

  shell::Result<shell::Channel> progress_channel(const shell::Call& call) const {
    return shell::ArgumentReader(call).channel("onEvent");
  }

  std::string current_version_;
  updater::HttpOptions http_;
  // After setup exactly one of these two is set: settings_ on success, settings_error_ on failure.
  // When both are empty, setup never ran, and spawn reports that case.
  std::optional<updater::UpdaterSettings> settings_;
  std::optional<std::string> settings_error_;
};

}  // namespace

std::unique_ptr<shell::CommandSet> make_updater_set() { return std::make_unique<UpdaterSet>(); }

}  // namespace tv::sets
