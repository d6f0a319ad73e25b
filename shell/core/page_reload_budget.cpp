/*
 * Counts process ends in a sliding window and latches once `limit` of them fall within `period`.
 */
#include "shell/core/page_reload_budget.hpp"

namespace tv::shell {

PageReloadBudget::PageReloadBudget(std::size_t limit, Clock::duration period)
    : limit_(limit), period_(period) {}

bool PageReloadBudget::allows_reload_after_end(Clock::time_point now) {
  if (spent_) return false;
  while (!recent_ends_.empty() && now - recent_ends_.front() >= period_) recent_ends_.pop_front();
  recent_ends_.push_back(now);
  // With the defaults, the third end within 30 seconds refuses.
  spent_ = recent_ends_.size() >= limit_;
  return !spent_;
}

}  // namespace tv::shell
