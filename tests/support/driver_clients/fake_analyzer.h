#pragma once
// What the driver library's tests and their stand-in analyzer program agree on. The stand-in
// is started by the library like the analyzer program (its path is the registry's "Path"):
// it appends the words it was started with to the record file, serves a recording HiSLIP
// server and enters the instance table with that server's resource string for the name and
// mode of its words (or never). It leaves on ":SYST:TERM" or SIGTERM; its exit code tells
// which.
namespace orbel::test {

// The file the stand-in appends one line per start to: "words" and its words, tab-separated.
inline constexpr const char* kFakeAnalyzerRecordEnv = "ORBEL_FAKE_ANALYZER_RECORD";
// "register" (the default); "never" (never enters the table); "bad-identity" (answers "*IDN?"
// with an empty line, which no identification reads); "drop-identity" (drops the link on
// "*IDN?").
inline constexpr const char* kFakeAnalyzerBehaviourEnv = "ORBEL_FAKE_ANALYZER_BEHAVIOUR";

// Exit codes: ":SYST:TERM" came and every link to it closed afterwards; ":SYST:TERM" came but
// a link stayed open; SIGTERM came (a SIGTERM before the stand-in took it shows as 128 + 15).
inline constexpr int kFakeEndedByTerm = 10;
inline constexpr int kFakeEndedByTermLinkOpen = 11;
inline constexpr int kFakeEndedBySigterm = 12;
inline constexpr int kFakeCouldNotRegister = 13;

}  // namespace orbel::test
