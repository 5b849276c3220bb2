/*
 * Wraps the OpenSSL calls behind the master password hash: PBKDF2 key stretching, hex conversion
 * for keeping salt and hash as text, and a comparison whose time does not depend on where the
 * inputs differ. The functions stand alone. The ones that pass bytes to OpenSSL go through
 * bytes_or_empty, so an empty span never hands the library a null pointer.
 */
#include "files/password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <limits>

namespace rt593 {

namespace {

// OpenSSL takes lengths as int and may read its pointers even for a length of 0; an
// empty span's data() can be null, so it gets a real (empty) place to point at.
const unsigned char* bytes_or_empty(std::span<const std::uint8_t> s)
{
    static const unsigned char nothing[1] = {0};
    return s.empty() ? nothing : s.data();
}

bool fits_int(std::size_t n) { return n <= static_cast<std::size_t>(std::numeric_limits<int>::max()); }

}  // namespace

std::vector<std::uint8_t> pbkdf2_sha256(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                                        std::uint32_t iterations, std::size_t length)
{
    // Every size goes to OpenSSL as an int, so a size that does not fit is refused, along with
    // zero iterations and a zero length. The result is then empty, instead of being cut short by
    // the cast.
    if (iterations < 1 || !fits_int(iterations) || !fits_int(password.size()) || !fits_int(salt.size())
        || !fits_int(length) || length == 0)
        return {};
    std::vector<std::uint8_t> out(length);
    const int ok = PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(bytes_or_empty(password)),
                                     static_cast<int>(password.size()), bytes_or_empty(salt),
                                     static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
                                     static_cast<int>(length), out.data());
    // PKCS5_PBKDF2_HMAC returns 1 on success; anything else gives the empty result.
    if (ok != 1)
        return {};
    return out;
}

std::string to_hex(std::span<const std::uint8_t> bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string s;
    s.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        // The high nibble comes first, in lower case: 0xA7 gives "a7".
        s.push_back(digits[b >> 4]);
        s.push_back(digits[b & 15]);
    }
    return s;
}

bool from_hex(std::string_view text, std::vector<std::uint8_t>& out)
{
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    out.clear();
    // Two characters make one byte, so an odd length cannot be whole bytes.
    if (text.size() % 2 != 0)
        return false;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = nibble(text[i]);
        const int lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0) {
            // What was decoded so far is dropped, so a failure never leaves partial bytes.
            out.clear();
            return false;
        }
        out.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
    }
    return true;
}

bool equal_in_constant_time(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b)
{
    // Only a difference in length ends the comparison early; the contents are compared by
    // CRYPTO_memcmp over all bytes.
    if (a.size() != b.size())
        return false;
    return CRYPTO_memcmp(bytes_or_empty(a), bytes_or_empty(b), a.size()) == 0;
}

}  // namespace rt593
