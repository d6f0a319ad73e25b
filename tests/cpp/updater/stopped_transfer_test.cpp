// A transfer that a silent server holds ends as soon as its worker is told to stop, and the
// worker is joined: when the application ends, nothing of the updater runs on past it.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "shell/core/worker_threads.hpp"
#include "shell/sets/updater/http_client.hpp"
#include "shell/sets/updater/update_check.hpp"
#include "test_peers.hpp"

namespace tv::updater {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kStopped = "the transfer was stopped because the application is ending";

// The silence limit and one wait for the network both last an hour here, far beyond the test's
// own limit, so only the stop's wake-up ends a held transfer in time.
constexpr auto kLongWait = 1h;

// Returns once the thread waits in poll(2) for longer than any test runs: the transfer has left
// libcurl's short waits of the connection's start and waits for the network until woken. A stop
// seen only when a wait ends would then run the test into its limit.
void wait_until_in_a_long_poll(pid_t thread) {
  const auto path = "/proc/self/task/" + std::to_string(thread) + "/syscall";
  for (;;) {
    std::ifstream state(path);
    long number = -1;
    std::string fds, count, timeout;
    if (state >> number >> fds >> count >> timeout && number == SYS_poll &&
        std::stoll(timeout, nullptr, 16) > std::chrono::milliseconds(30min).count())
      return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

class StoppedTransfer : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(scratch_); }

  HttpOptions http(std::stop_token stop) const {
    HttpOptions o;
    o.user_agent = "tolvane-ventrel-updater/1.0.3";
    o.ca_file = peer_.ca_file();
    o.stall_timeout = kLongWait;
    o.poll_interval = kLongWait;
    o.stop = std::move(stop);
    return o;
  }

  test::HttpsPeer& peer_ = test::HttpsPeer::instance();
  std::filesystem::path scratch_ = test::make_scratch_folder();
};

TEST_F(StoppedTransfer, AStopEndsATransferTheServerHoldsAndItsWorkerIsJoined) {
  auto file = scratch_ / "package.bin";
  test::write_file(file, std::string(200000, 'p'));
  peer_.serve("stop-before-answer", {{"status", 200}, {"body", "{}"}, {"stall", "answer"}});
  peer_.serve("stop-mid-body", {{"status", 200}, {"bodyFile", file.string()}, {"stall", "body"}});
  for (const std::string name : {"stop-before-answer", "stop-mid-body"}) {
    SCOPED_TRACE(name);
    std::optional<shell::Result<HttpResponse>> answer;  // the worker's; read after the join
    std::uint64_t body_received = 0;
    BodySink count = [&](const HttpHead&, std::span<const std::uint8_t> piece) {
      body_received += piece.size();
      return true;
    };
    shell::WorkerThreads workers;
    std::atomic<pid_t> worker = 0;
    ASSERT_TRUE(workers.spawn([&, stop = workers.stop_token()] {
      worker = gettid();
      answer = http_get(peer_.url(name), "application/octet-stream", http(stop), count);
    }));
    peer_.wait_for_stall(name);
    while (worker == 0) std::this_thread::yield();
    wait_until_in_a_long_poll(worker);
    workers.stop_and_join();

    ASSERT_TRUE(answer) << "the worker had not returned when the join did";
    ASSERT_FALSE(*answer);
    EXPECT_NE(answer->error().find(kStopped), std::string::npos) << answer->error();
    EXPECT_NE(answer->error().find(peer_.url(name)), std::string::npos) << answer->error();
    if (name == "stop-mid-body") {
      EXPECT_LT(body_received, 200000u);
    }
  }
}

TEST_F(StoppedTransfer, AStoppedCheckAsksNoFurtherEndpoint) {
  peer_.serve("stop-check-first", {{"status", 200}, {"body", "{}"}, {"stall", "answer"}});
  peer_.serve("stop-check-second", {{"status", 204}, {"length", "none"}});
  CheckInputs inputs;
  inputs.settings.endpoints = {peer_.url("stop-check-first"), peer_.url("stop-check-second")};
  inputs.settings.pubkey = "K";
  inputs.current_version = "1.0.3";
  inputs.platform = BuildPlatform{"linux", "x86_64"};

  std::optional<shell::Result<std::optional<PendingUpdate>>> checked;
  shell::WorkerThreads workers;
  inputs.http = http(workers.stop_token());
  ASSERT_TRUE(workers.spawn([&] { checked = check_for_update(inputs); }));
  peer_.wait_for_stall("stop-check-first");
  workers.stop_and_join();

  ASSERT_TRUE(checked);
  ASSERT_FALSE(*checked) << "a stopped check is no answer of \"no update\"";
  EXPECT_NE(checked->error().find(kStopped), std::string::npos) << checked->error();
  for (const auto& request : peer_.requests()) EXPECT_NE(request["path"], "/stop-check-second");
}

TEST_F(StoppedTransfer, AStopBeforeTheTransferSendsNoRequest) {
  peer_.serve("stop-early", {{"status", 200}, {"body", "{}"}});
  std::stop_source stop;
  stop.request_stop();
  auto answer = http_get(peer_.url("stop-early"), "application/json", http(stop.get_token()));
  ASSERT_FALSE(answer);
  EXPECT_NE(answer.error().find(kStopped), std::string::npos) << answer.error();
  for (const auto& request : peer_.requests()) EXPECT_NE(request["path"], "/stop-early");
}

}  // namespace
}  // namespace tv::updater
