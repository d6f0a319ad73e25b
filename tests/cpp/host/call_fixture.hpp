#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/core/call.hpp"

namespace tv::test {

// A call whose answer is kept for the test; answers are delivered at once on the calling thread.
struct RecordedCall {
  std::shared_ptr<std::vector<shell::Answer>> answers =
      std::make_shared<std::vector<shell::Answer>>();
  shell::Call call;

  explicit RecordedCall(std::string command, shell::Json args = shell::Json::object())
      : call{std::move(command),
             shell::CallArguments{std::move(args), std::nullopt, shell::Json::object()},
             shell::Caller{
                 shell::Origin{shell::Origin::Kind::local, "tolvane://localhost/index.html"},
                 "main", "main"},
             shell::Responder(
                 [answers = answers](shell::Answer a) { answers->push_back(std::move(a)); },
                 [](std::function<void()> task) { task(); }),
             nullptr} {}
};

}  // namespace tv::test

#include <stdexcept>

#include "shell/core/app_handle.hpp"

namespace tv::test {

// An application with nothing in it, for code that must not need one.
class EmptyApp final : public shell::AppHandle {
 public:
  const shell::Config& config() const override { throw std::logic_error("no config"); }
  const shell::PackageInfo& package_info() const override { throw std::logic_error("no package"); }
  const shell::AccessAuthority& access() const override { throw std::logic_error("no authority"); }
  const shell::Assets& assets() const override { throw std::logic_error("no assets"); }
  shell::ResourceTable& resources() override { return resources_; }
  void spawn(std::function<void()> task) override { task(); }
  void run_on_main_thread(std::function<void()> task) override { task(); }
  shell::platform::Window* window(const std::string&) override { return nullptr; }
  void exit(int) override {}
  void restart() override {}

 private:
  shell::ResourceTable resources_;
};

}  // namespace tv::test
