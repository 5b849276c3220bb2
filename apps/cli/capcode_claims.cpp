/*
 * Checks capcodes against the shared registry before a write on one board. confirm_capcode_reuse
 * looks up the table's first capcode and asks the operator when an earlier pager holds it. For a
 * series, SingleBoardClaims claims the first capcode, raising it past capcodes held elsewhere, and
 * remembers the claim so that release() can give it back if that pager fails. Without a log or a
 * registry, both let the write go ahead.
 */
#include "capcode_claims.h"

#include "cli_common.h"

#include "production/series_runner.h"

#include <iostream>

namespace rt593::cli {

bool confirm_capcode_reuse(PagerSession& session, const PagerTable& table)
{
    CapcodeRegistry* registry = session.log() ? session.log()->registry() : nullptr;
    const auto capcode = first_capcode_in(table);
    // With no registry, or no first capcode in the table, there is nothing to check.
    if (!registry || !capcode)
        return true;
    std::vector<RegistryEntry> held;
    try {
        held = registry->find(*capcode);
    } catch (const RegistryError& e) {
        print_error(std::string(e.what()) + "; nothing was written");
        return false;
    }
    if (held.empty())
        return true;
    // Of the entries found, only the last one is named in the question.
    const RegistryEntry& last = held.back();
    return session.op().ask_yes_no("Capcode " + std::to_string(*capcode) + " was programmed into a pager on "
                                       + last.station + " (" + last.record.port + ") at " + last.record.time
                                       + ". Write it into this pager as well?",
                                   Icon::Question);
}

SingleBoardClaims::SingleBoardClaims(PagerSession& session, std::chrono::seconds timeout)
    : session_(session), registry_(session.log() ? session.log()->registry() : nullptr), timeout_(timeout),
      holder_(new_claim_holder(session.log() ? session.log()->station() : std::string()))
{
}

bool SingleBoardClaims::claim_next(PagerTable& table, CapcodeState& capcodes)
{
    // The previous claim is forgotten first, so a release() after a failed claim gives nothing
    // back.
    claimed_.reset();
    if (!registry_)
        return true;
    std::string error;
    const auto start = series_start(table, error);
    if (!start)
        return true;  // the write itself says what is wrong with the first capcode
    // Each refused capcode moves the first capcode up by one. The loop ends past start->last, or
    // when set_first_capcode fails, and the limit message is printed.
    for (std::uint64_t capcode = start->first;; ++capcode) {
        if (capcode > start->last || !set_first_capcode(table, capcodes, capcode)) {
            std::cerr << increase_limit_message(0, start->limit) << '\n';
            return false;
        }
        Claim claim;
        try {
            // session_.log() is non-null here, because registry_ was taken from it.
            claim = registry_->claim(capcode, holder_, session_.log()->station(), session_.board_port(),
                                     log_time_now(), timeout_);
        } catch (const RegistryError& e) {
            print_error(std::string(e.what()) + "; the series stops before the next pager");
            return false;
        }
        if (claim.outcome == Claim::Outcome::Claimed) {
            claimed_ = capcode;
            return true;
        }
        std::cerr << "Skipped capcode " << capcode << ": " << claim_refusal(claim) << '\n';
    }
}

void SingleBoardClaims::release()
{
    if (!registry_ || !claimed_)
        return;
    try {
        registry_->release(*claimed_, holder_);
    } catch (const RegistryError& e) {
        print_error(std::string(e.what()) + "; the claim ends with its time-out");
    }
    // Cleared even when the release failed.
    claimed_.reset();
}

}  // namespace rt593::cli
