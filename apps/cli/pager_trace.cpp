/*
 * Writes the --trace log: TracingPort wraps a SerialPort and reports each open, close, failure,
 * sent frame and received byte to a shared FrameTrace, which writes them as timestamped hex lines.
 * Each sent frame is scanned for read and write requests. Write data bound for password cells is
 * masked at once. The cells of the last two read requests are kept, so that reply bytes for those
 * cells can be masked as they arrive, once the read prefix is spotted in the incoming stream.
 * Received bytes gather into one RX line until a send, a note, the end of a read() call or
 * destruction writes it.
 */
#include "pager_trace.h"

#include "link/frames.h"
#include "link/private_file.h"

#include <algorithm>
#include <ctime>

namespace rt593::cli {

namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

// Bytes are separated by one space, with none before the first; a secret byte keeps its place as
// "**", so the frame's length can still be counted.
void append_hex(std::string& s, std::uint8_t b, bool secret)
{
    if (!s.empty())
        s.push_back(' ');
    if (secret) {
        s += "**";
        return;
    }
    s.push_back(hex_digits[b >> 4]);
    s.push_back(hex_digits[b & 15]);
}

// Header, class and operation: the first bytes of every frame of one kind, wherever it
// starts in what went over the wire.
constexpr std::size_t prefix_size = frame_header_size + 2;
using Prefix = std::span<const std::uint8_t, prefix_size>;

Prefix read_prefix()  // a read request and its reply begin alike
{
    static const Frame f = read_request(0, 0);
    return Prefix(f.data(), prefix_size);
}

Prefix write_prefix()
{
    static const Frame f = write_request(0, {});
    return Prefix(f.data(), prefix_size);
}

// Callers keep `at` no greater than the size, so the subtraction counts the bytes left from `at`.
bool starts_with(std::span<const std::uint8_t> bytes, std::size_t at, Prefix prefix)
{
    return bytes.size() - at >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

std::unique_ptr<FrameTrace> FrameTrace::create(const std::string& path, std::string& error)
{
    // The log shows everything the board was told, so it is its owner's alone.
    std::FILE* file = create_private_file(path, error);
    if (!file)
        return nullptr;
    return std::unique_ptr<FrameTrace>(new FrameTrace(file));
}

FrameTrace::~FrameTrace()
{
    // A reply still being gathered is written before the file closes.
    end_received();
    std::fclose(file_);
}

std::string FrameTrace::stamp() const
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    ::localtime_r(&t, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(ms));
    return text;
}

void FrameTrace::line(std::string_view direction, const std::string& text)
{
    const std::string s = stamp();
    std::fprintf(file_, "%s %.*s %s\n", s.c_str(), static_cast<int>(direction.size()), direction.data(), text.c_str());
    // Each line is flushed at once, so the file holds everything up to the last line written.
    std::fflush(file_);
}

void FrameTrace::note(std::string_view text)
{
    // Pending received bytes are written first, so the lines keep the order in which things
    // happened.
    end_received();
    line("--", std::string(text));
}

void FrameTrace::sent(std::span<const std::uint8_t> frame)
{
    end_received();
    // A new exchange starts here: reply parsing begins afresh, while reads_ still remembers the
    // previous read request.
    rx_.clear();
    rx_replies_.clear();

    std::vector<bool> secret(frame.size(), false);
    // Every offset is tried, since the bytes may hold more than one request; the bound keeps the
    // length byte inside the frame.
    for (std::size_t p = 0; p + prefix_size < frame.size(); ++p) {
        const std::size_t length_at = p + prefix_size;
        // A read request's length byte is 4: three address bytes and the cell count. Only the two
        // latest reads are kept.
        if (starts_with(frame, p, read_prefix()) && frame[length_at] == 4 && length_at + 4 < frame.size()) {
            reads_.emplace_back(join_address(frame[length_at + 1], frame[length_at + 2], frame[length_at + 3]),
                                frame[length_at + 4]);
            if (reads_.size() > 2)
                reads_.erase(reads_.begin());
        } else if (starts_with(frame, p, write_prefix()) && frame[length_at] > 3 && length_at + 3 < frame.size()) {
            const int first = join_address(frame[length_at + 1], frame[length_at + 2], frame[length_at + 3]);
            const std::size_t data = length_at + 4;
            const std::size_t count = frame[length_at] - 3u;
            for (std::size_t i = 0; i < count && data + i < frame.size(); ++i)
                secret[data + i] = secret_cell(first + static_cast<int>(i));
        }
    }
    std::string text;
    for (std::size_t i = 0; i < frame.size(); ++i)
        append_hex(text, frame[i], secret[i]);
    line("TX", text);
}

bool FrameTrace::secret_received(std::size_t at) const
{
    // A byte is masked when it lies in a reply's data, that is after its length byte and within
    // the count that byte gives, and its index there, added to the first cell of either remembered
    // read, falls in a password; a byte either request could explain is hidden.
    for (const std::size_t start : rx_replies_) {
        const std::size_t length_at = start + prefix_size;
        if (at <= length_at || length_at >= rx_.size())
            continue;
        const std::size_t index = at - length_at - 1;
        if (index >= rx_[length_at])
            continue;
        for (const auto& [first, count] : reads_) {
            if (secret_cell(first + static_cast<int>(index)))
                return true;
        }
    }
    return false;
}

void FrameTrace::received(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return;
    if (rx_text_.empty())
        rx_stamp_ = stamp();
    for (const std::uint8_t b : bytes) {
        rx_.push_back(b);
        // A reply start is recorded the moment its last prefix byte arrives, so the length and
        // data bytes after it can be judged as they come in.
        if (rx_.size() >= prefix_size && starts_with(rx_, rx_.size() - prefix_size, read_prefix()))
            rx_replies_.push_back(rx_.size() - prefix_size);
        append_hex(rx_text_, b, secret_received(rx_.size() - 1));
    }
}

void FrameTrace::end_received()
{
    if (rx_text_.empty())
        return;
    std::fprintf(file_, "%s RX %s\n", rx_stamp_.c_str(), rx_text_.c_str());
    std::fflush(file_);
    // Only the text is cleared: rx_ and the reply starts remain until the next send, so a reply
    // split across several lines is still parsed whole.
    rx_text_.clear();
}

OpenResult TracingPort::open(const std::string& path)
{
    OpenResult r = inner_->open(path);
    trace_->note("open " + path + (r ? "" : " failed: " + r.reason));
    return r;
}

bool TracingPort::close()
{
    const bool was_open = inner_->is_open();
    const bool ok = inner_->close();
    // Closing a port that was already closed leaves no line, as long as that close succeeds.
    if (was_open || !ok)
        trace_->note(ok ? "close" : "close failed");
    return ok;
}

bool TracingPort::flush()
{
    const bool ok = inner_->flush();
    if (!ok)
        trace_->note("flush failed");
    return ok;
}

bool TracingPort::write(std::span<const std::uint8_t> bytes)
{
    // The frame is traced before it goes out, so a failed write shows the frame followed by "write
    // failed".
    trace_->sent(bytes);
    const bool ok = inner_->write(bytes);
    if (!ok)
        trace_->note("write failed");
    return ok;
}

int TracingPort::read(std::span<std::uint8_t> out)
{
    const int n = inner_->read(out);
    if (n > 0)
        trace_->received(out.first(static_cast<std::size_t>(n)));
    // The bytes of one read() call, together with any bytes read singly before it, make one RX
    // line.
    trace_->end_received();
    if (n < 0)
        trace_->note("read failed");
    return n;
}

int TracingPort::read_byte()
{
    // Single bytes do not end the line: they build up until a later read, send or note writes it.
    const int b = inner_->read_byte();
    if (b >= 0) {
        const std::uint8_t byte = static_cast<std::uint8_t>(b);
        trace_->received(std::span<const std::uint8_t>(&byte, 1));
    }
    return b;
}

}  // namespace rt593::cli
