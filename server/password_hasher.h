#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace tessel::channeld {

// What the server keeps of a channel's password. Clients send the MD5 digest of
// the password as 32 hexadecimal digits (kept for compatibility with every
// client); the server keeps only a salted Argon2id hash of that digest
// (libsodium's crypto_pwhash_str) and compares through
// crypto_pwhash_str_verify, in constant time.
//
// The default cost (2 passes over 4 MiB, about 4 ms a hash here) is below
// libsodium's "interactive" limits (64 MiB, about 150 ms) on purpose: the
// server is one thread, and every join of a protected channel verifies once.
class PasswordHasher {
public:
    static constexpr std::uint64_t DefaultPasses = 2;
    static constexpr std::size_t DefaultMemoryBytes = 4u << 20;

    explicit PasswordHasher(std::uint64_t passes = DefaultPasses,
                            std::size_t memoryBytes = DefaultMemoryBytes);

    // The record to keep for a digest; empty when the system could not make
    // one (out of memory).
    QByteArray record(const QByteArray& digest) const;
    // Whether a digest is the one the record was made of.
    bool matches(const QByteArray& record, const QByteArray& digest) const;

private:
    std::uint64_t passes_;
    std::size_t memoryBytes_;
};

} // namespace tessel::channeld
