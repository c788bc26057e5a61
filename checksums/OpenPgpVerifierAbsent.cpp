// The verifier of a build without GPGME: no signature can be checked, and the program says so.
#include "OpenPgpVerifier.h"

namespace quorvel {

TOpenPgpVerdict VerifyOpenPgp(std::string_view, const std::string*, std::chrono::steady_clock::time_point,
                              const TGnuPgSetup&)
{
    return {};
}

} // namespace quorvel
