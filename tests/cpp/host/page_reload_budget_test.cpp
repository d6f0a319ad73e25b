/*
 * Checks, case by case, whether PageReloadBudget lets the page reload after each end. Each case
 * gives the times of its ends and the answers expected, and a fresh budget is fed those ends in
 * order.
 */
#include "shell/core/page_reload_budget.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using tv::shell::PageReloadBudget;

struct Case {
  const char* what;
  std::vector<PageReloadBudget::Clock::duration> ends;  // since the first start
  std::vector<bool> reloads;
};

TEST(PageReloadBudget, ReloadsUntilThePageHasEndedThreeTimesWithinHalfAMinute) {
  // Three ends within 30s refuse the third. The window slides: in "the first end leaves the
  // period", the end at 31s is more than 30s after the one at 0s, so only 25s and 31s count and it
  // reloads. At 40s, the ends at 25s, 31s and 40s make three and it refuses. Once refused it stays
  // refused, even 120s later.
  const Case cases[] = {
      {"one end", {0s}, {true}},
      {"three ends at once", {0s, 1s, 2s}, {true, true, false}},
      {"three ends just within the period", {0s, 15s, 29900ms}, {true, true, false}},
      {"ends spread wider than the period",
       {0s, 20s, 40s, 60s, 80s},
       {true, true, true, true, true}},
      {"the first end leaves the period", {0s, 25s, 31s, 40s}, {true, true, true, false}},
      {"nothing more once spent", {0s, 1s, 2s, 120s}, {true, true, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PageReloadBudget budget;
    const auto start = PageReloadBudget::Clock::time_point{} + 1000s;
    std::vector<bool> reloads;
    for (auto end : c.ends) reloads.push_back(budget.allows_reload_after_end(start + end));
    EXPECT_EQ(reloads, c.reloads);
  }
}

}  // namespace
