// One long-lived worker for window-side work that may touch a slow file system, waited for with a bound.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace quorvel {

enum class TBoundedOutcome
{
    Done,    // the work ran to its end within the bound
    TimedOut // the bound passed first, or the worker is still stuck in work given up on before
};

// Runs work on the window's worker thread while this thread keeps painting and running timers (user
// input waits meanwhile, so nothing new can be started by hand). One piece of work at a time: a request
// waits for the previous one within its own bound, and gives up at once when the previous one was
// already given up on and still has not returned (a hung read): no second thread is ever started.
// Work that timed out runs on to its end on the worker; it must own everything it touches.
TBoundedOutcome RunBounded(std::function<void()> work, std::chrono::milliseconds bound);

// The same for work with an answer; nothing when it timed out.
template <typename Work>
auto RunBoundedFor(Work work, std::chrono::milliseconds bound) -> std::optional<decltype(work())>
{
    using TAnswer = decltype(work());
    auto answer = std::make_shared<std::optional<TAnswer>>();
    const TBoundedOutcome outcome =
        RunBounded([answer, work = std::move(work)]() mutable { answer->emplace(work()); }, bound);
    if (outcome != TBoundedOutcome::Done)
        return std::nullopt;
    return std::move(*answer);
}

// How many worker threads this process has started so far (one at most, unless none could be had).
int BoundedWorkThreadsStarted();

// True while the worker runs work whose waiter gave up on it.
bool BoundedWorkStuck();

} // namespace quorvel
