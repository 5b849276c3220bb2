#include "pager_trace.h"

#include "link/frames.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace rt593::cli {

namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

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

bool is_frame(std::span<const std::uint8_t> f, std::uint8_t cls, std::uint8_t op)
{
    return f.size() > 15 && f[10] == cls && f[11] == op;
}

}  // namespace

std::unique_ptr<FrameTrace> FrameTrace::create(const std::string& path, std::string& error)
{
    // Owner-only from the start: the log shows everything the board was told.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "w");
    if (!file) {
        error = path + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<FrameTrace>(new FrameTrace(file));
}

FrameTrace::~FrameTrace()
{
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
    std::fflush(file_);
}

void FrameTrace::note(std::string_view text)
{
    end_received();
    line("--", std::string(text));
}

void FrameTrace::sent(std::span<const std::uint8_t> frame)
{
    end_received();
    rx_offset_ = 0;
    read_at_.reset();
    std::optional<int> write_at;
    if (is_frame(frame, class_pager, op_read) && frame[12] == 4)
        read_at_ = std::pair{join_address(frame[13], frame[14], frame[15]), static_cast<int>(frame[16])};
    else if (is_frame(frame, class_pager, op_set) && frame[12] > 3)
        write_at = join_address(frame[13], frame[14], frame[15]);

    std::string text;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        const int data_index = static_cast<int>(i) - 16;
        const int data_count = frame.size() > 12 ? frame[12] - 3 : 0;
        const bool secret = write_at && data_index >= 0 && data_index < data_count && secret_cell(*write_at + data_index);
        append_hex(text, frame[i], secret);
    }
    line("TX", text);
}

void FrameTrace::received(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return;
    if (rx_text_.empty())
        rx_stamp_ = stamp();
    for (const std::uint8_t b : bytes) {
        const int data_index = rx_offset_ - 13;
        const bool secret = read_at_ && data_index >= 0 && data_index < read_at_->second
                            && secret_cell(read_at_->first + data_index);
        append_hex(rx_text_, b, secret);
        ++rx_offset_;
    }
}

void FrameTrace::end_received()
{
    if (rx_text_.empty())
        return;
    std::fprintf(file_, "%s RX %s\n", rx_stamp_.c_str(), rx_text_.c_str());
    std::fflush(file_);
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
    trace_->end_received();
    if (n < 0)
        trace_->note("read failed");
    return n;
}

int TracingPort::read_byte()
{
    const int b = inner_->read_byte();
    if (b >= 0) {
        const std::uint8_t byte = static_cast<std::uint8_t>(b);
        trace_->received(std::span<const std::uint8_t>(&byte, 1));
    }
    return b;
}

}  // namespace rt593::cli
