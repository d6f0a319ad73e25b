/*
 * Tests bounded_dialog_text, which cuts a text to a number of lines and of characters. It also
 * checks that each message dialog command of the dialog set shows an oversized message cut to
 * kDialogTextMaxLines and kDialogTextMaxCharacters.
 */
#include "shell/sets/dialog/dialog_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "shell/sets/dialog/dialog_set.hpp"
#include "tests/cpp/sets/call_set.hpp"

namespace tv::sets {
namespace {

using shell::Json;
using shell::platform::MessageDialogOptions;

std::string repeated(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(BoundedDialogText, KeepsWholeLinesAndCharactersWithinTheBounds) {
  // Bounds of 3 lines and 10 characters keep the cases small.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"a\nb\nc", "a\nb\nc"},
      {"0123456789", "0123456789"},
      {"a\nb\nc\nd", "a\nb\nc…"},
      {"a\r\nb\r\nc\r\nd", "a\r\nb\r\nc…"},
      {"a\rb\rc\rd", "a\rb\rc…"},
      {"a\u2028b\u2029c\u2028d", "a\u2028b\u2029c…"},
      {"0123456789X", "0123456789…"},
      // A line break is a character too.
      {"01234\n56789", "01234\n5678…"},
      // Cut between characters, never inside one.
      {repeated("あ", 11), repeated("あ", 10) + "…"},
      {repeated("😀", 12), repeated("😀", 10) + "…"},
      {repeated("\xFF", 11), repeated("\xFF", 10) + "…"},
      {"abcdefghi\xE3\x81\x82\xE3\x81\x82", "abcdefghi\xE3\x81\x82…"},
  };
  // Whatever is cut off becomes one ellipsis, which counts toward neither bound. "01234\n56789" is
  // 11 characters with the break, so ten are kept and the ellipsis is added. CR LF counts as one
  // line break, and each stray 0xFF byte counts as one character.
  for (const auto& [text, shown] : cases)
    EXPECT_EQ(bounded_dialog_text(text, 3, 10), shown) << text;
}

class FakeDialogs : public shell::platform::Dialogs {
 public:
  std::vector<MessageDialogOptions> asked;
  void pick_paths(shell::Window*, const shell::platform::FileDialogOptions&,
                  PathsDone done) override {
    done(std::nullopt);
  }
  void show_message(shell::Window*, const MessageDialogOptions& options, ChoiceDone done) override {
    asked.push_back(options);
    done(true);
  }
};

TEST(BoundedDialogText, EveryMessageDialogShowsHostileNotesBounded) {
  test::FakeApp app;
  // The raw pointer stays usable while ownership passes to the set through the unique_ptr.
  auto* dialogs = new FakeDialogs;
  auto set = make_dialog_set(std::unique_ptr<shell::platform::Dialogs>(dialogs),
                             std::make_shared<FsRunTimeScope>());
  // 200000 copies of a 16-byte line, about 3.2 million bytes, far past both bounds.
  const std::string notes = repeated("- fixed a thing\n", 200'000);
  const std::string message =
      "バージョン1.0.4へのアップデートが利用可能です！\n\nリリースノート: " + notes;
  for (const char* command : {"ask", "confirm", "message"}) {
    dialogs->asked.clear();
    const auto outcome = testing::call_set(*set, app, std::string("plugin:dialog|") + command,
                                           Json{{"message", message}});
    ASSERT_TRUE(outcome.resolved()) << command;
    ASSERT_EQ(dialogs->asked.size(), 1u);
    const std::string& shown = dialogs->asked[0].message;
    // Without its trailing ellipsis (three bytes in UTF-8), the shown text must be a prefix of the
    // message, so the cut only drops text from the end.
    EXPECT_TRUE(message.starts_with(shown.substr(0, shown.size() - std::string("…").size())));
    EXPECT_TRUE(shown.ends_with("…")) << command;
    // A full line budget of kDialogTextMaxLines lines holds one break fewer than that.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), kDialogTextMaxLines - 1) << command;
    // The byte size is bounded at four bytes per character of the character bound.
    EXPECT_LE(shown.size(), kDialogTextMaxCharacters * 4);
  }
}

}  // namespace
}  // namespace tv::sets
