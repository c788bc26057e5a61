// What the owner of the jobs asks of them as a whole: the engine made ready, stop and its withdrawal,
// and whether an input can be read by one job only.
#pragma once

#include <QByteArray>

namespace quorvel {

// Fills the engine's registry; called once at start-up, before any job exists.
void PrepareJobs();

// Every running job ends after the block it is reading, with JobStopped.
void StopAllJobs();

// Withdraws a stop request: called by every job start, so jobs that have not yet seen it run on.
void ClearStopRequest();

// True for an input whose bytes go to one reader only (a FIFO, a terminal): two jobs reading it at once
// would each digest part of it.
bool IsReadOnceInput(const QByteArray& nativeFileName);

} // namespace quorvel
