/*
 * Supplies the shell::AppHandle that the updater tests run commands against. Its access check
 * allows everything and its assets are empty. Its config and package info are defaults apart from
 * the name and version. RecordingChannels keeps every channel message it is given. RecordedCall
 * builds a shell::Call whose responder stores the answer in a shared slot and whose channels feed
 * a RecordingChannels, so a test can run a command and then read both.
 */
#pragma once

// A stand-in for the running shell: real resource table and channels, tasks run at once,
// and the exit either recorded (in-process tests) or real (the road probe).

#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

#include "shell/core/app_handle.hpp"
#include "shell/core/call.hpp"
#include "shell/core/channel.hpp"

namespace tv::updater::test {

class NoAccess final : public shell::AccessAuthority {
 public:
  // Every command is allowed, so tests reach the command's own code.
  bool allows(std::string_view, const shell::Caller&) const override { return true; }
  shell::Scope global_scope(std::string_view) const override { return {}; }
};

class NoAssets final : public shell::Assets {
 public:
  std::optional<shell::Bytes> get(std::string_view) const override { return std::nullopt; }
  std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>> iter() const override {
    return {};
  }
  std::vector<shell::ScriptHash> csp_hashes(std::string_view) const override { return {}; }
};

class FakeApp final : public shell::AppHandle {
 public:
  explicit FakeApp(bool exitForReal = false) : exitForReal_(exitForReal) {
    info_.name = "Tolvane Ventrel";
    // The literal is a valid version, so the parsed result is dereferenced without a check.
    info_.version = *shell::parse_semver("1.0.3");
  }
  const shell::Config& config() const override { return config_; }
  const shell::PackageInfo& package_info() const override { return info_; }
  const shell::AccessAuthority& access() const override { return access_; }
  const shell::Assets& assets() const override { return assets_; }
  shell::ResourceTable& resources() override { return resources_; }
  // Running tasks at once, on the calling thread, lets asynchronous commands finish before the
  // call returns, so a test can check their results straight afterwards.
  void spawn(std::function<void()> task) override { task(); }
  void run_on_main_thread(std::function<void()> task) override { task(); }
  // No label names a window here; commands needing one get nullptr.
  shell::platform::Window* window(const std::string&) override { return nullptr; }
  void exit(int code) override {
    // std::exit does not return, so exitCode is only recorded when the exit is not real.
    if (exitForReal_) std::exit(code);
    exitCode = code;
  }
  void restart() override {}

  // Empty until exit is called.
  std::optional<int> exitCode;

 private:
  bool exitForReal_;
  shell::Config config_;
  shell::PackageInfo info_;
  NoAccess access_;
  NoAssets assets_;
  shell::ResourceTable resources_;
};

class RecordingChannels final : public shell::ChannelSink {
 public:
  void deliver(std::uint64_t channel, shell::Json message) override {
    // The lock serialises concurrent deliver calls that push onto messages.
    std::lock_guard lock(mutex_);
    messages.push_back({channel, std::move(message)});
  }
  std::vector<std::pair<std::uint64_t, shell::Json>> messages;

 private:
  std::mutex mutex_;
};

// A call as the page would make it, with its answer kept.
struct RecordedCall {
  // Declared before `call`, whose responder captures them.
  std::shared_ptr<std::optional<shell::Answer>> answer =
      std::make_shared<std::optional<shell::Answer>>();
  // Held through a shared_ptr so that the call's channels field can share ownership of the same
  // recorder.
  std::shared_ptr<RecordingChannels> channels = std::make_shared<RecordingChannels>();
  shell::Call call;

  // The responder captures its own copy of the answer pointer, so the slot it writes outlives this
  // object if the responder does. Its second function runs the given work immediately.
  RecordedCall(std::string command, shell::Json arguments)
      : call{std::move(command),
             shell::CallArguments{std::move(arguments), std::nullopt, shell::Json::object()},
             shell::Caller{},
             shell::Responder([a = answer](shell::Answer result) { *a = std::move(result); },
                              [](std::function<void()> f) { f(); }),
             nullptr} {
    call.channels = channels;
  }
};

}  // namespace tv::updater::test
