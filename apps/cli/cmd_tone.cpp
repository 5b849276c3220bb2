// rt593-cli tone (--melody TEXT | --pattern BITS | --builtin N | --beep) -o OUT.wav
#include "cli_common.h"
#include "cli_registry.h"
#include "cli_text.h"

#include "audio/tone_synth.h"
#include "audio/wav_file.h"
#include "files/atomic_file.h"
#include "settings/music.h"
#include "settings/music_players.h"

#include <string>
#include <variant>

namespace rt593::cli {
namespace {

// The command's help text, handed to the registry below.
constexpr std::string_view help =
    "Usage: rt593-cli tone (--melody TEXT | --pattern BITS | --builtin N | --beep)\n"
    "                      [--multiple] [--passes N] -o OUT.wav\n"
    "\n"
    "Writes what a music row's Preview button plays to a WAV file (PCM, 16-bit mono,\n"
    "44100 Hz): the same steps and the same samples as the window, so that a melody can\n"
    "be heard on another machine or checked offline.\n"
    "\n"
    "What to play (exactly one):\n"
    "  --melody TEXT   a \"User\" melody as its box holds it: an on/off pattern of 0 and 1,\n"
    "                  or with --multiple notes A-G, a-g and 0 for a rest. Up to 16 slots\n"
    "                  of 120 ms, padded with 0 to 16 as the box pads it.\n"
    "  --pattern BITS  an on/off pattern of 0 and 1: runs of 1 sound at 2740 Hz, and each\n"
    "                  pass ends with 120 ms of silence.\n"
    "  --builtin N     \"Tone N\", N from 1 to 7.\n"
    "  --beep          \"Discrete Beep\": one 100 ms tone of 2740 Hz.\n"
    "\n"
    "Options:\n"
    "  --multiple      --melody holds notes, as when \"Multiple Tone\" is ticked.\n"
    "  --passes N      how many passes of a melody or built-in tone to write (1 to 100,\n"
    "                  default 1); the window repeats them until Stop. The beep plays once.\n"
    "  -o, --output OUT.wav\n"
    "                  the file to write; an existing file is replaced whole.\n";

constexpr std::string_view opt_melody = "--melody";
constexpr std::string_view opt_pattern = "--pattern";
constexpr std::string_view opt_builtin = "--builtin";
constexpr std::string_view opt_beep = "--beep";
constexpr std::string_view opt_multiple = "--multiple";
constexpr std::string_view opt_passes = "--passes";
constexpr std::string_view opt_output = "--output";
// Upper bound for --passes; the lower bound is 1.
constexpr int max_passes = 100;

// The checked command line: which entry of the music type list plays, how its text is read, how
// many passes to render and where to write.
struct ToneRequest {
    int position = 0;  // the music type list's entry: 0 "User", 1-7 "Tone N", 10 "Discrete Beep"
    bool multiple = false;
    std::string text;
    int passes = 1;
    std::string output;
};

// The request, or the reason the command line does not make one.
std::variant<ToneRequest, std::string> read_request(const Args& o)
{
    ToneRequest r;
    const auto melody = o.value(opt_melody);
    const auto pattern = o.value(opt_pattern);
    const auto builtin = o.value(opt_builtin);
    const bool beep = o.has(opt_beep);
    // Counts the play sources given, e.g. --beep with --builtin 3 counts 2 and is refused.
    const int sources = int(melody.has_value()) + int(pattern.has_value()) + int(builtin.has_value()) + int(beep);
    if (sources == 0)
        return "tone needs what to play: --melody, --pattern, --builtin or --beep";
    if (sources > 1)
        return "tone plays one thing: give only one of --melody, --pattern, --builtin and --beep";
    if (!o.positional().empty())
        return "tone takes no file name but the one after -o; unexpected '" + o.positional().front() + "'";
    r.multiple = o.has(opt_multiple);
    // --multiple without --melody is refused rather than ignored.
    if (r.multiple && !melody)
        return "--multiple says how to read --melody and goes with it only";
    if (melody || pattern) {
        r.text = melody ? *melody : *pattern;
        if (pattern)
            r.multiple = false;
        // An empty text gets its own message before check_melody_text sees it.
        if (r.text.empty())
            return "the melody is empty: give 1 to 16 slots";
        if (const Outcome check = check_melody_text(r.text, r.multiple); !check.ok())
            return check.message;
        // Padded to 16 slots with 0, as the help text says the box pads it.
        r.text = pad_melody(r.text);
        // --melody and --pattern both play as the "User" entry; only `multiple` tells them apart.
        r.position = music_user;
    } else if (builtin) {
        // "0", "8" and text that is not a number all give the same error, which quotes what was
        // typed.
        const auto n = number(*builtin);
        if (!n || *n < 1 || *n > 7)
            return "--builtin takes a tone from 1 to 7, not '" + *builtin + "'";
        r.position = *n;
    } else {
        // Only --beep can be left at this point.
        r.position = music_discrete_beep;
    }
    // The range is checked before the beep is refused, so "--beep --passes 0" reports the range.
    if (const auto passes = o.value(opt_passes)) {
        const auto n = number(*passes);
        if (!n || *n < 1 || *n > max_passes)
            return "--passes takes a number from 1 to " + std::to_string(max_passes) + ", not '" + *passes + "'";
        if (beep)
            return "the beep plays once; --passes does not apply to it";
        r.passes = *n;
    }
    const auto output = o.value(opt_output);
    // -o is required, and an empty name counts as missing.
    if (!output || output->empty())
        return "tone needs the file to write: -o OUT.wav";
    r.output = *output;
    return r;
}

// preview gives one pass and a repeat count for the chosen entry. render_passes expands them to
// r.passes passes, and the samples go out as WAV at tone_rate through write_file_atomically.
int run(const Args& o)
{
    const auto request = read_request(o);
    // A string in the variant is a usage error; otherwise the variant holds the request.
    if (const auto* why = std::get_if<std::string>(&request))
        return usage_error("tone", *why);
    const ToneRequest& r = std::get<ToneRequest>(request);
    const Preview p = preview(r.position, r.multiple, r.text);
    const std::vector<std::int16_t> samples = render_passes(p.pass, p.repeats, r.passes);
    const WriteResult w = write_file_atomically(r.output, wav_bytes(samples, tone_rate));
    // A WriteResult that tests false carries the error text to print.
    if (!w) {
        print_error(w.error);
        return exit_failed;
    }
    return exit_ok;
}

const RegisterCommand registered({"tone", "write a melody preview to a WAV file", run, help,
                                  {value({opt_melody}), value({opt_pattern}), value({opt_builtin}), flag({opt_beep}),
                                   flag({opt_multiple}), value({opt_passes}), value({"-o", opt_output})}});

}  // namespace
}  // namespace rt593::cli
