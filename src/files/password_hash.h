// The salted hash behind the master password setting. The key stretching comes from the
// system's OpenSSL (libcrypto), so no hand-written cryptography lives in the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt593 {

// PBKDF2-HMAC-SHA256 of `length` bytes; `iterations` must be at least 1. An empty
// password or salt is allowed. Empty when the library refuses (only for absurd sizes
// or when it cannot allocate), so that no caller mistakes it for a hash.
std::vector<std::uint8_t> pbkdf2_sha256(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                                        std::uint32_t iterations, std::size_t length);

std::string to_hex(std::span<const std::uint8_t> bytes);
// Accepts lower- and upper-case digits; false (and `out` empty) on anything else.
bool from_hex(std::string_view text, std::vector<std::uint8_t>& out);

// Compares without an early exit, so the time taken does not reveal where they differ.
bool equal_in_constant_time(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

}  // namespace rt593
