// The terminal of a series on several boards: one line per board at the bottom, kept up to
// date while the boards work, and everything else (messages, questions, notes) printed
// above those lines. Questions are asked one at a time; the lines step aside meanwhile.
// Without a terminal on stderr nothing is redrawn: only the printed lines appear.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace rt593::cli {

class BoardLines {
public:
    BoardLines(std::vector<std::string> names, bool tty);
    ~BoardLines();
    BoardLines(const BoardLines&) = delete;
    BoardLines& operator=(const BoardLines&) = delete;

    // What board `board` is doing ("capcode 1234567", "done: 3 programmed").
    void set_state(int board, std::string text);
    // The status text and bar of its transfer.
    void set_status(int board, std::string text);
    void set_progress(int board, int position, int maximum);

    // A line above the board lines.
    void print(std::string_view text);

    // Runs `ask` (which prompts and reads the terminal) with the board lines out of the
    // way and no other question at the same time.
    template <class Ask>
    auto ask(Ask&& ask_now)
    {
        const std::lock_guard desk(desk_);
        step_aside();
        struct Back {
            BoardLines& lines;
            ~Back() { lines.come_back(); }
        } back{*this};
        return ask_now();
    }

    // Leaves the last drawing of the lines on the screen.
    void finish();

private:
    struct Line {
        std::string name;
        std::string state;
        std::string status;
        int position = 0;
        int maximum = 0;
    };
    std::string text_of(const Line& line) const;
    void redraw_locked();
    void erase_locked();
    void step_aside();
    void come_back();

    const bool tty_;
    std::size_t width_;
    std::size_t name_width_ = 0;
    std::mutex desk_;  // one question at a time
    std::mutex draw_;
    std::vector<Line> lines_;
    std::vector<std::string> held_;  // printed while a question was open
    std::size_t drawn_ = 0;          // board lines on the screen above the cursor
    bool aside_ = false;
    bool finished_ = false;
};

}  // namespace rt593::cli
