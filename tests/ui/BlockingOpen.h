// An open() or stat() that waits on a chosen file name until the test lets it go: a hung file system
// without FUSE.
#pragma once

namespace blocking_open {

// From now on, every open or stat of a path whose last part is exactly name waits (name empty: none does).
// A waiting open goes on by itself after half a minute, so a window that freezes fails its test instead of
// hanging it.
void BlockOpensOf(const char* name);

// Stops blocking and lets every waiting open go on to the real open.
void ReleaseOpens();

// How many opens wait at this moment.
int OpensWaiting();

// How many waits went on by themselves after the half minute: a thread that should never have waited did.
int WaitsThatGaveUp();

} // namespace blocking_open
