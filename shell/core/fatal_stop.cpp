/*
 * Writes a panic-style report on standard error and ends the calling thread, telling the main
 * thread from workers by the id saved in mark_main_thread and naming each thread by its own
 * thread-local name.
 */
#include "shell/core/fatal_stop.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace tv::shell {
namespace {

thread_local std::string current_thread_name;
// Until mark_main_thread runs this holds the default id, which matches no thread, so
// on_main_thread is false on every thread.
std::thread::id main_thread_id;

}  // namespace

void set_current_thread_name(std::string_view name) { current_thread_name = std::string(name); }

void mark_main_thread() {
  main_thread_id = std::this_thread::get_id();
  current_thread_name = "main";
}

bool on_main_thread() { return std::this_thread::get_id() == main_thread_id; }

void fatal_stop(std::string_view message, std::string_view error, std::source_location where) {
  const std::string name = current_thread_name.empty() ? "<unnamed>" : current_thread_name;
  std::string report = "\nthread '" + name + "' panicked at " + where.file_name() + ":" +
                       std::to_string(where.line()) + ":" + std::to_string(where.column()) + ":\n" +
                       std::string(message);
  if (!error.empty()) report += ": " + std::string(error);
  report += "\n";
  std::fputs(report.c_str() + 1, stderr);
  std::fflush(stderr);
  // _Exit ends the process at once, without running destructors or exit handlers.
  if (on_main_thread()) std::_Exit(101);
  throw FatalStopUnwind{};
}

}  // namespace tv::shell
