// Opening and reading quorvel-sum's inputs, with the same outcomes as the engine's file entries.
#include "SumInput.h"

#include "ReadOnceStream.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace quorvel {
namespace {

uint16_t LastErrorCode()
{
    return static_cast<uint16_t>(static_cast<unsigned>(errno) & 0xFFFFu);
}

} // namespace

uint16_t TSumInput::Open(const std::string& fileName, bool standardInputClosed)
{
    Close();
    if (fileName == "-") {
        if (standardInputClosed)
            return static_cast<uint16_t>(EBADF);
        stream_ = STDIN_FILENO;
        return ResultSuccess;
    }
    // An empty name, or one with a NUL (the system would see a shorter, other name), reads nothing.
    if (fileName.empty() || fileName.find('\0') != std::string::npos)
        return ResultInvalidArgument;
    if (IsReadOnceStream(fileName)) {
        stream_ = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (stream_ < 0)
            return LastErrorCode();
        ownsStream_ = true;
        return ResultSuccess;
    }
    const uint16_t code = file_.Open(fileName);
    regular_ = code == ResultSuccess && RegularFileState(file_.Descriptor(), opened_);
    return code;
}

bool TSumInput::ChangedSinceOpen(const std::string& fileName) const
{
    return regular_ && FileChangedSince(opened_, file_.Descriptor(), fileName);
}

size_t TSumInput::ReadBlock(uint8_t* buffer, size_t size, uint16_t& errorCode)
{
    if (stream_ < 0)
        return file_.ReadBlock(buffer, size, errorCode);
    size_t filled = 0;
    while (filled < size) {
        const ssize_t got = ::read(stream_, buffer + filled, size - filled);
        if (got > 0) {
            filled += static_cast<size_t>(got);
            continue;
        }
        if (got == 0)
            break;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Standard input handed over in non-blocking mode: wait for data instead of spinning.
            pollfd waiting{stream_, POLLIN, 0};
            ::poll(&waiting, 1, -1);
            continue;
        }
        errorCode = LastErrorCode();
        break;
    }
    return filled;
}

void TSumInput::Close()
{
    file_.Close();
    if (ownsStream_ && stream_ >= 0)
        ::close(stream_);
    stream_ = -1;
    ownsStream_ = false;
    regular_ = false;
}

} // namespace quorvel
