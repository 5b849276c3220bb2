/*
 * `wav_bytes` builds a 44-byte header in a fixed order and then appends the samples, all through
 * the two `put` helpers.
 */
#include "audio/wav_file.h"

#include <string_view>

namespace rt593 {
namespace {

// RIFF numbers are little-endian whatever the machine.
void put(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void put(std::vector<std::uint8_t>& out, std::string_view tag)
{
    out.insert(out.end(), tag.begin(), tag.end());
}

}  // namespace

std::vector<std::uint8_t> wav_bytes(std::span<const std::int16_t> samples, int rate)
{
    constexpr std::uint32_t channels = 1;
    constexpr std::uint32_t bits = 16;
    // 2 bytes per sample frame.
    constexpr std::uint32_t block = channels * bits / 8;
    const auto data_size = static_cast<std::uint32_t>(samples.size() * block);
    std::vector<std::uint8_t> out;
    out.reserve(44 + data_size);
    put(out, "RIFF");
    // The RIFF size counts everything after this field: 4 bytes for "WAVE", 24 for the fmt chunk,
    // 8 for the data header, then the samples.
    put(out, 36 + data_size, 4);
    put(out, "WAVE");
    put(out, "fmt ");
    put(out, 16, 4);  // the chunk's size
    put(out, 1, 2);   // PCM
    put(out, channels, 2);
    put(out, static_cast<std::uint32_t>(rate), 4);
    put(out, static_cast<std::uint32_t>(rate) * block, 4);  // bytes per second
    put(out, block, 2);
    put(out, bits, 2);
    put(out, "data");
    put(out, data_size, 4);
    for (const std::int16_t s : samples)
        put(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

}  // namespace rt593
