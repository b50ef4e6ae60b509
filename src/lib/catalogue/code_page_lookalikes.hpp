// Written by scripts/code-page-lookalikes from what the code pages themselves map; run it again rather than edit this.
#pragma once

#include <array>

namespace qob {

struct CodePageLookalike {
  char32_t character;
  char ascii;
};

/// Each character of the Basic Multilingual Plane beyond ASCII that best fit turns into ASCII which version names
/// refuse, in any of the ANSI code pages 874, 932, 936, 949, 950 and 1250 to 1258, with the ASCII that it becomes there
/// (a visible one where a code page gives a control character instead).
inline constexpr std::array<CodePageLookalike, 98> kCodePageLookalikes = {{
    {0x00A1, '!'},    {0x00A5, '\\'},   {0x00A6, '|'},    {0x00A7, '\x15'}, {0x00B4, '/'},    {0x00B6, '\x14'},
    {0x01C0, '|'},    {0x01C3, '!'},    {0x02B9, '\''},   {0x02BA, '"'},    {0x02BC, '\''},   {0x02C4, '^'},
    {0x02C6, '^'},    {0x02C7, '^'},    {0x02C8, '\''},   {0x02CB, '`'},    {0x02D8, '^'},    {0x02D9, '\''},
    {0x0300, '`'},    {0x0302, '^'},    {0x030E, '"'},    {0x037E, ';'},    {0x0589, ':'},    {0x066A, '%'},
    {0x2017, '='},    {0x2032, '\''},   {0x2035, '`'},    {0x203C, '!'},    {0x2044, '/'},    {0x20A9, '\\'},
    {0x2190, '<'},    {0x2191, '^'},    {0x2192, '>'},    {0x2193, '\x19'}, {0x2194, '\x1D'}, {0x2195, '|'},
    {0x21A8, '|'},    {0x2215, '/'},    {0x2216, '\\'},   {0x2217, '*'},    {0x221F, '\x1C'}, {0x2223, '|'},
    {0x2236, ':'},    {0x2261, '='},    {0x2264, '='},    {0x2265, '='},    {0x2302, '\x7F'}, {0x2303, '^'},
    {0x2329, '<'},    {0x232A, '>'},    {0x2550, '='},    {0x25AC, '\x16'}, {0x25B2, '^'},    {0x25BA, '>'},
    {0x25BC, '\x1F'}, {0x25C4, '<'},    {0x25CB, '\x09'}, {0x25D8, '\x08'}, {0x25D9, '\x0A'}, {0x263A, '\x01'},
    {0x263B, '\x02'}, {0x263C, '\x0F'}, {0x2640, '\x0C'}, {0x2642, '>'},    {0x2660, '\x06'}, {0x2663, '\x05'},
    {0x2665, '\x03'}, {0x2666, '\x04'}, {0x266A, '\x0D'}, {0x266B, '\x0E'}, {0x2758, '|'},    {0x3008, '<'},
    {0x3009, '>'},    {0x301A, '['},    {0x301B, ']'},    {0x301D, '"'},    {0x301E, '"'},    {0xFF01, '!'},
    {0xFF02, '"'},    {0xFF04, '$'},    {0xFF05, '%'},    {0xFF06, '&'},    {0xFF07, '\''},   {0xFF0A, '*'},
    {0xFF0F, '/'},    {0xFF1A, ':'},    {0xFF1B, ';'},    {0xFF1C, '<'},    {0xFF1D, '='},    {0xFF1E, '>'},
    {0xFF3B, '['},    {0xFF3C, '\\'},   {0xFF3D, ']'},    {0xFF3E, '^'},    {0xFF40, '`'},    {0xFF5B, '{'},
    {0xFF5C, '|'},    {0xFF5D, '}'},
}};

}  // namespace qob
