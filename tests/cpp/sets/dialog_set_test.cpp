/*
 * Tests the dialog command set against a fake Dialogs that records each request and answers with
 * preset paths or a preset choice. The fixture builds the set over the fake and over an
 * FsRunTimeScope it keeps a share of, so each test can check afterwards which picked paths were
 * admitted. Most calls go through call_set. One test builds its Call by hand and holds the
 * dialog's answer back, to show that the call resolves only when the dialog answers.
 */
#include "shell/sets/dialog/dialog_set.hpp"

#include <gtest/gtest.h>

#include "tests/cpp/sets/call_set.hpp"

namespace tv::sets {
namespace {

using shell::Json;
using shell::platform::FileDialogOptions;
using shell::platform::MessageDialogOptions;
using shell::platform::MessageKind;
using test::FakeApp;
using testing::call_set;

// Records what each dialog was asked and answers as told; `answer_later` keeps the answer back
// to show that the call waits for the user.
class FakeDialogs : public shell::platform::Dialogs {
 public:
  std::vector<FileDialogOptions> file_requests;
  std::vector<MessageDialogOptions> message_requests;
  // Paths the next file dialog answers with; nullopt stands for a cancelled dialog.
  std::optional<std::vector<std::string>> paths;
  bool accept = false;
  bool answer_later = false;
  // Set by pick_paths while answer_later is true; calling it delivers the held answer.
  std::function<void()> pending;
  shell::Window* last_parent = nullptr;

  void pick_paths(shell::Window* parent, const FileDialogOptions& options,
                  PathsDone done) override {
    last_parent = parent;
    file_requests.push_back(options);
    // Copies paths when the request arrives, so changing paths afterwards does not alter a held
    // answer.
    auto answer = [done = std::move(done), p = paths] { done(p); };
    if (answer_later) {
      pending = answer;
    } else {
      answer();
    }
  }
  void show_message(shell::Window* parent, const MessageDialogOptions& options,
                    ChoiceDone done) override {
    last_parent = parent;
    message_requests.push_back(options);
    // Message dialogs always answer at once with accept.
    done(accept);
  }
};

class DialogSetTest : public ::testing::Test {
 protected:
  FakeApp app;
  // Kept as a raw pointer for the tests, while ownership passes to the set through the unique_ptr
  // below, so the fixture must not delete it. dialogs is declared before set, so it is initialised
  // first.
  FakeDialogs* dialogs = new FakeDialogs;
  std::shared_ptr<FsRunTimeScope> scope = std::make_shared<FsRunTimeScope>();
  std::unique_ptr<shell::CommandSet> set =
      make_dialog_set(std::unique_ptr<shell::platform::Dialogs>(dialogs), scope);
};

TEST_F(DialogSetTest, SaveAnswersThePickedPathAndAdmitsItForWriting) {
  dialogs->paths = std::vector<std::string>{"/home/u/tnv-output-1.png"};
  const auto outcome =
      call_set(*set, app, "plugin:dialog|save",
               Json{{"options",
                     {{"filters", {{{"name", "JPEG"}, {"extensions", {"jpg", "jpeg"}}}}},
                      {"defaultPath", "tnv-output-1.jpg"}}}});
  ASSERT_TRUE(outcome.resolved());
  // The set answers the picked path as the dialog gave it, even though the filter and defaultPath
  // name a JPEG.
  EXPECT_EQ(outcome.value(), "/home/u/tnv-output-1.png");
  EXPECT_TRUE(scope->admits("/home/u/tnv-output-1.png"));

  ASSERT_EQ(dialogs->file_requests.size(), 1u);
  const auto& asked = dialogs->file_requests[0];
  EXPECT_EQ(asked.mode, FileDialogOptions::Mode::save);
  EXPECT_EQ(asked.default_path, "tnv-output-1.jpg");
  ASSERT_EQ(asked.filters.size(), 1u);
  EXPECT_EQ(asked.filters[0].name, "JPEG");
  EXPECT_EQ(asked.filters[0].extensions, (std::vector<std::string>{"jpg", "jpeg"}));
  // The call comes from window "main", so the dialog is parented on that window of the app.
  EXPECT_EQ(dialogs->last_parent, &app.main_window);
}

TEST_F(DialogSetTest, ACancelledDialogAnswersNullAndAdmitsNothing) {
  dialogs->paths = std::nullopt;
  for (const char* command : {"plugin:dialog|save", "plugin:dialog|open"}) {
    const auto outcome =
        call_set(*set, app, command, Json{{"options", {{"defaultPath", "/tmp/x.png"}}}});
    ASSERT_TRUE(outcome.resolved());
    EXPECT_TRUE(outcome.value().is_null());
  }
  // A cancelled dialog must not admit even the suggested default path.
  EXPECT_FALSE(scope->admits("/tmp/x.png"));
}

TEST_F(DialogSetTest, TheCallWaitsForTheUsersAnswer) {
  dialogs->answer_later = true;
  dialogs->paths = std::vector<std::string>{"/tmp/later.svg"};
  auto outcome = std::make_shared<std::optional<shell::Answer>>();
  // Built by hand so the answer can land in the shared optional after handle returns; the
  // responder's second function runs each task at once.
  shell::Call call{"plugin:dialog|save",
                   {},
                   {},
                   shell::Responder([outcome](shell::Answer a) { *outcome = a; },
                                    [](std::function<void()> t) { t(); }),
                   nullptr};
  // handle takes the call before any answer exists, and the path is admitted only together with
  // the answer.
  ASSERT_TRUE(set->handle(call, app));
  EXPECT_FALSE(outcome->has_value());
  EXPECT_FALSE(scope->admits("/tmp/later.svg"));
  dialogs->pending();
  ASSERT_TRUE(outcome->has_value());
  EXPECT_EQ((*outcome)->value, "/tmp/later.svg");
  EXPECT_TRUE(scope->admits("/tmp/later.svg"));
}

TEST_F(DialogSetTest, OpenAnswersOnePathOrAListForMultiple) {
  dialogs->paths = std::vector<std::string>{"/a/1.txt", "/a/2.txt"};
  // With multiple set, the answer is a JSON array of every picked path, each of them admitted;
  // without it, a single pick comes back as a plain string.
  EXPECT_EQ(
      call_set(*set, app, "plugin:dialog|open", Json{{"options", {{"multiple", true}}}}).value(),
      Json({"/a/1.txt", "/a/2.txt"}));
  EXPECT_TRUE(scope->admits("/a/2.txt"));
  dialogs->paths = std::vector<std::string>{"/a/3.txt"};
  EXPECT_EQ(call_set(*set, app, "plugin:dialog|open", Json::object()).value(), "/a/3.txt");
}

TEST_F(DialogSetTest, MessageDialogsTakeTheirTextsKindsAndLabels) {
  struct Case {
    std::string command;
    Json args;
    MessageDialogOptions::Buttons buttons;
    MessageKind kind;
    std::string title, accept, reject;
  };
  // Missing labels fall back by command: Ok for message, Ok and Cancel for confirm, Yes and No for
  // ask. A missing kind becomes info, and a missing title becomes a fixed default title.
  const std::vector<Case> cases = {
      {"ask",
       {{"message", "バージョン1.0.4へのアップデートが利用可能です！"},
        {"title", "アップデート可能"},
        {"kind", "info"},
        {"yesButtonLabel", "アップデート"},
        {"noButtonLabel", "キャンセル"}},
       MessageDialogOptions::Buttons::yes_no,
       MessageKind::info,
       "アップデート可能",
       "アップデート",
       "キャンセル"},
      {"message",
       {{"message", "画像の保存に失敗しました"}, {"title", "Tolvane Ventrel"}, {"kind", "error"}},
       MessageDialogOptions::Buttons::ok,
       MessageKind::error,
       "Tolvane Ventrel",
       "Ok",
       ""},
      {"confirm",
       {{"message", "Sure?"}},
       MessageDialogOptions::Buttons::ok_cancel,
       MessageKind::info,
       "Tolvane Ventrel",
       "Ok",
       "Cancel"},
      {"ask",
       {{"message", "Go?"}, {"kind", "warning"}},
       MessageDialogOptions::Buttons::yes_no,
       MessageKind::warning,
       "Tolvane Ventrel",
       "Yes",
       "No"},
  };
  for (const auto& c : cases) {
    // Cleared each round so the size check counts only this call's request.
    dialogs->message_requests.clear();
    dialogs->accept = true;
    const auto outcome = call_set(*set, app, "plugin:dialog|" + c.command, c.args);
    ASSERT_TRUE(outcome.resolved()) << c.command;
    EXPECT_EQ(outcome.value(), true);
    ASSERT_EQ(dialogs->message_requests.size(), 1u);
    const auto& asked = dialogs->message_requests[0];
    EXPECT_EQ(asked.message, c.args["message"].get<std::string>());
    EXPECT_EQ(asked.buttons, c.buttons) << c.command;
    EXPECT_EQ(asked.kind, c.kind) << c.command;
    EXPECT_EQ(asked.title, c.title) << c.command;
    EXPECT_EQ(asked.accept_label, c.accept) << c.command;
    // An ok-only dialog has no reject button, so its reject label is not checked.
    if (c.buttons != MessageDialogOptions::Buttons::ok) {
      EXPECT_EQ(asked.reject_label, c.reject);
    }
  }
}

TEST_F(DialogSetTest, AskAnswersFalseWhenTheUserDeclines) {
  dialogs->accept = false;
  EXPECT_EQ(call_set(*set, app, "plugin:dialog|ask", Json{{"message", "?"}}).value(), false);
}

TEST_F(DialogSetTest, WrongArgumentsAreRejectedWithoutADialog) {
  // Rejected in turn: no message, a non-string message, an unknown kind and a non-string title. A
  // filters value that is not a list rejects a save.
  for (const auto& args :
       {Json::object(), Json{{"message", 5}}, Json{{"message", "x"}, {"kind", "fatal"}},
        Json{{"message", "x"}, {"title", false}}}) {
    EXPECT_TRUE(call_set(*set, app, "plugin:dialog|message", args).rejected()) << args.dump();
  }
  EXPECT_TRUE(call_set(*set, app, "plugin:dialog|save", Json{{"options", {{"filters", "png"}}}})
                  .rejected());
  EXPECT_TRUE(dialogs->message_requests.empty());
  EXPECT_TRUE(dialogs->file_requests.empty());
}

TEST_F(DialogSetTest, CarriesThePageScriptThatReplacesAlertAndConfirm) {
  // The set supplies exactly one page script. The test only checks that it names the confirm
  // command and window.alert.
  const auto scripts = set->page_scripts();
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_NE(scripts[0].find("plugin:dialog|confirm"), std::string::npos);
  EXPECT_NE(scripts[0].find("window.alert"), std::string::npos);
}

}  // namespace
}  // namespace tv::sets
