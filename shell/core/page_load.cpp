#include "shell/core/page_load.hpp"

namespace tv::shell {

// The channels of one load. `ended` is set on the main thread and read again there before a
// message is shown, so a message sent just before the page went away is dropped too.
class PageLoads::Sink final : public ChannelSink, public std::enable_shared_from_this<Sink> {
 public:
  Sink(ShowMessage show, Post post) : show_(std::move(show)), post_(std::move(post)) {}

  void deliver(std::uint64_t channel_id, Json message) override {
    if (ended_.load()) return;
    post_([self = shared_from_this(), channel_id, message = std::move(message)] {
      if (!self->ended_.load()) self->show_(channel_id, message);
    });
  }

  void end() { ended_.store(true); }

 private:
  ShowMessage show_;
  Post post_;
  std::atomic<bool> ended_{false};
};

PageLoads::PageLoads(ResourceTable& resources, ShowMessage show, Post post,
                     GiveBackMemory give_back)
    : resources_(resources),
      show_(std::move(show)),
      post_(std::move(post)),
      give_back_(std::move(give_back)) {
  page_gone();
}

PageLoads::~PageLoads() { sink_->end(); }

CallingPage PageLoads::current() const { return {load_, sink_}; }

void PageLoads::page_gone() {
  if (sink_) sink_->end();
  if (load_ != kNoPageLoad) {
    resources_.end_page_load(load_);
    give_back_memory();
  }
  ++load_;
  sink_ = std::make_shared<Sink>(show_, post_);
}

void PageLoads::give_back_memory() {
  // A pass under way gives back most of this page's memory as well.
  if (giving_back_.load()) return;
  if (memory_giver_.joinable()) memory_giver_.join();
  giving_back_.store(true);
  memory_giver_ = std::jthread([this] {
    give_back_();
    giving_back_.store(false);
  });
}

}  // namespace tv::shell
