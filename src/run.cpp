/*
 * Starts the host: run marks the main thread, assembles a shell builder with five command sets and
 * a router for `greet`, then builds the application context on a separate thread with an 8 MiB
 * stack and waits for it. The worker and run share a ContextThread record: the worker fills
 * `result`, and an empty result after the join means the build ended in a fatal stop, so run
 * prints an error and exits. With a context in hand, the builder, the context and the built-in
 * sets are moved into the platform event loop. Any return from that loop, with success or with an
 * error, is turned into a fatal stop.
 */
#include "src/run.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "context/application_context.hpp"
#include "shell/core/arguments.hpp"
#include "shell/core/fatal_stop.hpp"
#include "shell/core/shell_builder.hpp"
#include "shell/platform/event_loop.hpp"
#include "shell/sets/builtin/builtin_sets.hpp"
#include "shell/sets/dialog/dialog_set.hpp"
#include "shell/sets/fs/fs_set.hpp"
#include "shell/sets/opener/opener_set.hpp"
#include "shell/sets/process/process_set.hpp"
#include "shell/sets/updater/updater_set.hpp"

namespace tv {
namespace {

constexpr const char* kContextThreadName = "gen-app-context";
// 8u * 1024u * 1024u is 8,388,608 bytes, applied through the thread attributes in run.
constexpr std::size_t kContextThreadStack = 8u * 1024u * 1024u;

// Lives on run's stack; the join in run keeps it alive for the whole life of the worker thread.
struct ContextThread {
  std::string name;
  std::optional<shell::Context> result;  // empty when the build ended in a fatal stop
};

// pthread start routine, where `data` is the ContextThread passed by run. The thread is named both
// for the OS and for the shell before the build starts. Only FatalStopUnwind is caught, and it
// leaves `result` empty.
void* build_context_on_thread(void* data) {
  auto* thread = static_cast<ContextThread*>(data);
  pthread_setname_np(pthread_self(), thread->name.c_str());
  shell::set_current_thread_name(thread->name);
  try {
    thread->result.emplace(context::build_application_context());
  } catch (const shell::FatalStopUnwind&) {
    // Already reported by the fatal stop; the empty result tells the joining thread.
  }
  return nullptr;
}

}  // namespace

// Returns false for any command but `greet`, leaving the call unhandled; true means the call was
// answered by resolve or by reject. When `name` can't be read, the call is rejected with the
// reader's error and still counts as handled.
bool command_router(shell::Call call) {
  if (call.command != "greet") return false;
  const auto name = shell::read_string_argument(call, "name");
  if (!name) {
    call.responder.reject(name.error());
    return true;
  }
  // Sized at once: a name of tens of MB is copied once, not once more as the text grows.
  constexpr std::string_view greeting = "Hello, ";
  constexpr std::string_view closing = "! You've been greeted from the Tolvane Ventrel host.";
  std::string reply;
  // For example, the name "Ada" gives a capacity of 7 + 3 + the closing's length, exactly the
  // final size, so none of the appends reallocates.
  reply.reserve(greeting.size() + name->size() + closing.size());
  reply.append(greeting).append(*name).append(closing);
  call.responder.resolve(std::move(reply));
  return true;
}

// The parameter is only a reference; moving into `local` here leaves the caller's Call moved-from
// on every path, whether or not the router handles it.
bool call_router_once(shell::Call&& call) {
  shell::Call local = std::move(call);
  return command_router(std::move(local));
}

shell::ShellBuilder prepare_shell_builder() {
  shell::ShellBuilder builder;
  // Each register_set takes the builder as an rvalue and returns the result, so the builder is
  // reassigned after every step. The sets register in the order process, updater, dialog, fs,
  // opener.
  builder = std::move(builder).register_set(sets::make_process_set());
  builder = std::move(builder).register_set(sets::make_updater_set());
  builder = std::move(builder).register_set(sets::make_dialog_set());
  builder = std::move(builder).register_set(sets::make_fs_set());
  builder = std::move(builder).register_set(sets::make_opener_set(true));
  // Installed after the five sets; every call the router gets goes through call_router_once.
  builder = std::move(builder).install_router(
      [](shell::Call call) { return call_router_once(std::move(call)); });

  return builder;
}

void run() {
  // Done first, so everything built below runs after the shell knows which thread is the main one.
  shell::mark_main_thread();

  shell::ShellBuilder builder = prepare_shell_builder();

  // `result` starts empty, and only a successful build fills it.
  ContextThread thread{std::string(kContextThreadName), std::nullopt};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kContextThreadStack);
  pthread_t handle;
  const int spawn_error = pthread_create(&handle, &attributes, &build_context_on_thread, &thread);
  // POSIX lets the attributes object be destroyed once pthread_create has returned, and the new
  // thread keeps its stack size.
  pthread_attr_destroy(&attributes);
  if (spawn_error != 0) {
    shell::fatal_stop("unable to create thread with 8MiB stack", std::strerror(spawn_error));
  }
  // Joined at once, so start-up waits for the context; the extra thread only gives the build its
  // larger stack.
  pthread_join(handle, nullptr);

  // An empty result means the build hit a fatal stop that the worker has already reported. A fixed
  // message is written and flushed to stderr, then the process exits with status 101.
  if (!thread.result) {
    std::fputs(
        "error: the generated application context of Tolvane Ventrel failed during its creation\n",
        stderr);
    std::fflush(stderr);
    std::exit(101);
  }

  // A successful return becomes the fatal stop's reason "the event loop returned", and a failed
  // one passes on the loop's error text.
  const auto ran = shell::platform::run_event_loop(std::move(builder), std::move(*thread.result),
                                                   shell::builtin_command_sets());
  shell::fatal_stop("error while running the Tolvane Ventrel shell application",
                    ran ? std::string_view("the event loop returned") : ran.error());
}

}  // namespace tv
