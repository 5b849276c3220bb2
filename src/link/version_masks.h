// The pager's firmware version record (mem::version_record): the version times ten, then three
// check bytes, each the version combined by exclusive-or with a mask of its own. Whatever
// writes the record and whatever checks it must use these same masks.
#pragma once

#include "table/memory_map.h"

#include <array>
#include <cstdint>
#include <span>

namespace rt593 {

inline constexpr std::array<std::uint8_t, 3> version_masks = {0x5A, 0xC3, 0x96};
inline constexpr int version_record_size = mem::version_record.length;

constexpr std::array<std::uint8_t, version_record_size> make_version_record(std::uint8_t version_x10)
{
    return {version_x10, static_cast<std::uint8_t>(version_x10 ^ version_masks[0]),
            static_cast<std::uint8_t>(version_x10 ^ version_masks[1]),
            static_cast<std::uint8_t>(version_x10 ^ version_masks[2])};
}

// True when every check byte undoes to the version byte.
constexpr bool version_record_valid(std::span<const std::uint8_t, version_record_size> r)
{
    for (std::size_t i = 0; i < version_masks.size(); ++i)
        if (static_cast<std::uint8_t>(r[i + 1] ^ version_masks[i]) != r[0])
            return false;
    return true;
}

}  // namespace rt593
