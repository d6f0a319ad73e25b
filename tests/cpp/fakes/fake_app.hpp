#pragma once
// The one stand-in for the running application in C++ tests: a real resource table, tasks run at
// once on the calling thread, a window "main" that answers from plain fields, and an exit or
// restart that is recorded (or, for a probe process, real).

#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "shell/core/app_handle.hpp"
#include "shell/core/channel.hpp"
#include "shell/core/window.hpp"

namespace tv::test {

class FakeWindow : public shell::Window {
 public:
  std::string label_ = "main";
  std::string title_ = "Tolvane Ventrel";
  shell::LogicalSize inner{1000, 650};
  shell::LogicalSize outer{1000, 690};
  shell::LogicalPosition inner_pos{10, 50};
  shell::LogicalPosition outer_pos{10, 10};
  double scale = 1.0;
  bool resizable = true;
  bool maximized = false;

  std::string label() const override { return label_; }
  std::string title() const override { return title_; }
  void set_title(const std::string& t) override { title_ = t; }
  shell::LogicalSize inner_size() const override { return inner; }
  shell::LogicalSize outer_size() const override { return outer; }
  shell::LogicalPosition inner_position() const override { return inner_pos; }
  shell::LogicalPosition outer_position() const override { return outer_pos; }
  double scale_factor() const override { return scale; }
  bool is_resizable() const override { return resizable; }
  bool is_maximized() const override { return maximized; }
  bool is_minimized() const override { return false; }
  bool is_fullscreen() const override { return false; }
  bool is_focused() const override { return true; }
  bool is_visible() const override { return true; }
  bool is_decorated() const override { return true; }
  void toggle_maximize() override { maximized = !maximized; }
  void close() override {}
  std::string webview_url() const override { return "tolvane://localhost/"; }
  void evaluate_script(const std::string&) override {}
  void* native_handle() const override { return nullptr; }
};

// Allows every command; each set's global scope is whatever the test puts in `scopes`.
class FakeAuthority : public shell::AccessAuthority {
 public:
  std::map<std::string, shell::Scope, std::less<>> scopes;
  bool allows(std::string_view, const shell::Caller&) const override { return true; }
  bool checks_host_commands() const override { return false; }
  shell::Scope global_scope(std::string_view set) const override {
    const auto it = scopes.find(set);
    return it == scopes.end() ? shell::Scope{} : it->second;
  }
};

class NoAssets : public shell::Assets {
 public:
  std::optional<shell::Bytes> get(std::string_view) const override { return std::nullopt; }
  std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>> iter() const override {
    return {};
  }
  std::vector<shell::ScriptHash> csp_hashes(std::string_view) const override { return {}; }
};

class FakeApp : public shell::AppHandle {
 public:
  FakeApp() {
    config_.product_name = "Tolvane Ventrel";
    config_.app.windows.push_back(shell::WindowConfig{});
    package_.name = "tolvane-ventrel";
    package_.version = shell::SemVer{1, 0, 3, "", ""};
  }

  shell::Config config_;
  shell::PackageInfo package_;
  FakeAuthority authority;
  // The authority the sets see in place of `authority`, when a test lends one.
  const shell::AccessAuthority* lent_authority = nullptr;
  NoAssets no_assets;
  shell::ResourceTable table;
  FakeWindow main_window;
  std::optional<int> exit_code;
  int restarts = 0;
  // A probe process that stands in for the host ends for real.
  bool exit_for_real = false;
  // What the application requests when it ends; a test requests it to stop its tasks.
  std::stop_source stopping;

  const shell::Config& config() const override { return config_; }
  const shell::PackageInfo& package_info() const override { return package_; }
  const shell::AccessAuthority& access() const override {
    return lent_authority ? *lent_authority : authority;
  }
  const shell::Assets& assets() const override { return no_assets; }
  shell::ResourceTable& resources() override { return table; }
  void spawn(std::function<void()> task) override { task(); }
  std::stop_token stop_token() const override { return stopping.get_token(); }
  void run_on_main_thread(std::function<void()> task) override { task(); }
  shell::Window* window(const std::string& label) override {
    return label == main_window.label_ ? &main_window : nullptr;
  }
  void exit(int code) override {
    if (exit_for_real) std::exit(code);
    exit_code = code;
  }
  void restart() override { ++restarts; }
};

// Collects the channel messages a page would receive, from any thread.
class RecordingSink : public shell::ChannelSink {
 public:
  std::vector<std::pair<std::uint64_t, shell::Json>> messages;
  void deliver(std::uint64_t id, shell::Json message) override {
    std::lock_guard lock(mutex_);
    messages.emplace_back(id, std::move(message));
  }

 private:
  std::mutex mutex_;
};

}  // namespace tv::test
