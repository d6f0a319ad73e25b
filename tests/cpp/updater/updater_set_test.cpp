/*
 * Drives the updater command set end to end against a shared local HTTPS peer, using recorded
 * calls on a fake app. Most tests publish a manifest and a signed zip package, build a set whose
 * settings point at it, then send "check", "download", "install" or "download_and_install". The
 * fixture points TV_UPDATER_TEST_CA_FILE at the peer's CA file and TMPDIR at a scratch folder, so
 * unpacked installers land where the tests can look for them. The packaged installer is a shell
 * script that records its arguments in a marker file, and the fake app's exit_code shows whether
 * the set ended the host. The last test runs the probe program as its own process, so the real
 * exit is exercised too.
 */
#include "shell/sets/updater/updater_set.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "shell/sets/updater/platform.hpp"
#include "test_peers.hpp"
#include "tests/cpp/fakes/recorded_call.hpp"

#ifndef TV_UPDATER_ROAD_PROBE
#error "TV_UPDATER_ROAD_PROBE must name the probe program"
#endif

namespace tv::updater {
namespace {

using shell::Answer;

// The installer of the test: a script that writes the parameters it was started with.
std::string installer_script(const std::filesystem::path& marker) {
  // Each argument is printed on its own line, so "/P" and "/R" give the marker "/P\n/R\n". The
  // lines go to "<marker>.tmp" and are then moved into place, so wait_for_file never sees a
  // half-written marker.
  return "#!/bin/sh\nprintf '%s\\n' \"$@\" > " + test::shell_quote(marker.string() + ".tmp") +
         " && mv " + test::shell_quote(marker.string() + ".tmp") + " " +
         test::shell_quote(marker.string()) + "\n";
}

// The detached installer writes its marker on its own schedule; an installer that never runs is
// the test's hang, which its limit names.
void wait_for_file(const std::filesystem::path& file) {
  while (!std::filesystem::exists(file)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// Every test gets a fresh scratch folder, marker path and package, and shares the singleton peer.
class UpdaterSet : public ::testing::Test {
 protected:
  void SetUp() override {
    // This is set before any set is made, because make_set runs setup only inside the test body.
    setenv("TV_UPDATER_TEST_CA_FILE", peer_.ca_file().c_str(), 1);
    // Installers are unpacked into the test's own folder, which goes with the test.
    std::filesystem::create_directories(scratch_ / "tmp");
    // The optional tells an unset TMPDIR from an empty one, so TearDown can restore exactly the
    // state it found.
    if (const char* old = std::getenv("TMPDIR")) old_tmp_ = old;
    // The set's temporary folders, which start with "tolvane-ventrel-update-", appear here, and
    // the failure tests scan this folder for leftovers.
    setenv("TMPDIR", (scratch_ / "tmp").c_str(), 1);
    marker_ = scratch_ / "installer-ran";
    package_ = scratch_ / "update.zip";
    // The package holds a decoy file and "install.exe". The failure test shows that a package
    // holding only "SETUP.EXE" is refused with "binary for the current target not found".
    test::write_zip(package_, {{"notes.txt", "n"}, {"install.exe", installer_script(marker_)}});
  }

  // TMPDIR is restored before the scratch folder is removed, so later tests never point at a
  // deleted folder.
  void TearDown() override {
    if (old_tmp_)
      setenv("TMPDIR", old_tmp_->c_str(), 1);
    else
      unsetenv("TMPDIR");
    std::filesystem::remove_all(scratch_);
  }

  // Publishes a release 1.0.4 for this platform whose package is `package_`, signed by `signer`.
  std::string publish(const std::string& name, const test::MinisignKey& signer) {
    // The package URL is derived from `name`, so each publication on the shared peer gets its own
    // paths.
    peer_.serve_file(name + "-package", package_);
    // The manifest uses the per-platform form, keyed by build_platform().key(). Other tests serve
    // the flat form, with "url" and "signature" at the top level.
    Json manifest = {{"version", "1.0.4"},
                     {"notes", "Faster charts"},
                     {"platforms",
                      {{build_platform().key(),
                        {{"url", peer_.url(name + "-package")},
                         {"signature", signer.signature_base64(package_)}}}}}};
    // The returned URL is the one a test puts into the settings' "endpoints".
    peer_.serve(name, {{"status", 200}, {"body", manifest.dump()}});
    return peer_.url(name);
  }

  // Passive installMode is why the expected installer arguments begin "/P /R /UPDATE /ARGS". Only
  // the key of test::signing_key() is trusted, so packages signed by other_signing_key() must fail
  // verification.
  Json settings(const std::string& endpoint) const {
    return Json{{"dialog", true},
                {"endpoints", {endpoint}},
                {"pubkey", test::signing_key().pubkey_base64()},
                {"windows", {{"installMode", "passive"}}}};
  }

  // It expects handle() to accept the command, and it expects every channel message to arrive on
  // channel 9, the id all tests pass. With no recorded answer it returns an error answer, so
  // checks on kind still fail loudly.
  Answer call(shell::CommandSet& set, const std::string& command, Json args,
              std::vector<Json>* messages = nullptr) {
    tv::test::RecordedCall c("plugin:updater|" + command, std::move(args));
    EXPECT_TRUE(set.handle(c.call, app_));
    if (messages)
      for (auto& [id, m] : c.channels->messages) {
        EXPECT_EQ(id, 9u);
        messages->push_back(m);
      }
    return c.answer().value_or(Answer{Answer::Kind::error, Json("no answer"), {}});
  }

  // A new set per call, so one test can swap settings by replacing `set`.
  std::unique_ptr<shell::CommandSet> make_set(const Json& s) {
    auto set = sets::make_updater_set();
    set->setup(app_, s);
    return set;
  }

  // The peer is one process-wide instance, which is why each test serves under its own names.
  test::HttpsPeer& peer_ = test::HttpsPeer::instance();
  tv::test::FakeApp app_;
  // This runs when the fixture is constructed, before SetUp, which relies on it.
  std::filesystem::path scratch_ = test::make_scratch_folder();
  std::filesystem::path marker_, package_;
  std::optional<std::string> old_tmp_;
};

// An empty endpoint list is accepted by setup and reported only when "check" runs. A command the
// set doesn't know makes handle() return false rather than answer.
TEST_F(UpdaterSet, SettingsFailuresReachTheCaller) {
  auto set = make_set(Json{{"endpoints", Json::array()}, {"pubkey", "K"}});
  auto answer = call(*set, "check", Json::object());
  EXPECT_EQ(answer.kind, Answer::Kind::error);
  EXPECT_EQ(answer.value, "Updater does not have any endpoints set.");
  EXPECT_EQ(set->name(), "updater");
  tv::test::RecordedCall unknown("plugin:updater|skip", Json::object());
  EXPECT_FALSE(set->handle(unknown.call, app_));
}

// A 204 with no body means no update: "available" is false and "rid" is null.
TEST_F(UpdaterSet, CheckAnswersTheUpdateRecordAndKeepsThePendingUpdate) {
  peer_.serve("set-no-update", {{"status", 204}, {"length", "none"}});
  auto none = call(*make_set(settings(peer_.url("set-no-update"))), "check", Json::object());
  ASSERT_EQ(none.kind, Answer::Kind::json);
  EXPECT_EQ(none.value["available"], false);
  EXPECT_TRUE(none.value["rid"].is_null());

  // Two checks against a published 1.0.4 must each register a new pending update as an app
  // resource.
  auto set = make_set(settings(publish("set-check", test::signing_key())));
  auto first = call(*set, "check", Json::object());
  auto second = call(*set, "check", Json::object());
  ASSERT_EQ(first.kind, Answer::Kind::json) << first.value.dump();
  EXPECT_EQ(first.value["available"], true);
  EXPECT_EQ(first.value["currentVersion"], "1.0.3");
  EXPECT_EQ(first.value["version"], "1.0.4");
  EXPECT_EQ(first.value["body"], "Faster charts");
  EXPECT_NE(first.value["rid"], second.value["rid"]) << "each check adds a pending update";
  EXPECT_NE(app_.resources().get_any(first.value["rid"].get<shell::ResourceId>()), nullptr);
}

// Exit code 0 on the fake app means the set ended the host after starting the installer. Progress
// arrives as "Started", which carries the package size as contentLength, then "Finished".
TEST_F(UpdaterSet, DownloadAndInstallStartsTheInstallerInPassiveModeThenExits) {
  auto set = make_set(settings(publish("set-road", test::signing_key())));
  auto update = call(*set, "check", Json::object());
  std::vector<Json> messages;
  auto answer = call(*set, "download_and_install",
                     {{"onEvent", {{"__channel__", 9u}}}, {"rid", update.value["rid"]}}, &messages);
  EXPECT_EQ(app_.exit_code, 0);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front()["event"], "Started");
  EXPECT_EQ(messages.front()["data"]["contentLength"], std::filesystem::file_size(package_));
  EXPECT_EQ(messages.back()["event"], "Finished");

  wait_for_file(marker_);
  // The installer receives the passive-mode flags, then the host's own arguments, one per line, as
  // the script writes them.
  std::string expected = "/P\n/R\n/UPDATE\n/ARGS\n";
  for (const auto& a : own_command_line_arguments()) expected += a + "\n";
  EXPECT_EQ(test::read_file(marker_), expected);
}

// The first half signs with a key the settings don't trust, and the second rewrites the package
// after signing. Both must answer an error, leave exit_code unset and leave no marker.
TEST_F(UpdaterSet, NothingIsStartedWhenVerificationFails) {
  auto set = make_set(settings(publish("set-foreign", test::other_signing_key())));
  auto update = call(*set, "check", Json::object());
  auto answer = call(*set, "download_and_install",
                     {{"onEvent", {{"__channel__", 9u}}}, {"rid", update.value["rid"]}});
  EXPECT_EQ(answer.kind, Answer::Kind::error);
  EXPECT_FALSE(app_.exit_code);
  EXPECT_FALSE(std::filesystem::exists(marker_));

  // A package changed after signing fails the same way.
  auto sig = test::signing_key().signature_base64(package_);
  test::write_zip(package_, {{"install.exe", installer_script(marker_) + "# changed\n"}});
  peer_.serve_file("set-tampered-package", package_);
  peer_.serve(
      "set-tampered",
      {{"status", 200},
       {"body",
        Json{{"version", "1.0.4"}, {"url", peer_.url("set-tampered-package")}, {"signature", sig}}
            .dump()}});
  // This manifest uses the flat form, with no "platforms" map.
  set = make_set(settings(peer_.url("set-tampered")));
  update = call(*set, "check", Json::object());
  answer = call(*set, "download_and_install",
                {{"onEvent", {{"__channel__", 9u}}}, {"rid", update.value["rid"]}});
  EXPECT_EQ(answer.kind, Answer::Kind::error);
  EXPECT_NE(answer.value.get<std::string>().find("does not match"), std::string::npos)
      << answer.value.dump();
  EXPECT_FALSE(app_.exit_code);
}

// Both packages pass verification and fail only at installation. Each must report its own text and
// leave no "tolvane-ventrel-update-" folder under scratch_/tmp.
TEST_F(UpdaterSet, AFailedInstallationLeavesNoTemporaryFolder) {
  const std::pair<const char*, test::ZipEntries> packages[] = {
      {"binary for the current target not found in the archive",
       {{"notes.txt", "n"}, {"SETUP.EXE", installer_script(marker_)}}},
      // Chosen, but no program the system can start.
      {"could not start the installer", {{"install.exe", "MZ but not a program"}}},
  };
  // Every iteration re-publishes under the same names with a freshly written package and a freshly
  // made set.
  for (const auto& [text, entries] : packages) {
    SCOPED_TRACE(text);
    test::write_zip(package_, entries);
    auto set = make_set(settings(publish("set-failed-install", test::signing_key())));
    auto update = call(*set, "check", Json::object());
    auto answer = call(*set, "download_and_install",
                       {{"onEvent", {{"__channel__", 9u}}}, {"rid", update.value["rid"]}});
    EXPECT_EQ(answer.kind, Answer::Kind::error);
    EXPECT_NE(answer.value.get<std::string>().find(text), std::string::npos) << answer.value.dump();
    EXPECT_FALSE(app_.exit_code);
    // rfind(prefix, 0) == 0 tests for a prefix, so any entry that starts with the update folder's
    // prefix fails.
    for (const auto& entry : std::filesystem::directory_iterator(scratch_ / "tmp"))
      EXPECT_NE(entry.path().filename().string().rfind("tolvane-ventrel-update-", 0), 0u)
          << entry.path();
  }
}

// "install" before "download" is refused. "download" alone finishes without ending the host, and
// only the following "install" sets exit code 0 and starts the installer.
TEST_F(UpdaterSet, DownloadThenInstall) {
  auto set = make_set(settings(publish("set-two-steps", test::signing_key())));
  auto update = call(*set, "check", Json::object());
  Json rid = update.value["rid"];
  auto early = call(*set, "install", {{"rid", rid}});
  EXPECT_EQ(early.kind, Answer::Kind::error);
  std::vector<Json> messages;
  auto downloaded =
      call(*set, "download", {{"onEvent", {{"__channel__", 9u}}}, {"rid", rid}}, &messages);
  EXPECT_EQ(downloaded.kind, Answer::Kind::json);
  EXPECT_EQ(messages.back()["event"], "Finished");
  EXPECT_FALSE(app_.exit_code);
  call(*set, "install", {{"rid", rid}});
  EXPECT_EQ(app_.exit_code, 0);
  wait_for_file(marker_);
}

// The peer sends part of the package body and then holds it. Requesting a stop at that moment must
// end the download with an error, with no "Finished" event, no exit and no installer run.
TEST_F(UpdaterSet, AnApplicationThatEndsStopsTheDownloadAndStartsNoInstaller) {
  peer_.serve("set-stalled-package",
              {{"status", 200}, {"bodyFile", package_.string()}, {"stall", "body"}});
  Json manifest = {{"version", "1.0.4"},
                   {"url", peer_.url("set-stalled-package")},
                   {"signature", test::signing_key().signature_base64(package_)}};
  peer_.serve("set-stalled", {{"status", 200}, {"body", manifest.dump()}});
  auto set = make_set(settings(peer_.url("set-stalled")));
  auto update = call(*set, "check", Json::object());
  ASSERT_EQ(update.kind, Answer::Kind::json) << update.value.dump();

  // The window closes while the server holds the package half sent.
  std::thread closing([&] {
    // The stop is requested only once the peer reports the stall, so it falls mid-download rather
    // than before it.
    peer_.wait_for_stall("set-stalled-package");
    app_.stopping.request_stop();
  });
  std::vector<Json> messages;
  auto answer = call(*set, "download_and_install",
                     {{"onEvent", {{"__channel__", 9u}}}, {"rid", update.value["rid"]}}, &messages);
  // The thread is joined after the call returns, so the stop has reached app_ before the answer is
  // checked.
  closing.join();
  ASSERT_EQ(answer.kind, Answer::Kind::error);
  EXPECT_NE(answer.value.get<std::string>().find("stopped because the application is ending"),
            std::string::npos)
      << answer.value.dump();
  for (const auto& m : messages) EXPECT_NE(m["event"], "Finished");
  EXPECT_FALSE(app_.exit_code);
  EXPECT_FALSE(std::filesystem::exists(marker_));
}

// The download is verified first, and the stop comes between download and install. The install
// must then be refused before anything is unpacked.
TEST_F(UpdaterSet, AVerifiedPackageIsNotInstalledOnceTheApplicationEnds) {
  auto set = make_set(settings(publish("set-ending", test::signing_key())));
  Json rid = call(*set, "check", Json::object()).value["rid"];
  ASSERT_EQ(call(*set, "download", {{"onEvent", {{"__channel__", 9u}}}, {"rid", rid}}).kind,
            Answer::Kind::json);
  app_.stopping.request_stop();
  auto answer = call(*set, "install", {{"rid", rid}});
  EXPECT_EQ(answer.kind, Answer::Kind::error);
  EXPECT_EQ(answer.value, "the installation was not started because the application is ending");
  EXPECT_FALSE(app_.exit_code);
  // The installer would write its marker at once; its folder shows it was never unpacked.
  for (const auto& entry : std::filesystem::directory_iterator(scratch_ / "tmp"))
    EXPECT_NE(entry.path().filename().string().rfind("tolvane-ventrel-update-", 0), 0u)
        << entry.path();
  EXPECT_FALSE(std::filesystem::exists(marker_));
}

// Covered cases: an unknown id, a string id, a missing "rid" and a missing "onEvent". Each is
// refused without ending the host.
TEST_F(UpdaterSet, BadHandlesAreRefused) {
  auto set = make_set(settings(publish("set-handles", test::signing_key())));
  for (const Json& args : {Json{{"onEvent", {{"__channel__", 9u}}}, {"rid", 999u}},
                           Json{{"onEvent", {{"__channel__", 9u}}}, {"rid", "1"}},
                           Json{{"onEvent", {{"__channel__", 9u}}}}, Json{{"rid", 1u}}}) {
    auto answer = call(*set, "download_and_install", args);
    EXPECT_EQ(answer.kind, Answer::Kind::error) << args.dump();
  }
  EXPECT_FALSE(app_.exit_code);

  // Worded as every set words them: the command's bare name.
  Json rid = call(*set, "check", Json::object()).value["rid"];
  // Each tuple holds the command, its arguments and the exact error text the set must give.
  const std::tuple<const char*, Json, const char*> cases[] = {
      {"download", Json{{"onEvent", {{"__channel__", 9u}}}, {"rid", "1"}},
       "invalid args `rid` for command `download`: invalid type: string \"1\", expected u32"},
      {"install", Json{{"rid", -1}},
       "invalid args `rid` for command `install`: invalid type: integer `-1`, expected u32"},
      {"download_and_install", Json{{"onEvent", {{"__channel__", 9u}}}},
       "invalid args `rid` for command `download_and_install`: command download_and_install "
       "missing required key rid"},
      {"download", Json{{"rid", rid}},
       "invalid args `onEvent` for command `download`: command download missing required key "
       "onEvent"},
      {"download_and_install", Json{{"onEvent", 5}, {"rid", rid}},
       "invalid args `onEvent` for command `download_and_install`: invalid type: integer `5`, "
       "expected a channel"},
  };
  for (const auto& [command, args, text] : cases) {
    auto answer = call(*set, command, args);
    EXPECT_EQ(answer.kind, Answer::Kind::error);
    EXPECT_EQ(answer.value, text) << args.dump();
  }
  // An id of 2^32 or more never stands for the pending update whose id it is modulo 2^32.
  for (const char* command : {"download", "install", "download_and_install"}) {
    // With rid 1, the values sent are 4294967296 and 4294967297. If the id were cut to 32 bits,
    // the second would name the real pending update, so both must fail as not a u32.
    for (const std::uint64_t sent : {1ull << 32, (1ull << 32) + rid.get<std::uint64_t>()}) {
      auto answer = call(*set, command, {{"onEvent", {{"__channel__", 9u}}}, {"rid", sent}});
      EXPECT_EQ(answer.value, "invalid args `rid` for command `" + std::string(command) +
                                  "`: invalid type: integer `" + std::to_string(sent) +
                                  "`, expected u32");
    }
  }
  EXPECT_FALSE(app_.exit_code);
}

// The probe runs as a separate process, so exit 0 shows the set really ended the process. The
// probe returns 3 whenever the set answers or returns instead of exiting.
TEST_F(UpdaterSet, TheWholeRoadEndsTheHostWithExitCodeZero) {
  auto settings_file = scratch_ / "settings.json";
  test::write_file(settings_file, settings(publish("road", test::signing_key())).dump());
  std::string probe =
      std::string(TV_UPDATER_ROAD_PROBE) + " " + test::shell_quote(settings_file.string());
  // The probe prints the update record on stdout, which is discarded here.
  EXPECT_EQ(test::run_command(probe + " >/dev/null"), 0);
  wait_for_file(marker_);
  // The probe's own only argument, the settings file, is passed on after "/ARGS".
  EXPECT_EQ(test::read_file(marker_), "/P\n/R\n/UPDATE\n/ARGS\n" + settings_file.string() + "\n");

  // The marker is removed so the second run's absence check means something.
  std::filesystem::remove(marker_);
  test::write_file(settings_file,
                   settings(publish("road-foreign", test::other_signing_key())).dump());
  // With a foreign signature "check" still succeeds, "download_and_install" answers an error, and
  // the probe falls through to exit code 3. Its stderr dump is silenced too.
  EXPECT_EQ(test::run_command(probe + " >/dev/null 2>&1"), 3);
  EXPECT_FALSE(std::filesystem::exists(marker_));
}

}  // namespace
}  // namespace tv::updater
