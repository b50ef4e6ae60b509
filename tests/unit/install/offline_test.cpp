#include <chrono>
#include <future>

#include "host/claims/work_claim.hpp"
#include "host/files.hpp"
#include "install/offline/archive_list.hpp"
#include "install/offline/copying.hpp"
#include "install/offline/requirements.hpp"
#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob::test {
namespace {

TEST(OfflineArchives, ExistForSomePlatformsOnly) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {{"windows-x86_64", "windows-x64"},
                                                                      {"macos-aarch64", "macos-aarch64"},
                                                                      {"linux-arm", std::nullopt},
                                                                      {"freebsd-x86_64", std::nullopt},
                                                                      {"linux", std::nullopt}};
  for (const auto& [platform, tag] : cases) {
    EXPECT_EQ(offline_platform_tag(platform), tag) << platform;
  }
}

TEST(OfflineArchives, AListedOneNeedsNoSizeAndNoStatus) {
  const auto entries = parse_offline_archives(R"([{"version": "v5", "platform": "p", "filename": "f", "other": 1}])");
  ASSERT_OK(entries);
  EXPECT_EQ(entries->at(0).size, 0U);
  EXPECT_EQ(entries->at(0).status, "");
  EXPECT_THAT(error_of(parse_offline_archives(R"([{"version": "v5", "platform": "p"}])")),
              testing::StartsWith("missing field `filename`"));
}

TEST(Requirements, AreMergedLineByLineWithoutTheLastMerge) {
  const Scratch folder;
  folder.write("requirements.core.txt", "core");
  folder.write("requirements.empty.txt");
  folder.write("requirements.extra.txt", "extra\n");
  folder.write("requirements.merged.txt", "stale\n");
  folder.write("requirements.old/requirements.txt", "old\n");
  folder.write("README", "prose\n");

  ASSERT_OK(merge_requirements_files(folder.path()));
  EXPECT_EQ(folder.read(kMergedRequirementsFile), "core\nextra\n");
}

TEST(Requirements, AreNotWrittenWhenNoneIsThereOrOneIsNoText) {
  const Scratch folder;
  EXPECT_OK(merge_requirements_files(folder.path()));
  folder.write("requirements.a.txt", "fine\n");
  folder.write("requirements.b.txt", "\xFF");
  EXPECT_FALSE(merge_requirements_files(folder.path()));
  EXPECT_FALSE(exists(folder / kMergedRequirementsFile));
}

TEST(OfflineToolArchives, AWaitForAnotherRunsClaimEndsWithTheStop) {
  const Scratch folder;
  folder.write("workspace/dist/compiler.tar.xz", "archive");
  ASSERT_OK(ensure_path(folder / "downloads"));
  std::optional held = WorkClaim::take(folder / "downloads/compiler.tar.xz", ClaimKind::Download, {}, {}).value();
  std::stop_source stop;
  auto copying = std::async(std::launch::async, [&] {
    return copy_tool_archives_from_archive(folder / "workspace", folder / "downloads", stop.get_token());
  });

  stop.request_stop();
  const bool ended = copying.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  held.reset();  // Lets a copy that missed the stop end all the same.
  EXPECT_TRUE(ended);
  EXPECT_FALSE(copying.get());
  EXPECT_FALSE(exists(folder / "downloads/compiler.tar.xz"));
}

}  // namespace
}  // namespace qob::test
