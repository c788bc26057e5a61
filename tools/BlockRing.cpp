// The block ring's hand-over: one lock, a wait for space and a wait for data.
#include "BlockRing.h"

#include <algorithm>

namespace quorvel {

TBlockRing::TBlockRing(size_t slots, size_t blockSize, size_t consumers)
    : blocks_(slots), taken_(consumers, 0)
{
    for (TBlock& block : blocks_)
        block.Data.resize(blockSize);
}

TBlock& TBlockRing::Fill()
{
    std::unique_lock<std::mutex> guard(lock_);
    const auto hasRoom = [&] {
        const uint64_t slowest =
            taken_.empty() ? publishedCount_ : *std::min_element(taken_.begin(), taken_.end());
        return publishedCount_ - slowest < blocks_.size();
    };
    if (!hasRoom()) {
        readerWaiting_ = true;
        released_.wait(guard, hasRoom);
        readerWaiting_ = false;
    }
    TBlock& block = blocks_[publishedCount_ % blocks_.size()];
    block.Size = 0;
    block.First = block.Last = block.End = false;
    block.Code = 0;
    return block;
}

void TBlockRing::Publish()
{
    bool wake = false;
    {
        const std::lock_guard<std::mutex> guard(lock_);
        ++publishedCount_;
        wake = consumersWaiting_ > 0;
    }
    // Waking threads that are busy hashing only costs system time.
    if (wake)
        published_.notify_all();
}

const TBlock& TBlockRing::Take(size_t consumer)
{
    std::unique_lock<std::mutex> guard(lock_);
    const auto hasBlock = [&] { return taken_[consumer] < publishedCount_; };
    if (!hasBlock()) {
        ++consumersWaiting_;
        published_.wait(guard, hasBlock);
        --consumersWaiting_;
    }
    return blocks_[taken_[consumer] % blocks_.size()];
}

void TBlockRing::Release(size_t consumer)
{
    bool wake = false;
    {
        const std::lock_guard<std::mutex> guard(lock_);
        ++taken_[consumer];
        wake = readerWaiting_;
    }
    if (wake)
        released_.notify_one();
}

} // namespace quorvel
