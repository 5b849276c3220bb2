// SHA-256, HMAC-SHA256 and PBKDF2-HMAC-SHA256, kept here so that the master password
// can be stored as a salted hash without pulling a crypto library into the core.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt593 {

using Sha256Digest = std::array<std::uint8_t, 32>;

class Sha256 {
public:
    Sha256();
    void update(std::span<const std::uint8_t> data);
    void update(std::string_view text);
    // Ends the hash; the object must not be updated afterwards.
    Sha256Digest finish();

private:
    void compress(const std::uint8_t* block);

    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> buffer_{};
    std::size_t buffered_ = 0;
    std::uint64_t total_bytes_ = 0;
};

Sha256Digest sha256(std::span<const std::uint8_t> data);
Sha256Digest sha256(std::string_view text);

Sha256Digest hmac_sha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message);

// Derives `length` bytes; `iterations` must be at least 1.
std::vector<std::uint8_t> pbkdf2_sha256(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                                        std::uint32_t iterations, std::size_t length);

std::string to_hex(std::span<const std::uint8_t> bytes);
// Accepts lower- and upper-case digits; false (and `out` empty) on anything else.
bool from_hex(std::string_view text, std::vector<std::uint8_t>& out);

// Compares without an early exit, so the time taken does not reveal where they differ.
bool equal_in_constant_time(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

}  // namespace rt593
