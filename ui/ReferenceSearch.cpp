// The folder search on a worker thread, waited for in a local event loop with a time bound.
#include "ReferenceSearch.h"

#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

namespace quorvel {
namespace {

// Shared by the waiting window and the search thread, which may outlive the wait.
TPublishedDigests TimedOut()
{
    TPublishedDigests result;
    result.TimedOut = true;
    return result;
}

struct TSearchState
{
    std::atomic<bool> Done{false};
    TPublishedDigests Result;
};

} // namespace

TPublishedDigests SearchPublishedDigests(const QByteArray& filePath, std::chrono::milliseconds bound)
{
    auto state = std::make_shared<TSearchState>();
    const auto deadline = std::chrono::steady_clock::now() + bound;
    try {
        std::thread([state, path = filePath.toStdString(), deadline] {
            state->Result = CollectPublishedDigests(path, deadline);
            state->Done.store(true, std::memory_order_release);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had (the system's limit): nothing is known, as when the folder is too slow.
        return TimedOut();
    }
    // The deadline is checked between files: a single hung read is not waited for beyond a second bound.
    const auto giveUp = deadline + bound;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (state->Done.load(std::memory_order_acquire) || std::chrono::steady_clock::now() >= giveUp)
            loop.quit();
    });
    poll.start();
    if (!state->Done.load(std::memory_order_acquire))
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!state->Done.load(std::memory_order_acquire))
        return TimedOut();
    return state->Result;
}

} // namespace quorvel
