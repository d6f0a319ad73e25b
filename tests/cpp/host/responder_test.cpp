/*
 * Tests that a Responder answers a call exactly once, from any thread and even when nobody
 * answers. Also tests that ResourceTable gives out rising ids and keeps each object until it is
 * closed.
 */
#include <gtest/gtest.h>

#include <thread>

#include "shell/core/resource_table.hpp"
#include "tests/cpp/fakes/recorded_call.hpp"

namespace {

using namespace tv::shell;

TEST(Responder, AnswersExactlyOnceFromAnyThread) {
  tv::test::RecordedCall c("x");
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([responder = c.call.responder, i] {
      if (i % 2)
        responder.resolve(i);
      else
        responder.reject("late");
    });
  for (auto& t : threads) t.join();
  c.call.responder.resolve("after");
  EXPECT_EQ(c.answers->size(), 1u);
  EXPECT_TRUE(c.call.responder.answered());
}

TEST(Responder, RejectsACallDroppedWithoutAnAnswer) {
  auto answers = std::make_shared<std::vector<Answer>>();
  {
    tv::test::RecordedCall c("x");
    // The RecordedCall is destroyed unanswered at the end of this block. The shared list outlives
    // it and holds the error answer given when the call was dropped.
    answers = c.answers;
  }
  ASSERT_EQ(answers->size(), 1u);
  EXPECT_EQ(answers->at(0).kind, Answer::Kind::error);
}

struct Marker : Resource {
  int value = 7;
};
struct Other : Resource {};

TEST(ResourceTable, KeepsObjectsByIdUntilClosed) {
  ResourceTable table;
  const auto a = table.add(std::make_shared<Marker>());
  const auto b = table.add(std::make_shared<Other>());
  EXPECT_EQ(a, 1u);
  EXPECT_EQ(b, 2u);
  ASSERT_TRUE(table.get<Marker>(a));
  EXPECT_EQ(table.get<Marker>(a)->value, 7);
  EXPECT_FALSE(table.get<Marker>(b));
  EXPECT_TRUE(table.close(a));
  EXPECT_FALSE(table.close(a));
  EXPECT_FALSE(table.get<Marker>(a));
  // Ids are not reused after close: the next add gets 3, not 1.
  EXPECT_EQ(table.add(std::make_shared<Other>()), 3u);
}

}  // namespace
