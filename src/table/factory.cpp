/*
 * Builds the pager's factory memory image from constant default blocks, prompt texts, melodies,
 * band registers and battery levels. The reusable pieces are assembled once into a FactoryBlocks
 * cached by factory_blocks, which prompt_set and the copy helpers read from. build_factory_table
 * lays the raw blocks into an erased table, then writes single cells and fields, and finishes with
 * the first band's registers. The order of those writes matters, because later blocks overwrite
 * parts of earlier ones and the last write to a cell wins.
 */
#include "table/factory.h"

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>

#include "table/memory_map.h"
#include "table/model_text.h"
#include "table/notes.h"

namespace rt593 {
namespace {

using Byte = std::uint8_t;

// A prompt record is two header bytes, format and length, followed by 18 bytes of text.
constexpr int prompt_record_size = 20;
constexpr int prompt_text_room = 18;

// ---------------------------------------------------------------------------------------
// Default blocks, as the pager's designers laid them down.

// 0..255. Bytes 0..15 and 240..247 are overwritten by the band register block of the
// selected band; the build steps clear bit 6 of byte 50.
constexpr std::array<Byte, 256> block_a{
    0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x02, 0x36, 0xA2, 0x00, 0x00, 0x28, 0x01, 0x00, 0x02, 0x19, 0x05,
    0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x0A, 0x0A,
    0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x5A, 0x96, 0x24, 0x09,
    0x1F, 0x24, 0x7F, 0xDF, 0xFF, 0xFF, 0xDE, 0x00, 0x00, 0x60, 0x42, 0xA6, 0x40, 0x2A, 0xF2, 0x00,
    0x01, 0x00, 0x03, 0x88, 0x02, 0x00, 0x00, 0x00, 0x03, 0x80, 0xFF, 0xFF, 0x04, 0x00, 0x00, 0x00,
    0x05, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0xCC,
    0x11, 0x80, 0x02, 0x06, 0x12, 0x80, 0x02, 0x06, 0x13, 0x80, 0x02, 0x02, 0x14, 0x80, 0x02, 0x02,
    0x78, 0x00, 0x00, 0x01, 0x15, 0x00, 0x00, 0x00, 0x16, 0x00, 0xC2, 0x01, 0x17, 0x00, 0x43, 0x00,
    0x18, 0x00, 0x42, 0x00, 0x19, 0x00, 0x43, 0x00, 0x1A, 0x00, 0x00, 0x00, 0x1B, 0x00, 0x00, 0x00,
    0x20, 0x00, 0x01, 0x00, 0x21, 0x00, 0x01, 0x00, 0x22, 0x00, 0x01, 0x00, 0x23, 0x00, 0x01, 0x00,
    0x24, 0x00, 0x01, 0x00, 0x25, 0x00, 0x01, 0x00, 0x26, 0x00, 0x01, 0x00, 0x27, 0x00, 0x01, 0x00,
    0x80, 0x13, 0x56, 0x87, 0x81, 0x13, 0x56, 0x87, 0x82, 0x13, 0x56, 0x87, 0x83, 0x13, 0x56, 0x87,
    0x84, 0x13, 0x56, 0x87, 0x85, 0x13, 0x56, 0x87, 0x86, 0x13, 0x56, 0x87, 0x87, 0x13, 0x56, 0x87,
    0x88, 0x13, 0x56, 0x87, 0x89, 0x13, 0x56, 0x87, 0x8A, 0x13, 0x56, 0x87, 0x8B, 0x13, 0x56, 0x87,
    0x8C, 0x13, 0x56, 0x87, 0x8D, 0x13, 0x56, 0x87, 0x8E, 0x13, 0x56, 0x87, 0x8F, 0x13, 0x56, 0x87,
    0x00, 0x8D, 0x9A, 0x7D, 0x00, 0x8E, 0x0F, 0xAD, 0x07, 0x08, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0xFF,
};

// 836..1023. Bytes 864..875 are overwritten by block D; the build steps set the battery
// levels 946..948 and the reminder bytes 960..964.
constexpr std::array<Byte, mem::settings_block_b.length> block_b{
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x18, 0x18, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0x21, 0x14, 0x18, 0x1C,
    0x21, 0x24, 0x27, 0x2A, 0x2C, 0x04, 0xA3, 0x22, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x0F, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x18, 0x18, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0E, 0x08, 0xCC, 0xD9,
    0xE1, 0x16, 0x1C, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0xFF, 0xFF, 0x20, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x0F, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};

constexpr std::array<Byte, mem::display_block.length> block_d{
    0x14, 0x08, 0x0C, 0x10, 0x14, 0x16, 0x1A, 0x20, 0x26, 0x04, 0xA3, 0x20,
};

// One prompt record as the pager's designers wrote it: format byte, number of characters
// shown, and the 18 text bytes. The text is normally exactly `length` characters; a few
// French records carry older characters beyond their length, which the pager ignores
// but which are part of the factory image.
struct PromptText {
    Byte format;
    // Stored as given; put_prompt_record never derives it from the text.
    Byte length;
    std::string_view text;
};

// Records per language set, derived from the set size; prompt_texts has this many rows, and
// build_prompt_set fills one 20-byte slot per row.
constexpr int prompt_record_count = prompt_set_size / prompt_record_size;

// Per record: English, Spanish, French, Portuguese.
constexpr std::array<std::array<PromptText, language_count>, prompt_record_count> prompt_texts{{
    {{{0x05, 8, "TALVOR  "}, {0x05, 6, "TALVOR"}, {0x05, 8, "TALVOR  "}, {0x05, 6, "TALVOR"}}},
    {{{0x06, 8, "NO PAGES"}, {0x05, 11, "SIN MESAJES"}, {0x04, 14, "PAS DE MESSAGE"}, {0x04, 13, "SEM MENSAGEMS"}}},
    {{{0x45, 12, "UP OR ESCAPE"}, {0x42, 17, "ARRIBA PARA SALIR"}, {0x43, 16, "MONTER OU SORTIR"}, {0x42, 18, "PROSSEGUIR OU SAIR"}}},
    {{{0x45, 12, "MESSAGE LOCK"}, {0x43, 16, "BLOQUEAR MENSAJE"}, {0x45, 12, "VERROUILLAGE"}, {0x42, 17, "BLOQUEAR MENSAGEM"}}},
    {{{0x44, 14, "MESSAGE UNLOCK"}, {0x43, 16, "DESBLOQ. MENSAJE"}, {0x44, 14, "DEVERROUILLAGE"}, {0x42, 17, "DESBLOQ. MENSAGEM"}}},
    {{{0x44, 14, "MESSAGE DELETE"}, {0x48, 6, "BORRAR"}, {0x46, 10, "EFFACEMENTLETE"}, {0x48, 6, "APAGAR"}}},
    {{{0x46, 10, "DELETE ALL"}, {0x45, 12, "BORRAR TODOS"}, {0x45, 12, "EFFACER TOUT"}, {0x45, 12, "APAGAR TODAS"}}},
    {{{0x45, 12, "MOVE TO MEMO"}, {0x42, 17, "AGREGAR A LIBRETA"}, {0x44, 13, "DEP > MEMOIRE"}, {0x41, 18, "MOVER PARA PESSOAL"}}},
    {{{0x46, 10, "SET SCROLL"}, {0x43, 16, "ROLLO DE MENSAJE"}, {0x44, 14, "Reg.DEFILEMENT"}, {0x42, 17, "ROLLO DE MENSAGEM"}}},
    {{{0x47, 8, "SET TIME"}, {0x45, 12, "AJUSTAR HORA"}, {0x46, 9, "Reg.HEURE"}, {0x45, 12, "AJUSTAR HORA"}}},
    {{{0x46, 9, "SET ALARM"}, {0x44, 14, "AJUSTAR ALARMA"}, {0x46, 10, "Reg.ALARME"}, {0x44, 14, "AJUSTAR ALARME"}}},
    {{{0x46, 9, "SET ALERT"}, {0x42, 17, "ALERTA SILENCIOSA"}, {0x46, 10, "Reg.ALERTE"}, {0x42, 17, "ALERTA SILENCIOSO"}}},
    {{{0x46, 9, "PAGER OFF"}, {0x48, 6, "APAGAR"}, {0x45, 11, "ARRET PAGER"}, {0x43, 15, "DESLIGAR BEEPER"}}},
    {{{0x00, 9, "TONE ONLY"}, {0x00, 9, "SOLO TONO"}, {0x01, 14, "TON UNIQUEMENT"}, {0x00, 6, "SO TOM"}}},
    {{{0x43, 5, "SLEEP"}, {0x44, 7, "DORMIDA"}, {0x43, 14, "MISE EN VEILLE"}, {0x44, 10, "INOPERANTE"}}},
    {{{0x43, 7, "VIBRATE"}, {0x44, 10, "SILENCIOSA"}, {0x43, 10, "SILENCIEUX"}, {0x44, 10, "SILENCIOSO"}}},
    {{{0x45, 11, "PAGER OFF ?"}, {0x46, 8, "APAGAR ?"}, {0x44, 13, "ARRET PAGER ?"}, {0x42, 17, "DESLIGAR BEEPER ?"}}},
    {{{0x44, 16, "MESSAGE DELETE ?"}, {0x46, 8, "BORRAR ?"}, {0x45, 12, "EFFACEMENT ?TE ?"}, {0x45, 8, "APAGAR ?"}}},
    {{{0x46, 12, "DELETE ALL ?"}, {0x44, 14, "BORRAR TODOS ?"}, {0x44, 14, "EFFACER TOUT ?"}, {0x44, 14, "APAGAR TODAS ?"}}},
    {{{0x22, 8, "TIME SET"}, {0x22, 12, "AJUSTAR HORA"}, {0x22, 9, "Reg.HEURE"}, {0x22, 12, "AJUSTAR HORA"}}},
    {{{0x22, 9, "ALARM SET"}, {0x22, 14, "AJUSTAR ALARMA"}, {0x22, 10, "Reg.ALARME"}, {0x22, 14, "AJUSTAR ALARME"}}},
    {{{0x22, 10, "SCROLL SET"}, {0x22, 16, "ROLLO DE MENSAJE"}, {0x22, 14, "Reg.DEFILEMENT"}, {0x22, 17, "ROLLO DE MENSAGEM"}}},
    {{{0x44, 14, "AUTO SLEEP SET"}, {0x45, 12, "AUTO DORMIDA"}, {0x46, 10, "REG.VEILLE SET"}, {0x45, 12, "AUTO DORMIDA"}}},
    {{{0x27, 12, "START    END"}, {0x25, 11, "ON      OFF"}, {0x26, 13, "DEPART    FIN"}, {0x25, 11, "ON      OFF"}}},
    {{{0x46, 12, "MESSAGE AREA"}, {0x45, 12, "MENSAJE AREA"}, {0x43, 16, "ZONE DE MESSAGES"}, {0x45, 12, "MENSAJE AREA"}}},
    {{{0x45, 14, "MAIL DROP AREA"}, {0x44, 14, "MAIL DROP AREA"}, {0x42, 18, "ZONE BOITE LETTRES"}, {0x44, 14, "MAIL DROP AREA"}}},
    {{{0x43, 17, "BEEP THEN VIBRATE"}, {0x43, 17, "BEEP THEN VIBRATE"}, {0x43, 17, "BEEP THEN VIBRATE"}, {0x43, 17, "BEEP THEN VIBRATE"}}},
    {{{0x48, 7, "ZOOM IN"}, {0x48, 7, "ZOOM IN"}, {0x47, 8, "ZOOM OUI"}, {0x48, 7, "ZOOM IN"}}},
    {{{0x47, 8, "ZOOM OUT"}, {0x47, 8, "ZOOM OUT"}, {0x47, 8, "ZOOM NON"}, {0x47, 8, "ZOOM OUT"}}},
}};

// A record's text is exactly its length, except where older characters trail it.
constexpr bool prompt_texts_consistent()
{
    // Counts records whose text runs past their length; exactly three French ones do,
    // "EFFACEMENTLETE" (10 of 14 characters), "EFFACEMENT ?TE ?" (12 of 16) and "REG.VEILLE SET"
    // (10 of 14), so adding or removing such a record fails the build until this count changes.
    int trailing = 0;
    for (const auto& record : prompt_texts)
        for (const auto& p : record) {
            // Neither the text nor the length may exceed the 18 text bytes, since
            // put_prompt_record copies at most that many.
            if (p.text.size() > static_cast<std::size_t>(prompt_text_room) || p.length > prompt_text_room)
                return false;
            if (p.text.size() != p.length) {
                // A text shorter than its length is rejected; only surplus characters are
                // tolerated.
                if (p.text.size() < p.length)
                    return false;
                ++trailing;
            }
        }
    return trailing == 3;
}
// Checked at compile time, so a mistyped prompt stops the build rather than producing a wrong
// image.
static_assert(prompt_texts_consistent(), "prompt text and length disagree");

// 1364..1513.
constexpr int block_c_size = mem::settings_block_c.length;
// Copied byte for byte, in order, into the capcode music patterns of block C by build_block_c.
constexpr std::array<Byte, 32> capcode_tone_patterns{
    0xAA, 0xAA, 0xCC, 0xCC, 0xEE, 0xEE, 0xF0, 0xF0, 0xF8, 0xF8, 0xFC, 0xFC, 0xFE, 0xFE, 0xFF, 0x00,
    0x88, 0x88, 0xE4, 0xE4, 0xBE, 0xBE, 0xFF, 0x33, 0xFF, 0xAA, 0xFF, 0x11, 0xFF, 0x76, 0xFF, 0x16,
};

// Each text is converted character by character by note_to_byte; melody_bytes reads melody_length
// characters, so every text must be at least that long (each of these has 16).
constexpr std::array<std::string_view, 16> capcode_melodies{
    "cde0cde0cde0cde0", "eee0eee0eee0eee0", "cdefgab0cdefgab0", "e0eeeee0e0eeeee0",
    "CDEF0CD0CDEF0CD0", "CDEFGAB0CDEFGAB0", "eee0eee0egcdee00", "cdecGGG0cedcddd0",
    "ee0Gceg0cc0Gceg0", "c0ccedcBAGc0ccc0", "gedeCCC0gedeggg0", "GG0cecddddd0eee0",
    "egceddd0egceAAA0", "AA0A0AAA0AA0eee0", "e0eeeedce0eeeedc", "GcegggggAGeceeee",
};
// The same length rule holds for these two texts, which each hold their own melody.
constexpr std::string_view filter_melody_text = "eeeeee00e0eee000";
constexpr std::string_view reminder_melody_text = "eeeee00ee0ee0ee0";

// Each entry's 16-byte low part goes to band_block_low and its 8-byte high part to band_block_high
// through copy_band_registers; block A's bytes 240..247 equal the last entry's high part.
constexpr std::array<BandRegisters, band_block_count> band_registers{{
    {{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xB4, 0xA0, 0x00, 0x00, 0x28, 0x01, 0x00, 0x02, 0x05, 0x05},
     {0x00, 0x14, 0xE7, 0x90, 0x00, 0x17, 0x58, 0x90}},
    {{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x90, 0x84, 0x00, 0x00, 0x20, 0x01, 0x00, 0x08, 0x19, 0x05},
     {0x00, 0x14, 0xE8, 0x0D, 0x00, 0x17, 0x58, 0x90}},
    {{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x01, 0x0B, 0xE0, 0x00, 0x00, 0x18, 0x01, 0x00, 0x04, 0x19, 0x05},
     {0x00, 0x44, 0xAA, 0x20, 0x00, 0x45, 0x46, 0x60}},
    {{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x01, 0x0B, 0xE2, 0x00, 0x00, 0x18, 0x01, 0x00, 0x04, 0x19, 0x05},
     {0x00, 0x44, 0xAA, 0x9D, 0x00, 0x45, 0x46, 0x60}},
    {{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x02, 0x36, 0xA2, 0x00, 0x00, 0x28, 0x01, 0x00, 0x04, 0x19, 0x05},
     {0x00, 0x8D, 0x9A, 0x7D, 0x00, 0x8E, 0x0F, 0xAD}},
}};

// Kept as given in FactoryBlocks; reminder_music_codes differs from music_codes from its third
// entry through its eighth.
constexpr std::array<int, music_code_count> music_codes{8, 1, 5, 6, 7, 2, 3, 4, 32, 49, 9};
constexpr std::array<int, music_code_count> reminder_music_codes{8, 1, 2, 3, 4, 9, 10, 11, 32, 49, 9};

// Labels with their raw values, in falling order; the three battery bytes 122, 132 and 142 that
// build_factory_table writes are the raw values of "1.19V", "1.29V" and "1.39V".
constexpr std::array<BatteryLevel, battery_level_count> battery_levels{{
    {"1.58V", 162}, {"1.53V", 157}, {"1.48V", 152}, {"1.43V", 146}, {"1.39V", 142},
    {"1.35V", 138}, {"1.29V", 132}, {"1.23V", 126}, {"1.19V", 122}, {"1.14V", 117},
    {"1.09V", 111}, {"1.05V", 107}, {"1.00V", 103},
}};

// ---------------------------------------------------------------------------------------

void put_bytes(PagerTable& t, int at, std::span<const Byte> bytes)
{
    // Writes bytes[i] to cell at + i for each byte, in order, so a later call over the same cells
    // wins.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        t[at + static_cast<int>(i)] = bytes[i];
}

// A 20-byte prompt record: format, length, the text padded with spaces to 18 bytes.
void put_prompt_record(std::span<Byte> out, Byte format, Byte length, std::string_view text)
{
    out[0] = format;
    out[1] = length;
    for (int i = 0; i < prompt_text_room; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Bytes past the text are spaces: "SLEEP" with length 5 fills 5 text bytes and 13 spaces,
        // while a trailing text such as "EFFACEMENTLETE" is copied in full, all 14 characters,
        // after a length byte of 10.
        out[2 + k] = k < text.size() ? static_cast<Byte>(text[k]) : Byte{' '};
    }
}

// A text record: format, length and the characters, with no padding.
void put_text_record(PagerTable& t, int at, Byte format, std::string_view text)
{
    t[at] = format;
    // Unlike a prompt record, the length byte is the text's own size and no padding follows, so
    // the record takes 2 + size cells.
    t[at + 1] = static_cast<Byte>(text.size());
    t.put_text(at + 2, text);
}

std::array<Byte, melody_length> melody_bytes(std::string_view text)
{
    std::array<Byte, melody_length> out{};
    // Reads only the first melody_length characters of text.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = note_to_byte(text[i]);
    return out;
}

PromptSet build_prompt_set(Language language)
{
    PromptSet set{};
    // Record r of the set occupies bytes r * 20 to r * 20 + 19.
    for (std::size_t r = 0; r < prompt_texts.size(); ++r) {
        // The column is picked by the enum's numeric value, so Language must number English,
        // Spanish, French and Portuguese 0 to 3 in that order.
        const auto& p = prompt_texts[r][static_cast<std::size_t>(language)];
        put_prompt_record(std::span<Byte>(set).subspan(r * prompt_record_size, prompt_record_size), p.format,
                          p.length, p.text);
    }
    return set;
}

// 1024..1363: "< 1 >" .. "< 9 >", "< 10 >" .. "< 16 >" and "<Group>".
std::array<Byte, mem::source_prompt_records.all().length> build_source_prompt_block()
{
    std::array<Byte, mem::source_prompt_records.all().length> block{};
    std::span<Byte> all(block);
    for (int n = 1; n <= 16; ++n) {
        // n = 1 gives "< 1 >" with length 5 and format 0x08; n = 10 gives "< 10 >" with length 6,
        // and from there on the format is 0x07.
        const std::string text = "< " + std::to_string(n) + " >";
        const Byte format = n <= 9 ? 0x08 : 0x07;
        put_prompt_record(all.subspan(static_cast<std::size_t>((n - 1) * prompt_record_size), prompt_record_size),
                          format, static_cast<Byte>(text.size()), text);
    }
    // The 17th record, at offset 320, follows the sixteen numbered ones.
    put_prompt_record(all.subspan(16 * prompt_record_size, prompt_record_size), 0x07, 7, "<Group>");
    return block;
}

std::array<Byte, block_c_size> build_block_c()
{
    // Starts all zero, so every cell of block C not set below is written as 0 by
    // build_factory_table.
    std::array<Byte, block_c_size> c{};
    std::span<Byte> all(c);
    // Turns an absolute cell address into an offset inside block C: the cell at
    // settings_block_c.at maps to 0, and every cell used here must lie inside the block.
    const auto at = [&](int cell) { return static_cast<std::size_t>(cell - mem::settings_block_c.at); };
    for (int i = 0; i < 16; ++i) {
        c[at(mem::source_prompt_enables.at + i)] = 0x01;  // every capcode's source prompt on
        c[at(mem::capcode_music_types.at + i)] = 0x08;    // music type "User"
    }
    for (std::size_t i = 0; i < capcode_tone_patterns.size(); ++i)
        c[at(mem::capcode_music_patterns.at) + i] = capcode_tone_patterns[i];
    c[at(1428)] = 0x0C;
    c[at(mem::menu_and_tone_flags.at)] = 0x90;
    c[at(mem::tone_and_prompt_flags.at)] = 0xFF;
    c[at(1431)] = 0x10;
    put_prompt_record(all.subspan(at(mem::set_capcode_prompt.at), prompt_record_size), 0x45, 11, "SET CAPCODE");
    put_prompt_record(all.subspan(at(mem::capcode_set_prompt.at), prompt_record_size), 0x05, 11, "CAPCODE SET");
    c[at(mem::lamp_time.at)] = 0x0E;
    put_prompt_record(all.subspan(at(mem::out_of_range_prompt.at), prompt_record_size), 0x25, 12, "OUT OF RANGE");
    c[at(mem::out_of_range_time.at)] = 0x80;
    put_prompt_record(all.subspan(at(mem::beep_and_vibrate_prompt.at), prompt_record_size), 0x43, 16,
                      "BEEP AND VIBRATE");
    return c;
}

// Second stage: the blocks kept for later use.
FactoryBlocks build_factory_blocks()
{
    // Built once, by factory_blocks; everything here is derived from the constant tables above.
    FactoryBlocks b;
    for (int l = 0; l < language_count; ++l)
        b.prompt_sets[static_cast<std::size_t>(l)] = build_prompt_set(static_cast<Language>(l));
    b.band_blocks = band_registers;

    b.music_codes = music_codes;
    b.reminder_music_codes = reminder_music_codes;

    // Melody m occupies melody_block from m * melody_length, so the sixteen capcode melodies lie
    // back to back.
    for (std::size_t m = 0; m < capcode_melodies.size(); ++m) {
        const auto bytes = melody_bytes(capcode_melodies[m]);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            b.melody_block[m * melody_length + i] = bytes[i];
    }
    b.filter_melody = melody_bytes(filter_melody_text);
    b.reminder_melody = melody_bytes(reminder_melody_text);

    b.block_d = block_d;
    b.battery_levels = battery_levels;
    return b;
}

}  // namespace

const FactoryBlocks& factory_blocks()
{
    // A function-local static, initialised on the first call only and thread-safe by the
    // language's rules, so the returned reference stays valid for the rest of the program.
    static const FactoryBlocks blocks = build_factory_blocks();
    return blocks;
}

const PromptSet& prompt_set(Language language)
{
    // Indexes by the enum's value; language must be below language_count.
    return factory_blocks().prompt_sets[static_cast<std::size_t>(language)];
}

// Writes the whole set over the prompt record region, replacing whatever language was there.
void copy_prompt_set(PagerTable& t, const PromptSet& set) { put_bytes(t, mem::prompt_records.at, set); }

void copy_band_registers(PagerTable& t, const BandRegisters& band)
{
    // The low and high halves go to separate regions, so the cells between them are left as they
    // are.
    put_bytes(t, mem::band_block_low.at, band.low);
    put_bytes(t, mem::band_block_high.at, band.high);
}

PagerTable build_factory_table()
{
    const FactoryBlocks& blocks = factory_blocks();

    // Every cell starts erased.
    PagerTable t;

    // Laid down first because later steps overwrite parts of it, ending with the band registers.
    put_bytes(t, 0, block_a);
    // The English set is the one written at build time; the other sets stay in FactoryBlocks.
    copy_prompt_set(t, blocks.prompt_sets[static_cast<std::size_t>(Language::English)]);
    put_bytes(t, mem::settings_block_b.at, block_b);
    put_bytes(t, mem::source_prompt_records.at, build_source_prompt_block());
    // Block C replaces its whole range, including the cells it leaves at zero.
    put_bytes(t, mem::settings_block_c.at, build_block_c());

    // Bytes no control shows are written by their addresses.
    t[1835] = 160;
    t[1836] = 5;
    put_text_record(t, mem::charging_prompt.at, 0x27, "CHARGING");

    put_text_record(t, mem::flash_only_prompt.at, 67, "FLASH ONLY");
    put_text_record(t, mem::discrete_beep_prompt.at, 67, "DISCRETE BEEP");
    put_text_record(t, mem::key_lock_prompt.at, 39, "KEY LOCK");
    put_text_record(t, mem::key_lock_question_prompt.at, 38, "KEY LOCK ?");
    put_text_record(t, mem::key_unlock_question_prompt.at, 37, "KEY UNLOCK ?");
    put_text_record(t, mem::completely_silent_prompt.at, 34, "COMPLETELY SILENT?");

    t[mem::modification_flags] = 125;
    // The type cell of all four sound slots, the three filter sounds and the reminder, gets the
    // same value 8.
    for (const mem::SoundCells& s : {mem::filter_sound_1, mem::filter_sound_2, mem::filter_sound_3, mem::reminder_sound})
        t[s.type] = 8;
    t[mem::alert_volume] = 4;
    t[1902] = 80;
    t[1903] = 90;
    t[1904] = 100;
    t[1905] = 112;
    t[1906] = 255;

    set_field(t, mem::cap_on_in_menu, 0);
    set_field(t, mem::load_cleared_1429, 0);
    set_field(t, 1879, 1, 0, 1);
    set_field(t, mem::repeat_out_of_range_alert, 1);
    set_field(t, mem::clock_24h, 0);
    set_field(t, mem::menu_all_items, 0);
    set_field(t, mem::load_cleared_2005, 0);

    // Any cells of load_fixed beyond these three initialisers would be written as zero.
    const std::array<Byte, mem::load_fixed.length> fixed{8, 255, 255};
    put_bytes(t, mem::load_fixed.at, fixed);
    set_field(t, mem::alert_type_in_menu, 1);

    put_text_record(t, mem::beeping_prompt.at, 67, "BEEPING");
    // Only the length cell of each filter word is written; its text cells keep what earlier steps
    // left.
    for (const auto& w : mem::filter_words)
        t[w.length] = 0;

    t.put_text(mem::model_text.at, model_text);

    const std::array<Byte, mem::battery_levels.length> levels{122, 132, 142};
    put_bytes(t, mem::battery_levels.at, levels);
    t[1534] = 255;
    t[1535] = 255;
    t[1792] = 0;
    t[1834] = 103;
    t[mem::vibrate_flags] = 164;
    set_field(t, 1879, 3, 1, 1);
    set_field(t, mem::alert_volume_and_length_off, 1);

    // Must follow block B, whose bytes 864..875 it replaces; moved earlier, block B's defaults
    // would win.
    put_bytes(t, mem::display_block.at, blocks.block_d);

    put_bytes(t, mem::melody_table.at, blocks.melody_block);
    // The three filter sounds get identical melodies and the pattern pair 252, 184; the reminder
    // below gets its own melody and 249, 182.
    for (const mem::SoundCells& s : {mem::filter_sound_1, mem::filter_sound_2, mem::filter_sound_3}) {
        put_bytes(t, s.melody, blocks.filter_melody);
        t[s.pattern] = 252;
        t[s.pattern + 1] = 184;
    }
    put_bytes(t, mem::reminder_sound.melody, blocks.reminder_melody);
    t[mem::reminder_sound.pattern] = 249;
    t[mem::reminder_sound.pattern + 1] = 182;
    t[mem::reminder_interval.at] = 43;

    // The start-up selection of the first band, raster A.
    copy_band_registers(t, blocks.band_blocks[band_0a]);
    // Returned by value; the cached factory blocks are only read during the build.
    return t;
}

}  // namespace rt593
