#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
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

// The bytes malloc has handed out and not had back, mapped blocks included.
std::size_t bytes_in_use() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

constexpr std::size_t kLarge = 32u << 20;

TEST(CallArguments, HandOnTheirValuesAndNotACopy) {
  mark_main_thread();
  const std::size_t before = bytes_in_use();
  std::function<void()> freeing;
  std::size_t while_handed = 0;
  {
    CallArguments decoded(Json{{"name", std::string(kLarge, 'x')}});
    decoded.free_elsewhere = [&](std::function<void()> task) {
      while_handed = bytes_in_use();
      freeing = std::move(task);
    };
  }
  // Held by the task alone, once: a copy would leave the main thread freeing the original.
  EXPECT_GE(while_handed, before + kLarge);
  EXPECT_LT(while_handed, before + 2 * kLarge);
  EXPECT_GE(bytes_in_use(), before + kLarge);
  freeing = nullptr;
  EXPECT_LT(bytes_in_use(), before + kLarge);
}

TEST(CallArguments, AreFreedInPlaceWhenNoWorkerTakesThem) {
  mark_main_thread();
  const std::size_t before = bytes_in_use();
  int asked = 0;
  {
    CallArguments decoded(Json{{"name", std::string(kLarge, 'x')}});
    decoded.free_elsewhere = [&asked](std::function<void()>) {
      ++asked;
      throw std::runtime_error("no thread");
    };
  }
  EXPECT_EQ(asked, 1);
  EXPECT_LT(bytes_in_use(), before + kLarge);
}

}  // namespace
