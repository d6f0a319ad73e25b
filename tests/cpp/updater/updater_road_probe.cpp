// A host stand-in for the whole update road: it runs the updater set's "check" and then
// "download_and_install" with the settings file named by its first argument, exactly as the
// page would, and lets the set end the process. Exit 3 means the set answered with an error.

#include <iostream>

#include "shell/sets/updater/updater_set.hpp"
#include "test_peers.hpp"
#include "tests/cpp/fakes/recorded_call.hpp"

int main(int argc, char** argv) {
  using namespace tv::updater::test;
  using tv::test::RecordedCall;
  if (argc < 2) return 2;
  tv::test::FakeApp app;
  app.exit_for_real = true;
  auto set = tv::sets::make_updater_set();
  set->setup(app, tv::shell::Json::parse(read_file(argv[1])));

  RecordedCall check("plugin:updater|check", tv::shell::Json::object());
  set->handle(check.call, app);
  if (!check.answer() || check.answer()->kind == tv::shell::Answer::Kind::error) {
    std::cerr << "check failed\n";
    return 3;
  }
  const auto update = check.answer()->value;
  std::cout << update.dump() << std::endl;

  RecordedCall install("plugin:updater|download_and_install",
                       tv::shell::Json{{"onEvent", {{"__channel__", 1u}}}, {"rid", update["rid"]}});
  set->handle(install.call, app);
  if (install.answer()) std::cerr << install.answer()->value.dump() << "\n";
  return 3;
}
