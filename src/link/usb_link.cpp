/*
 * Drives the pager board over a serial port. It finds the board by probing candidate ports, reads
 * and writes the table in blocks of request and reply frames, and watches the present ports for
 * the board appearing or vanishing. A single cached port object is kept for one path and is
 * replaced when another path is asked for. `board_port_` holds the found board's path and is
 * cleared whenever the board is lost. Transfers open through `open_transfer`, take each block's
 * reply through `take_reply` and close the port at the end. A `LinkFailure` thrown during a
 * transfer ends in `link_failure`, which marks the board disconnected.
 */
#include "link/usb_link.h"

#include "table/factory.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace rt593 {

namespace {

// Caps the candidate list in `GetDevInfo`. Ports beyond this many are never probed.
constexpr std::size_t max_candidates = 257;

std::string lower(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

UsbLink::UsbLink(SerialPortFactory factory, PortDirectory& ports, Clock& clock, Operator& op, LinkHooks hooks)
    : factory_(std::move(factory)), ports_(ports), registry_(ports), clock_(clock), op_(op), hooks_(std::move(hooks))
{
}

UsbLink::~UsbLink()
{
    if (port_ && port_->is_open())
        port_->close();
}

// An empty path yields null. Asking for another path closes the previous port first, so at most
// one device is held open. Asking for the same path reuses the object, even if it is closed.
SerialPort* UsbLink::port_for(const std::string& path)
{
    if (path.empty())
        return nullptr;
    if (!port_ || port_path_ != path) {
        if (port_ && port_->is_open())
            port_->close();
        port_ = factory_(path);
        port_path_ = path;
    }
    return port_.get();
}

SerialPort* UsbLink::port()
{
    return port_for(board_port_);
}

bool UsbLink::port_is_open()
{
    SerialPort* p = port();
    return p && p->is_open();
}

bool UsbLink::usb_open_port(const std::string& path)
{
    SerialPort* p = port_for(path);
    if (!p) {
        last_open_error_ = "no port";
        return false;
    }
    // On failure the reason and flags are kept for `probe`, and the port is closed. On success
    // they are cleared, so a later probe never reports a stale reason. When no port object exists,
    // only the message is set.
    const OpenResult r = p->open(path);
    if (!r) {
        last_open_error_ = r.reason;
        last_open_denied_ = r.permission_denied;
        last_open_in_use_ = r.in_use;
        p->close();
        return false;
    }
    last_open_error_.clear();
    last_open_denied_ = false;
    last_open_in_use_ = false;
    return true;
}

void UsbLink::usb_close_port()
{
    if (port_is_open())
        port()->close();
}

bool UsbLink::open_transfer()
{
    // The open's own result is not checked here. What this returns is whatever `flush` reports, or
    // false when no port object exists.
    if (!port_is_open())
        usb_open_port(board_port_);
    SerialPort* p = port();
    return p && p->flush();
}

bool UsbLink::wait_for_byte(std::uint8_t wanted, int timeout_ms)
{
    SerialPort* p = port();
    const auto start = clock_.now_ms();
    for (;;) {
        // Bytes other than `wanted` are read and dropped, so this also skips any leftovers before
        // a frame's first byte. It sleeps only when nothing was read, so a burst of unwanted bytes
        // is drained without pausing. With no port, it returns false after the time-out.
        const int b = p ? p->read_byte() : -1;
        if (b == wanted)
            return true;
        if (clock_.now_ms() - start > timeout_ms)
            return false;
        if (b < 0)
            clock_.wait_ms(poll_slice_ms);
    }
}

bool UsbLink::wait_for_bytes(int count, int timeout_ms)
{
    SerialPort* p = port();
    const auto start = clock_.now_ms();
    for (;;) {
        // A failing port (negative count) is not told apart here: the wait simply times out.
        if (p && p->bytes_waiting() >= count)
            return true;
        if (clock_.now_ms() - start > timeout_ms)
            return false;
        clock_.wait_ms(poll_slice_ms);
    }
}

// Polls until `count` bytes wait. False on a timeout; a failing port is a link failure.
bool UsbLink::poll_for(SerialPort& p, int count, int timeout_ms)
{
    const auto start = clock_.now_ms();
    for (;;) {
        // The count is checked before the deadline, so even a time-out of 0 polls once.
        const int waiting = p.bytes_waiting();
        if (waiting < 0)
            throw LinkFailure{};
        if (waiting >= count)
            return true;
        if (clock_.now_ms() - start > timeout_ms)
            return false;
        clock_.wait_ms(poll_slice_ms);
    }
}

std::vector<std::uint8_t> UsbLink::read_exactly(SerialPort& p, int count)
{
    // The vector is shrunk to what was actually read. A short result is left for the caller to
    // notice by its size.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
    const int got = p.read(bytes);
    if (got < 0)
        throw LinkFailure{};
    bytes.resize(static_cast<std::size_t>(got));
    return bytes;
}

namespace {

// The length of a whole frame at the front of `bytes` whose class and operation are not
// `cls`/`op`; 0 when the bytes do not begin with such a frame's header.
std::size_t foreign_frame_size(const std::vector<std::uint8_t>& bytes, std::uint8_t cls, std::uint8_t op)
{
    // A header can be recognised only once the class, operation and length bytes after it have
    // arrived. The frame's full size is the overhead plus that length byte.
    if (bytes.size() < static_cast<std::size_t>(frame_header_size + 3)
        || !std::equal(frame_header.begin(), frame_header.end(), bytes.begin(),
                       [](char h, std::uint8_t b) { return static_cast<std::uint8_t>(h) == b; }))
        return 0;
    if (bytes[frame_header_size] == cls && bytes[frame_header_size + 1] == op)
        return 0;
    return static_cast<std::size_t>(frame_overhead + bytes[frame_header_size + 2]);
}

}  // namespace

// The reply to the request just sent: `count` bytes, for the caller to check. A whole frame
// of another class or operation in front of it is the late answer to an earlier exchange
// that gave up waiting (a slow board answering the mode request after its time-out): it
// belongs to no one now and is dropped, and the reply is read after it. Empty after
// `timeout_ms` without the bytes; a failing port is a link failure.
std::optional<std::vector<std::uint8_t>> UsbLink::take_reply(SerialPort& p, int count, std::uint8_t cls,
                                                             std::uint8_t op, int timeout_ms)
{
    std::vector<std::uint8_t> got;
    std::size_t wanted = static_cast<std::size_t>(count);
    const auto start = clock_.now_ms();
    for (;;) {
        if (got.size() < wanted) {
            const auto spent = clock_.now_ms() - start;
            // The time-out covers every round together. Once it has passed, 0 is handed on, so
            // `poll_for` still checks once instead of getting a negative wait.
            const int left = spent >= timeout_ms ? 0 : static_cast<int>(timeout_ms - spent);
            const int missing = static_cast<int>(wanted - got.size());
            if (!poll_for(p, missing, left))
                return std::nullopt;
            const auto more = read_exactly(p, missing);
            got.insert(got.end(), more.begin(), more.end());
            if (more.size() < static_cast<std::size_t>(missing))
                return got;  // short: the caller's check refuses it
        }
        const std::size_t stale = foreign_frame_size(got, cls, op);
        if (stale == 0)
            return got;
        // Example: with `count` 10, the first 10 bytes might begin a foreign frame 14 bytes long.
        // `wanted` becomes 14, 4 more bytes are read, all 14 are erased, and 10 fresh bytes are
        // then awaited.
        if (got.size() < stale) {
            wanted = stale;  // the rest of the late frame first
            continue;
        }
        got.erase(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(stale));
        wanted = static_cast<std::size_t>(count);
    }
}

// After a reply that failed its check: a port that has gone away meanwhile (an adapter
// pulled mid-reply) is a lost board, not a bad reply.
bool UsbLink::port_vanished(SerialPort& p)
{
    // Relies on the port reporting a negative waiting count once the device is gone.
    return p.bytes_waiting() < 0;
}

bool UsbLink::usb_read_range(int strt, int stp, int block)
{
    // `stp` may be at most `tbl_last`, and a block may be at most `usb_block_size`.
    if (strt < 0 || stp < strt || stp > tbl_last || block < 1 || block > usb_block_size)
        return false;
    // The buffer is sized to `stp`+1, so an index in it is the table address itself.
    read_buffer_.assign(static_cast<std::size_t>(stp) + 1, 0);
    clock_.wait_ms(0);
    try {
        if (!open_transfer())
            throw LinkFailure{};
        SerialPort& p = *port();
        for (int addr = strt; addr <= stp; addr += block) {
            // The last block is cut short. For example, addresses 0..20 in blocks of 8 go out as
            // 8, 8 and then 5 cells.
            const int n = addr + block - 1 <= stp ? block : stp - addr + 1;
            if (!p.write(read_request(addr, n)))
                throw LinkFailure{};
            // Either way the reply is given up on 5300 ms after the request.
            int timeout_ms = read_pause_ms + read_timeout_ms;
            if (read_pacing_ == ReadPacing::FixedPause) {
                clock_.wait_ms(read_pause_ms);
                timeout_ms = read_timeout_ms;
            }
            auto reply = take_reply(p, read_reply_size(n), class_pager, op_read, timeout_ms);
            if (!reply && read_pacing_ == ReadPacing::Wire) {
                // Wire speed was never tried on every board: one that needs the pause gets
                // this block again with it, and keeps it for the rest of the run.
                read_pacing_ = ReadPacing::FixedPause;
                op_.status(status_read_pause);
                // The flush drops any partial reply to the first request before the same block is
                // asked for again.
                if (!p.flush() || !p.write(read_request(addr, n)))
                    throw LinkFailure{};
                clock_.wait_ms(read_pause_ms);
                reply = take_reply(p, read_reply_size(n), class_pager, op_read, read_timeout_ms);
            }
            // A time-out or a bad reply closes the port but leaves the board marked as connected.
            // Only a `LinkFailure` marks it lost.
            if (!reply) {
                op_.message(msg_read_time_out, Icon::None);
                usb_close_port();
                return false;
            }
            if (!read_reply_ok(*reply, n)) {
                if (port_vanished(p))
                    throw LinkFailure{};
                op_.message(msg_read_error, Icon::None);
                usb_close_port();
                return false;
            }
            // The copy lands at `addr`, matching the buffer's absolute addressing.
            std::copy_n(reply->begin() + 13, n, read_buffer_.begin() + addr);
            // Progress is reported only for reads that start at 0. On the last, shorter block,
            // `addr + block` can pass `stp`.
            if (strt == 0)
                op_.progress_position(addr + block);
        }
        if (!p.close())
            throw LinkFailure{};
        return true;
    } catch (const LinkFailure&) {
    } catch (const std::exception&) {
    }
    link_failure(msg_read_error);
    return false;
}

bool UsbLink::usb_write_range(const PagerTable& wri_tbl, int strt, int stp, int block)
{
    if (strt < 0 || stp < strt || stp > tbl_last || block < 1 || block > usb_block_size)
        return false;
    try {
        if (!open_transfer())
            throw LinkFailure{};
        SerialPort& p = *port();
        op_.progress_maximum(stp - 16);
        op_.progress_position(strt);
        op_.progress_colour(BarColour::Write);
        op_.status(status_writing);
        clock_.wait_ms(0);
        // `addr` moves on only after the block's acknowledgement has been checked. Progress is
        // shown as the next address to write.
        for (int addr = strt; addr <= stp;) {
            const int n = addr + block - 1 <= stp ? block : stp - addr + 1;
            const auto data = wri_tbl.bytes().subspan(static_cast<std::size_t>(addr), static_cast<std::size_t>(n));
            if (!p.write(write_request(addr, data)))
                throw LinkFailure{};
            const auto ack = take_reply(p, ack_size, class_pager, op_set, write_timeout_ms);
            if (!ack || !is_write_ack(*ack)) {
                // A timed-out acknowledgement is not checked for a vanished port. A failing port
                // while waiting has already thrown from `take_reply`.
                if (ack && port_vanished(p))
                    throw LinkFailure{};
                op_.message(msg_write_error, Icon::None);
                usb_close_port();
                return false;
            }
            addr += n;
            op_.progress_position(addr);
        }
        if (!p.close())
            throw LinkFailure{};
        return true;
    } catch (const LinkFailure&) {
    } catch (const std::exception&) {
    }
    link_failure(msg_write_error);
    return false;
}

void UsbLink::link_failure(std::string_view message)
{
    // Closes first, then `mark_board_disconnected` recounts the present ports and clears
    // `board_port_`, and only then tells the operator.
    usb_close_port();
    mark_board_disconnected();
    op_.message(message, Icon::None);
}

bool UsbLink::usb_board_mode(std::uint8_t value, bool release)
{
    clock_.wait_ms(0);
    // The results of the open and the write are not checked. A failed exchange shows up as a
    // missing acknowledgement.
    open_transfer();
    SerialPort* p = port();
    const Frame request = mode_request(release ? mode_release : mode_set, release ? 0 : value);
    bool ok = false;
    if (p) {
        p->write(request);
        // The wait for the header's first byte discards anything before it. The rest of the
        // acknowledgement is then read, and the first byte is put back in front before checking.
        if (wait_for_byte(static_cast<std::uint8_t>(frame_header.front()), resync_timeout_ms) && wait_for_bytes(ack_size - 1, resync_timeout_ms)) {
            std::vector<std::uint8_t> answer(static_cast<std::size_t>(ack_size - 1));
            const int got = p->read(answer);
            if (got == ack_size - 1) {
                answer.insert(answer.begin(), static_cast<std::uint8_t>(frame_header.front()));
                ok = is_mode_ack(answer);
            }
        }
        // The port is closed whether or not the mode was acknowledged.
        p->close();
    }
    if (!ok)
        op_.message(msg_initial_error, Icon::None);
    return ok;
}

std::vector<SerialDevice> UsbLink::GetDevInfo(std::string_view description)
{
    std::vector<SerialDevice> list;
    const std::string comm = lower(comm_port_description);
    for (auto& d : ports_.present_ports()) {
        if (list.size() >= max_candidates)
            break;
        // Ports named by the user are always candidates. Otherwise the description must equal the
        // serial-port description (ignoring case) or exactly equal `description`.
        if (d.named_by_user || lower(d.description) == comm || d.description == description)
            list.push_back(std::move(d));
    }
    return list;
}

bool UsbLink::probe(const SerialDevice& device, ProbeResult& result)
{
    // Set before opening so that `port()` refers to this device. On success the port stays open
    // and `board_port_` keeps this path.
    board_port_ = device.path;
    if (!usb_open_port(board_port_)) {
        result.reason = last_open_error_.empty() ? "cannot be opened" : last_open_error_;
        result.permission_denied = last_open_denied_;
        result.in_use = last_open_in_use_;
        return false;
    }
    result.opened = true;
    SerialPort& p = *port();
    p.flush();
    p.write(identify_request());
    const std::uint8_t first = static_cast<std::uint8_t>(frame_header.front());
    if (!wait_for_byte(first, resync_timeout_ms) || !wait_for_bytes(identify_reply_size - 1, resync_timeout_ms)) {
        result.reason = "no answer";
        usb_close_port();
        return false;
    }
    std::vector<std::uint8_t> reply(static_cast<std::size_t>(identify_reply_size - 1));
    const int got = p.read(reply);
    // The reply is trimmed to what `read` actually returned, with a negative count treated as 0,
    // so a short answer fails `identify_reply_ok`.
    reply.resize(static_cast<std::size_t>(std::max(got, 0)));
    reply.insert(reply.begin(), first);
    if (!identify_reply_ok(reply)) {
        result.reason = "wrong answer";
        usb_close_port();
        return false;
    }
    result.answered = true;
    return true;
}

bool UsbLink::usb_find_board()
{
    // The monitor's timer is paused only during a start-up search.
    if (starting_up)
        run_timer(false);
    clock_.wait_ms(0);
    last_search_.clear();
    bool found = false;
    last_candidates_ = GetDevInfo(prolific_description);
    // A port the user named but mistyped (or has not plugged in) is said at start-up, not
    // silently left out; the monitor's later searches stay quiet.
    last_missing_ = ports_.missing_named_ports();
    if (starting_up)
        for (const MissingPort& m : last_missing_)
            op_.message(missing_port_message(m), Icon::Exclamation);
    // Probing stops at the first port that answers. Later candidates are never tried, and the
    // search report says so.
    for (const auto& device : last_candidates_) {
        if (device.path.empty())
            continue;
        ProbeResult result;
        result.device = device;
        const bool answered = probe(device, result);
        last_search_.push_back(result);
        if (answered) {
            found = true;
            break;
        }
    }
    if (found) {
        // The search counts as successful even when the mode is not acknowledged.
        usb_board_mode(1, false);
        usb_close_port();
        if (starting_up)
            run_timer(true);
        return true;
    }
    if (starting_up) {
        op_.message(msg_not_responding, Icon::Exclamation);
        for (const auto& r : last_search_)
            if (r.permission_denied || r.in_use)
                op_.message(r.reason, Icon::Exclamation);
    }
    // Clears the path the last failed probe left in `board_port_`.
    board_port_.clear();
    if (starting_up)
        run_timer(true);
    return false;
}

int UsbLink::count_present_ports(std::vector<RegistryValue>* values)
{
    std::vector<std::string> names;
    std::vector<RegistryValue> vals;
    const int n = registry_.EnumValues(serialcomm_key, names, vals, -1);
    if (values)
        *values = std::move(vals);
    // A key that cannot be listed (-1) counts as no ports.
    return std::max(n, 0);
}

void UsbLink::mark_board_disconnected()
{
    // Taking the current count as known means the monitor searches again only when more ports
    // appear than there are now.
    known_port_count_ = count_present_ports();
    board_port_.clear();
    show_board_state(BoardState::Disconnected);
}

BoardState UsbLink::monitor_tick()
{
    run_timer(false);
    std::vector<RegistryValue> values;
    const int m = count_present_ports(&values);
    bool found = false;
    // A search that met a port it could not open (yet) is repeated on the next ticks for a
    // while: a new adapter may still be on its way to the user's group.
    const auto not_ready_yet = [this] {
        return std::any_of(last_search_.begin(), last_search_.end(),
                           [](const ProbeResult& r) { return r.permission_denied || r.in_use; });
    };
    // A search runs only when the number of ports has grown. For example, with 2 known and 3
    // present, `usb_find_board` is called. A count that stays the same or shrinks never triggers a
    // search.
    if (board_port_.empty() && known_port_count_ < m) {
        found = usb_find_board();
        retry_new_port_until_.reset();
        if (!found && not_ready_yet())
            retry_new_port_until_ = clock_.now_ms() + new_port_retry_ms;
    } else if (board_port_.empty() && retry_new_port_until_) {
        // Retries run only until the deadline. The retry state is dropped once the board is found,
        // once no port is refused any more, or once the deadline has passed.
        if (clock_.now_ms() <= *retry_new_port_until_)
            found = usb_find_board();
        if (found || !not_ready_yet() || clock_.now_ms() > *retry_new_port_until_)
            retry_new_port_until_.reset();
    } else if (!board_port_.empty()) {
        // The listed values are the trimmed port paths, so the board counts as connected only
        // while its path is still among them.
        found = std::any_of(values.begin(), values.end(), [&](const RegistryValue& v) {
            const auto* s = std::get_if<std::string>(&v);
            return s && *s == board_port_;
        });
    }
    if (!found)
        board_port_.clear();
    const BoardState state = found ? BoardState::Connected : BoardState::Disconnected;
    show_board_state(state);
    // The count is updated on every tick, so growth is measured from the previous tick.
    known_port_count_ = m;
    run_timer(true);
    return state;
}

void UsbLink::exit_command()
{
    // The board is released only when one has been found.
    if (!board_port_.empty())
        usb_board_mode(1, true);
}

const LinkTraits& UsbLink::traits() const
{
    // One static object is shared by every `UsbLink`.
    static const LinkTraits usb;  // the defaults are the serial board's
    return usb;
}

bool UsbLink::connect_board(bool at_start_up)
{
    // `starting_up` is true only for the length of this search, and it decides whether messages
    // are shown and the timer is paused.
    starting_up = at_start_up;
    const bool found = usb_find_board();
    starting_up = false;
    return found;
}

std::vector<SearchReport> UsbLink::last_search_report() const
{
    std::vector<SearchReport> out;
    // Missing named ports come first, then the candidates in search order.
    for (const MissingPort& m : last_missing_) {
        SearchReport r;
        r.port = m.path;
        r.named_by_user = true;
        r.verdict = "does not exist (named by " + m.named_by + ")";
        out.push_back(std::move(r));
    }
    for (const auto& c : last_candidates_) {
        SearchReport r;
        r.port = c.path;
        r.description = c.description;
        r.named_by_user = c.named_by_user;
        r.verdict = "not tried (the board answered on an earlier port)";
        // Every matching probe overwrites the verdict, so if a path was listed twice, the last
        // probe's result stands.
        for (const auto& p : last_search_) {
            if (p.device.path != c.path)
                continue;
            r.answered = p.answered;
            r.verdict = p.answered ? "board answers" : (p.reason.empty() ? "no answer" : p.reason);
        }
        out.push_back(std::move(r));
    }
    return out;
}

bool UsbLink::read_cells(int strt, std::span<std::uint8_t> out)
{
    // For example, `strt` 10 with four cells gives `stp` 13. An empty span fails before anything
    // is read.
    const int stp = strt + static_cast<int>(out.size()) - 1;
    if (out.empty() || !usb_read_range(strt, stp))
        return false;
    std::copy_n(read_buffer_.begin() + strt, out.size(), out.begin());
    return true;
}

bool UsbLink::read_range(PagerTable& image, int strt, int stp)
{
    if (!usb_read_range(strt, stp))
        return false;
    std::copy(read_buffer_.begin() + strt, read_buffer_.begin() + stp + 1, image.cells().begin() + strt);
    return true;
}

bool UsbLink::write_range(const PagerTable& wri_tbl, int strt, int stp)
{
    return usb_write_range(wri_tbl, strt, stp);
}

bool UsbLink::verify_range(const PagerTable& tbl, int strt, int stp)
{
    if (!usb_read_range(strt, stp))
        return false;
    // Only the cells from `strt` to `stp` are compared. The operator is told the outcome either
    // way.
    if (!std::equal(read_buffer_.begin() + strt, read_buffer_.begin() + stp + 1, tbl.cells().begin() + strt)) {
        op_.message(msg_verify_error, Icon::None);
        return false;
    }
    op_.message(msg_verify_success, Icon::None);
    return true;
}

void UsbLink::show_board_state(BoardState s)
{
    // Without a board-state hook, the state is not shown anywhere.
    if (hooks_.board_state)
        hooks_.board_state(s);
}

void UsbLink::run_timer(bool run)
{
    // Without a timer hook, pausing and resuming do nothing.
    if (hooks_.timer)
        hooks_.timer(run);
}

}  // namespace rt593
