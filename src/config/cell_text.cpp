/*
 * Writes cell runs as document text and reads them back. cell_key gives an address key with an
 * optional mask, bytes_text gives a list of two-digit bytes that folds four or more equal bytes
 * into "XX*N", and run_text adds " for " and the replaced bytes. parse_cells undoes this: it
 * splits the key at "/", takes a "0x" address below tbl_size, cuts the value at the first " for "
 * and reads each half with read_bytes. read_bytes also keeps the bytes from running past the
 * table's end.
 */
#include "config/cell_text.h"

#include "table/pager_table.h"

#include <charconv>
#include <cstdio>

namespace rt593::config {

namespace {

// Runs of this many equal bytes or more are written as "XX*N".
constexpr std::size_t shortest_repeat = 4;
// Only the first occurrence splits a value; everything after it is read as the bytes being
// replaced.
constexpr std::string_view replaces = " for ";

// Takes one to four hex digits and nothing else. from_chars must use up the whole view and takes
// no "0x" prefix, so callers strip the prefix and check their own range, since 0xFFFF still passes
// here.
std::optional<unsigned> hex_number(std::string_view s)
{
    unsigned v = 0;
    if (s.empty() || s.size() > 4)
        return std::nullopt;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

std::string hex2(unsigned v)
{
    char buf[8];
    // Only the low byte is printed, so the text is always two digits.
    std::snprintf(buf, sizeof buf, "%02X", v & 0xFFu);
    return buf;
}

// The bytes of a value, for cells from `address` on.
bool read_bytes(std::string_view value, int address, std::vector<std::uint8_t>& bytes, std::string& why)
{
    std::size_t i = 0;
    while (i < value.size()) {
        if (value[i] == ' ' || value[i] == '\t') {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < value.size() && value[j] != ' ' && value[j] != '\t')
            ++j;
        const std::string_view word = value.substr(i, j - i);
        i = j;
        std::string_view byte = word;
        std::size_t count = 1;
        if (const auto star = word.find('*'); star != std::string_view::npos) {
            byte = word.substr(0, star);
            const std::string_view times = word.substr(star + 1);
            count = 0;
            const auto [end, ec] = std::from_chars(times.data(), times.data() + times.size(), count);
            // Capping the count at tbl_size bounds the insert below before the address check runs;
            // "FF*0", "FF*" and "FF*1x" are refused.
            if (ec != std::errc() || end != times.data() + times.size() || count == 0 || count > tbl_size) {
                why = "\"" + std::string(word) + "\" is not a byte repeated, e.g. FF*16";
                return false;
            }
        }
        // Exactly two digits are taken, so "F" and "0FF" are refused.
        const auto b = byte.size() == 2 ? hex_number(byte) : std::nullopt;
        if (!b) {
            why = "\"" + std::string(word) + "\" is not a byte of two hexadecimal digits";
            return false;
        }
        bytes.insert(bytes.end(), count, static_cast<std::uint8_t>(*b));
        // Checked against every byte read so far. At address tbl_size-16, "00*16" ends exactly at
        // the table's end and passes, while one byte more is refused.
        if (address + bytes.size() > static_cast<std::size_t>(tbl_size)) {
            why = "the bytes run past the last cell 0xFFF";
            return false;
        }
    }
    return true;
}

}  // namespace

std::string cell_key(int address, std::uint8_t mask)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%03X", static_cast<unsigned>(address));
    std::string key = buf;
    if (mask != 0xFF)
        key += "/" + hex2(mask);
    return key;
}

std::string bytes_text(std::span<const std::uint8_t> bytes)
{
    std::string text;
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t n = 1;
        // FF FF FF FF 00 1A 1A gives "FF*4 00 1A 1A"; three equal bytes stay written out, and no
        // bytes give "".
        while (i + n < bytes.size() && bytes[i + n] == bytes[i])
            ++n;
        if (!text.empty())
            text += ' ';
        if (n >= shortest_repeat) {
            text += hex2(bytes[i]) + "*" + std::to_string(n);
            i += n;
        } else {
            text += hex2(bytes[i]);
            ++i;
        }
    }
    return text;
}

std::string run_text(const CellRun& run)
{
    std::string text = bytes_text(run.bytes);
    if (!run.given.empty())
        text += std::string(replaces) + bytes_text(run.given);
    return text;
}

std::optional<CellRun> parse_cells(std::string_view key, std::string_view value, std::string& why)
{
    CellRun run;
    std::string_view address = key;
    if (const auto slash = key.find('/'); slash != std::string_view::npos) {
        address = key.substr(0, slash);
        const auto mask = hex_number(key.substr(slash + 1));
        // A zero mask would select no bits; a value over 0xFF is possible because hex_number takes
        // four digits.
        if (!mask || *mask == 0 || *mask > 0xFF) {
            why = "the bits after \"/\" are a mask of two hexadecimal digits, e.g. 0x03E/F0";
            return std::nullopt;
        }
        run.mask = static_cast<std::uint8_t>(*mask);
    }
    const bool prefixed = address.size() > 2 && address[0] == '0' && (address[1] == 'x' || address[1] == 'X');
    const auto at = prefixed ? hex_number(address.substr(2)) : std::nullopt;
    if (!at || *at >= static_cast<unsigned>(tbl_size)) {
        why = "a cell key is an address from 0x000 to 0xFFF, e.g. 0x1F0";
        return std::nullopt;
    }
    run.address = static_cast<int>(*at);

    std::string_view given;
    if (const auto split = value.find(replaces); split != std::string_view::npos) {
        given = value.substr(split + replaces.size());
        value = value.substr(0, split);
    }
    if (!read_bytes(value, run.address, run.bytes, why) || (!given.empty() && !read_bytes(given, run.address, run.given, why)))
        return std::nullopt;
    // Counted after both halves are read, so "00*3 for FF*3" matches. When nothing stands before
    // "for", this check fires before the empty one below.
    if (!run.given.empty() && run.given.size() != run.bytes.size()) {
        why = "the bytes after \"for\" are as many as before it";
        return std::nullopt;
    }
    if (run.bytes.empty()) {
        why = "no bytes after the cell key";
        return std::nullopt;
    }
    // A masked run covers one cell, so "0x03E/F0" takes "10" but not "10 20".
    if (run.mask != 0xFF && run.bytes.size() != 1) {
        why = "bits under a mask are one byte";
        return std::nullopt;
    }
    return run;
}

}  // namespace rt593::config
