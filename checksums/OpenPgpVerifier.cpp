// GPGME with I/O callbacks: GnuPG's pipes are polled here, never waited on without a bound.
//
// GPGME's ordinary calls block until gpg exits, and gpg can wait for ever on a keyring that hangs (a
// FIFO, a stale network home). With I/O callbacks GPGME only says which descriptors to watch; this
// loop polls them until the deadline, and on expiry cancels the operation, which closes the pipes.
#include "OpenPgpVerifier.h"

#include "HexText.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <gpgme.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <unistd.h>
#include <vector>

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

// Watches live until the operation ends: GPGME may drop one from inside another's handler.
struct TEventLoop
{
    std::vector<std::unique_ptr<TWatch>> Watches;
    bool Done = false;
};

gpgme_error_t AddWatch(void* loop, int fd, int dir, gpgme_io_cb_t handler, void* handlerData, void** tag)
{
    auto& watches = static_cast<TEventLoop*>(loop)->Watches;
    watches.push_back(std::make_unique<TWatch>(TWatch{fd, dir != 0, handler, handlerData}));
    *tag = watches.back().get();
    return 0;
}

void RemoveWatch(void* tag)
{
    static_cast<TWatch*>(tag)->Active = false;
}

void OnEvent(void* loop, gpgme_event_io_t type, void*)
{
    if (type == GPGME_EVENT_DONE)
        static_cast<TEventLoop*>(loop)->Done = true;
}

// True when GPGME finished before the deadline.
bool RunUntilDone(TEventLoop& loop, TClock::time_point deadline)
{
    std::vector<pollfd> polled;
    std::vector<TWatch*> watched;
    while (!loop.Done) {
        polled.clear();
        watched.clear();
        for (const auto& watch : loop.Watches) {
            if (watch->Active) {
                polled.push_back({watch->Fd, static_cast<short>(watch->ForReading ? POLLIN : POLLOUT), 0});
                watched.push_back(watch.get());
            }
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - TClock::now()).count();
        if (polled.empty() || left <= 0)
            return false;
        const int ready =
            ::poll(polled.data(), polled.size(), static_cast<int>(std::min<long long>(left, INT_MAX)));
        if (ready < 0 && errno != EINTR)
            return false;
        for (size_t i = 0; ready > 0 && i < polled.size() && !loop.Done; ++i) {
            // An earlier handler may have dropped this watch (and its descriptor) already.
            if (polled[i].revents != 0 && watched[i]->Active)
                watched[i]->Handler(watched[i]->HandlerData, watched[i]->Fd);
        }
    }
    return true;
}

// What gpg's status lines say about each signature that GPGME's result leaves out: the signer's user
// id and the primary key's fingerprint (a subkey may have signed).
struct TStatusFacts
{
    std::string UserId;
    std::string PrimaryFingerprint;
};

// gpg writes control characters and '%' in a user id as "%XX".
std::string PercentDecoded(std::string_view text)
{
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && IsHexDigit(text[i + 1]) && IsHexDigit(text[i + 2])) {
            decoded.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
            i += 2;
            continue;
        }
        decoded.push_back(text[i]);
    }
    return decoded;
}

gpgme_error_t OnStatus(void* facts, const char* keyword, const char* args)
{
    auto& signatures = *static_cast<std::vector<TStatusFacts>*>(facts);
    const std::string_view word = keyword ? keyword : "";
    const std::string_view rest = args ? args : "";
    if (word == "NEWSIG") {
        signatures.emplace_back();
    } else if (signatures.empty()) {
        return 0;
    } else if (word == "GOODSIG" || word == "EXPSIG" || word == "EXPKEYSIG" || word == "REVKEYSIG" ||
               word == "BADSIG") {
        // "<key id> <user id>"
        const size_t space = rest.find(' ');
        if (space != std::string_view::npos)
            signatures.back().UserId = PercentDecoded(rest.substr(space + 1));
    } else if (word == "VALIDSIG") {
        // Ten fields, the primary key's fingerprint last.
        const size_t last = rest.rfind(' ');
        if (last != std::string_view::npos)
            signatures.back().PrimaryFingerprint = std::string(rest.substr(last + 1));
    }
    return 0;
}

TListSignatureState StateOf(const _gpgme_signature& signature)
{
    const gpgme_err_code_t code = gpgme_err_code(signature.status);
    const unsigned summary = signature.summary;
    if (code == GPG_ERR_BAD_SIGNATURE || (summary & GPGME_SIGSUM_RED) != 0)
        return TListSignatureState::Bad;
    if (code == GPG_ERR_NO_PUBKEY || (summary & GPGME_SIGSUM_KEY_MISSING) != 0)
        return TListSignatureState::KeyMissing;
    if (code == GPG_ERR_CERT_REVOKED || (summary & GPGME_SIGSUM_KEY_REVOKED) != 0)
        return TListSignatureState::KeyRevoked;
    if (code == GPG_ERR_KEY_EXPIRED || code == GPG_ERR_SIG_EXPIRED ||
        (summary & (GPGME_SIGSUM_KEY_EXPIRED | GPGME_SIGSUM_SIG_EXPIRED)) != 0)
        return TListSignatureState::KeyExpired;
    if (code != GPG_ERR_NO_ERROR)
        return TListSignatureState::Malformed;
    if (signature.validity == GPGME_VALIDITY_FULL || signature.validity == GPGME_VALIDITY_ULTIMATE)
        return TListSignatureState::Certified;
    return TListSignatureState::NotCertified;
}

// Of several signatures the best wins, but a bad one always does: someone signed another text.
int Precedence(TListSignatureState state)
{
    switch (state) {
    case TListSignatureState::Bad:
        return 0;
    case TListSignatureState::Certified:
        return 1;
    case TListSignatureState::NotCertified:
        return 2;
    case TListSignatureState::KeyRevoked:
        return 3;
    case TListSignatureState::KeyExpired:
        return 4;
    case TListSignatureState::KeyMissing:
        return 5;
    default:
        return 6;
    }
}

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

struct TContextReleaser
{
    void operator()(gpgme_ctx_t context) const { gpgme_release(context); }
};
struct TDataReleaser
{
    void operator()(gpgme_data_t data) const { gpgme_data_release(data); }
};
using TContext = std::unique_ptr<std::remove_pointer_t<gpgme_ctx_t>, TContextReleaser>;
using TData = std::unique_ptr<std::remove_pointer_t<gpgme_data_t>, TDataReleaser>;

TData DataOver(std::string_view bytes)
{
    gpgme_data_t data = nullptr;
    if (gpgme_data_new_from_mem(&data, bytes.data(), bytes.size(), 0) != 0)
        return nullptr;
    return TData(data);
}

} // namespace

TOpenPgpVerdict VerifyOpenPgp(std::string_view signature, const std::string* signedData,
                              TClock::time_point deadline, const TGnuPgSetup& setup)
{
    TOpenPgpVerdict verdict;
    if (!GnuPgUsable())
        return verdict;
    // Declared in this order so that the context goes first: GPGME drops its watches and lets go of
    // the buffers while it is released.
    TEventLoop loop;
    std::vector<TStatusFacts> statusFacts;
    const TData signatureData = DataOver(signature);
    const TData signedText = signedData ? DataOver(*signedData) : nullptr;
    gpgme_data_t rawPlaintext = nullptr;
    if (!signatureData || (signedData && !signedText) || (!signedData && gpgme_data_new(&rawPlaintext) != 0))
        return verdict;
    const TData plaintext(rawPlaintext);

    gpgme_ctx_t rawContext = nullptr;
    if (gpgme_new(&rawContext) != 0)
        return verdict;
    const TContext context(rawContext);
    if (gpgme_set_protocol(context.get(), GPGME_PROTOCOL_OpenPGP) != 0)
        return verdict;
    if (!setup.Program.empty() && ::access(setup.Program.c_str(), X_OK) != 0)
        return verdict;
    if (!setup.Program.empty() || !setup.HomeDir.empty()) {
        if (gpgme_ctx_set_engine_info(context.get(), GPGME_PROTOCOL_OpenPGP,
                                      setup.Program.empty() ? nullptr : setup.Program.c_str(),
                                      setup.HomeDir.empty() ? nullptr : setup.HomeDir.c_str()) != 0)
            return verdict;
    }
    // Offline: gpg never starts dirmngr, so no key server or web key directory is asked, whatever the
    // user's gpg.conf says about fetching keys.
    gpgme_set_offline(context.get(), 1);
    gpgme_set_ctx_flag(context.get(), "auto-key-retrieve", "0");
    gpgme_set_keylist_mode(context.get(), GPGME_KEYLIST_MODE_LOCAL);
    gpgme_set_ctx_flag(context.get(), "full-status", "1");
    gpgme_set_status_cb(context.get(), OnStatus, &statusFacts);
    gpgme_io_cbs callbacks{AddWatch, &loop, RemoveWatch, OnEvent, &loop};
    gpgme_set_io_cbs(context.get(), &callbacks);

    if (gpgme_op_verify_start(context.get(), signatureData.get(), signedText.get(), plaintext.get()) != 0)
        return verdict;
    if (!RunUntilDone(loop, deadline)) {
        // Closes our ends of gpg's pipes; a gpg stuck on its keyring finds them closed when it wakes.
        gpgme_cancel(context.get());
        verdict.State = TListSignatureState::TimedOut;
        return verdict;
    }

    const gpgme_verify_result_t result = gpgme_op_verify_result(context.get());
    if (result == nullptr || result->signatures == nullptr) {
        // gpg ran to its end and found no signature: an error page, a key, or a signed message where a
        // detached signature belongs, which gpg refuses without a status line.
        verdict.State = TListSignatureState::Malformed;
        return verdict;
    }
    size_t index = 0;
    const _gpgme_signature* chosen = nullptr;
    size_t chosenIndex = 0;
    for (gpgme_signature_t each = result->signatures; each != nullptr; each = each->next, ++index) {
        if (chosen == nullptr || Precedence(StateOf(*each)) < Precedence(StateOf(*chosen))) {
            chosen = each;
            chosenIndex = index;
        }
    }
    verdict.State = StateOf(*chosen);
    verdict.Fingerprint = chosen->fpr ? chosen->fpr : "";
    if (chosenIndex < statusFacts.size()) {
        verdict.SignerUserId = statusFacts[chosenIndex].UserId;
        if (!statusFacts[chosenIndex].PrimaryFingerprint.empty())
            verdict.Fingerprint = statusFacts[chosenIndex].PrimaryFingerprint;
    }
    if (plaintext && IsGoodListSignature(verdict.State)) {
        gpgme_data_seek(plaintext.get(), 0, SEEK_SET);
        std::string text;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = gpgme_data_read(plaintext.get(), buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<size_t>(got));
        verdict.Plaintext = std::move(text);
    }
    return verdict;
}

} // namespace quorvel
