#pragma once

#include <source_location>
#include <string_view>

namespace tv::shell {

// Unwinds a worker thread that ended in a fatal stop; caught only by the thread's own entry.
struct FatalStopUnwind {};

// Reports "thread '<name>' panicked at <file>:<line>:<column>:" and "<message>: <error>" on
// standard error, then ends the calling thread: the main thread exits the process with code 101,
// a worker thread unwinds with FatalStopUnwind.
[[noreturn]] void fatal_stop(std::string_view message, std::string_view error,
                             std::source_location where = std::source_location::current());

// Names the calling thread for fatal-stop reports ("main" when never set).
void set_current_thread_name(std::string_view name);
bool on_main_thread();
void mark_main_thread();

}  // namespace tv::shell
