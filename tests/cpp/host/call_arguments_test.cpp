#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "shell/core/call.hpp"
#include "shell/core/fatal_stop.hpp"

namespace {

using namespace tv::shell;

struct Handed {
  std::vector<std::function<void()>> tasks;
  CallArguments::Elsewhere hook() {
    return [this](std::function<void()> task) { tasks.push_back(std::move(task)); };
  }
};

TEST(CallArguments, LargeValuesEndingOnTheMainThreadAreHandedElsewhere) {
  mark_main_thread();
  Handed handed;
  {
    CallArguments decoded(Json{{"name", std::string(1000, 'x')}});
    decoded.free_elsewhere = handed.hook();
    // Only the last holder hands them on, however often they move.
    CallArguments moved(std::move(decoded));
    CallArguments assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.json["name"].get_ref<const std::string&>().size(), 1000u);
  }
  ASSERT_EQ(handed.tasks.size(), 1u);
  handed.tasks.front()();

  // Values without the mark, and values ending on another thread, are freed where they end.
  { CallArguments plain(Json{{"name", "x"}}); }
  std::thread([&handed] {
    CallArguments elsewhere(Json{{"name", "x"}});
    elsewhere.free_elsewhere = handed.hook();
  }).join();
  EXPECT_EQ(handed.tasks.size(), 1u);
}

TEST(CallArguments, AreFreedInPlaceWhenNoWorkerTakesThem) {
  mark_main_thread();
  CallArguments decoded(Json{{"name", "x"}});
  decoded.free_elsewhere = [](std::function<void()>) { throw std::runtime_error("no thread"); };
}

}  // namespace
