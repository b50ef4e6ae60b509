/*
 * Tests how the words of a command line become a Cli, and how its arguments become Settings.
 * accepted() parses words that must be right and returns the result; settings_from() builds on it
 * and hands just the parsed arguments to an Invocation. Lines that must be refused go to
 * parse_command_line directly, so that the text of the error can be read.
 */
#include "cli/grammar/parser.hpp"

#include "cli/grammar/install_args.hpp"
#include "cli/invocation.hpp"
#include "cli/terminal/style.hpp"
#include "host/folders.hpp"
#include "support/results.hpp"

namespace qob::cli {
namespace {

using testing::HasSubstr;

Cli accepted(const Strings& words) {
  const auto cli = parse_command_line(words);
  // ASSERT cannot be used in a function that returns a value. After a failure here the caller goes
  // on with an empty Cli.
  EXPECT_TRUE(cli) << cli.error().text;
  return cli.value_or(Cli());
}

TEST(Parser, TakesAValueInEverySpelling) {
  // Just the first "=" after the option is dropped, so "-m=a=b" still gives "a=b". In "-vvma=b"
  // the two flags are read first, then "m" takes the rest of the word.
  for (const auto* line : {"--mirror a=b", "--mirror=a=b", "-m a=b", "-ma=b", "-m=a=b", "-vvma=b"}) {
    EXPECT_EQ(accepted(split_words(fmt::format("install {}", line))).arguments.text("mirror"), "a=b") << line;
  }
  EXPECT_EQ(accepted({"install", "--mirror", ""}).arguments.text("mirror"), "");
  EXPECT_EQ(accepted({"install", "--mirror=-x"}).arguments.text("mirror"), "-x");
}

TEST(Parser, TellsValuesFromSubcommandsAndOptions) {
  // "list" is the value of --log-file and not the subcommand, a lone "-" is an ordinary value, and
  // after "--" even "--help" is one.
  const auto cli = accepted({"--log-file", "list", "rename", "-", "--", "--help"});
  EXPECT_EQ(cli.command, "rename");
  EXPECT_EQ(cli.log_file, "list");
  EXPECT_EQ(cli.arguments.text("version"), "-");
  EXPECT_EQ(cli.arguments.text("new_name"), "--help");
  EXPECT_EQ(accepted({}).command, std::nullopt);
}

TEST(Parser, GathersGlobalOptionsFromBothSidesOfTheSubcommand) {
  // The count adds up both sides, 1 and 2, and stops at 255. "-l" after install leaves cli.locale
  // empty, but chosen_locale() finds it.
  const auto cli = accepted(split_words("-v --do-not-track true install -vv --qev-orvik-json-path there -l cn"));
  EXPECT_EQ(cli.verbose, 3);
  EXPECT_TRUE(cli.do_not_track);
  EXPECT_EQ(cli.qev_orvik_json_path, "there");
  EXPECT_EQ(cli.locale, std::nullopt);
  EXPECT_EQ(cli.chosen_locale(), "cn");
  EXPECT_EQ(accepted({"-" + std::string(256, 'v')}).verbose, 255);
}

TEST(Parser, SaysWhatIsWrongAndHowTheCommandIsUsed) {
  const std::pair<const char*, const char*> cases[] = {
      {"isntall", "a similar subcommand exists: 'install'"},
      {"install --non-inter true", "a similar argument exists: '--non-interactive'"},
      {"install -v中", "unexpected argument '-中'"},
      {"list --locale cn", "'--locale' goes before the subcommand"},
      {"list -V", "unexpected argument '-V'"},
      {"install -n TRUE", "invalid value 'TRUE' for '--non-interactive <NON_INTERACTIVE>'"},
      {"install -n", "[possible values: true, false]"},
      {"install -p --cleanup true", "a value is required for '--path <PATH>'"},
      {"install -t a --target b", "'--target <TARGET>' cannot be used multiple times"},
      {"install --python-version-override python3.13", "Invalid Python version format: 'python3.13'."},
      {"install --python-version-override python", "Invalid Python version format: 'python'."},
      {"list-tools --outdated=true", "unexpected value 'true' for '--outdated'"},
      {"run", "the required argument '<COMMAND>'"},
      {"run a b c", "unexpected argument 'c'"},
      {"completions cmd", "[possible values: bash, elvish, fish, powershell, zsh]"},
      {"help nothing", "invalid value 'nothing'"},
      {"select \xff", "invalid UTF-8"},
  };
  for (const auto& [line, complaint] : cases) {
    const auto cli = parse_command_line(split_words(line));
    ASSERT_FALSE(cli) << line;
    EXPECT_FALSE(cli.error().requested) << line;
    EXPECT_THAT(without_styles(cli.error().text), testing::AllOf(HasSubstr(complaint), HasSubstr("\nUsage: qob ")));
  }
}

Settings settings_from(const Strings& words) {
  return Invocation{.arguments = accepted(words).arguments}.build_settings().value();
}

TEST(InstallOptions, EachOneReachesTheSettingOfItsName) {
  for (const auto& option : install_options()) {
    if (!contains(Strings{"config", "verbose", "locale", "log_file"}, option.id)) {
      const auto changes_it = [&](const char* value) {
        return !settings_from({"install", *option.long_name(), value}).is_default(option.id);
      };
      // A boolean whose default is "true" is not changed by "true", so either value may show the
      // effect. "python39" serves the other options because it also passes the format check that
      // refuses "python3.13".
      EXPECT_TRUE(option.takes == Takes::Boolean ? changes_it("true") || changes_it("false") : changes_it("python39"))
          << option.id;
    }
  }
}

TEST(InstallOptions, ListsAreCutAtCommasAndThePathIsMadeAbsolute) {
  // Cutting keeps the space before "b" and makes an empty item after the last comma. An empty
  // target leaves the default, whereas empty features become a list of one empty text.
  const auto settings = settings_from({"fix", "-i", "a, b,", "-t", "", "--orvik-features", "", "-p", "sub/../x"});
  EXPECT_EQ(settings.orvik_versions, (Strings{"a", " b", ""}));
  EXPECT_EQ(settings.target, Settings::defaults().target);
  EXPECT_EQ(settings.orvik_features, Strings{""});
  EXPECT_EQ(settings.path, *working_directory() / "x");
}

}  // namespace
}  // namespace qob::cli
