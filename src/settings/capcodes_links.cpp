// Where the capcode rules hand over to the source prompt and music rules.
#include "settings/capcodes.h"
#include "settings/music.h"
#include "settings/prompts.h"

namespace rt593 {

PairCopyHooks window_pair_copies()
{
    PairCopyHooks hooks;
    hooks.source_prompt = [](PagerTable& t, int pair, const std::array<bool, capcode_pairs>& pairs) {
        source_prompt_pair_long(t, pair, pairs);
    };
    hooks.music = [](PagerTable& t, int pair, const std::array<bool, capcode_pairs>& pairs) {
        music_pair_long(t, pair, pairs);
    };
    return hooks;
}

Outcome store_auto_cap_prompt(PagerTable& t, const CapcodeState& st, int slot)
{
    return store_capcode_prompt(t, slot, st.box[static_cast<std::size_t>(slot)], st.pair_long);
}

}  // namespace rt593
