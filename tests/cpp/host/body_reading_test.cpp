#include <gio/gio.h>
#include <gtest/gtest.h>

#include <optional>

#include "shell/platform/gtk/uri_scheme_request.hpp"

namespace {

using namespace tv::shell;

GInputStream* stream_of(std::size_t size) {
  auto* bytes = static_cast<std::uint8_t*>(g_malloc(size));
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
  return g_memory_input_stream_new_from_data(bytes, static_cast<gssize>(size), g_free);
}

struct Reading {
  std::optional<Result<Bytes, gtk::BodyFailure>> outcome;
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
  gtk::read_stream_async(stream, limit, [&](Result<Bytes, gtk::BodyFailure> outcome) {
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
}

TEST(BodyReading, StopsPastTheLimitAndReadsEmptyBodies) {
  const Reading exact = read_on_main_loop(stream_of(3u * 1024u * 1024u), 3u * 1024u * 1024u);
  ASSERT_TRUE(exact.outcome->has_value());
  EXPECT_EQ((*exact.outcome)->size(), 3u * 1024u * 1024u);
  const Reading over = read_on_main_loop(stream_of(3u * 1024u * 1024u + 1), 3u * 1024u * 1024u);
  ASSERT_FALSE(over.outcome->has_value());
  EXPECT_EQ(over.outcome->error(), gtk::BodyFailure::too_large);
  EXPECT_TRUE((*read_on_main_loop(stream_of(0), 10).outcome)->empty());
  EXPECT_TRUE((*read_on_main_loop(nullptr, 10).outcome)->empty());
}

}  // namespace
