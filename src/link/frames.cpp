/*
 * Builds and checks the frames exchanged with the board. Each request or reply starts from a fixed
 * template in frame_templates, and leading reuses its first 12 or 13 bytes. The frame then gets
 * its address, data and a two-byte big-endian sum of the bytes after the header. The *_ok and is_*
 * functions check received replies against the same templates and sums.
 */
#include "link/frames.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

namespace rt593 {

namespace {

// The header's characters come first, so every template starts with frame_header.
Frame after_header(std::initializer_list<std::uint8_t> rest)
{
    // Element by element: GCC 12 at -O2 warns falsely about the range insert here.
    Frame f;
    f.reserve(frame_header.size() + rest.size());
    for (const char ch : frame_header)
        f.push_back(static_cast<std::uint8_t>(ch));
    for (const std::uint8_t b : rest)
        f.push_back(b);
    return f;
}

// The first `count` bytes of a frame template: header, class, operation and,
// where the frame has a fixed length, the length byte.
Frame leading(const std::vector<std::uint8_t>& tmpl, std::size_t count)
{
    // The templates are fixed, so a template that is too short is a program error and not bad
    // input.
    if (tmpl.size() < count)
        throw std::logic_error("frame template too short");
    return Frame(tmpl.begin(), tmpl.begin() + static_cast<std::ptrdiff_t>(count));
}

void append_sum(Frame& f, std::uint16_t sum)
{
    // The high byte comes first: a sum of 0x1234 appends 0x12, then 0x34.
    f.push_back(static_cast<std::uint8_t>(sum >> 8));
    f.push_back(static_cast<std::uint8_t>(sum & 0xFF));
}

std::uint16_t body_sum(const Frame& f)
{
    // Sums from the first byte after the header to the current last byte, so it must run before
    // append_sum adds the sum itself.
    return frame_sum(f, frame_header_size, static_cast<int>(f.size()) - 1);
}

bool ends_with_sum(std::span<const std::uint8_t> reply, int last_summed, std::uint16_t sum)
{
    // The sum occupies the two bytes after last_summed; a reply too short to hold them fails
    // instead of being read past its end.
    const auto at = static_cast<std::size_t>(last_summed + 1);
    return reply.size() >= at + 2 && reply[at] == (sum >> 8) && reply[at + 1] == (sum & 0xFF);
}

}  // namespace

const FrameTemplates& frame_templates()
{
    // A function-local static, built once on first use and shared by every builder and checker.
    static const FrameTemplates t{
        after_header({0x35, 0x52, 0x03, 0x00, 0x00, 0x00, 0x00, 0x8A}),
        after_header({0x35, 0x52, 0x02}),
        after_header({0x35, 0x53, 0x02}),
        after_header({0x35, 0x53, 0x01, 0x06, 0x00, 0x8F}),
        after_header({0x36, 0x52, 0x04}),
        after_header({0x36, 0x53}),
        after_header({0x36, 0x53, 0x01, 0x06, 0x00, 0x8D}),
    };
    return t;
}

std::uint16_t frame_sum(std::span<const std::uint8_t> bytes, int from, int to)
{
    std::uint16_t s = 0;
    // The sum wraps modulo 65536 through the cast, and to < from gives 0. Indexes are not checked,
    // so callers keep from..to within bytes.
    for (int i = from; i <= to; ++i)
        s = static_cast<std::uint16_t>(s + bytes[static_cast<std::size_t>(i)]);
    return s;
}

PagerAddress split_address(int address)
{
    // Example: 9029 gives a2 = 9029/8192 = 1, a1 = (9029/256)&0x1F = 35&31 = 3, and a0 = 9029&255
    // = 69; join_address gives back 8192+768+69 = 9029.
    return {static_cast<std::uint8_t>(address / 8192), static_cast<std::uint8_t>((address / 256) & 0x1F),
            static_cast<std::uint8_t>(address & 0xFF)};
}

int join_address(std::uint8_t a2, std::uint8_t a1, std::uint8_t a0)
{
    return a2 * 8192 + (a1 & 0x1F) * 256 + a0;
}

Frame identify_request()
{
    return frame_templates().identify_request;
}

Frame mode_request(std::uint8_t letter, std::uint8_t value)
{
    // The 13 leading bytes include the fixed length byte, followed by the letter, the value and
    // the sum.
    Frame f = leading(frame_templates().mode_request, 13);
    f.push_back(letter);
    f.push_back(value);
    append_sum(f, body_sum(f));
    return f;
}

Frame read_request(int address, int n)
{
    Frame f = leading(frame_templates().read_request, 13);
    const auto a = split_address(address);
    f.insert(f.end(), {a.a2, a.a1, a.a0, static_cast<std::uint8_t>(n)});
    append_sum(f, body_sum(f));
    return f;
}

Frame write_request(int address, std::span<const std::uint8_t> data)
{
    Frame f = leading(frame_templates().write_request, 12);
    // The length byte counts the three address bytes plus the data, so 16 data bytes give 19.
    f.push_back(static_cast<std::uint8_t>(data.size() + 3));
    const auto a = split_address(address);
    f.insert(f.end(), {a.a2, a.a1, a.a0});
    f.insert(f.end(), data.begin(), data.end());
    append_sum(f, body_sum(f));
    return f;
}

Frame identify_reply(std::uint8_t p0, std::uint8_t p1)
{
    Frame f = leading(frame_templates().identify_reply, 13);
    f.push_back(p0);
    f.push_back(p1);
    append_sum(f, body_sum(f));
    return f;
}

const Frame& mode_ack()
{
    return frame_templates().mode_ack;
}

Frame read_reply(std::span<const std::uint8_t> data)
{
    // The board answers with the request's class and operation and the data length.
    Frame f = leading(frame_templates().read_request, 12);
    f.push_back(static_cast<std::uint8_t>(data.size()));
    f.insert(f.end(), data.begin(), data.end());
    // The reply's sum is 3 less than the plain body sum; read_reply_ok subtracts the same 3, so
    // the builder and the checker agree.
    append_sum(f, static_cast<std::uint16_t>(body_sum(f) - 3));
    return f;
}

const Frame& write_ack()
{
    return frame_templates().write_ack;
}

bool identify_reply_ok(std::span<const std::uint8_t> reply)
{
    // Needs the exact size, the template's first 13 bytes, and a sum over bytes
    // frame_header_size..14 stored at 15 and 16.
    if (reply.size() != static_cast<std::size_t>(identify_reply_size))
        return false;
    const auto& tmpl = frame_templates().identify_reply;
    if (tmpl.size() < 13 || !std::equal(tmpl.begin(), tmpl.begin() + 13, reply.begin()))
        return false;
    return ends_with_sum(reply, 14, frame_sum(reply, frame_header_size, 14));
}

bool read_reply_ok(std::span<const std::uint8_t> reply, int n)
{
    // Only a minimum size applies here; bytes after the sum are ignored.
    if (reply.size() < static_cast<std::size_t>(read_reply_size(n)))
        return false;
    const auto sum = static_cast<std::uint16_t>(frame_sum(reply, frame_header_size, n + 12) - 3);
    return ends_with_sum(reply, n + 12, sum);
}

bool is_mode_ack(std::span<const std::uint8_t> reply)
{
    const auto& ack = mode_ack();
    // The reply must match the whole ack byte for byte, with the same length.
    return reply.size() == ack.size() && std::equal(ack.begin(), ack.end(), reply.begin());
}

bool is_write_ack(std::span<const std::uint8_t> reply)
{
    const auto& ack = write_ack();
    return reply.size() == ack.size() && std::equal(ack.begin(), ack.end(), reply.begin());
}

}  // namespace rt593
