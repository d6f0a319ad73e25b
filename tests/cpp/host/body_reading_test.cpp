#include <gio/gio.h>
#include <gtest/gtest.h>

#include <atomic>
#include <optional>

#include "shell/platform/gtk/uri_scheme_request.hpp"

namespace {

using namespace tv::shell;

// A memory stream, pollable like the web view's body stream, that notes whether any of its reads
// ran on the main thread.
struct WatchedStream {
  GMemoryInputStream parent;
};
struct WatchedStreamClass {
  GMemoryInputStreamClass parent_class;
};
std::atomic<int> reads_on_main_thread{0};
GThread* main_thread = g_thread_self();

G_DEFINE_TYPE(WatchedStream, watched_stream, G_TYPE_MEMORY_INPUT_STREAM)

gssize watched_read(GInputStream* stream, void* buffer, gsize count, GCancellable* cancellable,
                    GError** error) {
  if (g_thread_self() == main_thread) ++reads_on_main_thread;
  return G_INPUT_STREAM_CLASS(watched_stream_parent_class)
      ->read_fn(stream, buffer, count, cancellable, error);
}

void watched_stream_class_init(WatchedStreamClass* type) {
  G_INPUT_STREAM_CLASS(type)->read_fn = &watched_read;
}

void watched_stream_init(WatchedStream*) {}

GInputStream* stream_of(std::size_t size) {
  auto* bytes = static_cast<std::uint8_t*>(g_malloc(size));
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
  auto* stream = G_INPUT_STREAM(g_object_new(watched_stream_get_type(), nullptr));
  g_memory_input_stream_add_data(G_MEMORY_INPUT_STREAM(stream), bytes, static_cast<gssize>(size),
                                 g_free);
  return stream;
}

struct Reading {
  std::optional<Result<Bytes, BodyFailure>> outcome;
  int other_turns = 0;  // how often other work of the loop ran meanwhile
};

Reading read_on_main_loop(GInputStream* stream, std::size_t limit) {
  Reading reading;
  // Work at the priority of the loop's own events (answers, channel messages, the web view's).
  const guint other = g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        ++static_cast<Reading*>(data)->other_turns;
        return G_SOURCE_CONTINUE;
      },
      &reading, nullptr);
  gtk::read_stream_async(stream, limit, [&](Result<Bytes, BodyFailure> outcome) {
    reading.outcome = std::move(outcome);
  });
  while (!reading.outcome) g_main_context_iteration(nullptr, TRUE);
  g_source_remove(other);
  return reading;
}

TEST(BodyReading, LeavesTheLoopFreeBetweenChunks) {
  constexpr std::size_t kSize = 24u * 1024u * 1024u + 5;
  const Reading reading = read_on_main_loop(stream_of(kSize), 64u * 1024u * 1024u);
  ASSERT_TRUE(reading.outcome && reading.outcome->has_value());
  const Bytes& body = **reading.outcome;
  ASSERT_EQ(body.size(), kSize);
  EXPECT_EQ(body[kSize - 1], static_cast<std::uint8_t>((kSize - 1) * 7));
  // One turn of other work at least between two chunks of a megabyte.
  EXPECT_GE(reading.other_turns, 20);
  // Nothing of it was copied on the main thread, though the stream reads without blocking.
  EXPECT_TRUE(G_IS_POLLABLE_INPUT_STREAM(stream_of(1)));
  EXPECT_EQ(reads_on_main_thread.load(), 0);
}

TEST(BodyReading, StopsPastTheLimitAndReadsEmptyBodies) {
  const Reading exact = read_on_main_loop(stream_of(3u * 1024u * 1024u), 3u * 1024u * 1024u);
  ASSERT_TRUE(exact.outcome->has_value());
  EXPECT_EQ((*exact.outcome)->size(), 3u * 1024u * 1024u);
  const Reading over = read_on_main_loop(stream_of(3u * 1024u * 1024u + 1), 3u * 1024u * 1024u);
  ASSERT_FALSE(over.outcome->has_value());
  EXPECT_EQ(over.outcome->error(), BodyFailure::too_large);
  EXPECT_TRUE((*read_on_main_loop(stream_of(0), 10).outcome)->empty());
  EXPECT_TRUE((*read_on_main_loop(nullptr, 10).outcome)->empty());
}

}  // namespace
