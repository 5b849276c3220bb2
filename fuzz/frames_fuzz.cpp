// Whatever comes back from a board, through the checks the link makes of each reply.
#include "fuzz_support.h"
#include "link/frames.h"

using namespace rt593;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> reply(data, size);
    identify_reply_ok(reply);
    is_mode_ack(reply);
    is_write_ack(reply);
    // Every block size the link asks for, including ones longer than the reply.
    for (int n = 0; n <= usb_block_size; ++n) {
        if (read_reply_ok(reply, n))
            fuzz::require(reply.size() >= static_cast<std::size_t>(read_reply_size(n)), "a short reply passed");
    }
    if (size >= 3) {
        const int address = join_address(data[0], data[1], data[2]);
        fuzz::require(address >= 0, "a negative address");
        const PagerAddress a = split_address(address);
        fuzz::require(join_address(a.a2, a.a1, a.a0) == address, "an address does not split back");
    }
    // A reply built from the data passes its own check.
    const std::span<const std::uint8_t> payload = reply.first(std::min<std::size_t>(size, usb_block_size));
    fuzz::require(read_reply_ok(read_reply(payload), static_cast<int>(payload.size())), "a built reply fails its check");
    return 0;
}
