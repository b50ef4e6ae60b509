#include "host/files.hpp"
#include "support/results.hpp"
#include "support/scratch.hpp"
#include "system/python/discovery.hpp"
#include "system/python/sanity_checks.hpp"
#include "system/python/venv.hpp"

namespace qob {
namespace {

using testing::HasSubstr;

std::string fake_python(const test::Scratch& scratch, std::string_view name, std::string_view script) {
  const Path program = scratch.write(name, fmt::format("#!/bin/sh\n{}\n", script));
  EXPECT_OK(set_mode(program, 0755));
  return program.text();
}

TEST(PythonChecks, ARealPythonPassesAllOfThemBehindADeadProxyAndLeavesNothing) {
  const test::Scratch temporary;
  const test::ScopedVariable folder("TMPDIR", temporary.path().text());
  const test::ScopedVariable proxy("https_proxy", "http://127.0.0.1:1");

  const auto results = run_python_sanity_checks("/usr/bin/python3");

  ASSERT_EQ(results.size(), 7U);
  for (std::size_t index = 0; index < results.size(); ++index) {
    EXPECT_EQ(results[index].check, static_cast<SanityCheck>(index));
    EXPECT_TRUE(results[index].passed) << results[index].message;
  }
  EXPECT_EQ(results.back().message, "Request successful!\nResponse content: b'OK'");
  EXPECT_TRUE(list_directory(temporary.path()).value().empty());
}

TEST(PythonChecks, AFailureShowsBothOutputsAndOnlyABadVersionEndsTheList) {
  const test::Scratch scratch;
  const auto broken =
      fake_python(scratch, "broken", "[ $1 = --version ] && exec echo Python 3.12.4; echo out; echo err >&2; exit 1");

  const auto results = run_python_sanity_checks(broken);

  ASSERT_EQ(results.size(), 7U);
  EXPECT_FALSE(results.back().passed);
  EXPECT_EQ(results.back().message, "err\nout");
  EXPECT_EQ(run_python_sanity_checks((scratch / "missing").text()).size(), 2U);
}

TEST(PythonVersion, OnlyReleasesOfTheSupportedRangePass) {
  const test::Scratch scratch;
  const std::tuple<std::string, bool, std::string> cases[] = {
      {"3.10.0", true, "Python 3.10.0"},
      {"3.14.3", true, "Python 3.14.3"},
      {"3.9.18", false, "Python 3.9.18 is not supported (required: >=3.10.0, <3.15.0)"},
      {"3.15.0", false, "Python 3.15.0 is not supported (required: >=3.10.0, <3.15.0)"},
      {"3.13.0rc1", false, "Failed to parse Python version: 3.13.0rc1"},
  };
  for (const auto& [version, passed, message] : cases) {
    const auto result = check_python_version_supported(fake_python(scratch, version, "echo Python " + version));
    EXPECT_EQ(result.passed, passed) << version;
    EXPECT_EQ(result.message, message);
  }
}

TEST(PythonDiscovery, PassesOverAnUnsupportedInterpreter) {
  const test::Scratch scratch;
  const test::ScopedVariable path("PATH", scratch.path().text());
  fake_python(scratch, "python3", "echo Python 3.8.10");
  EXPECT_EQ(test::error_of(find_python()), "No working Python 3 found");

  const auto supported = fake_python(scratch, "python", "echo Python 3.12.4");
  EXPECT_EQ(find_python(), supported);
  EXPECT_EQ(get_python_version(supported), "3.12");
}

TEST(Pip, AWheelDirectoryRulesOutEveryIndex) {
  const test::Scratch venv;
  const test::ScopedVariable restored("VIRTUAL_ENV", std::nullopt);
  const test::ScopedVariable user("PIP_USER", "yes");
  fake_python(venv, "bin/python", "echo \"PIP_USER=$PIP_USER $*\" >&2; exit 1");
  PipOptions options = {.constraints = "c.txt", .mirror = "https://mirror.example", .upgrade = true};

  EXPECT_THAT(test::error_of(pip_install_requirements(venv.path(), "r.txt", options)),
              HasSubstr("/pypi/ --extra-index-url https://mirror.example"));
  options.wheel_directory = "wheels";
  EXPECT_EQ(test::error_of(pip_install_requirements(venv.path(), "r.txt", options)),
            "PIP_USER=no -m pip install -r r.txt --upgrade --constraint c.txt --no-index --find-links wheels");
}

TEST(Pip, AnIndexWithALoginGoesByTheEnvironmentAlone) {
  const test::Scratch venv;
  const test::ScopedVariable restored("VIRTUAL_ENV", std::nullopt);
  const test::ScopedVariable extra("PIP_EXTRA_INDEX_URL", "https://own.example");
  const test::ScopedVariable home("HOME", venv.path().text());
  venv.write(".netrc", "machine mirror.example login ada password 'stored'");
  // As pip shows an index, with its user name.
  fake_python(
      venv, "bin/python",
      R"(echo "$* | $PIP_INDEX_URL | $PIP_EXTRA_INDEX_URL" >"$VIRTUAL_ENV/call"; echo "from $PIP_EXTRA_INDEX_URL" >&2; exit 1)");

  for (const auto& [mirror, variable] : std::vector<std::pair<std::string, std::string>>{
           {"https://me:p%40ss@mirror.example/simple", "https://me:p%40ss@mirror.example/simple"},
           {"https://mirror.example/simple", "https://ada:%27stored%27@mirror.example/simple"}}) {
    const std::string error = test::error_of(pip_install_requirements(venv.path(), "r.txt", {.mirror = mirror}));
    EXPECT_EQ(error, "from https://own.example https://***@mirror.example/simple");
    const std::string call = venv.read("call");
    EXPECT_THAT(call, testing::StartsWith("-m pip install -r r.txt --prefer-binary --index-url "));
    EXPECT_THAT(call, testing::EndsWith("/pypi/ |  | https://own.example " + variable + "\n"));
  }
}

TEST(Wheels, TheInterpretersOwnComeBeforeTheLegacyOnes) {
  const test::Scratch archive;
  archive.write("wheels_py311/a.whl");
  EXPECT_EQ(find_wheels_directory(archive.path(), "3.12"), std::nullopt);
  for (const std::string name : {"wheels", "wheels_py3_12", "wheels_py312"}) {
    archive.write(name + "/a.whl");
    EXPECT_EQ(find_wheels_directory(archive.path(), "3.12"), archive / name);
  }
}

}  // namespace
}  // namespace qob
