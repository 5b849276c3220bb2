#include "files/sha256.h"

#include "files/password_hash.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace rt593 {

Sha256 sha256(std::span<const std::uint8_t> bytes)
{
    static const unsigned char nothing[1] = {0};
    Sha256 out{};
    unsigned int length = 0;
    // EVP_Digest only fails when the library cannot allocate; a made-up hash in a log
    // would be worse than stopping.
    if (EVP_Digest(bytes.empty() ? nothing : bytes.data(), bytes.size(), out.data(), &length, EVP_sha256(), nullptr)
            != 1
        || length != out.size())
        throw std::runtime_error("SHA-256 failed in libcrypto");
    return out;
}

std::string sha256_hex(std::span<const std::uint8_t> bytes)
{
    return to_hex(sha256(bytes));
}

}  // namespace rt593
