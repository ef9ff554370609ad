/*
 * Wraps libsodium's password hashing: the constructor starts libsodium and fixes the cost, record
 * turns a digest into a self-contained hash string, and matches checks a digest against such a
 * string.
 */
#include "password_hasher.h"

#include <sodium.h>
#include <stdexcept>

namespace tessel::channeld {

PasswordHasher::PasswordHasher(std::uint64_t passes, std::size_t memoryBytes)
    : passes_(passes), memoryBytes_(memoryBytes) {
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot start");
}

QByteArray PasswordHasher::record(const QByteArray& digest) const {
    char out[crypto_pwhash_STRBYTES];
    // crypto_pwhash_str writes a NUL-terminated string into out, so QByteArray(out) stops at its
    // end.
    if (crypto_pwhash_str(out, digest.constData(), static_cast<unsigned long long>(digest.size()), passes_,
                          memoryBytes_) != 0)
        return {};
    return QByteArray(out);
}

bool PasswordHasher::matches(const QByteArray& record, const QByteArray& digest) const {
    if (record.isEmpty())
        return false;
    return crypto_pwhash_str_verify(record.constData(), digest.constData(),
                                    static_cast<unsigned long long>(digest.size())) == 0;
}

} // namespace tessel::channeld
