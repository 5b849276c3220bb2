// The configuration a new pager receives, and the alternative blocks the editor copies
// into the table later (language prompts, band registers, music codes, battery levels).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "table/control_lists.h"
#include "table/pager_table.h"

namespace rt593 {

inline constexpr int prompt_set_size = 580;  // 29 prompt records of 20 bytes at 256..835
using PromptSet = std::array<std::uint8_t, prompt_set_size>;

// Order of the prompt sets, which is also the order of the prompt language list.
enum class Language { English = 0, Spanish = 1, French = 2, Portuguese = 3 };
inline constexpr int language_count = 4;

// Register bytes of one frequency band variant: mem::band_block_low and band_block_high.
struct BandRegisters {
    std::array<std::uint8_t, 16> low;
    std::array<std::uint8_t, 8> high;
};

// Index into FactoryBlocks::band_blocks: band list entry and raster variant.
inline constexpr int band_0a = 0;  // "130-180MHz", raster A
inline constexpr int band_0b = 1;  // "130-180MHz", raster B
inline constexpr int band_1a = 2;  // "400-499MHz", raster A
inline constexpr int band_1b = 3;  // "400-499MHz", raster B
inline constexpr int band_2 = 4;   // "929-932MHz"
inline constexpr int band_block_count = 5;

// A battery gauge level: its text, e.g. "1.19V", and the value stored in mem::battery_levels.
using BatteryLevel = ListEntry;

inline constexpr int music_code_count = 11;
inline constexpr int battery_level_count = 13;
inline constexpr int melody_length = 16;

struct FactoryBlocks {
    std::array<PromptSet, language_count> prompt_sets;
    std::array<BandRegisters, band_block_count> band_blocks;
    // Item data of the music type lists: rows of capcodes and filter sounds, and the
    // reminder row.
    std::array<int, music_code_count> music_codes;
    std::array<int, music_code_count> reminder_music_codes;
    std::array<BatteryLevel, battery_level_count> battery_levels;
    std::array<std::uint8_t, 256> melody_block;  // 1536..1791
    std::array<std::uint8_t, melody_length> filter_melody;
    std::array<std::uint8_t, melody_length> reminder_melody;
    std::array<std::uint8_t, 12> block_d;  // 864..875
};

// The alternative blocks, built on first use and unchanged afterwards.
const FactoryBlocks& factory_blocks();

// The complete factory image: band 0 raster A applied, English prompts, every cell
// that nothing writes left at 255.
PagerTable build_factory_table();

const PromptSet& prompt_set(Language language);
// Copies a prompt set over 256..835; nothing else changes.
void copy_prompt_set(PagerTable& t, const PromptSet& set);
// Copies a band register block over 0..15 and 240..247; nothing else changes.
void copy_band_registers(PagerTable& t, const BandRegisters& band);

}  // namespace rt593
