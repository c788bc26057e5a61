// The worker threads' shared life cycle: suspended creation, one run, hand-over, self-deletion.
#include "QuorvelThread.h"

#include <QFile>

namespace quorvel {
namespace {

void (*BlockHookForTests)(TReadWatch&, void*) = nullptr;
void* BlockHookContextForTests = nullptr;

} // namespace

void TDigestThread::SetBlockHookForTests(void (*hook)(TReadWatch&, void*), void* context)
{
    BlockHookForTests = hook;
    BlockHookContextForTests = context;
}

TDigestThread::TDigestThread(QObject* parent) : QThread(parent)
{
    watch_.AfterBlock = BlockHookForTests;
    watch_.AfterBlockContext = BlockHookContextForTests;
    // Queued: finished is emitted on the worker thread, the hand-over belongs to the owner's thread.
    connect(this, &QThread::finished, this, &TDigestThread::AnnounceTermination, Qt::QueuedConnection);
}

TDigestThread::~TDigestThread()
{
    // Reached while running only if someone other than the worker deletes it: destroying a running
    // QThread ends the process, so wait for the body instead (a stop request makes that short).
    // Each class that holds a result field waits in its own destructor too, since the body writes
    // that field and calls the class's routine: both must outlive the body.
    wait();
}

void TDigestThread::SetFileName(const QString& fileName)
{
    fileName_ = QFile::encodeName(fileName);
}

void TDigestThread::SetFileName(const QByteArray& nativeFileName)
{
    fileName_ = nativeFileName;
}

bool TDigestThread::Resume()
{
    start(WorkerPriority);
    // A body that already ended counts as started: its Terminated is on its way.
    return isRunning() || isFinished();
}

void TDigestThread::run()
{
    // The engine counts this worker's bytes and compares the file's state before and after the read.
    const TReadWatchScope watching(&watch_);
    // The whole path goes to the engine: a shortened one could name another file.
    DigestWithEngine(fileName_.toStdString(), Buffer.data(), WorkerBufferSize, errorCode_);
}

void TDigestThread::AnnounceTermination()
{
    emit Terminated(this);
    deleteLater();
}

} // namespace quorvel
