// One input of quorvel-sum, opened and read in whole blocks: a file, or a stream read as it comes.
#pragma once

#include "BlockFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorvel {

class TSumInput
{
public:
    TSumInput() = default;
    TSumInput(const TSumInput&) = delete;
    TSumInput& operator=(const TSumInput&) = delete;
    ~TSumInput() { Close(); }

    // Opens fileName ("-": standard input, EBADF when it was closed at start); 0 or the error code.
    // A FIFO waits for its writer here, as cat does; files open as the engine's file entries open them.
    uint16_t Open(const std::string& fileName, bool standardInputClosed);

    // Fills the buffer unless the input ends or fails first (then errorCode is set).
    size_t ReadBlock(uint8_t* buffer, size_t size, uint16_t& errorCode)
    {
        return file_.ReadBlock(buffer, size, errorCode);
    }

    void Close();

    // A regular file's size at the open; -1 for a stream.
    int64_t Size() const { return regular_ ? opened_.Size : -1; }
    // A regular file whose identity or state now differs from the open's, by its handle or its name.
    bool ChangedSinceOpen(const std::string& fileName) const;

private:
    BlockFile file_;
    TFileState opened_;
    bool regular_ = false;
};

} // namespace quorvel
