#include "sim/sim_board.h"

namespace rt593 {

SimBoard::SimBoard(SimImage) {}
SimBoard::SimBoard(const PagerTable& memory) : memory_(memory) {}
std::vector<std::uint8_t> SimBoard::receive(std::span<const std::uint8_t>) { return {}; }
void SimBoard::set_model_text(std::string_view) {}
void SimBoard::set_bad_version_text() {}
void SimBoard::set_pager_password(std::string_view) {}
void SimBoard::break_prompt_checksum() {}
void SimBoard::set_version_record(std::uint8_t) {}
void SimBoard::plug() { plugged_ = true; }
bool apply_sim_fault(SimBoard&, std::string_view) { return false; }
std::string_view sim_fault_help() { return {}; }

}  // namespace rt593
