/*
 * Builds Windows shell links byte by byte and desktop entries as text, then checks that the
 * readers find the command inside or refuse the input. The search tests put such files into a
 * scratch directory and look for the one that starts a given script. The helpers stack up:
 * `counted` frames a string, `shell_link` puts the header before the parts, and
 * `link_with_every_part` joins them in the order that the flags announce. The last test looks at
 * the PowerShell text that creates a shortcut.
 */
#include "activation/desktop_entry.hpp"
#include "activation/shell_link.hpp"
#include "activation/shortcut.hpp"
#include "activation/shortcut_search.hpp"
#include "support/captured_log.hpp"
#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

using namespace std::string_literals;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr char kArguments = 0x20;
constexpr char kUnicode = '\x80';
// The five low bits, one for each part that can stand before the arguments.
constexpr char kEveryEarlierPart = 0x1F;

// The flags follow the first 20 bytes, and the rest of the header is filled with zeros up to 0x4C,
// the size that its first field states. The `s` suffix matters: without it, the literal would end
// at its first zero byte.
std::string shell_link(char flags, const std::string& body) {
  std::string header = "\x4C\0\0\0\x01\x14\x02\0\0\0\0\0\xC0\0\0\0\0\0\0\x46"s + flags;
  header.resize(0x4C);
  return header + body;
}

// The size is two bytes, low byte first. The high one is always zero here, so a part must stay
// below 256.
std::string counted(const std::string& bytes) {
  return std::string{static_cast<char>(bytes.size()), '\0'} + bytes;
}

// The count is in UTF-16 units, not bytes: u"C:" gives 2, 0 and then four bytes, each unit with
// its low byte first.
std::string counted(std::u16string_view text) {
  std::string bytes{static_cast<char>(text.size()), '\0'};
  for (const char16_t unit : text) {
    bytes += {static_cast<char>(unit), static_cast<char>(unit >> 8)};
  }
  return bytes;
}

// Has all five earlier parts, so a reader must step over each correctly to reach the arguments.
// The info block's size of 8 includes its own four bytes. The arguments end in half a surrogate
// pair, which has no UTF-8 form and comes out as U+FFFD.
std::string link_with_every_part() {
  return shell_link(kEveryEarlierPart | kArguments | kUnicode, counted("ids") + "\x08\0\0\0info"s + counted(u"name") +
                                                                   counted(u"..") + counted(u"C:") +
                                                                   counted(u"-é 中😀\xD800"));
}

TEST(ShellLink, YieldsItsArgumentsInUtf8) {
  EXPECT_EQ(read_shell_link_arguments(link_with_every_part()).value(), "-é 中😀\uFFFD");
  // Without the Unicode flag, the bytes are read as Windows-1252, where 0x80 is the euro sign.
  EXPECT_EQ(read_shell_link_arguments(shell_link(kArguments, counted("\x80 \x9F \xE9"))).value(), "€ Ÿ é");
  // A link without arguments is valid: the read succeeds and holds no value, unlike a damaged one.
  EXPECT_EQ(read_shell_link_arguments(shell_link(0, "")).value(), std::nullopt);
}

TEST(ShellLink, RefusesEveryTruncationAndImpossibleSizes) {
  const std::string whole = link_with_every_part();
  // The arguments are the last part, so every shorter piece, down to the empty one, cuts something
  // that is needed.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    EXPECT_FALSE(read_shell_link_arguments(whole.substr(0, size))) << size;
  }
  // The first size is smaller than the four bytes of the size field itself, and the second reaches
  // far beyond the end of the data.
  for (const auto& link_info_size : {"\x03\0\0\0"s, "\xFF\xFF\xFF\xFF"s}) {
    EXPECT_FALSE(read_shell_link_arguments(shell_link(0x02, link_info_size)));
  }
  // Long enough for a header, so it has to be refused for its content and not for its length.
  EXPECT_FALSE(read_shell_link_arguments(std::string(200, '\0')));
}

TEST(DesktopEntry, GivesBackTheCommandThatWentIn) {
  const Strings command{"bash", "", "two\nlines", R"(a "b" \n \\ $(c) `d` 100%% %f)"};
  // The name brings a line break and an Exec line of its own. The command read back shows that it
  // didn't become a second entry.
  EXPECT_EQ(read_desktop_entry_command(render_desktop_entry("v5\nExec=other", command, "/")).value(), command);
}

TEST(DesktopEntry, OnlyTheMainGroupCounts) {
  // Blanks around the equals sign don't count, and two blanks between words make no empty
  // argument.
  EXPECT_EQ(read_desktop_entry_command("# note\n[Desktop Entry]\nExec = a  b\n").value(), (Strings{"a", "b"}));
  // An Exec line of another group is ignored, which leaves an empty command and no error. Without
  // the main group, or with a quote that never ends, the read fails.
  EXPECT_EQ(read_desktop_entry_command("[Desktop Entry]\n[Desktop Action x]\nExec=a\n").value(), Strings());
  EXPECT_FALSE(read_desktop_entry_command("Exec=a\n"));
  EXPECT_FALSE(read_desktop_entry_command("[Desktop Entry]\nExec=\"a\\"));
}

TEST(ShortcutSearch, PassesOverDamagedAndForeignLinks) {
  const test::Scratch desktop;
  // PowerShell writes a single quote inside single quotes as two, so the search for O'Neil has to
  // match O''Neil.
  const std::string ours = shell_link(kArguments, counted(R"(& {. 'C:\O''Neil\p.ps1'})"));
  desktop.write("a.lnk", "damaged");
  // Holds the same link as "d.lnk", yet "d.lnk" is the expected result, so the extension has to
  // match in case.
  desktop.write("b.LNK", ours);
  desktop.write("c.lnk", link_with_every_part());
  desktop.write("d.lnk", ours);
  const test::CapturedLog log;

  EXPECT_EQ(find_shortcut_in(desktop.path(), R"(C:\O'Neil\p.ps1)", Host::Windows).value(), "d.lnk");
  // The script's path is compared with regard to case too: a capital P finds nothing.
  EXPECT_EQ(find_shortcut_in(desktop.path(), R"(C:\O'Neil\P.ps1)", Host::Windows).value(), std::nullopt);
  EXPECT_THAT(log.text(), HasSubstr(fmt::format("Failed to open or parse shortcut file '{}': ", desktop / "a.lnk")));
  EXPECT_THAT(test::error_of(find_shortcut_in(desktop / "missing", "p.ps1", Host::Windows)),
              StartsWith("Failed to read desktop directory: "));
  EXPECT_EQ(find_desktop_shortcut("").value(), std::nullopt);
}

TEST(ShortcutSearch, FindsTheDesktopEntryOfItsOwnScript) {
  const test::Scratch desktop;
  const Path script = "/it's \"$(x)\" 100%/activate.sh";
  // An entry for another script comes first, so finding just any entry isn't enough.
  ASSERT_OK(create_desktop_entry(desktop.path(), "/other/activate.sh", "master"));
  ASSERT_OK(create_desktop_entry(desktop.path(), script, "release/v5.1"));
  // The slash in the version's name can't stand in a file name and becomes an underscore.
  EXPECT_EQ(find_shortcut_in(desktop.path(), script, Host::Linux).value(), "ORVIK_release_v5.1.desktop");
}

TEST(ShortcutScript, QuotesThePathForBothOfItsReaders) {
  const std::string script = shortcut_script(R"(C:\O'Neil $x\p.ps1)", "$v");
  // PowerShell reads the path twice. The script that makes the shortcut sees a double-quoted
  // string, hence the backticks; the shortcut's own command then sees a single-quoted path, hence
  // the doubled quote.
  EXPECT_THAT(script, HasSubstr(R"(-Command `"& {. 'C:\O''Neil `$x\p.ps1'}`"")"
                                "\r\n"));
  // Only the dollar sign of the given name is escaped, while `$desktop` is a variable that must
  // still expand.
  EXPECT_THAT(script, HasSubstr(R"("$desktop\ORVIK_`$v_Powershell.lnk")"));
}

}  // namespace
}  // namespace qob
