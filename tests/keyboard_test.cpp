// The keyboard queues: typed keys and key events wait in order, however many
// arrive before the logic takes them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless.h"
#include "platform/keyboard.h"

namespace {

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        Headless::Install();
        Keyboard::Reset();
    }
    void TearDown() override { Keyboard::Reset(); }
};

// The n-th typed entry of a test sequence: characters of every code, with an
// extended key now and then.
std::string Entry(int n) {
    if (n % 7 == 3) return std::string{'\0', char(59 + n % 10)};
    return std::string(1, char(n % 256));
}

// Every typed entry waiting, in the order PollKey hands them out.
std::vector<std::string> TakeAllTyped() {
    std::vector<std::string> taken;
    for (std::string key = Keyboard::PollKey(); !key.empty(); key = Keyboard::PollKey()) taken.push_back(key);
    return taken;
}

TEST_F(KeyboardTest, TypedKeysWaitInOrderBeyondTheBuffer) {
    // Steps: push n keys, take n keys (0: all waiting), or let the producer
    // move what it held back. The keys taken, in order, are the keys pushed.
    enum Op { Push, Take, Move };
    struct Step {
        Op op;
        int count;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        // A few hundred keys wait without the producer moving anything.
        {"within the buffer", {{Push, 400}, {Take, 0}}},
        {"exactly full", {{Push, Keyboard::kTypeAhead}, {Take, 0}}},
        {"three buffers' worth at once", {{Push, 3 * Keyboard::kTypeAhead}, {Take, 0}, {Move, 0}, {Take, 0},
                                          {Move, 0}, {Take, 0}}},
        // Keys pushed while others are held back go behind them, even once the buffer has room.
        {"pushes behind held-back keys", {{Push, Keyboard::kTypeAhead + 50}, {Take, 10}, {Push, 5}, {Take, 0},
                                          {Move, 0}, {Take, 0}}},
        {"taken and pushed in turn", {{Push, 700}, {Take, 200}, {Push, 700}, {Take, 300}, {Push, 700},
                                      {Take, 0}, {Move, 0}, {Take, 0}}},
    };
    for (const Case& c : cases) {
        Keyboard::Reset();
        std::vector<std::string> pushed, taken;
        for (const Step& step : c.steps) {
            if (step.op == Push) {
                for (int i = 0; i < step.count; ++i) {
                    pushed.push_back(Entry(int(pushed.size())));
                    ASSERT_TRUE(Keyboard::PushTyped(pushed.back())) << c.name;
                }
            } else if (step.op == Move) {
                Keyboard::PushHeldBack();
            } else if (step.count == 0) {
                for (const std::string& key : TakeAllTyped()) taken.push_back(key);
            } else {
                for (int i = 0; i < step.count; ++i) taken.push_back(Keyboard::PollKey());
            }
        }
        EXPECT_TRUE(Keyboard::PushHeldBack()) << c.name;
        EXPECT_EQ(taken, pushed) << c.name;
        EXPECT_EQ(Keyboard::PollKey(), "") << c.name;
    }
}

TEST_F(KeyboardTest, KeyEventsWaitInOrderBeyondTheQueue) {
    // Each key makes a press and a release: twice as many events as the
    // typed-key buffer holds keys, and more.
    const int count = 2 * Keyboard::kEventQueue + 17;
    for (int i = 1; i <= count; ++i) Keyboard::PushEvent(i % 2 ? i : -i);
    std::vector<int32_t> taken;
    for (int round = 0; round < 4; ++round) {
        for (int32_t e = Keyboard::PollKeyEvent(); e != 0; e = Keyboard::PollKeyEvent()) taken.push_back(e);
        Keyboard::PushHeldBack();
    }
    ASSERT_EQ(taken.size(), size_t(count));
    for (int i = 1; i <= count; ++i) ASSERT_EQ(taken[size_t(i - 1)], i % 2 ? i : -i) << i;
    EXPECT_FALSE(Keyboard::HasPending());
}

TEST_F(KeyboardTest, FlushDropsEverythingWaitingAndKeepsTheHeldKeysInStep) {
    for (int i = 0; i < 500; ++i) Keyboard::PushTyped(Entry(i));
    Keyboard::PushEvent(100304);  // left Shift pressed
    Keyboard::PushEvent('a');
    Keyboard::PushEvent(-'a');
    Keyboard::Flush();
    EXPECT_EQ(Keyboard::PollKey(), "");
    EXPECT_EQ(Keyboard::PollKeyEvent(), 0);
    EXPECT_FALSE(Keyboard::HasPending());
    // The dropped events still count for the held-key state.
    EXPECT_TRUE(Keyboard::IsKeyDown(100304));
    EXPECT_FALSE(Keyboard::IsKeyDown('a'));
}

TEST_F(KeyboardTest, AProducerThreadTypingFasterThanTheReaderLosesNothing) {
    // The window's main thread pushes while the logic takes keys: every key
    // arrives once, in order, however far the producer runs ahead.
    constexpr int kCount = 200000;
    std::atomic<bool> producerDone{false};
    std::thread producer([&] {
        for (int i = 0; i < kCount; ++i) Keyboard::PushTyped(Entry(i));
        while (!Keyboard::PushHeldBack()) std::this_thread::yield();
        producerDone.store(true);
    });
    int next = 0;
    bool inOrder = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (next < kCount && std::chrono::steady_clock::now() < deadline) {
        std::string key = Keyboard::PollKey();
        if (key.empty()) {
            std::this_thread::yield();
            continue;
        }
        if (key != Entry(next)) inOrder = false;
        ++next;
    }
    producer.join();
    EXPECT_TRUE(producerDone.load());
    EXPECT_EQ(next, kCount);
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(Keyboard::PollKey(), "");
}

}  // namespace
