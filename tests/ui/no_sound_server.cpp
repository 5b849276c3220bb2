// The window tests never sound through the speakers of whoever runs them: the sound server
// they would reach does not exist, so the music page's preview meets a machine without
// sound output, as CI has. Set before anything in the program asks for an audio output.
#include <cstdlib>

namespace {

[[maybe_unused]] const int no_sound_server = [] {
    ::setenv("PULSE_SERVER", "unix:/nonexistent/rt593-tests/pulse/native", 1);
    return 0;
}();

}  // namespace
