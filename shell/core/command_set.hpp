#pragma once

#include <string>
#include <vector>

#include "shell/core/call.hpp"
#include "shell/core/json.hpp"

namespace tv::shell {

class AppHandle;

// A named group of host commands ("process", "updater", "dialog", "fs", "opener", built-ins
// such as "app" and "window"), reached as "plugin:<name>|<command>".
class CommandSet {
 public:
  virtual ~CommandSet() = default;

  // Fixed by the set itself.
  virtual std::string name() const = 0;

  // Scripts injected into every page at document start, before the page's own scripts.
  virtual std::vector<std::string> page_scripts() const { return {}; }

  // Called once on the main thread before the window opens, with the configuration's
  // command-set settings entry for this set's name (null when there is none).
  virtual void setup(AppHandle& app, const Json& settings) {
    (void)app;
    (void)settings;
  }

  // Runs on the main thread. Returns false, leaving the call unanswered, when the set has no
  // command of that name; the shell then rejects it with "Command {} not found". Returning true
  // means the set has answered or will answer through call.responder (long work goes to
  // AppHandle::spawn).
  virtual bool handle(Call& call, AppHandle& app) = 0;
};

}  // namespace tv::shell
