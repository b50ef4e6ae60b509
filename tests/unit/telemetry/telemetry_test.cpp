#include <thread>

#include "base/version.hpp"
#include "host/files.hpp"
#include "host/host.hpp"
#include "support/results.hpp"
#include "telemetry/classification.hpp"
#include "telemetry/envelope.hpp"
#include "telemetry/failure_notes.hpp"

namespace qob {
namespace {

using Kind = TelemetryErrorKind;

TEST(Classification, TheFirstMatchingRuleDecides) {
  const std::pair<std::string, std::string> cases[] = {
      {"python dependency", "dependency_missing"},
      {"git: the Disk is full", "disk_space"},
      {"pip: Permission denied", "permission"},
      {"(os error 53) then OS ERROR 5", "permission"},
      {"(os error 53)", "network"},
      {"(os error 1123)", "filesystem"},
      {"git connection", "git"},
      {"https://example.org was not found", "network"},
      {"invalid, so aborted", "user_cancelled"},
      {"could not parse", "configuration"},
      {"disk", "unknown"},
  };
  for (const auto& [message, kind] : cases) {
    EXPECT_EQ(wire_form(classify_error_message(message)), kind) << message;
  }
}

TEST(FailureNotes, OnlyAPlainNoteReplacesAnEarlierOne) {
  note_failure(Kind::Git, FailureClass::Installer, FailureStage::Download, "first");
  note_failure(Kind::DependencyMissing, FailureClass::Environment, std::nullopt, "", {"python", "git", "python"});
  note_failure_if_unset(Kind::Python, FailureClass::User, std::nullopt, "third");

  const auto note = take_noted_failure().value();
  EXPECT_EQ(note.kind, Kind::DependencyMissing);
  EXPECT_EQ(note.error_hash, "e3b0c44298fc1c14");
  EXPECT_EQ(note.missing_prerequisites, (Strings{"git", "python"}));
  EXPECT_FALSE(take_noted_failure());
}

TEST(FailureNotes, ThoseAsideReachTheProcessOnlyWhenHandedOver) {
  note_failure(Kind::Python, FailureClass::Environment, FailureStage::Python, "the check");
  for (const bool handed_over : {false, true}) {
    std::jthread([&] {
      const FailureNotesAside aside;
      clear_noted_failure();
      note_failure(Kind::Git, FailureClass::Installer, FailureStage::Download, "ahead");
      if (handed_over) {
        aside.hand_over();
      }
    }).join();
    EXPECT_EQ(take_noted_failure().value().kind, handed_over ? Kind::Git : Kind::Python);
    note_failure(Kind::Python, FailureClass::Environment, FailureStage::Python, "the check");
  }
  clear_noted_failure();
}

TEST(Envelope, HoldsOnlyThePropertiesThatAreSetInByteOrder) {
  const TelemetryEvent event = {.event_name = "install_finished",
                                .outcome = Outcome::Failure,
                                .versions = {"5.1"},
                                .failure = NotedFailure{.kind = Kind::DiskSpace, .error_hash = "ab"},
                                .counts = {.feature_count = 0, .non_interactive = false}};

  const auto envelope =
      make_envelope(event, "IngestionEndpoint=https://in.example//;x;InstrumentationKey=k=1;", Moment());

  EXPECT_EQ(envelope.url, "https://in.example/v2/track");
  EXPECT_EQ(envelope.body,
            fmt::format(R"({{"name":"Microsoft.ApplicationInsights.Event","time":"1970-01-01T00:00:00.000Z",)"
                        R"("iKey":"k=1","tags":{{"ai.cloud.role":"desktop-app"}},"data":{{"baseData":{{)"
                        R"("name":"qob_event","properties":{{"appVersion":"{}","errorHash":"ab",)"
                        R"("errorKind":"disk_space","eventName":"install_finished","failureClass":"unknown",)"
                        R"("featureCount":0,"interface":"cli","mode":"cli","nonInteractive":false,"outcome":"failure",)"
                        R"("systemInfo":"{}","versions":["5.1"]}}}},"baseType":"EventData"}}}})",
                        program_version(), cached_system_info()));
}

TEST(Envelope, TheSystemInfoTellsTheKernelApartFromTheSystem) {
  const std::string info = cached_system_info();
  EXPECT_THAT(info, testing::MatchesRegex(R"(OS: \S+ \S+ \| Architecture: \S+ \| Kernel: \S+)"));
  if (!on_windows()) {
    const std::string kernel(trim(read_file("/proc/sys/kernel/osrelease").value()));
    EXPECT_THAT(info, testing::EndsWith(" | Kernel: " + kernel));
    EXPECT_THAT(info, testing::Not(testing::HasSubstr(" " + kernel + " | Architecture")));
  }
}

}  // namespace
}  // namespace qob
