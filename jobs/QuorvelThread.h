// The worker threads: one class per algorithm, each digesting one file once through the engine.
#pragma once

#include "CRC32.h"
#include "MD5.h"
#include "ReadWatch.h"
#include "SHA1.h"
#include "SHA256.h"
#include "SHA512.h"

#include <QByteArray>
#include <QString>
#include <QThread>
#include <array>
#include <cstdint>
#include <string>

namespace quorvel {

// Every worker runs at the system's normal priority; nothing in the program changes it.
inline constexpr QThread::Priority WorkerPriority = QThread::NormalPriority;
// The size of each worker's read buffer, and so of the blocks the engine reads.
inline constexpr uint16_t WorkerBufferSize = 32768;

// What the five workers share. A worker is created suspended (constructed, not started); its owner
// calls SetFileName, connects Terminated, then Resume, and never touches or frees it afterwards.
// Terminated is emitted once, on the owner's thread, after the body has returned, so its slots read
// the result fields without a lock; the worker deletes itself only after its slots, direct or
// queued, have run, and a slot may pump events before it reads them.
class TDigestThread : public QThread
{
    Q_OBJECT

public:
    ~TDigestThread() override;
    TDigestThread(const TDigestThread&) = delete;
    TDigestThread& operator=(const TDigestThread&) = delete;

    // The path to digest, as the user sees it; it reaches the system as its native bytes.
    void SetFileName(const QString& fileName);
    // The path as the system's bytes, for names that are not valid UTF-8 (no QString holds them).
    void SetFileName(const QByteArray& nativeFileName);
    const QByteArray& FileName() const { return fileName_; }

    // 0 on success, the system's error code when the file could not be read, 65535 when stopped.
    uint16_t ErrorCode() const { return errorCode_; }

    // How far the read has come; its counters may be read from any thread while the worker runs.
    const TReadWatch& Watch() const { return watch_; }
    // The file was read whole but written, truncated, touched or replaced meanwhile: its digest
    // describes no version of it. Read in the Terminated slots.
    bool ChangedDuringRead() const { return errorCode_ == 0 && watch_.Changed; }

    // For tests: every worker created from now on calls hook on its own thread after each block.
    static void SetBlockHookForTests(void (*hook)(TReadWatch&, void*), void* context);

    // Lets the suspended worker run, at WorkerPriority. False when the system could not start its thread
    // (QThread::start only warns): then the body never runs and Terminated is never emitted.
    bool Resume();

signals:
    // The body has returned; worker is this object, valid until the slots return.
    void Terminated(quorvel::TDigestThread* worker);

protected:
    explicit TDigestThread(QObject* parent);

    // The class's engine routine: digests fileName into the result field, reading through buffer.
    virtual void DigestWithEngine(const std::string& fileName, void* buffer, uint16_t bufferSize,
                                  uint16_t& errorCode) = 0;

private:
    void run() final;
    void AnnounceTermination();

    QByteArray fileName_;
    std::array<uint8_t, WorkerBufferSize> Buffer{};
    TReadWatch watch_;
    uint16_t errorCode_ = 0;
};

class TThreadCRC32 final : public TDigestThread
{
public:
    explicit TThreadCRC32(QObject* parent = nullptr) : TDigestThread(parent) {}
    ~TThreadCRC32() override { wait(); } // see ~TDigestThread
    uint32_t Crc() const { return crc_; }

private:
    void DigestWithEngine(const std::string& fileName, void* buffer, uint16_t bufferSize,
                          uint16_t& errorCode) override
    {
        Crc32File(fileName, crc_, buffer, bufferSize, errorCode);
    }

    uint32_t crc_ = 0;
};

// The four block digests differ only in their digest width and engine routine.
template <typename TDigest, void (*FileRoutine)(const std::string&, TDigest&, void*, uint16_t, uint16_t&)>
class TBlockDigestThread : public TDigestThread
{
public:
    explicit TBlockDigestThread(QObject* parent = nullptr) : TDigestThread(parent) {}
    ~TBlockDigestThread() override { wait(); } // see ~TDigestThread
    const TDigest& Digest() const { return digest_; }

private:
    void DigestWithEngine(const std::string& fileName, void* buffer, uint16_t bufferSize,
                          uint16_t& errorCode) override
    {
        FileRoutine(fileName, digest_, buffer, bufferSize, errorCode);
    }

    TDigest digest_{};
};

class TThreadMD5 final : public TBlockDigestThread<TMD5Digest, &MD5File>
{
public:
    using TBlockDigestThread::TBlockDigestThread;
};

class TThreadSHA1 final : public TBlockDigestThread<TSHA1Digest, &SHA1File>
{
public:
    using TBlockDigestThread::TBlockDigestThread;
};

class TThreadSHA256 final : public TBlockDigestThread<TSHA256Digest, &SHA256File>
{
public:
    using TBlockDigestThread::TBlockDigestThread;
};

class TThreadSHA512 final : public TBlockDigestThread<TSHA512Digest, &SHA512File>
{
public:
    using TBlockDigestThread::TBlockDigestThread;
};

} // namespace quorvel
