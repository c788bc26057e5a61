// The jobs' shared switches: the engine's registry, its stop flag, and the read-once test.
#include "JobControl.h"

#include "Hash.h"
#include "ReadOnceStream.h"

namespace quorvel {

void PrepareJobs()
{
    RegisterDigestAlgorithms();
}

void StopAllJobs()
{
    AbortRequested = 1;
}

void ClearStopRequest()
{
    AbortRequested = 0;
}

bool IsReadOnceInput(const QByteArray& nativeFileName)
{
    return IsReadOnceStream(nativeFileName.toStdString());
}

} // namespace quorvel
