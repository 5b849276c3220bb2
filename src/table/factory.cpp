#include "table/factory.h"

namespace rt593 {

const FactoryBlocks& factory_blocks()
{
    static const FactoryBlocks blocks{};
    return blocks;
}

PagerTable build_factory_table() { return PagerTable{}; }

const PromptSet& prompt_set(Language language)
{
    return factory_blocks().prompt_sets[static_cast<std::size_t>(language)];
}

void copy_prompt_set(PagerTable& t, const PromptSet& set)
{
    for (int i = 0; i < prompt_set_size; ++i)
        t[prompt_area_first + i] = set[static_cast<std::size_t>(i)];
}

void copy_band_registers(PagerTable& t, const BandRegisters& band)
{
    for (std::size_t i = 0; i < band.low.size(); ++i)
        t[band_low_at + static_cast<int>(i)] = band.low[i];
    for (std::size_t i = 0; i < band.high.size(); ++i)
        t[band_high_at + static_cast<int>(i)] = band.high[i];
}

}  // namespace rt593
