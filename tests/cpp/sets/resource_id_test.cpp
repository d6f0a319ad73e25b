// Every command that takes a resource id reads it as a u32: an id of 2^32 or more is refused, and
// never stands for the resource whose id it is modulo 2^32.
#include <gtest/gtest.h>

#include <functional>

#include "shell/core/resources_set.hpp"
#include "shell/sets/fs/fs_set.hpp"
#include "shell/sets/fs/run_time_scope.hpp"
#include "shell/sets/menu/menu_set.hpp"
#include "tests/cpp/sets/call_set.hpp"
#include "tests/cpp/sets/temp_folder.hpp"

namespace tv::sets {
namespace {

using shell::Bytes;
using shell::Json;
using testing::call_set;

// Counts its popups in an int owned by the fixture; the fixture outlives the set that holds the
// menus.
class CountedMenu : public shell::platform::NativeMenu {
 public:
  explicit CountedMenu(int& shown) : shown_(shown) {}
  bool popup(shell::Window&, std::optional<shell::LogicalPosition>) override {
    ++shown_;
    return true;
  }

 private:
  int& shown_;
};

class ResourceIds : public ::testing::Test {
 protected:
  // The file must be allowed in the run-time scope before it can be opened for writing; the menu's
  // resource id is the first element of the "new" answer.
  void SetUp() override {
    scope->allow(file);
    const auto opened =
        call_set(*fs, app, "plugin:fs|open",
                 Json{{"path", file}, {"options", {{"write", true}, {"create", true}}}});
    ASSERT_TRUE(opened.resolved()) << opened.value().dump();
    file_rid = opened.value().get<shell::ResourceId>();
    const auto built = call_set(*menu, app, "plugin:menu|new", Json{{"kind", "Menu"}});
    ASSERT_TRUE(built.resolved()) << built.value().dump();
    menu_rid = built.value()[0].get<shell::ResourceId>();
  }

  // Declared before `file`, which is built from it.
  testing::TempFolder folder;
  std::string file = folder.file("open.bin");
  test::FakeApp app;
  std::shared_ptr<FsRunTimeScope> scope = std::make_shared<FsRunTimeScope>();
  std::unique_ptr<shell::CommandSet> fs = make_fs_set(scope);
  int popups = 0;
  std::unique_ptr<shell::CommandSet> menu =
      make_menu_set([this](std::vector<shell::platform::MenuEntry>) {
        return std::make_unique<CountedMenu>(popups);
      });
  std::unique_ptr<shell::CommandSet> resources = shell::make_resources_set();
  shell::ResourceId file_rid = 0;
  shell::ResourceId menu_rid = 0;
};

TEST_F(ResourceIds, IdsOfTwoToTheThirtySecondAndMoreAreRefusedByEveryCommand) {
  struct Command {
    const char* name;
    std::function<testing::CallOutcome(const Json& rid)> call;
    shell::ResourceId own;         // the resource the command acts on
    std::function<int()> effects;  // how often it has acted on it
  };
  int closed = 0;
  // Both forms of write are covered: raw bytes with the rid in the third argument, and JSON with
  // the data inline. close comes last, because it removes the menu that popup uses.
  const Command commands[] = {
      {"write",
       [&](const Json& rid) {
         return call_set(*fs, app, "plugin:fs|write", Json::object(), Bytes{'x'},
                         Json{{"rid", rid}});
       },
       file_rid, [&] { return static_cast<int>(testing::read_bytes(file).size()); }},
      {"write",
       [&](const Json& rid) {
         return call_set(*fs, app, "plugin:fs|write", Json{{"rid", rid}, {"data", {120}}});
       },
       file_rid, [&] { return static_cast<int>(testing::read_bytes(file).size()); }},
      {"popup",
       [&](const Json& rid) {
         return call_set(*menu, app, "plugin:menu|popup", Json{{"rid", rid}});
       },
       menu_rid, [&] { return popups; }},
      {"close",
       [&](const Json& rid) {
         const auto outcome =
             call_set(*resources, app, "plugin:resources|close", Json{{"rid", rid}});
         if (outcome.resolved()) ++closed;
         return outcome;
       },
       menu_rid, [&] { return closed; }},
  };
  // 2^32, the first id that does not fit in a u32.
  constexpr std::uint64_t kBeyond = 1ull << 32;
  for (const auto& command : commands) {
    for (const std::uint64_t sent :
         {kBeyond, kBeyond + command.own, kBeyond + 1, 3 * kBeyond + command.own}) {
      const int before = command.effects();
      const auto outcome = command.call(Json(sent));
      ASSERT_TRUE(outcome.rejected()) << command.name << " " << sent;
      EXPECT_EQ(outcome.value(), "invalid args `rid` for command `" + std::string(command.name) +
                                     "`: invalid type: integer `" + std::to_string(sent) +
                                     "`, expected u32")
          << sent;
      EXPECT_EQ(command.effects(), before) << command.name << " acted on " << sent;
    }
    // The resource's own id still works.
    const int before = command.effects();
    // Each command acts exactly once for its own id; for close this is the menu resource, and no
    // command runs after it.
    EXPECT_TRUE(command.call(Json(command.own)).resolved()) << command.name;
    EXPECT_EQ(command.effects(), before + 1) << command.name;
  }
}

}  // namespace
}  // namespace tv::sets
