/*
 * Declares test doubles for the shell. A window keeps its state in plain public fields. An access
 * authority allows every call and hands out a scope per set from a map. An app handle runs spawned
 * and main-thread tasks inline and records exit and restart requests. A sink records channel
 * messages. call_set and its CallOutcome complete the set. Tests set public fields before a call
 * and read them back after it.
 */
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/core/app_handle.hpp"
#include "shell/core/call.hpp"
#include "shell/core/channel.hpp"
#include "shell/core/command_set.hpp"

namespace tv::sets::testing {

// A window that answers from plain fields.
class FakeWindow : public shell::platform::Window {
 public:
  // window() matches only this label.
  std::string label_ = "main";
  std::string title_ = "Tolvane Ventrel";
  shell::platform::LogicalSize inner{1000, 650};
  // Outer size and position differ from the inner ones by 40 units at the top: 690 - 650 and 50 -
  // 10.
  shell::platform::LogicalSize outer{1000, 690};
  shell::platform::LogicalPosition inner_pos{10, 50};
  shell::platform::LogicalPosition outer_pos{10, 10};
  double scale = 1.0;
  bool resizable = true;
  bool maximized = false;

  std::string label() const override { return label_; }
  std::string title() const override { return title_; }
  void set_title(const std::string& t) override { title_ = t; }
  shell::platform::LogicalSize inner_size() const override { return inner; }
  shell::platform::LogicalSize outer_size() const override { return outer; }
  shell::platform::LogicalPosition inner_position() const override { return inner_pos; }
  shell::platform::LogicalPosition outer_position() const override { return outer_pos; }
  double scale_factor() const override { return scale; }
  bool is_resizable() const override { return resizable; }
  bool is_maximized() const override { return maximized; }
  // These states are fixed; only maximized can change, through toggle_maximize.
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

class FakeAuthority : public shell::AccessAuthority {
 public:
  std::map<std::string, shell::Scope, std::less<>> scopes;
  // Every command is allowed for every caller.
  bool allows(std::string_view, const shell::Caller&) const override { return true; }
  shell::Scope global_scope(std::string_view set) const override {
    const auto it = scopes.find(set);
    // A set with no entry gets a default-built Scope.
    return it == scopes.end() ? shell::Scope{} : it->second;
  }
};

// Runs spawned and posted tasks at once, on the calling thread.
class FakeApp : public shell::AppHandle {
 public:
  FakeApp();

  shell::Config config_;
  shell::PackageInfo package_;
  FakeAuthority authority;
  shell::ResourceTable table;
  FakeWindow main_window;
  // Empty until exit is called, then holds the last code passed.
  std::optional<int> exit_code;
  int restarts = 0;

  const shell::Config& config() const override { return config_; }
  const shell::PackageInfo& package_info() const override { return package_; }
  const shell::AccessAuthority& access() const override { return authority; }
  const shell::Assets& assets() const override;
  shell::ResourceTable& resources() override { return table; }
  void spawn(std::function<void()> task) override { task(); }
  void run_on_main_thread(std::function<void()> task) override { task(); }
  // Any label other than main_window's gives null.
  shell::platform::Window* window(const std::string& label) override {
    return label == main_window.label_ ? &main_window : nullptr;
  }
  void exit(int code) override { exit_code = code; }
  void restart() override { ++restarts; }
};

// Collects the channel messages a page would receive.
class RecordingSink : public shell::ChannelSink {
 public:
  // Kept in delivery order, with the channel id of each message.
  std::vector<std::pair<std::uint64_t, shell::Json>> messages;
  void deliver(std::uint64_t id, shell::Json message) override {
    messages.emplace_back(id, std::move(message));
  }
};

// One call and the answer it got.
struct CallOutcome {
  bool handled = false;
  std::optional<shell::Answer> answer;

  // Neither resolved nor rejected holds until an answer has arrived.
  bool resolved() const { return answer && answer->kind != shell::Answer::Kind::error; }
  bool rejected() const { return answer && answer->kind == shell::Answer::Kind::error; }
  // Requires an answer to be present.
  const shell::Json& value() const { return answer->value; }
};

// Sends `command` with JSON arguments (or a raw body with `beside`) to `set` from the window
// "main" of a local page, and returns what it answered.
CallOutcome call_set(shell::CommandSet& set, FakeApp& app, const std::string& command,
                     shell::Json arguments = shell::Json::object(),
                     std::optional<shell::Bytes> raw = std::nullopt,
                     shell::Json beside = shell::Json::object(),
                     std::shared_ptr<shell::ChannelSink> sink = nullptr);

}  // namespace tv::sets::testing
