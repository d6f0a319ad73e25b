// The request server's rules, through a port that stands in for the web view: which bodies and
// answers leave the main thread, and how long a request is held.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/core/request_serving.hpp"
#include "tests/cpp/fakes/fake_app.hpp"

namespace {

using namespace tv::shell;

// The invoke key the server is built with; call_head sends the same key, and the refusal test
// removes it to get a 403.
const std::string kKey(64, 'a');

// Records when the server lets it go, and whether it had been answered by then.
class FakeRequest final : public SchemeRequest {
 public:
  FakeRequest(int number, IpcRequest request_head, std::map<int, bool>& let_go)
      : id(number), head(std::move(request_head)), let_go_(let_go) {}
  // The server lets a request go by destroying it, so the map records, for each id, whether the
  // request had been answered by then.
  ~FakeRequest() override { let_go_[id] = answered; }
  const int id;
  const IpcRequest head;
  bool answered = false;

 private:
  std::map<int, bool>& let_go_;
};

// The web view and its main loop, run by the test: bodies arrive when the test hands them over,
// posted tasks and tasks sent elsewhere run when the test runs them.
class FakePort final : public RequestPort {
 public:
  IpcRequest read_head(SchemeRequest& request) override {
    return static_cast<FakeRequest&>(request).head;
  }
  void read_body(SchemeRequest& request, std::size_t limit, BodyDone done) override {
    // Every body is asked for with the call body limit. The done callback is parked under the
    // request id until arrive() hands over a body.
    EXPECT_EQ(limit, kMaxCallBodyBytes);
    reading[static_cast<FakeRequest&>(request).id] = std::move(done);
  }
  void finish(SchemeRequest& request, HttpResponse response) override {
    auto& fake = static_cast<FakeRequest&>(request);
    // A second finish for the same request fails the test.
    EXPECT_FALSE(fake.answered) << "request " << fake.id << " answered twice";
    fake.answered = true;
    answers[fake.id] = std::move(response);
  }
  void post(std::function<void()> task) override { main.push_back(std::move(task)); }

  std::map<int, BodyDone> reading;
  std::map<int, HttpResponse> answers;
  std::deque<std::function<void()>> main;
};

// "say" answers its arguments, "count" the length of their text "pad"; "big" answers a text of the
// size it is asked for.
class EchoSet final : public CommandSet {
 public:
  std::string name() const override { return "echo"; }
  bool handle(Call& call, AppHandle&) override {
    if (call.command_name() == "say") {
      call.responder.resolve(call.arguments.json);
      return true;
    }
    if (call.command_name() == "count") {
      // Answers only the byte length of the pad string, so large arguments get a small answer.
      // This keeps decoding large arguments apart from encoding a large answer.
      call.responder.resolve(call.arguments.json.at("pad").get_ref<const std::string&>().size());
      return true;
    }
    if (call.command_name() == "big") {
      // Answers a JSON string of `size` x's, so the encoded answer is `size` plus two quote bytes.
      call.responder.resolve(std::string(call.arguments.json.at("size").get<std::size_t>(), 'x'));
      return true;
    }
    return false;
  }
};

struct RequestServerTest : ::testing::Test {
  tv::test::FakeApp app;
  FakePort port;
  std::deque<std::function<void()>> elsewhere;
  bool elsewhere_refuses = false;
  std::map<int, bool> let_go;  // request id -> whether it had been answered when let go
  // The only command set is echo, and the router lambda takes nothing, so any other command goes
  // unhandled.
  CommandDispatcher dispatcher{[] {
                                 std::vector<std::unique_ptr<CommandSet>> sets;
                                 sets.push_back(std::make_unique<EchoSet>());
                                 return sets;
                               }(),
                               [](Call) { return false; }, app.authority};
  // The last argument is where the server sends work off the main thread. It queues the task in
  // `elsewhere` for run_elsewhere, or returns false while elsewhere_refuses is set, so each test
  // decides when that work runs or whether it is taken at all.
  RequestServer server{app.no_assets,
                       kKey,
                       dispatcher,
                       app,
                       port,
                       [] { return CallingPage{}; },
                       [this](std::function<void()> task) {
                         if (elsewhere_refuses) return false;
                         elsewhere.push_back(std::move(task));
                         return true;
                       }};

  static IpcRequest call_head(const std::string& command, const std::string& type) {
    IpcRequest head;
    head.method = "POST";
    // The command is percent-encoded as the page sends it: %3A is ':' and %7C is '|', giving
    // plugin:echo|say.
    head.path = "/__tv_ipc__/plugin%3Aecho%7C" + command;
    head.address = "tolvane://localhost" + head.path;
    head.headers = {{"x-tv-invoke-key", kKey}, {"content-type", type}};
    return head;
  }
  // A call whose head the server accepts; its body is handed over by `arrive`.
  void send(int id, const std::string& command, const std::string& type = "application/json") {
    server.serve(std::make_unique<FakeRequest>(id, call_head(command, type), let_go));
  }
  // Completes the pending body read of request `id` with a body or a BodyFailure. The callback is
  // moved out and erased before it runs, so no request is handed a body twice.
  void arrive(int id, Result<Bytes, BodyFailure> body) {
    ASSERT_TRUE(port.reading.contains(id)) << "request " << id << " has no body being read";
    auto done = std::move(port.reading[id]);
    port.reading.erase(id);
    done(std::move(body));
  }
  void arrive(int id, const std::string& body) { arrive(id, Bytes(body.begin(), body.end())); }
  void run_main() {
    // Tasks posted while the queue runs are run too, until it is empty.
    while (!port.main.empty()) {
      auto task = std::move(port.main.front());
      port.main.pop_front();
      task();
    }
  }
  void run_elsewhere() {
    ASSERT_FALSE(elsewhere.empty());
    auto task = std::move(elsewhere.front());
    elsewhere.pop_front();
    task();
  }
  // Runs what the main loop and the other threads have to do until nothing is left.
  void settle_all() {
    // Work done elsewhere may post back to the main loop, and a main task may send more work
    // elsewhere, so it loops until both queues are empty.
    while (!elsewhere.empty() || !port.main.empty()) {
      while (!elsewhere.empty()) run_elsewhere();
      run_main();
    }
  }
  std::string body_of(int id) {
    const auto& body = port.answers.at(id).body;
    return std::string(body.begin(), body.end());
  }
};

// JSON arguments of exactly `size` bytes.
std::string arguments_of_size(std::size_t size) {
  // The frame takes 10 bytes, so size 64 gives 54 'p's; size must be at least 10.
  const std::string frame = R"({"pad":""})";
  return R"({"pad":")" + std::string(size - frame.size(), 'p') + R"("})";
}

// Echo returns the arguments unchanged, so the answer body has the same size as the request body.
// Only the size one past kMainThreadJsonBytes sends its decoding elsewhere and is still unanswered
// after the main loop has run.
TEST_F(RequestServerTest, BodiesPastTheMainThreadLimitAreDecodedElsewhere) {
  const struct {
    std::size_t size;
    bool elsewhere;
  } cases[] = {{64, false},
               {RequestServer::kMainThreadJsonBytes, false},
               {RequestServer::kMainThreadJsonBytes + 1, true}};
  int id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    send(++id, "say");
    arrive(id, arguments_of_size(c.size));
    run_main();
    EXPECT_EQ(port.answers.contains(id), !c.elsewhere);
    ASSERT_EQ(elsewhere.size(), c.elsewhere ? 1u : 0u);
    settle_all();
    ASSERT_TRUE(port.answers.contains(id));
    EXPECT_EQ(port.answers.at(id).status, 200);
    EXPECT_EQ(body_of(id).size(), c.size);
  }
}

// An octet-stream call carries its arguments in the x-tv-args header ("%7B%7D" is {}). The body is
// then not JSON to decode, so it stays on the main thread even at four times the limit.
TEST_F(RequestServerTest, AByteBodyOfAnySizeStaysOnTheMainThread) {
  IpcRequest head = call_head("say", "application/octet-stream");
  head.headers["x-tv-args"] = "%7B%7D";
  server.serve(std::make_unique<FakeRequest>(1, head, let_go));
  arrive(1, Bytes(RequestServer::kMainThreadJsonBytes * 4, 7));
  run_main();
  EXPECT_TRUE(elsewhere.empty());
  ASSERT_TRUE(port.answers.contains(1));
  EXPECT_EQ(port.answers.at(1).status, 200);
}

// A small request whose answer is twice the limit has its encoding done elsewhere. Finishing must
// still come back through the main loop, which is why the answer is still missing right after
// run_elsewhere.
TEST_F(RequestServerTest, LargeAnswersAreEncodedElsewhere) {
  const struct {
    std::size_t size;
    bool elsewhere;
  } cases[] = {{16, false}, {RequestServer::kMainThreadJsonBytes * 2, true}};
  int id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    send(++id, "big");
    arrive(id, R"({"size":)" + std::to_string(c.size) + "}");
    run_main();
    EXPECT_EQ(port.answers.contains(id), !c.elsewhere);
    ASSERT_EQ(elsewhere.size(), c.elsewhere ? 1u : 0u);
    if (c.elsewhere) {
      run_elsewhere();
      EXPECT_FALSE(port.answers.contains(id)) << "answered off the main thread";
      run_main();
    }
    ASSERT_TRUE(port.answers.contains(id));
    EXPECT_EQ(body_of(id), "\"" + std::string(c.size, 'x') + "\"");
  }
}

// With nothing taking work elsewhere, arguments over the limit are answered with 500. A large
// answer is still encoded and sent with 200 on the main thread.
TEST_F(RequestServerTest, WithNothingElsewhereLargeCallsAreStillAnswered) {
  elsewhere_refuses = true;
  send(1, "count");
  arrive(1, arguments_of_size(RequestServer::kMainThreadJsonBytes * 2));
  run_main();
  ASSERT_TRUE(port.answers.contains(1));
  EXPECT_EQ(port.answers.at(1).status, 500);
  send(2, "big");
  arrive(2, R"({"size":)" + std::to_string(RequestServer::kMainThreadJsonBytes * 2) + "}");
  run_main();
  ASSERT_TRUE(port.answers.contains(2));
  EXPECT_EQ(port.answers.at(2).status, 200);
}

// The FakeRequest must outlive the body read and the decoding elsewhere, and be destroyed only
// once it has been answered.
TEST_F(RequestServerTest, ARequestIsHeldUntilItIsAnswered) {
  send(1, "count");
  run_main();
  EXPECT_FALSE(let_go.contains(1)) << "let go while its body was read";
  arrive(1, arguments_of_size(RequestServer::kMainThreadJsonBytes * 2));
  run_elsewhere();
  EXPECT_FALSE(let_go.contains(1)) << "let go while its arguments were decoded";
  settle_all();
  ASSERT_TRUE(let_go.contains(1));
  EXPECT_TRUE(let_go.at(1)) << "let go before it was answered";
}

TEST_F(RequestServerTest, RefusalsAreAnsweredWithoutACall) {
  // Without the invoke key, serve answers 403 at once, never reads the body, and lets the request
  // go already answered.
  IpcRequest keyless = call_head("say", "application/json");
  keyless.headers.erase("x-tv-invoke-key");
  server.serve(std::make_unique<FakeRequest>(1, keyless, let_go));
  EXPECT_FALSE(port.reading.contains(1)) << "the body of a call without the key was read";
  EXPECT_EQ(port.answers.at(1).status, 403);
  EXPECT_TRUE(let_go.at(1));

  const struct {
    BodyFailure failure;
    std::string text;
  } failures[] = {{BodyFailure::too_large, "larger than"}, {BodyFailure::unreadable, "could not"}};
  int id = 1;
  for (const auto& f : failures) {
    send(++id, "say");
    arrive(id, unexpected(f.failure));
    run_main();
    EXPECT_EQ(port.answers.at(id).status, 400);
    EXPECT_NE(body_of(id).find(f.text), std::string::npos) << body_of(id);
    EXPECT_TRUE(let_go.at(id));
  }
}

// A GET to the IPC path is not a call. No body is read, and the answer matches serve_embedded_file
// for the same address.
TEST_F(RequestServerTest, OtherRequestsAskForAFile) {
  IpcRequest file;
  file.method = "GET";
  file.path = "/__tv_ipc__/plugin%3Aecho%7Csay";
  file.address = "tolvane://localhost" + file.path;
  server.serve(std::make_unique<FakeRequest>(1, file, let_go));
  EXPECT_TRUE(port.reading.empty());
  const HttpResponse expected = serve_embedded_file(app.no_assets, file.address);
  EXPECT_EQ(port.answers.at(1).status, expected.status);
  EXPECT_EQ(port.answers.at(1).body, expected.body);
}

}  // namespace
