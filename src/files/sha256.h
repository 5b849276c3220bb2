// SHA-256 from the system's libcrypto (OpenSSL), as the master password's hash uses it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace rt593 {

using Sha256 = std::array<std::uint8_t, 32>;

Sha256 sha256(std::span<const std::uint8_t> bytes);
// Lower-case hexadecimal, 64 digits.
std::string sha256_hex(std::span<const std::uint8_t> bytes);

}  // namespace rt593
