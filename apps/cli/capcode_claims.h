// The registry's part in a write of one board: a single write asks before it programs a
// capcode another pager holds; a series on one board claims each capcode before it
// writes it, skipping those held elsewhere.
#pragma once

#include "pager_session.h"

#include "settings/capcodes.h"
#include "table/pager_table.h"

#include <cstdint>
#include <optional>
#include <string>

namespace rt593::cli {

// True when the write may go ahead: the table's first capcode is in no pager yet, or the
// person said Yes. False (told) when the registry cannot be read.
bool confirm_capcode_reuse(PagerSession& session, const PagerTable& table);

class SingleBoardClaims {
public:
    SingleBoardClaims(PagerSession& session, std::chrono::seconds timeout);
    // Claims the table's first capcode, moving it up past capcodes held elsewhere (each
    // one said on stderr). False (told) when the registry is lost or the limit is reached.
    bool claim_next(PagerTable& table, CapcodeState& capcodes);
    // The pager with the claimed capcode failed: the claim is given back.
    void release();

private:
    PagerSession& session_;
    CapcodeRegistry* registry_;
    std::chrono::seconds timeout_;
    std::string holder_;
    std::optional<std::uint64_t> claimed_;
};

}  // namespace rt593::cli
