#pragma once

// bcrypt_pbkdf: the key derivation OpenSSH uses to protect key files with a
// passphrase ("kdf bcrypt" in its key format), so that an RSA key made by
// ssh-keygen with a passphrase can be opened here and signed with SHA-256.

#include <QByteArray>

namespace vx {

// `length` bytes of key from the passphrase, the salt and the rounds stored
// in the key file. Empty for a length of 0 or over 1024, or no rounds.
QByteArray BcryptPbkdf(const QByteArray &passphrase, const QByteArray &salt, quint32 rounds, int length);

// Blowfish's initial state: the first words of the fraction of pi in
// hexadecimal (18 for the P-array, then 4 x 256 for the S-boxes).
const quint32 *BlowfishInitialState();

}  // namespace vx
