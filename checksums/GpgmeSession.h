// One GPGME operation with the user's GnuPG setup, driven by our own poll loop so that it ends by a
// deadline.
//
// GPGME's ordinary calls block until gpg exits, and gpg can wait for ever on a keyring that hangs (a
// FIFO, a stale network home). With I/O callbacks GPGME only says which descriptors to watch; the loop
// polls them until the deadline, and on expiry cancels the operation, which closes the pipes.
#pragma once

#include "ListSignature.h"

#include <chrono>
#include <gpgme.h>
#include <memory>
#include <vector>

namespace quorvel {

// True when GPGME and an OpenPGP engine it accepts are on this machine; asked once.
bool GnuPgUsable();

class TGpgmeSession
{
public:
    // An OpenPGP context for the setup's program and home, offline (no key server, no web key directory,
    // whatever gpg.conf says) and listing local keys only; not Usable when none can be made.
    explicit TGpgmeSession(const TGnuPgSetup& setup);
    ~TGpgmeSession();
    TGpgmeSession(const TGpgmeSession&) = delete;
    TGpgmeSession& operator=(const TGpgmeSession&) = delete;

    bool Usable() const { return context_ != nullptr; }
    gpgme_ctx_t Context() const { return context_; }

    // Runs the operation started on the context until GPGME says it is done (true) or the deadline
    // passes (false: the operation is cancelled).
    bool RunUntilDone(std::chrono::steady_clock::time_point deadline);

    // The keys a listing handed over, in its order.
    const std::vector<gpgme_key_t>& Keys() const;

private:
    struct TLoop;
    // The loop outlives the context: GPGME drops its watches while the context is released.
    std::unique_ptr<TLoop> loop_;
    gpgme_ctx_t context_ = nullptr;
};

} // namespace quorvel
