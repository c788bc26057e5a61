// The block ring's hand-over: one lock, a wait for space and a wait for a turn.
#include "BlockRing.h"

#include <algorithm>

namespace quorvel {

TBlockRing::TBlockRing(size_t slots, size_t blockSize, size_t consumers)
    : blocks_(slots), taken_(consumers, 0), serving_(consumers, false), finished_(consumers, false)
{
    for (TBlock& block : blocks_)
        block.Data.resize(blockSize);
}

bool TBlockRing::HasRoom() const
{
    const uint64_t slowest =
        taken_.empty() ? publishedCount_ : *std::min_element(taken_.begin(), taken_.end());
    return publishedCount_ - slowest < blocks_.size();
}

TBlock& TBlockRing::Fill(const TServe& serve, uint64_t& lastBlock)
{
    std::unique_lock<std::mutex> guard(lock_);
    while (!HasRoom()) {
        // The ring holds no end block yet, so whatever is chosen is a block to digest.
        const size_t chosen = Choose(lastBlock);
        if (chosen == taken_.size()) {
            readerWaiting_ = true;
            readerWake_.wait(guard);
            readerWaiting_ = false;
            continue;
        }
        const TTurn turn = StartTurn(chosen, lastBlock);
        guard.unlock();
        serve(turn);
        Release(turn.Consumer);
        guard.lock();
    }
    TBlock& block = blocks_[publishedCount_ % blocks_.size()];
    block.Size = 0;
    block.First = block.Last = block.End = false;
    block.Code = 0;
    block.Wanted = ~0ULL;
    return block;
}

void TBlockRing::Publish()
{
    bool wake = false;
    {
        const std::lock_guard<std::mutex> guard(lock_);
        ++publishedCount_;
        wake = workersWaiting_ > 0;
    }
    // Waking threads that are busy hashing only costs system time.
    if (wake)
        workersWake_.notify_all();
}

bool TBlockRing::Serviceable(size_t consumer) const
{
    return !serving_[consumer] && !finished_[consumer] && taken_[consumer] < publishedCount_;
}

size_t TBlockRing::Choose(uint64_t lastBlock) const
{
    // A consumer due for the block this worker has just served first, while it is still in this
    // processor's cache; else the consumer furthest behind, which holds the ring's slowest slot.
    size_t chosen = taken_.size();
    for (size_t consumer = 0; consumer < taken_.size(); ++consumer) {
        if (!Serviceable(consumer))
            continue;
        if (taken_[consumer] == lastBlock)
            return consumer;
        if (chosen == taken_.size() || taken_[consumer] < taken_[chosen])
            chosen = consumer;
    }
    return chosen;
}

TBlockRing::TTurn TBlockRing::StartTurn(size_t consumer, uint64_t& lastBlock)
{
    serving_[consumer] = true;
    lastBlock = taken_[consumer];
    return {consumer, &blocks_[taken_[consumer] % blocks_.size()]};
}

TBlockRing::TTurn TBlockRing::Take(uint64_t& lastBlock)
{
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
        const size_t chosen = Choose(lastBlock);
        if (chosen < taken_.size()) {
            const TBlock& block = blocks_[taken_[chosen] % blocks_.size()];
            if (!block.End)
                return StartTurn(chosen, lastBlock);
            finished_[chosen] = true;
            ++finishedCount_;
            continue;
        }
        if (finishedCount_ == taken_.size()) {
            // Whoever else waits has nothing left to serve either.
            guard.unlock();
            workersWake_.notify_all();
            return {};
        }
        ++workersWaiting_;
        workersWake_.wait(guard);
        --workersWaiting_;
    }
}

void TBlockRing::Release(size_t consumer)
{
    bool wakeReader = false;
    bool wakeWorkers = false;
    {
        const std::lock_guard<std::mutex> guard(lock_);
        ++taken_[consumer];
        serving_[consumer] = false;
        wakeReader = readerWaiting_;
        wakeWorkers = workersWaiting_ > 0 && taken_[consumer] < publishedCount_;
    }
    if (wakeReader)
        readerWake_.notify_one();
    if (wakeWorkers)
        workersWake_.notify_one();
}

} // namespace quorvel
