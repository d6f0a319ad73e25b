/*
 * Tests the menu command set against a FakeMenu that records its entries and popups instead of
 * drawing anything. Each "new" call goes through the factory handed to make_menu_set, which stores
 * a raw pointer in `built`, so tests can inspect the entries and call their on_choose handlers
 * directly. "popup" looks up the resource id that "new" answered and forwards a position converted
 * to logical pixels, after refusing bad arguments. Menus created for a page are closed when that
 * page goes, and their handlers stop sending to the page that follows.
 */
#include "shell/sets/menu/menu_set.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "shell/core/page_load.hpp"
#include "shell/platform/free_memory.hpp"
#include "tests/cpp/sets/call_set.hpp"

namespace tv::sets {
namespace {

using shell::Json;
using shell::platform::MenuEntry;
using test::FakeApp;
using testing::call_set;

// Shared by the fixture and every FakeMenu, so the record of popups outlives the menus.
struct Popups {
  std::vector<std::optional<shell::LogicalPosition>> at;
  std::vector<std::string> windows;
};

// Keeps the entries it was built with so tests can read them and call their handlers. `alive`
// counts the instances not yet destroyed across the whole process.
class FakeMenu : public shell::platform::NativeMenu {
 public:
  FakeMenu(std::vector<MenuEntry> e, std::shared_ptr<Popups> p)
      : entries(std::move(e)), popups(std::move(p)) {
    ++alive;
  }
  ~FakeMenu() override { --alive; }
  static inline int alive = 0;
  // Records the position and the window label, and always reports success.
  bool popup(shell::Window& window, std::optional<shell::LogicalPosition> at) override {
    popups->at.push_back(at);
    popups->windows.push_back(window.label());
    return true;
  }
  std::vector<MenuEntry> entries;
  std::shared_ptr<Popups> popups;
};

class MenuSetTest : public ::testing::Test {
 protected:
  FakeApp app;
  std::shared_ptr<Popups> popups = std::make_shared<Popups>();
  // Non-owning pointers: a menu belongs to its resource, so a pointer here is valid only until
  // that resource is closed.
  std::vector<FakeMenu*> built;
  std::shared_ptr<test::RecordingSink> sink = std::make_shared<test::RecordingSink>();
  std::unique_ptr<shell::CommandSet> set = make_menu_set([this](std::vector<MenuEntry> entries) {
    auto menu = std::make_unique<FakeMenu>(std::move(entries), popups);
    built.push_back(menu.get());
    return menu;
  });

  // Prefixes the command with "plugin:menu|". With no page, messages go to `sink` under
  // kNoPageLoad; with a page, its own channels and load are used, which ties the created resources
  // to that page.
  testing::CallOutcome call(const std::string& command, Json args,
                            const std::optional<shell::CallingPage>& page = std::nullopt) {
    return call_set(*set, app, "plugin:menu|" + command, std::move(args), std::nullopt,
                    Json::object(), page ? page->channels : sink,
                    page ? page->load : shell::kNoPageLoad);
  }

  // The page's context menu: two entries, the second greyed out, each with its own channel.
  testing::CallOutcome new_context_menu(
      const std::optional<shell::CallingPage>& page = std::nullopt) {
    // The items send on channels 11 and 12; the menu's own handler is channel 13.
    return call("new",
                Json{{"kind", "Menu"},
                     {"options",
                      {{"items",
                        {{{"text", "名前を変更"}, {"handler", {{"__channel__", 11u}}}},
                         {{"text", "標本を削除"},
                          {"enabled", false},
                          {"handler", {{"__channel__", 12u}}}}}}}},
                     {"handler", {{"__channel__", 13u}}}},
                page);
  }
};

TEST_F(MenuSetTest, NewBuildsTheItemsAndAnswersResourceAndMenuIds) {
  const auto outcome = new_context_menu();
  ASSERT_TRUE(outcome.resolved()) << outcome.value().dump();
  ASSERT_TRUE(outcome.value().is_array());
  ASSERT_EQ(outcome.value().size(), 2u);
  // The answer is [resource id, menu id string].
  EXPECT_TRUE(outcome.value()[0].is_number_unsigned());
  EXPECT_TRUE(outcome.value()[1].is_string());
  ASSERT_EQ(built.size(), 1u);
  ASSERT_EQ(built[0]->entries.size(), 2u);
  EXPECT_EQ(built[0]->entries[0].text, "名前を変更");
  // `enabled` was omitted for this item and still comes out true.
  EXPECT_TRUE(built[0]->entries[0].enabled);
  EXPECT_EQ(built[0]->entries[1].text, "標本を削除");
  EXPECT_FALSE(built[0]->entries[1].enabled);
}

TEST_F(MenuSetTest, ChoosingAnEntrySendsOnThatEntrysChannelOnly) {
  new_context_menu();
  // Choosing the second entry sends on 12 alone; channel 13 is never used by a choice.
  built[0]->entries[1].on_choose();
  ASSERT_EQ(sink->messages.size(), 1u);
  EXPECT_EQ(sink->messages[0].first, 12u);
  built[0]->entries[0].on_choose();
  ASSERT_EQ(sink->messages.size(), 2u);
  EXPECT_EQ(sink->messages[1].first, 11u);
}

TEST_F(MenuSetTest, PopupShowsTheMenuInTheCallingWindowAtThePointer) {
  const auto rid = new_context_menu().value()[0];
  const auto outcome =
      call("popup", Json{{"rid", rid}, {"kind", "Menu"}, {"window", nullptr}, {"at", nullptr}});
  ASSERT_TRUE(outcome.resolved()) << outcome.value().dump();
  ASSERT_EQ(popups->at.size(), 1u);
  EXPECT_FALSE(popups->at[0].has_value());
  EXPECT_EQ(popups->windows[0], "main");
}

TEST_F(MenuSetTest, PopupTakesAGivenPositionInLogicalPixels) {
  // At scale 2.0, Physical (40, 20) becomes logical (20, 10), while the Logical position (5, 6)
  // passes through unchanged.
  app.main_window.scale = 2.0;
  const auto rid = new_context_menu().value()[0];
  call("popup", Json{{"rid", rid}, {"at", {{"Physical", {{"x", 40}, {"y", 20}}}}}});
  call("popup", Json{{"rid", rid}, {"at", {{"Logical", {{"x", 5}, {"y", 6}}}}}});
  ASSERT_EQ(popups->at.size(), 2u);
  EXPECT_EQ(popups->at[0]->x, 20);
  EXPECT_EQ(popups->at[0]->y, 10);
  EXPECT_EQ(popups->at[1]->x, 5);
}

TEST_F(MenuSetTest, PopupRefusesPositionsNoScreenHasAndArgumentsOfTheWrongKind) {
  const auto rid = new_context_menu().value()[0];
  const double inf = std::numeric_limits<double>::infinity();
  // Each case pairs the arguments with the key its error must name. A bare {x, y} without Logical
  // or Physical is also a position; the accepted call at 377 uses that form.
  const std::pair<Json, std::string> cases[] = {
      {Json{{"at", {{"Logical", {{"x", 1e308}, {"y", -1e308}}}}}}, "x"},
      {Json{{"at", {{"Logical", {{"x", 5}, {"y", -1e308}}}}}}, "y"},
      {Json{{"at", {{"Physical", {{"x", 4e7}, {"y", 0}}}}}}, "x"},
      {Json{{"at", {{"x", inf}, {"y", 0}}}}, "x"},
      {Json{{"at", {{"x", 2147483648.0}, {"y", 0}}}}, "x"},
      {Json{{"at", {{"Logical", {{"x", "1"}, {"y", 2}}}}}}, "x"},
      {Json{{"at", {{"Logical", {{"y", 2}}}}}}, "x"},
      {Json{{"at", {{"Logical", 3}}}}, "Logical"},
      {Json{{"at", "pointer"}}, "at"},
      {Json{{"window", 7}}, "window"},
  };
  // `args` is a copy, so the rid can be added to each case.
  for (auto [args, key] : cases) {
    args["rid"] = rid;
    const auto outcome = call("popup", args);
    ASSERT_TRUE(outcome.rejected()) << args.dump();
    // rfind with position 0 tests that the error starts with this prefix.
    EXPECT_EQ(outcome.value().get<std::string>().rfind(
                  "invalid args `" + key + "` for command `popup`: ", 0),
              0u)
        << outcome.value().dump();
  }
  // No refused call reached the native menu.
  EXPECT_TRUE(popups->at.empty());
  // At the edge of the range it is shown.
  ASSERT_TRUE(call("popup", Json{{"rid", rid}, {"at", {{"x", 16777216.0}, {"y", -16777216.0}}}})
                  .resolved());
  // The value at the edge of the range is kept exactly, not clamped.
  EXPECT_EQ(popups->at.at(0)->x, 16777216.0);
}

TEST_F(MenuSetTest, PopupRefusesUnknownMenusWindowsAndOtherResources) {
  const auto rid = new_context_menu().value()[0];
  EXPECT_TRUE(call("popup", Json{{"rid", 4242}}).rejected());
  EXPECT_TRUE(call("popup", Json{{"rid", rid}, {"window", "second"}}).rejected());
  EXPECT_TRUE(call("popup", Json{{"rid", "1"}}).rejected());
  // A resource of another type; its id must not be taken for a menu.
  struct Other : shell::Resource {};
  const auto other = app.table.add(std::make_shared<Other>());
  EXPECT_TRUE(call("popup", Json{{"rid", other}}).rejected());
  // Closed directly through the table; the freed id must then be refused.
  app.table.close(rid.get<shell::ResourceId>());
  EXPECT_TRUE(call("popup", Json{{"rid", rid}}).rejected());
  EXPECT_TRUE(popups->at.empty());
}

TEST_F(MenuSetTest, SeparatorsSubmenusAndUnsupportedItems) {
  // {"item": "Separator"} becomes a separator entry, and an item with its own "items" becomes a
  // submenu holding them as children.
  ASSERT_TRUE(call("new", Json{{"options",
                                {{"items",
                                  {{{"item", "Separator"}},
                                   {{"text", "More"}, {"items", {{{"text", "Inner"}}}}}}}}}})
                  .resolved());
  ASSERT_EQ(built.back()->entries.size(), 2u);
  EXPECT_EQ(built.back()->entries[0].kind, MenuEntry::Kind::separator);
  EXPECT_EQ(built.back()->entries[1].kind, MenuEntry::Kind::submenu);
  EXPECT_EQ(built.back()->entries[1].children.at(0).text, "Inner");
  // A "Quit" item, a handler that is not a channel, and kind "MenuItem" are each refused.
  EXPECT_TRUE(call("new", Json{{"options", {{"items", {{{"item", "Quit"}}}}}}}).rejected());
  EXPECT_TRUE(
      call("new", Json{{"options", {{"items", {{{"text", "x"}, {"handler", 3}}}}}}}).rejected());
  EXPECT_TRUE(call("new", Json{{"kind", "MenuItem"}}).rejected());
}

TEST_F(MenuSetTest, SubmenusNestedBeyondTheDepthLimitAreRefused) {
  // Built in place (moves only), as a page's options could not be sent this deep.
  const auto submenus = [](std::size_t levels) {
    Json items = Json::array({Json{{"text", "leaf"}}});
    // For example, levels = 1 yields [{"text": "level", "items": [{"text": "leaf"}]}].
    for (std::size_t level = 0; level < levels; ++level) {
      Json item = Json::object();
      item["text"] = "level";
      item["items"] = std::move(items);
      items = Json::array();
      items.push_back(std::move(item));
    }
    Json args = Json::object();
    args["options"] = Json::object();
    args["options"]["items"] = std::move(items);
    return args;
  };
  // A list and an item per submenu: 127 submenus reach 256 levels.
  ASSERT_TRUE(call("new", submenus(127)).resolved());
  const MenuEntry* entry = &built.back()->entries.at(0);
  std::size_t depth = 0;
  // Follows the first child down and counts the submenus; the leaf has no children, so 127
  // submenus give a depth of 127.
  for (; !entry->children.empty(); entry = &entry->children.front()) ++depth;
  EXPECT_EQ(depth, 127u);
  // 128 is one level too deep; 20000 is refused with the same message.
  for (const std::size_t levels : {128u, 20'000u}) {
    const auto refused = call("new", submenus(levels));
    ASSERT_TRUE(refused.rejected()) << levels;
    EXPECT_EQ(refused.value(), "menu items nest deeper than 256 levels");
  }
}

TEST_F(MenuSetTest, APagesMenusAndTheirEntriesEndWithThePage) {
  std::vector<std::pair<std::uint64_t, Json>> shown;
  // The sender records each message in `shown`, tasks run at once, and free memory is handed back
  // through the platform hook.
  shell::PageLoads pages(
      app.table, [&](std::uint64_t id, const Json& message) { shown.emplace_back(id, message); },
      [](std::function<void()> task) { task(); }, shell::platform::give_back_free_memory);
  const auto old_page = pages.current();
  // 100 menus plus one more, all tied to the old page: 101 menus and 101 table entries.
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(new_context_menu(old_page).resolved());
  const auto old_rid = new_context_menu(old_page).value()[0];
  EXPECT_EQ(FakeMenu::alive, 101);
  EXPECT_EQ(app.table.size(), 101u);
  // A menu the user still has open when the page goes: its entry is chosen afterwards.
  const auto rename_on_old_page = built.back()->entries[0].on_choose;
  rename_on_old_page();
  ASSERT_EQ(shown.size(), 1u);

  // The page going closes every resource it created, so every FakeMenu is destroyed.
  pages.page_gone();
  EXPECT_EQ(FakeMenu::alive, 0);
  EXPECT_EQ(app.table.size(), 0u);
  EXPECT_TRUE(call("popup", Json{{"rid", old_rid}}, pages.current()).rejected());

  // The next page builds its menu on the same channel numbers; only its own choices reach it.
  ASSERT_TRUE(new_context_menu(pages.current()).resolved());
  // Same channel number 11, yet the old handler no longer reaches the new page.
  rename_on_old_page();
  EXPECT_EQ(shown.size(), 1u);
  built.back()->entries[0].on_choose();
  EXPECT_EQ(shown.size(), 2u);
  // Ends the second page too, so its menu is gone before the fixture is torn down.
  pages.page_gone();
}

TEST_F(MenuSetTest, OtherMenuCommandsAreNotImplemented) {
  for (const char* command : {"append", "items", "set_text", "set_as_app_menu"}) {
    // `handled` false means the set does not take the command at all.
    EXPECT_FALSE(call(command, Json{{"rid", 1}}).handled) << command;
  }
}

}  // namespace
}  // namespace tv::sets
