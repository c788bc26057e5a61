#!/usr/bin/env bash
# Throwaway OpenPGP keys for the signature tests, and signatures made with them.
#   signing-keys.sh make DIR            keys in DIR/signer, the verifying keyring in DIR/keyring
#   signing-keys.sh sign DIR ROLE MODE IN OUT   MODE: detach-sign, clearsign or sign
#   signing-keys.sh fingerprint DIR ROLE
#   signing-keys.sh stop DIR            stops the gpg-agent the keys needed
# Roles: certified (ultimately trusted in the keyring), uncertified, expired (signed while it was valid),
# revoked (revoked in the keyring after signing), missing (not in the keyring), twofaced (its primary user
# id "Publisher Twofaced" uncertified, its second one "Friend Twofaced <friend@example.org>" certified by
# the certified key: the key is valid, its primary name is not).
set -euo pipefail

roles=(certified uncertified expired revoked missing twofaced)
# The expired key lived one day in 2020; its signatures are made on that day.
expired_birth=20200101T000000
expired_signing=20200101T060000

fingerprint() {
  GNUPGHOME="$1/signer" gpg --batch --with-colons --list-keys "$2@example.org" 2>/dev/null | awk -F: '/^fpr/ { print $10; exit }'
}

case "$1" in
make)
  dir=$2
  mkdir -m 700 -p "$dir/signer" "$dir/keyring"
  export GNUPGHOME="$dir/signer"
  for role in "${roles[@]}"; do
    faked=() expiry=never
    if [[ $role == expired ]]; then
      faked=(--faked-system-time "$expired_birth") expiry=1d
    fi
    gpg --batch --quiet --no-tty --passphrase '' "${faked[@]}" \
      --quick-gen-key "Publisher ${role^} <$role@example.org>" ed25519 sign "$expiry" 2>/dev/null
  done
  twofaced=$(fingerprint "$dir" twofaced)
  friend="Friend Twofaced <friend@example.org>"
  gpg --batch --quiet --no-tty --passphrase '' --quick-add-uid "$twofaced" "$friend" 2>/dev/null
  gpg --batch --quiet --no-tty --quick-set-primary-uid "$twofaced" "Publisher Twofaced <twofaced@example.org>"
  gpg --batch --quiet --no-tty --passphrase '' --local-user "$(fingerprint "$dir" certified)" \
    --quick-sign-key "$twofaced" "$friend" >/dev/null 2>&1
  public=()
  for role in certified uncertified expired revoked twofaced; do public+=("$(fingerprint "$dir" "$role")"); done
  gpg --batch --export "${public[@]}" >"$dir/public.gpg"
  revoked=$(fingerprint "$dir" revoked)
  # gpg keeps a revocation for every key it makes, its armour line guarded by a leading colon.
  sed 's/^:-----/-----/' "$dir/signer/openpgp-revocs.d/$revoked.rev" >"$dir/revocation.asc"

  export GNUPGHOME="$dir/keyring"
  gpg --batch --quiet --no-tty --import "$dir/public.gpg" 2>/dev/null
  echo "$(fingerprint "$dir" certified):6:" | gpg --batch --quiet --import-ownertrust 2>/dev/null
  ;;
sign)
  dir=$2 role=$3 mode=$4 in=$5 out=$6
  faked=()
  [[ $role == expired ]] && faked=(--faked-system-time "$expired_signing")
  GNUPGHOME="$dir/signer" gpg --batch --quiet --no-tty --yes "${faked[@]}" \
    --local-user "$(fingerprint "$dir" "$role")" "--$mode" --output "$out" "$in" 2>/dev/null
  # The revocation reaches the keyring once the key has signed.
  if [[ $role == revoked && ! -e $dir/keyring/.revoked ]]; then
    GNUPGHOME="$dir/keyring" gpg --batch --quiet --no-tty --import "$dir/revocation.asc" 2>/dev/null
    touch "$dir/keyring/.revoked"
  fi
  ;;
fingerprint)
  fingerprint "$2" "$3"
  ;;
stop)
  GNUPGHOME="$2/signer" gpgconf --kill all
  GNUPGHOME="$2/keyring" gpgconf --kill all
  ;;
*)
  echo "signing-keys.sh: unknown command $1" >&2
  exit 2
  ;;
esac
