// A standard PCM WAV file (RIFF, a "fmt " and a "data" chunk, 16-bit mono), as every
// audio program plays it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace rt593 {

std::vector<std::uint8_t> wav_bytes(std::span<const std::int16_t> samples, int rate);

}  // namespace rt593
