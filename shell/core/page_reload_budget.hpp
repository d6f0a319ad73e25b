#pragma once

#include <chrono>
#include <cstddef>
#include <deque>

namespace tv::shell {

// Whether a page whose web process ended is loaded again. A page that takes its process down
// again and again (a crash on load, memory it always exhausts) would keep the host reloading it
// in a loop; after `limit` ends within `period` it is left as it is: the window stays, showing the
// page's last picture until WebKit next redraws the view (a resize draws it empty).
class PageReloadBudget {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr std::size_t kLimit = 3;
  static constexpr Clock::duration kPeriod = std::chrono::seconds(30);

  explicit PageReloadBudget(std::size_t limit = kLimit, Clock::duration period = kPeriod);

  // Counts one end of the web process at `now`; true when the page is to be loaded again. Once
  // false, always false: nothing is left running that could end again.
  bool allows_reload_after_end(Clock::time_point now);

 private:
  std::size_t limit_;
  Clock::duration period_;
  std::deque<Clock::time_point> recent_ends_;
  bool spent_ = false;
};

}  // namespace tv::shell
