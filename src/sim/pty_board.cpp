/*
 * Serves a SimBoard over a pseudo-terminal: open() creates the master and slave in raw mode at
 * 9600 baud, and serve() polls the master, hands each chunk read to the board and writes its reply
 * back. When the WireLine is paced, replies go out one byte at a time at the times it computes.
 * stop() sets an atomic flag and writes a byte into a wake pipe, so a waiting poll returns at once
 * instead of after its timeout. open() must succeed before serve(); a hang-up fault closes both
 * terminal ends and ends serve() with true.
 */
#include "sim/pty_board.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace rt593 {

namespace {

double now_us()
{
    using namespace std::chrono;
    // Microseconds of steady_clock, which never goes back, as a double to match WireLine's arrival
    // times.
    return static_cast<double>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

void sleep_until_us(double t)
{
    const double left = t - now_us();
    if (left > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long long>(left)));
}

bool write_all(int fd, const std::uint8_t* data, std::size_t n)
{
    while (n > 0) {
        // Partial writes advance and retry; EINTR retries at once and EAGAIN after 1 ms; any other
        // error returns false.
        const ssize_t w = ::write(fd, data, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            return false;
        }
        data += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

}  // namespace

PtyBoard::PtyBoard(SimBoard& board, bool wire) : board_(board), line_(wire) {}

PtyBoard::~PtyBoard()
{
    close_all();
    // close_all leaves the wake pipe alone, so the destructor closes it here.
    for (int& fd : wake_)
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
}

bool PtyBoard::open(std::string& error)
{
    // Each failure closes whatever terminal ends are open so far and reports errno's text.
    auto fail = [&](const char* what) {
        error = std::string(what) + ": " + std::strerror(errno);
        close_all();
        return false;
    };
    // With O_NONBLOCK the write in stop() cannot block on a full pipe.
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
        return fail("pipe");
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0)
        return fail("posix_openpt");
    if (::grantpt(master_) != 0)
        return fail("grantpt");
    if (::unlockpt(master_) != 0)
        return fail("unlockpt");
    char name[128] = {};
    if (::ptsname_r(master_, name, sizeof name) != 0)
        return fail("ptsname");
    slave_path_ = name;
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0)
        return fail("open slave");
    termios tio{};
    if (::tcgetattr(slave_, &tio) != 0)
        return fail("tcgetattr");
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, B9600);
    ::cfsetospeed(&tio, B9600);
    if (::tcsetattr(slave_, TCSANOW, &tio) != 0)
        return fail("tcsetattr");
    return true;
}

void PtyBoard::stop()
{
    stop_.store(true);
    if (wake_[1] >= 0) {
        const char c = 'x';
        [[maybe_unused]] const auto r = ::write(wake_[1], &c, 1);
    }
}

void PtyBoard::close_all()
{
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
    slave_ = master_ = -1;
}

void PtyBoard::send_paced(const std::vector<std::uint8_t>& reply, double request_in_us)
{
    if (!line_.paced()) {
        write_all(master_, reply.data(), reply.size());
        return;
    }
    // One arrival time per reply byte; a failed write abandons the rest of the reply.
    const std::vector<double> arrivals = line_.from_board(request_in_us, reply.size());
    for (std::size_t i = 0; i < reply.size(); ++i) {
        sleep_until_us(arrivals[i]);
        if (!write_all(master_, &reply[i], 1))
            return;
    }
}

bool PtyBoard::serve()
{
    std::vector<std::uint8_t> buf(4096);
    while (!stop_.load()) {
        pollfd fds[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // The 200 ms timeout rechecks stop_ even if no wake byte arrives.
        const int r = ::poll(fds, 2, 200);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // A wake byte alone, or no data, leads back to the stop_ check.
        if (r == 0 || !(fds[0].revents & POLLIN))
            continue;
        const ssize_t n = ::read(master_, buf.data(), buf.size());
        if (n <= 0) {
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            // Nobody holds the line open any more; wait for the next open.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        // The bytes reach the pseudo-terminal at once; on the wire they would still be
        // arriving, and the board cannot answer before the last of them is in.
        const double request_in_us = line_.to_board(now_us(), static_cast<std::size_t>(n));
        // The board buffers partial frames, so a chunk may produce no reply, or several.
        const auto reply = board_.receive(std::span(buf.data(), static_cast<std::size_t>(n)));
        // Closing the terminal makes the program's open port fail, as a pulled adapter would.
        if (!board_.plugged()) {
            close_all();
            return true;
        }
        if (!reply.empty())
            send_paced(reply, request_in_us);
    }
    return false;
}

}  // namespace rt593
