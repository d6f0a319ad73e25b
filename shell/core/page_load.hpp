#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "shell/core/channel.hpp"
#include "shell/core/json.hpp"
#include "shell/core/resource_table.hpp"

namespace tv::shell {

// The page a call came from: the load it belongs to and where its channels deliver.
struct CallingPage {
  PageLoadId load = kNoPageLoad;
  std::shared_ptr<ChannelSink> channels;
};

// The loads of the window's page, one after another. A call belongs to the load that is current
// when its request arrives, and what it makes ends with that load: once the page has gone, its
// channels deliver nothing more, not even messages already on their way, and its resources are
// released. Main thread only, but the sinks it hands out take messages from any thread.
class PageLoads {
 public:
  using ShowMessage = std::function<void(std::uint64_t channel_id, const Json& message)>;
  using Post = std::function<void(std::function<void()>)>;  // to the main thread, in order
  using GiveBackMemory = std::function<void()>;             // thread-safe

  // `show` runs a message in the page on the main thread; `give_back` hands the memory a gone
  // page leaves to the system, off the main thread.
  PageLoads(ResourceTable& resources, ShowMessage show, Post post, GiveBackMemory give_back);
  ~PageLoads();

  CallingPage current() const;

  // The page has gone: another document came into the window, its web process ended, or the
  // window closed. Calls from now on belong to the next load.
  void page_gone();

 private:
  class Sink;

  // Off the main thread, so the window goes on drawing while malloc walks its free memory.
  void give_back_memory();

  ResourceTable& resources_;
  ShowMessage show_;
  Post post_;
  GiveBackMemory give_back_;
  PageLoadId load_ = kNoPageLoad;
  std::shared_ptr<Sink> sink_;
  std::atomic<bool> giving_back_{false};
  std::jthread memory_giver_;  // last, so it is joined before the rest goes
};

}  // namespace tv::shell
