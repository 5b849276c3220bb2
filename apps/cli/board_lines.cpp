/*
 * Draws one line per board at the bottom of stderr and keeps every other message above those
 * lines. Each public call takes draw_ and then redraws. Redrawing moves the cursor up over the
 * drawn_ lines, clears to the end of the screen and prints the lines again. print() erases the
 * lines, writes its text, then redraws. step_aside and come_back bracket a question: while aside,
 * printed text is held in held_ and written out on return.
 */
#include "board_lines.h"

#include <algorithm>
#include <iostream>
#include <sys/ioctl.h>
#include <unistd.h>

namespace rt593::cli {

namespace {

std::size_t terminal_width()
{
    winsize ws{};
    // A failed ioctl, for example when stderr is not a terminal, or a width of 20 columns or fewer
    // falls back to 80.
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 20)
        return ws.ws_col;
    return 80;
}

}  // namespace

BoardLines::BoardLines(std::vector<std::string> names, bool tty) : tty_(tty), width_(tty ? terminal_width() : 0)
{
    for (auto& n : names) {
        name_width_ = std::max(name_width_, n.size());
        lines_.push_back({std::move(n), "waiting for the board", {}, 0, 0});
    }
    const std::lock_guard lock(draw_);
    redraw_locked();
}

BoardLines::~BoardLines()
{
    finish();
}

std::string BoardLines::text_of(const Line& line) const
{
    std::string text = line.name + std::string(name_width_ - line.name.size() + 2, ' ') + line.state;
    if (!line.status.empty()) {
        constexpr int bar = 20;
        // Position is clamped to 0..maximum. For example, position 30 of 120 fills 30*20/120 = 5
        // of the 20 cells and shows 25%. A maximum of 0 gives an empty bar and 0%.
        const int shown = std::clamp(line.position, 0, std::max(line.maximum, 1));
        const int filled = line.maximum > 0 ? shown * bar / line.maximum : 0;
        const int percent = line.maximum > 0 ? shown * 100 / line.maximum : 0;
        text += "  " + line.status + " [" + std::string(static_cast<std::size_t>(filled), '#')
            + std::string(static_cast<std::size_t>(bar - filled), '-') + "] " + std::to_string(percent) + "%";
    }
    // A line longer than the terminal would wrap and throw the redrawing off.
    if (width_ > 0 && text.size() >= width_)
        text.resize(width_ - 1);
    return text;
}

void BoardLines::erase_locked()
{
    // ESC[nA moves the cursor up over the n drawn lines, \r returns to the first column, and ESC[J
    // clears everything below.
    if (drawn_ > 0)
        std::cerr << "\x1b[" << drawn_ << "A\r\x1b[J";
    drawn_ = 0;
}

void BoardLines::redraw_locked()
{
    if (!tty_ || aside_ || finished_)
        return;
    erase_locked();
    for (const Line& line : lines_)
        std::cerr << text_of(line) << '\n';
    drawn_ = lines_.size();
    std::cerr << std::flush;
}

void BoardLines::set_state(int board, std::string text)
{
    const std::lock_guard lock(draw_);
    Line& line = lines_.at(static_cast<std::size_t>(board));
    line.state = std::move(text);
    line.status.clear();
    redraw_locked();
}

void BoardLines::set_status(int board, std::string text)
{
    const std::lock_guard lock(draw_);
    Line& line = lines_.at(static_cast<std::size_t>(board));
    line.status = std::move(text);
    line.position = 0;
    redraw_locked();
}

void BoardLines::set_progress(int board, int position, int maximum)
{
    const std::lock_guard lock(draw_);
    Line& line = lines_.at(static_cast<std::size_t>(board));
    // Redraws only when the visible text changes. Frequent progress calls that move neither the
    // bar nor the percent therefore cost no output.
    const std::string before = text_of(line);
    line.position = position;
    line.maximum = maximum;
    if (text_of(line) != before)
        redraw_locked();
}

void BoardLines::print(std::string_view text)
{
    const std::lock_guard lock(draw_);
    if (aside_) {
        held_.emplace_back(text);
        return;
    }
    if (tty_)
        erase_locked();
    std::cerr << text << '\n';
    if (tty_)
        redraw_locked();
    else
        std::cerr << std::flush;
}

void BoardLines::step_aside()
{
    const std::lock_guard lock(draw_);
    if (tty_)
        erase_locked();
    aside_ = true;
    std::cerr << std::flush;
}

void BoardLines::come_back()
{
    const std::lock_guard lock(draw_);
    aside_ = false;
    // Text printed during the question appears now, above the redrawn board lines.
    for (const auto& text : held_)
        std::cerr << text << '\n';
    held_.clear();
    redraw_locked();
    std::cerr << std::flush;
}

void BoardLines::finish()
{
    const std::lock_guard lock(draw_);
    if (finished_)
        return;
    redraw_locked();
    // Set after the last redraw, so later redraws are skipped and the final drawing stays on the
    // screen.
    finished_ = true;
}

}  // namespace rt593::cli
