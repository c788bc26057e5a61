// One read of a stream, written to a pipe per worker.
#include "InputFanOut.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

namespace quorvel {
namespace {

constexpr size_t PumpBlockSize = 32768;

uint16_t LastErrorCode()
{
    return static_cast<uint16_t>(static_cast<unsigned>(errno) & 0xFFFFu);
}

// Writes all of data; false when the pipe's reader has gone (or the write fails otherwise).
bool WriteAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// A worker that quits early closes its pipe; writing to it then raises SIGPIPE, which must not end
// the program. Blocked on this thread only, it leaves the program's own output untouched.
void BlockPipeSignalOnThisThread()
{
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
}

void DiscardPendingPipeSignal()
{
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    const timespec noWait{0, 0};
    while (sigtimedwait(&pipeSignal, nullptr, &noWait) == SIGPIPE) {
    }
}

} // namespace

TInputFanOut::TInputFanOut(int source, size_t readers) : source_(source)
{
    for (size_t i = 0; i < readers; ++i) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            setupError_ = LastErrorCode();
            return;
        }
        readEnds_.push_back(ends[0]);
        writeEnds_.push_back(ends[1]);
    }
}

TInputFanOut::~TInputFanOut()
{
    for (const int fd : readEnds_)
        if (fd >= 0)
            ::close(fd);
    for (const int fd : writeEnds_)
        if (fd >= 0)
            ::close(fd);
}

std::string TInputFanOut::ReaderName(size_t reader) const
{
    return "/proc/self/fd/" + std::to_string(readEnds_[reader]);
}

void TInputFanOut::Pump()
{
    BlockPipeSignalOnThisThread();
    std::vector<uint8_t> block(PumpBlockSize);
    size_t listening = writeEnds_.size();
    while (listening > 0) {
        const ssize_t got = ::read(source_, block.data(), block.size());
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // The source was handed over in non-blocking mode: wait for data instead of spinning.
                pollfd waiting{source_, POLLIN, 0};
                ::poll(&waiting, 1, -1);
                continue;
            }
            readError_ = LastErrorCode();
            break;
        }
        for (int& fd : writeEnds_) {
            if (fd < 0)
                continue;
            if (!WriteAll(fd, block.data(), static_cast<size_t>(got))) {
                ::close(fd);
                fd = -1;
                --listening;
            }
        }
    }
    for (int& fd : writeEnds_) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    DiscardPendingPipeSignal();
}

void TInputFanOut::ReaderDone(size_t reader)
{
    if (readEnds_[reader] >= 0)
        ::close(readEnds_[reader]);
    readEnds_[reader] = -1;
}

} // namespace quorvel
