// Pager operations against the in-process simulated board, with the operator that answers
// from a script and records every call in order.
#pragma once

#include "link_test_support.h"

#include "link/operations.h"
#include "table/memory_map.h"
#include "settings/frequency.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt593::test {

// A request the board received: what it asked for and where.
struct Request {
    char kind;  // 'r' read, 'w' write, 'm' mode, 'i' identify
    int address;
    int n;
    bool operator==(const Request&) const = default;
};

// A board, its link and the operations, as the programming window would have them.
struct OpsRig {
    explicit OpsRig(SimImage image = SimImage::Factory) : board(image)
    {
        SerialDevice sim;
        sim.path = "sim:";
        sim.name = "sim";
        sim.description = std::string(prolific_description);
        ports.ports.push_back(sim);
        LinkHooks link_hooks;
        link_hooks.board_state = [this](BoardState s) { states.push_back(s); };
        link = std::make_unique<UsbLink>(
            [this](const std::string& path) -> std::unique_ptr<SerialPort> {
                if (path != "sim:")
                    return nullptr;
                return std::make_unique<SimSerialPort>(board, clock, false);
            },
            ports, clock, op, link_hooks);
        link->set_board_port("sim:");
        OperationHooks hooks;
        hooks.refresh_after_read = [this](PagerTable& t) {
            ++refreshes;
            refreshed_band = recognise_band(t);
        };
        hooks.init_ctl = [this](PagerTable&) { ++init_ctls; };
        ops = std::make_unique<PagerOperations>(*link, op, state, hooks);
    }

    void restrict_to(std::uint8_t level, bool read_password_on)
    {
        state.access.user_level = level;
        state.access.read_password_on = read_password_on;
    }

    std::vector<Request> requests() const
    {
        std::vector<Request> out;
        for (const auto& f : board.requests()) {
            if (f.size() < 13)
                continue;
            if (f[10] == 0x36 && f[11] == 0x52)
                out.push_back({'r', join_address(f[13], f[14], f[15]), f[16]});
            else if (f[10] == 0x36 && f[11] == 0x53)
                out.push_back({'w', join_address(f[13], f[14], f[15]), f[12] - 3});
            else if (f[10] == 0x35 && f[11] == 0x53)
                out.push_back({'m', f[13], f[14]});
            else
                out.push_back({'i', 0, 0});
        }
        return out;
    }
    int write_frames() const
    {
        int n = 0;
        for (const auto& r : requests())
            n += r.kind == 'w' ? 1 : 0;
        return n;
    }

    SimBoard board;
    FakeClock clock;
    ScriptedOperator op;
    ListedPorts ports;
    std::vector<BoardState> states;
    std::unique_ptr<UsbLink> link;
    ProgramState state;
    std::unique_ptr<PagerOperations> ops;
    int refreshes = 0;
    std::optional<int> refreshed_band;
    int init_ctls = 0;
};

// The capcode boxes as the window fills them from `t`.
inline CapcodeState capcodes_of(const PagerTable& t)
{
    CapcodeState st;
    read_CapLen(t, st);
    read_dftaddr(t, st);
    return st;
}

// A table that is plainly not the board's: every cell differs from the factory image's
// neighbours, and its prompt checksum is right.
inline PagerTable marked_table(std::uint8_t seed)
{
    PagerTable t;
    for (int i = 0; i < tbl_size; ++i)
        t[i] = static_cast<std::uint8_t>((i * 13 + seed) & 0xFF);
    t.put_text(mem::model_text.at, model_text);
    prompt_checksum(t);
    return t;
}

}  // namespace rt593::test
