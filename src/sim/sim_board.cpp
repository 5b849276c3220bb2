/*
 * Simulates the programmer board over a byte stream: receive() buffers the bytes, resynchronises
 * on frame_header, checks each frame's 16-bit sum and passes complete frames to answer(). answer()
 * dispatches on the class and op bytes to identify, mode set, block read and block write against
 * memory_. Frames are header (10 bytes), class, op, length, payload, then the sum high byte first.
 * reply_frame builds answers with an optional sum offset, and decorate() adds noise when a fault
 * asks for it. The public faults and setters change behaviour, and apply_sim_fault maps text names
 * onto them.
 */
#include "sim/sim_board.h"

#include "link/frames.h"
#include "link/version_masks.h"
#include "table/factory.h"
#include "table/memory_map.h"

#include <algorithm>
#include <charconv>

namespace rt593 {

namespace {

// The board's own view of its protocol, kept apart from the program's frame code so that
// each checks the other.
constexpr std::size_t header_len = 10;
constexpr std::uint8_t cls_board = 0x35;
constexpr std::uint8_t cls_pager = 0x36;
constexpr std::uint8_t op_r = 0x52;
constexpr std::uint8_t op_s = 0x53;
constexpr std::uint8_t ack_payload = 0x06;
constexpr std::uint8_t identify_payload[2] = {0x01, 0x09};
constexpr int max_block = 128;

// The sum wraps modulo 65536 over an inclusive range; example: 0x35, 0x52, 0x02 sum to 0x89.
std::uint16_t sum_of(const std::vector<std::uint8_t>& f, std::size_t from, std::size_t to_inclusive)
{
    std::uint16_t s = 0;
    for (std::size_t i = from; i <= to_inclusive; ++i)
        s = static_cast<std::uint16_t>(s + f[i]);
    return s;
}

std::vector<std::uint8_t> reply_frame(std::uint8_t cls, std::uint8_t op, std::span<const std::uint8_t> payload,
                                      int sum_offset)
{
    std::vector<std::uint8_t> f(frame_header.begin(), frame_header.end());
    f.push_back(cls);
    f.push_back(op);
    f.push_back(static_cast<std::uint8_t>(payload.size()));
    f.insert(f.end(), payload.begin(), payload.end());
    // The sum covers class through payload, not the header; sum_offset shifts it, e.g. a plain sum
    // of 0x0100 with -3 gives 0x00FD.
    const auto s = static_cast<std::uint16_t>(sum_of(f, header_len, f.size() - 1) + sum_offset);
    f.push_back(static_cast<std::uint8_t>(s >> 8));
    f.push_back(static_cast<std::uint8_t>(s & 0xFF));
    return f;
}

PagerTable programmed_factory_memory()
{
    // The factory table is then given its stored prompt checksum, a set write marker and the
    // default version record.
    PagerTable t = build_factory_table();
    prompt_checksum(t);
    t[mem::write_marker] = 1;
    const auto record = make_version_record(sim_default_version);
    std::copy(record.begin(), record.end(), t.cells().begin() + mem::version_record.at);
    return t;
}

}  // namespace

SimBoard::SimBoard(SimImage image)
{
    if (image == SimImage::Factory)
        memory_ = programmed_factory_memory();
}

SimBoard::SimBoard(const PagerTable& memory) : memory_(memory) {}

std::vector<std::uint8_t> SimBoard::receive(std::span<const std::uint8_t> bytes)
{
    std::vector<std::uint8_t> out;
    if (!plugged_)
        return out;
    // Buffered bytes are dropped too, so nothing received while silent completes a frame later.
    if (faults.silent) {
        pending_.clear();
        return out;
    }
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    for (;;) {
        auto start = std::search(pending_.begin(), pending_.end(), frame_header.begin(), frame_header.end());
        if (start == pending_.end()) {
            // Keep a tail that may still grow into a header.
            std::size_t keep = std::min(pending_.size(), header_len - 1);
            while (keep > 0 && !std::equal(pending_.end() - static_cast<std::ptrdiff_t>(keep), pending_.end(), frame_header.begin()))
                --keep;
            start = pending_.end() - static_cast<std::ptrdiff_t>(keep);
        }
        pending_.erase(pending_.begin(), start);
        // Header, class, op and length must be in before the frame size is known.
        if (pending_.size() < header_len + 3)
            break;
        // Example: a length byte of 4 gives 10 + 3 + 4 + 2 = 19 bytes.
        const std::size_t total = header_len + 3 + pending_[header_len + 2] + 2;
        if (pending_.size() < total)
            break;
        std::vector<std::uint8_t> frame(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(total));
        const auto s = sum_of(frame, header_len, total - 3);
        if (frame[total - 2] != (s >> 8) || frame[total - 1] != (s & 0xFF)) {
            // Not a frame after all: look for the next header after this one's first byte.
            pending_.erase(pending_.begin());
            continue;
        }
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(total));
        // Every frame with a right sum is logged, even one that gets no reply.
        requests_.push_back(frame);
        auto reply = answer(frame);
        // A hang-up fired inside answer(): this reply and all bytes still buffered are thrown
        // away.
        if (!plugged_) {
            pending_.clear();
            break;
        }
        out.insert(out.end(), reply.begin(), reply.end());
    }
    return out;
}

std::vector<std::uint8_t> SimBoard::answer(const std::vector<std::uint8_t>& f)
{
    const std::uint8_t cls = f[header_len];
    const std::uint8_t op = f[header_len + 1];
    const std::size_t len = f[header_len + 2];
    const std::uint8_t* payload = f.data() + header_len + 3;

    // Identify answers any board-class R frame, whatever its length.
    if (cls == cls_board && op == op_r)
        return decorate(reply_frame(cls_board, op_r, identify_payload, 0));
    if (cls == cls_board && op == op_s && len == 2) {
        mode_letter_ = payload[0];
        mode_value_ = payload[1];
        return decorate(reply_frame(cls_board, op_s, {&ack_payload, 1}, 0));
    }
    // Pager frames need the three address bytes; any other frame gets no reply.
    if (cls != cls_pager || len < 3)
        return {};
    // Fires on the first pager frame after K blocks, before serving it; K = 0 hangs up on the
    // first pager frame.
    if (faults.hang_up_after_block >= 0 && blocks_ >= faults.hang_up_after_block) {
        plugged_ = false;
        return {};
    }
    // Example: address bytes 0x00, 0x21, 0x10 give 0 + (0x21 & 0x1F) * 256 + 0x10 = 272.
    const int addr = payload[0] * 8192 + (payload[1] & 0x1F) * 256 + payload[2];
    if (op == op_r && len == 4) {
        const int n = payload[3];
        if (n < 1 || n > max_block)
            return {};
        // Counts only reads with a valid length; the counter moves past K afterwards, so the loss
        // happens once.
        if (read_requests_++ == faults.lose_read_request)
            return {};
        // Cells past tbl_last read as 0xFF.
        std::vector<std::uint8_t> data(static_cast<std::size_t>(n), 0xFF);
        for (int i = 0; i < n; ++i)
            if (addr + i <= tbl_last)
                data[static_cast<std::size_t>(i)] = memory_[addr + i];
        ++blocks_;
        // Read replies normally carry the sum minus 3; wrong_checksum makes it minus 2; plain_sum
        // wins over both.
        const int offset = faults.plain_sum ? 0 : faults.wrong_checksum ? -2 : -3;
        return decorate(reply_frame(cls_pager, op_r, data, offset));
    }
    if (op == op_s) {
        // Data follows the three address bytes; cells past tbl_last are skipped, yet the block
        // still counts and is acknowledged.
        const std::size_t n = len - 3;
        if (n < 1 || n > static_cast<std::size_t>(max_block))
            return {};
        for (std::size_t i = 0; i < n; ++i)
            if (addr + static_cast<int>(i) <= tbl_last)
                memory_[addr + static_cast<int>(i)] = payload[3 + i];
        ++blocks_;
        if (on_memory_written)
            on_memory_written();
        // wrong_checksum does not affect the write acknowledge.
        return decorate(reply_frame(cls_pager, op_s, {&ack_payload, 1}, faults.plain_sum ? 0 : -3));
    }
    return {};
}

std::vector<std::uint8_t> SimBoard::decorate(std::vector<std::uint8_t> reply) const
{
    const std::span<const std::uint8_t> noise(sim_noise);
    if (faults.garbage_inside)
        reply.insert(reply.begin() + static_cast<std::ptrdiff_t>(reply.size() / 2), noise.begin(), noise.end());
    if (faults.garbage_before)
        reply.insert(reply.begin(), noise.begin(), noise.end());
    return reply;
}

void SimBoard::set_model_text(std::string_view text)
{
    memory_.put_text(mem::model_text.at, text.substr(0, mem::model_text.length));
}

void SimBoard::set_bad_version_text()
{
    set_model_text("RT593 VAB.CD");
}

void SimBoard::set_pager_password(std::string_view six)
{
    memory_.put_text(mem::rw_password.at, six.substr(0, mem::rw_password.length));
}

void SimBoard::break_prompt_checksum()
{
    const std::uint16_t s = compute_prompt_checksum(memory_);
    // The stored sum is one more than the computed one, high byte at tbl_sum_at - 1.
    const auto wrong = static_cast<std::uint16_t>(s + 1);
    memory_[tbl_sum_at - 1] = static_cast<std::uint8_t>(wrong >> 8);
    memory_[tbl_sum_at] = static_cast<std::uint8_t>(wrong & 0xFF);
}

void SimBoard::set_version_record(std::uint8_t version_x10)
{
    const auto record = make_version_record(version_x10);
    std::copy(record.begin(), record.end(), memory_.cells().begin() + mem::version_record.at);
}

void SimBoard::plug()
{
    plugged_ = true;
    // Clears the hang-up fault as well, so the board does not hang up again on the next pager
    // frame; half-received bytes are dropped.
    faults.hang_up_after_block = -1;
    pending_.clear();
}

bool apply_sim_fault(SimBoard& board, std::string_view fault)
{
    const auto eq = fault.find('=');
    const std::string_view name = fault.substr(0, eq);
    // Splits at the first '='; without one, the whole text is the name.
    const std::string_view arg = eq == std::string_view::npos ? std::string_view{} : fault.substr(eq + 1);
    const bool has_arg = eq != std::string_view::npos;
    if (!has_arg) {
        if (name == "silent")
            board.faults.silent = true;
        else if (name == "garbage-before")
            board.faults.garbage_before = true;
        else if (name == "garbage-inside")
            board.faults.garbage_inside = true;
        else if (name == "wrong-checksum")
            board.faults.wrong_checksum = true;
        else if (name == "plain-sum")
            board.faults.plain_sum = true;
        else if (name == "other-model")
            board.set_model_text("RT594 V01.09");
        else if (name == "bad-version")
            board.set_bad_version_text();
        else if (name == "bad-prompt-checksum")
            board.break_prompt_checksum();
        else
            return false;
        return true;
    }
    if (name == "hang-up" || name == "lose-read" || name == "firmware") {
        int k = -1;
        const auto [ptr, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), k);
        // The argument must be a non-negative decimal number and nothing else, and at most 255 for
        // firmware; "hang-up=3x" is refused.
        if (ec != std::errc{} || ptr != arg.data() + arg.size() || k < 0 || (name == "firmware" && k > 255))
            return false;
        if (name == "hang-up")
            board.faults.hang_up_after_block = k;
        else if (name == "lose-read")
            board.faults.lose_read_request = k;
        else
            board.set_version_record(static_cast<std::uint8_t>(k));
        return true;
    }
    // Only a password of exactly six characters is accepted.
    if (name == "password" && arg.size() == 6) {
        board.set_pager_password(arg);
        return true;
    }
    return false;
}

std::string_view sim_fault_help()
{
    return "  silent               never answer\n"
           "  garbage-before       noise in front of every reply\n"
           "  garbage-inside       noise in the middle of every reply\n"
           "  wrong-checksum       read replies carry a wrong checksum\n"
           "  plain-sum            read replies and write acknowledges carry the plain sum\n"
           "  hang-up=K            the adapter vanishes after K read/write blocks\n"
           "  lose-read=K          read request K (from 0) goes unanswered, once\n"
           "  other-model          the pager is an RT594\n"
           "  bad-version          the model text's version digits are not numeric\n"
           "  password=XXXXXX      the pager has this read/write password\n"
           "  bad-prompt-checksum  the stored prompt checksum does not match\n"
           "  firmware=V           version record for firmware V/10 (e.g. 23 for 2.3)\n";
}

}  // namespace rt593
