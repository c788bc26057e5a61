// Copies standard input into one pipe per worker, so that each worker opens its own copy by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {

// Standard input can be read only once, yet every algorithm's file entry opens and reads its file
// by itself. Each worker gets a pipe of its own, named through /proc/self/fd, and Pump() feeds all
// of them from one read of the input; memory stays bounded by the pipes' capacity.
class TStandardInputFanOut
{
public:
    explicit TStandardInputFanOut(size_t readers);
    TStandardInputFanOut(const TStandardInputFanOut&) = delete;
    TStandardInputFanOut& operator=(const TStandardInputFanOut&) = delete;
    ~TStandardInputFanOut();

    // 0, or the errno (cut to 16 bits) of a pipe that could not be made; then nothing else works.
    uint16_t SetupError() const { return setupError_; }

    // The name under which reader i opens its copy.
    std::string ReaderName(size_t reader) const;

    // Reads standard input to its end and writes every block to each reader still listening, then
    // closes the pipes so that the readers see the end. Run it on a thread of its own.
    void Pump();

    // Reader i is finished: its pipe is closed, and Pump() stops feeding it instead of waiting on it.
    void ReaderDone(size_t reader);

    // 0, or the errno of a failed read of standard input (the copies are then incomplete).
    uint16_t ReadError() const { return readError_; }

private:
    std::vector<int> readEnds_;
    std::vector<int> writeEnds_;
    uint16_t setupError_ = 0;
    uint16_t readError_ = 0;
};

} // namespace quorvel
