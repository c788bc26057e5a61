// The ring's hand-over when fewer threads than consumers share the work: every consumer sees every
// block once and in order, never on two threads at once, and the reader serves while the ring is full.
#include "BlockRing.h"

#include <array>
#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace quorvel {
namespace {

constexpr size_t Consumers = 5;
constexpr uint64_t Blocks = 2000;

struct TSeen
{
    std::atomic<bool> Busy{false};
    std::vector<uint64_t> Numbers; // written only by whoever holds the consumer's turn
    bool Overlapped = false;
};

// Runs a reader and workerCount workers over a ring of slots, each block carrying its number; fills
// seen with what each consumer saw and returns how many turns the reader served.
size_t RunRing(size_t slots, size_t workerCount, std::array<TSeen, Consumers>& seen)
{
    TBlockRing ring(slots, sizeof(uint64_t), Consumers);
    const TBlockRing::TServe serve = [&](const TBlockRing::TTurn& turn) {
        TSeen& mine = seen[turn.Consumer];
        if (mine.Busy.exchange(true))
            mine.Overlapped = true;
        uint64_t number = 0;
        std::memcpy(&number, turn.Block->Data.data(), sizeof number);
        mine.Numbers.push_back(number);
        mine.Busy.store(false);
    };
    const auto work = [&](uint64_t lastBlock) {
        for (TBlockRing::TTurn turn = ring.Take(lastBlock); turn.Block != nullptr;
             turn = ring.Take(lastBlock)) {
            serve(turn);
            ring.Release(turn.Consumer);
        }
    };
    std::vector<std::thread> workers;
    for (size_t i = 0; i < workerCount; ++i)
        workers.emplace_back(work, UINT64_MAX);

    std::atomic<size_t> servedByReader{0};
    const TBlockRing::TServe readerServe = [&](const TBlockRing::TTurn& turn) {
        ++servedByReader;
        serve(turn);
    };
    uint64_t lastBlock = UINT64_MAX;
    for (uint64_t number = 0; number < Blocks; ++number) {
        TBlock& block = ring.Fill(readerServe, lastBlock);
        std::memcpy(block.Data.data(), &number, sizeof number);
        block.Size = sizeof number;
        ring.Publish();
    }
    ring.Fill(readerServe, lastBlock).End = true;
    ring.Publish();
    work(lastBlock);
    for (std::thread& worker : workers)
        worker.join();
    return servedByReader;
}

TEST(BlockRingTest, EveryConsumerSeesEveryBlockOnceInOrder)
{
    for (const size_t slots : {1u, 2u, 16u}) {
        for (const size_t workerCount : {1u, 2u, 7u}) {
            SCOPED_TRACE(testing::Message() << slots << " slots, " << workerCount << " workers");
            std::array<TSeen, Consumers> seen;
            RunRing(slots, workerCount, seen);
            for (const TSeen& consumer : seen) {
                EXPECT_FALSE(consumer.Overlapped);
                ASSERT_EQ(consumer.Numbers.size(), Blocks);
                for (uint64_t i = 0; i < Blocks; ++i)
                    ASSERT_EQ(consumer.Numbers[i], i);
            }
        }
    }
}

TEST(BlockRingTest, TheReaderServesWhileTheRingIsFull)
{
    // One worker for five consumers cannot keep a one-slot ring from filling.
    std::array<TSeen, Consumers> seen;
    EXPECT_GT(RunRing(1, 1, seen), 0u);
    for (const TSeen& consumer : seen)
        EXPECT_EQ(consumer.Numbers.size(), Blocks);
}

} // namespace
} // namespace quorvel
