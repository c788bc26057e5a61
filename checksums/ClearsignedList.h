// The text under the armour of a clearsigned checksum list, read without GnuPG.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// Whether the list holds a clearsigned message anywhere: a line "-----BEGIN PGP SIGNED MESSAGE-----".
bool HoldsClearsignedMessage(std::string_view text);

// The signed lines of a list that is exactly one clearsigned message (blank lines around it allowed),
// dash escapes removed, each line ending in "\n"; nullopt when anything else stands outside the message,
// a second message follows, a header is not "Hash:", or the signature block does not close. Strict so
// that no line an attacker adds around a publisher's signed message can pass for a signed line.
std::optional<std::string> ClearsignedBody(std::string_view text);

} // namespace quorvel
