// A ring of read blocks, filled by one reader and consumed by every algorithm's worker in turn.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace quorvel {

// One block of one input, as the reader left it.
struct TBlock
{
    std::vector<uint8_t> Data; // capacity: the ring's block size
    size_t Size = 0;           // bytes of Data that hold input
    size_t Job = 0;            // which input
    bool First = false;        // the input's first block
    bool Last = false;         // its last block: Code says how the input ended
    uint16_t Code = 0;         // 0, or the error that ended the input
    bool Changed = false;      // on the last block: the file changed while it was read
    bool End = false;          // no input follows: workers stop
};

// Each block is read once and seen by every consumer, in order; the reader waits while the slowest
// consumer is a whole ring behind, so memory stays at slots x blockSize.
class TBlockRing
{
public:
    TBlockRing(size_t slots, size_t blockSize, size_t consumers);

    // Reader: the next block to fill, once every consumer is done with what it held.
    TBlock& Fill();
    // Reader: hands the block from Fill() to the consumers.
    void Publish();

    // Consumer: its next block, once published.
    const TBlock& Take(size_t consumer);
    // Consumer: done with the block from Take().
    void Release(size_t consumer);

private:
    std::mutex lock_;
    std::condition_variable published_;
    std::condition_variable released_;
    std::vector<TBlock> blocks_;
    std::vector<uint64_t> taken_; // per consumer: blocks released so far
    uint64_t publishedCount_ = 0;
    size_t consumersWaiting_ = 0;
    bool readerWaiting_ = false;
};

} // namespace quorvel
