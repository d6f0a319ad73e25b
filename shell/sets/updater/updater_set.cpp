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
#include "shell/sets/updater/platform.hpp"
#include "shell/sets/updater/update_check.hpp"
#include "shell/sets/updater/update_installation.hpp"
#include "shell/sets/updater/updater_error.hpp"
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

  void keepVerifiedPackage(std::vector<std::uint8_t> package) {
    std::lock_guard lock(mutex_);
    verifiedPackage_ = std::move(package);
  }
  std::optional<std::vector<std::uint8_t>> verifiedPackage() const {
    std::lock_guard lock(mutex_);
    return verifiedPackage_;
  }

 private:
  const updater::PendingUpdate update_;
  mutable std::mutex mutex_;
  std::optional<std::vector<std::uint8_t>> verifiedPackage_;
};

UpdaterTestOverrides testOverrides() {
  return updater_test_overrides_from_environment ? updater_test_overrides_from_environment()
                                                 : UpdaterTestOverrides{};
}

std::optional<std::string> systemRoot() {
  const char* root = std::getenv("SYSTEMROOT");
  return root ? std::optional<std::string>(root) : std::nullopt;
}

class UpdaterSet final : public shell::CommandSet {
 public:
  std::string name() const override { return "updater"; }

  void setup(shell::AppHandle& app, const shell::Json& settings) override {
    currentVersion_ = app.package_info().version.to_string();
    http_.userAgent = "tolvane-ventrel-updater/" + currentVersion_;
    try {
      settings_ =
          updater::readUpdaterSettings(settings.is_null() ? Json::object() : Json(settings));
    } catch (const updater::UpdaterError& e) {
      settingsError_ = e.what();  // every call then fails with it; the application runs on
      return;
    }
    auto overrides = testOverrides();
    http_.caFile = overrides.caFile;
    if (overrides.endpoint) settings_->endpoints = {*overrides.endpoint};
    if (overrides.pubkey) settings_->pubkey = *overrides.pubkey;
  }

  bool handle(shell::Call& call, shell::AppHandle& app) override {
    const auto command = call.command_name();
    if (command == "check") return spawn(call, app, &UpdaterSet::check);
    if (command == "download") return spawn(call, app, &UpdaterSet::download);
    if (command == "install") return spawn(call, app, &UpdaterSet::install);
    if (command == "download_and_install") return spawn(call, app, &UpdaterSet::downloadAndInstall);
    return false;
  }

 private:
  using Step = void (UpdaterSet::*)(const shell::Call&, shell::AppHandle&);

  bool spawn(shell::Call& call, shell::AppHandle& app, Step step) {
    if (!settings_) {
      call.responder.reject(settingsError_.value_or("the updater has not been set up"));
      return true;
    }
    app.spawn([this, call, &app, step] {
      try {
        (this->*step)(call, app);
      } catch (const std::exception& e) {
        call.responder.reject(std::string(e.what()));
      }
    });
    return true;
  }

  void check(const shell::Call& call, shell::AppHandle& app) {
    updater::CheckInputs inputs{*settings_, currentVersion_, updater::buildPlatform(), http_};
    auto update = updater::checkForUpdate(inputs);
    if (!update) {
      call.responder.resolve(updater::updateRecord(std::nullopt, nullptr));
      return;
    }
    auto resource = std::make_shared<PendingUpdateResource>(std::move(*update));
    const shell::ResourceId rid = app.resources().add(resource);
    call.responder.resolve(updater::updateRecord(rid, &resource->update()));
  }

  void download(const shell::Call& call, shell::AppHandle& app) {
    auto pending = pendingUpdate(call, app);
    auto channel = progressChannel(call);
    pending->keepVerifiedPackage(updater::downloadVerifiedPackage(
        pending->update(), *settings_, http_, [&](Json m) { channel.send(std::move(m)); }));
    call.responder.resolve(nullptr);
  }

  void install(const shell::Call& call, shell::AppHandle& app) {
    auto pending = pendingUpdate(call, app);
    auto package = pending->verifiedPackage();
    if (!package)
      throw updater::UpdaterError("the update has not been downloaded; call `download` first");
    installAndExit(*package, app);
  }

  void downloadAndInstall(const shell::Call& call, shell::AppHandle& app) {
    auto pending = pendingUpdate(call, app);
    auto channel = progressChannel(call);
    auto package = updater::downloadVerifiedPackage(pending->update(), *settings_, http_,
                                                    [&](Json m) { channel.send(std::move(m)); });
    installAndExit(package, app);
  }

  void installAndExit(const std::vector<std::uint8_t>& package, shell::AppHandle& app) {
    auto launcher = updater::makePlatformInstallerLauncher();
    updater::InstallationInputs inputs{updater::ownCommandLineArguments(), systemRoot()};
    updater::startInstaller(package, *settings_, inputs, *launcher);
    // The installer replaces this program, so the call is never answered.
    app.exit(0);
  }

  std::shared_ptr<PendingUpdateResource> pendingUpdate(const shell::Call& call,
                                                       shell::AppHandle& app) const {
    auto value = shell::read_argument(call, "rid");
    if (!value) throw updater::UpdaterError(value.error());
    const auto& rid = **value;
    if (!rid.is_number_integer() || rid.get<std::int64_t>() < 0 ||
        rid.get<std::uint64_t>() > UINT32_MAX)
      throw updater::UpdaterError(shell::invalid_args_text("rid", call.command_name(),
                                                           shell::invalid_type_reason(rid, "u32")));
    auto pending = app.resources().get<PendingUpdateResource>(rid.get<shell::ResourceId>());
    if (!pending)
      throw updater::UpdaterError("no pending update has the resource id " + rid.dump());
    return pending;
  }

  shell::Channel progressChannel(const shell::Call& call) const {
    auto value = shell::read_argument(call, "onEvent");
    if (!value) throw updater::UpdaterError(value.error());
    auto channel = shell::Channel::from_argument(**value, call);
    if (!channel)
      throw updater::UpdaterError(shell::invalid_args_text(
          "onEvent", call.command_name(), shell::invalid_type_reason(**value, "a channel")));
    return *channel;
  }

  std::string currentVersion_;
  updater::HttpOptions http_;
  std::optional<updater::UpdaterSettings> settings_;
  std::optional<std::string> settingsError_;
};

}  // namespace

std::unique_ptr<shell::CommandSet> make_updater_set() { return std::make_unique<UpdaterSet>(); }

}  // namespace tv::sets
