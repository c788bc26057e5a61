// GPGME's I/O callbacks served by a poll loop of ours, and the context every check shares.
#include "GpgmeSession.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <mutex>
#include <poll.h>
#include <unistd.h>

namespace quorvel {
namespace {

using TClock = std::chrono::steady_clock;

struct TWatch
{
    int Fd;
    bool ForReading;
    gpgme_io_cb_t Handler;
    void* HandlerData;
    bool Active = true;
};

} // namespace

// Watches live until the operation ends: GPGME may drop one from inside another's handler.
struct TGpgmeSession::TLoop
{
    std::vector<std::unique_ptr<TWatch>> Watches;
    std::vector<gpgme_key_t> Keys;
    bool Done = false;

    ~TLoop()
    {
        for (const gpgme_key_t key : Keys)
            gpgme_key_unref(key);
    }

    static gpgme_error_t AddWatch(void* loop, int fd, int dir, gpgme_io_cb_t handler, void* handlerData,
                                  void** tag)
    {
        auto& watches = static_cast<TLoop*>(loop)->Watches;
        watches.push_back(std::make_unique<TWatch>(TWatch{fd, dir != 0, handler, handlerData}));
        *tag = watches.back().get();
        return 0;
    }

    static void RemoveWatch(void* tag) { static_cast<TWatch*>(tag)->Active = false; }

    static void OnEvent(void* loop, gpgme_event_io_t type, void* typeData)
    {
        auto& state = *static_cast<TLoop*>(loop);
        if (type == GPGME_EVENT_DONE) {
            state.Done = true;
        } else if (type == GPGME_EVENT_NEXT_KEY && typeData != nullptr) {
            // Under our own loop the listing hands each key over with its reference.
            state.Keys.push_back(static_cast<gpgme_key_t>(typeData));
        }
    }
};

bool GnuPgUsable()
{
    static std::once_flag once;
    static bool usable = false;
    std::call_once(once, [] {
        // Also makes SIGPIPE ignored, should gpg die while we write to it (only if nobody handles it).
        usable = gpgme_check_version(nullptr) != nullptr &&
                 gpgme_engine_check_version(GPGME_PROTOCOL_OpenPGP) == GPG_ERR_NO_ERROR;
    });
    return usable;
}

TGpgmeSession::TGpgmeSession(const TGnuPgSetup& setup) : loop_(std::make_unique<TLoop>())
{
    if (!GnuPgUsable())
        return;
    if (!setup.Program.empty() && ::access(setup.Program.c_str(), X_OK) != 0)
        return;
    gpgme_ctx_t context = nullptr;
    if (gpgme_new(&context) != 0)
        return;
    bool made = gpgme_set_protocol(context, GPGME_PROTOCOL_OpenPGP) == 0;
    if (made && (!setup.Program.empty() || !setup.HomeDir.empty())) {
        made = gpgme_ctx_set_engine_info(context, GPGME_PROTOCOL_OpenPGP,
                                         setup.Program.empty() ? nullptr : setup.Program.c_str(),
                                         setup.HomeDir.empty() ? nullptr : setup.HomeDir.c_str()) == 0;
    }
    if (!made) {
        gpgme_release(context);
        return;
    }
    // Offline: gpg never starts dirmngr, so no key server or web key directory is asked.
    gpgme_set_offline(context, 1);
    gpgme_set_ctx_flag(context, "auto-key-retrieve", "0");
    gpgme_set_keylist_mode(context, GPGME_KEYLIST_MODE_LOCAL);
    gpgme_io_cbs callbacks{TLoop::AddWatch, loop_.get(), TLoop::RemoveWatch, TLoop::OnEvent, loop_.get()};
    gpgme_set_io_cbs(context, &callbacks);
    context_ = context;
}

TGpgmeSession::~TGpgmeSession()
{
    if (context_ != nullptr)
        gpgme_release(context_);
}

bool TGpgmeSession::RunUntilDone(TClock::time_point deadline)
{
    std::vector<pollfd> polled;
    std::vector<TWatch*> watched;
    while (!loop_->Done) {
        polled.clear();
        watched.clear();
        for (const auto& watch : loop_->Watches) {
            if (watch->Active) {
                polled.push_back({watch->Fd, static_cast<short>(watch->ForReading ? POLLIN : POLLOUT), 0});
                watched.push_back(watch.get());
            }
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - TClock::now()).count();
        int ready = -1;
        if (!polled.empty() && left > 0) {
            ready =
                ::poll(polled.data(), polled.size(), static_cast<int>(std::min<long long>(left, INT_MAX)));
            if (ready < 0 && errno == EINTR)
                continue;
        }
        if (ready < 0) {
            // Closes our ends of gpg's pipes; a gpg stuck on its keyring finds them closed when it wakes.
            gpgme_cancel(context_);
            return false;
        }
        for (size_t i = 0; ready > 0 && i < polled.size() && !loop_->Done; ++i) {
            // An earlier handler may have dropped this watch (and its descriptor) already.
            if (polled[i].revents != 0 && watched[i]->Active)
                watched[i]->Handler(watched[i]->HandlerData, watched[i]->Fd);
        }
    }
    return true;
}

const std::vector<gpgme_key_t>& TGpgmeSession::Keys() const
{
    return loop_->Keys;
}

} // namespace quorvel
