// Copies a stream (standard input, a FIFO, a character device) into one pipe per worker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {

// A stream can be read only once (and a device like /dev/urandom never gives the same bytes twice),
// yet every algorithm's file entry opens and reads its file by itself. Each worker gets a pipe of
// its own, named through /proc/self/fd, and Pump() feeds all of them from one read of the source;
// memory stays bounded by the pipes' capacity.
class TInputFanOut
{
public:
    // source stays open and owned by the caller.
    TInputFanOut(int source, size_t readers);
    TInputFanOut(const TInputFanOut&) = delete;
    TInputFanOut& operator=(const TInputFanOut&) = delete;
    ~TInputFanOut();

    // 0, or the errno (cut to 16 bits) of a pipe that could not be made; then nothing else works.
    uint16_t SetupError() const { return setupError_; }

    // The name under which reader i opens its copy.
    std::string ReaderName(size_t reader) const;

    // Reads the source to its end and writes every block to each reader still listening, then
    // closes the pipes so that the readers see the end. Run it on a thread of its own.
    void Pump();

    // Reader i is finished: its pipe is closed, and Pump() stops feeding it instead of waiting on it.
    void ReaderDone(size_t reader);

    // 0, or the errno of a failed read of the source (the copies are then incomplete).
    uint16_t ReadError() const { return readError_; }

private:
    int source_;
    std::vector<int> readEnds_;
    std::vector<int> writeEnds_;
    uint16_t setupError_ = 0;
    uint16_t readError_ = 0;
};

} // namespace quorvel
