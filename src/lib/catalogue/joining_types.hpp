// Written by scripts/joining-types from the joining types of Unicode 14.0.0; run it again rather than edit this.
#pragma once

#include <array>

namespace qob {

/// How a character joins its neighbours: to the one before it, to the one after it, to both, or, like the tatweel and
/// U+200D, it makes them join it.
enum class JoiningType : char { Right, Left, Dual, Causing };

// One row of the table below: a run of neighbouring code points that share a joining type. The
// rows ascend and do not overlap, so a character lies in one row at most. A gap between rows
// carries meaning: U+0674 lies between 0x0671 to 0x0673 and 0x0675 to 0x0677, both Right, and
// merging the two would give it a type that it does not have. The table fills the fields by
// position, so their order here must match the order in its rows. More rows than the array's size
// fail to compile, while fewer leave zero-filled ones at the end, out of order.
struct JoiningRange {
  // The lowest code point of the run, itself included. It needs char32_t, as the table goes up to
  // 0x1E943 and 16 bits end at 0xFFFF. Because first and last have the same type, a row that swaps
  // them still compiles, but for a run of several characters no code point could then be both at
  // least first and at most last, and the whole run would drop out unnoticed.
  char32_t first;
  // The highest code point of the run, included as well, so the test is "at most last" and not
  // "less than last". The row 0x0622 to 0x0625 covers four characters; read as a half-open range
  // it would lose U+0625. A character alone has last equal to first, as in the row for U+0627,
  // which a half-open reading would leave empty.
  char32_t last;
  // Holds for the whole run, so a run ends wherever the type changes: 0x0622 to 0x0625 is Right,
  // U+0626 Dual and U+0627 Right again, which takes three rows. In joins_towards the letter before
  // a joiner counts when it is Dual or Left, the letter after it when it is Dual or Right, and
  // Causing counts on neither side. So U+200C stands between U+0628 (Dual) and U+0627 (Right), but
  // not with those two letters swapped, as a Right letter does not join the one after it.
  JoiningType type;
};

/// Each range of characters that join, in order. The rest join nothing, but for marks and format characters, through
/// which their neighbours join each other.
inline constexpr std::array<JoiningRange, 150> kJoiningTypes = {{
    {0x0620, 0x0620, JoiningType::Dual},    {0x0622, 0x0625, JoiningType::Right},
    {0x0626, 0x0626, JoiningType::Dual},    {0x0627, 0x0627, JoiningType::Right},
    {0x0628, 0x0628, JoiningType::Dual},    {0x0629, 0x0629, JoiningType::Right},
    {0x062A, 0x062E, JoiningType::Dual},    {0x062F, 0x0632, JoiningType::Right},
    {0x0633, 0x063F, JoiningType::Dual},    {0x0640, 0x0640, JoiningType::Causing},
    {0x0641, 0x0647, JoiningType::Dual},    {0x0648, 0x0648, JoiningType::Right},
    {0x0649, 0x064A, JoiningType::Dual},    {0x066E, 0x066F, JoiningType::Dual},
    {0x0671, 0x0673, JoiningType::Right},   {0x0675, 0x0677, JoiningType::Right},
    {0x0678, 0x0687, JoiningType::Dual},    {0x0688, 0x0699, JoiningType::Right},
    {0x069A, 0x06BF, JoiningType::Dual},    {0x06C0, 0x06C0, JoiningType::Right},
    {0x06C1, 0x06C2, JoiningType::Dual},    {0x06C3, 0x06CB, JoiningType::Right},
    {0x06CC, 0x06CC, JoiningType::Dual},    {0x06CD, 0x06CD, JoiningType::Right},
    {0x06CE, 0x06CE, JoiningType::Dual},    {0x06CF, 0x06CF, JoiningType::Right},
    {0x06D0, 0x06D1, JoiningType::Dual},    {0x06D2, 0x06D3, JoiningType::Right},
    {0x06D5, 0x06D5, JoiningType::Right},   {0x06EE, 0x06EF, JoiningType::Right},
    {0x06FA, 0x06FC, JoiningType::Dual},    {0x06FF, 0x06FF, JoiningType::Dual},
    {0x0710, 0x0710, JoiningType::Right},   {0x0712, 0x0714, JoiningType::Dual},
    {0x0715, 0x0719, JoiningType::Right},   {0x071A, 0x071D, JoiningType::Dual},
    {0x071E, 0x071E, JoiningType::Right},   {0x071F, 0x0727, JoiningType::Dual},
    {0x0728, 0x0728, JoiningType::Right},   {0x0729, 0x0729, JoiningType::Dual},
    {0x072A, 0x072A, JoiningType::Right},   {0x072B, 0x072B, JoiningType::Dual},
    {0x072C, 0x072C, JoiningType::Right},   {0x072D, 0x072E, JoiningType::Dual},
    {0x072F, 0x072F, JoiningType::Right},   {0x074D, 0x074D, JoiningType::Right},
    {0x074E, 0x0758, JoiningType::Dual},    {0x0759, 0x075B, JoiningType::Right},
    {0x075C, 0x076A, JoiningType::Dual},    {0x076B, 0x076C, JoiningType::Right},
    {0x076D, 0x0770, JoiningType::Dual},    {0x0771, 0x0771, JoiningType::Right},
    {0x0772, 0x0772, JoiningType::Dual},    {0x0773, 0x0774, JoiningType::Right},
    {0x0775, 0x0777, JoiningType::Dual},    {0x0778, 0x0779, JoiningType::Right},
    {0x077A, 0x077F, JoiningType::Dual},    {0x07CA, 0x07EA, JoiningType::Dual},
    {0x07FA, 0x07FA, JoiningType::Causing}, {0x0840, 0x0840, JoiningType::Right},
    {0x0841, 0x0845, JoiningType::Dual},    {0x0846, 0x0847, JoiningType::Right},
    {0x0848, 0x0848, JoiningType::Dual},    {0x0849, 0x0849, JoiningType::Right},
    {0x084A, 0x0853, JoiningType::Dual},    {0x0854, 0x0854, JoiningType::Right},
    {0x0855, 0x0855, JoiningType::Dual},    {0x0856, 0x0858, JoiningType::Right},
    {0x0860, 0x0860, JoiningType::Dual},    {0x0862, 0x0865, JoiningType::Dual},
    {0x0867, 0x0867, JoiningType::Right},   {0x0868, 0x0868, JoiningType::Dual},
    {0x0869, 0x086A, JoiningType::Right},   {0x0870, 0x0882, JoiningType::Right},
    {0x0883, 0x0885, JoiningType::Causing}, {0x0886, 0x0886, JoiningType::Dual},
    {0x0889, 0x088D, JoiningType::Dual},    {0x088E, 0x088E, JoiningType::Right},
    {0x08A0, 0x08A9, JoiningType::Dual},    {0x08AA, 0x08AC, JoiningType::Right},
    {0x08AE, 0x08AE, JoiningType::Right},   {0x08AF, 0x08B0, JoiningType::Dual},
    {0x08B1, 0x08B2, JoiningType::Right},   {0x08B3, 0x08B8, JoiningType::Dual},
    {0x08B9, 0x08B9, JoiningType::Right},   {0x08BA, 0x08C8, JoiningType::Dual},
    {0x1807, 0x1807, JoiningType::Dual},    {0x180A, 0x180A, JoiningType::Causing},
    {0x1820, 0x1878, JoiningType::Dual},    {0x1887, 0x18A8, JoiningType::Dual},
    {0x18AA, 0x18AA, JoiningType::Dual},    {0x200D, 0x200D, JoiningType::Causing},
    {0xA840, 0xA871, JoiningType::Dual},    {0xA872, 0xA872, JoiningType::Left},
    {0x10AC0, 0x10AC4, JoiningType::Dual},  {0x10AC5, 0x10AC5, JoiningType::Right},
    {0x10AC7, 0x10AC7, JoiningType::Right}, {0x10AC9, 0x10ACA, JoiningType::Right},
    {0x10ACD, 0x10ACD, JoiningType::Left},  {0x10ACE, 0x10AD2, JoiningType::Right},
    {0x10AD3, 0x10AD6, JoiningType::Dual},  {0x10AD7, 0x10AD7, JoiningType::Left},
    {0x10AD8, 0x10ADC, JoiningType::Dual},  {0x10ADD, 0x10ADD, JoiningType::Right},
    {0x10ADE, 0x10AE0, JoiningType::Dual},  {0x10AE1, 0x10AE1, JoiningType::Right},
    {0x10AE4, 0x10AE4, JoiningType::Right}, {0x10AEB, 0x10AEE, JoiningType::Dual},
    {0x10AEF, 0x10AEF, JoiningType::Right}, {0x10B80, 0x10B80, JoiningType::Dual},
    {0x10B81, 0x10B81, JoiningType::Right}, {0x10B82, 0x10B82, JoiningType::Dual},
    {0x10B83, 0x10B85, JoiningType::Right}, {0x10B86, 0x10B88, JoiningType::Dual},
    {0x10B89, 0x10B89, JoiningType::Right}, {0x10B8A, 0x10B8B, JoiningType::Dual},
    {0x10B8C, 0x10B8C, JoiningType::Right}, {0x10B8D, 0x10B8D, JoiningType::Dual},
    {0x10B8E, 0x10B8F, JoiningType::Right}, {0x10B90, 0x10B90, JoiningType::Dual},
    {0x10B91, 0x10B91, JoiningType::Right}, {0x10BA9, 0x10BAC, JoiningType::Right},
    {0x10BAD, 0x10BAE, JoiningType::Dual},  {0x10D00, 0x10D00, JoiningType::Left},
    {0x10D01, 0x10D21, JoiningType::Dual},  {0x10D22, 0x10D22, JoiningType::Right},
    {0x10D23, 0x10D23, JoiningType::Dual},  {0x10F30, 0x10F32, JoiningType::Dual},
    {0x10F33, 0x10F33, JoiningType::Right}, {0x10F34, 0x10F44, JoiningType::Dual},
    {0x10F51, 0x10F53, JoiningType::Dual},  {0x10F54, 0x10F54, JoiningType::Right},
    {0x10F70, 0x10F73, JoiningType::Dual},  {0x10F74, 0x10F75, JoiningType::Right},
    {0x10F76, 0x10F81, JoiningType::Dual},  {0x10FB0, 0x10FB0, JoiningType::Dual},
    {0x10FB2, 0x10FB3, JoiningType::Dual},  {0x10FB4, 0x10FB6, JoiningType::Right},
    {0x10FB8, 0x10FB8, JoiningType::Dual},  {0x10FB9, 0x10FBA, JoiningType::Right},
    {0x10FBB, 0x10FBC, JoiningType::Dual},  {0x10FBD, 0x10FBD, JoiningType::Right},
    {0x10FBE, 0x10FBF, JoiningType::Dual},  {0x10FC1, 0x10FC1, JoiningType::Dual},
    {0x10FC2, 0x10FC3, JoiningType::Right}, {0x10FC4, 0x10FC4, JoiningType::Dual},
    {0x10FC9, 0x10FC9, JoiningType::Right}, {0x10FCA, 0x10FCA, JoiningType::Dual},
    {0x10FCB, 0x10FCB, JoiningType::Left},  {0x1E900, 0x1E943, JoiningType::Dual},
}};

}  // namespace qob
