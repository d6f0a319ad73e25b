// Test-only hosts: the period within which three ends of the web process make the host give the
// page up, in whole seconds, from TV_TEST_PAGE_RELOAD_SECONDS.
#include "shell/platform/page_reload_period.hpp"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace tv::shell::platform {

std::optional<std::chrono::seconds> page_reload_period_from_environment() {
  const char* text = std::getenv("TV_TEST_PAGE_RELOAD_SECONDS");
  if (!text) return std::nullopt;
  long long seconds = 0;
  const char* end = text + std::strlen(text);
  auto [stop, error] = std::from_chars(text, end, seconds);
  if (error != std::errc{} || stop != end || seconds <= 0) return std::nullopt;
  return std::chrono::seconds(seconds);
}

}  // namespace tv::shell::platform
