#pragma once
// What every fuzz target shares: a private data root and lock folder for the process (a fuzz
// input never reaches the user's files), the key of encrypted settings files, writing an input
// to a file under the data root, a check that stops the run when a reader breaks its own
// contract, and the table of targets that the one fuzz program picks from.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace orbel::fuzz {

// Points ORBEL_DATA_DIR and XDG_RUNTIME_DIR at fresh folders inside $TMPDIR, else /dev/shm,
// else /tmp (removed when the process ends) and installs the fuzz settings key. Every target
// calls it once first.
void PrepareProcess();

// The data root that PrepareProcess made.
const std::filesystem::path& DataRoot();

// Writes bytes to path (creating its folders) and returns path.
std::filesystem::path WriteInput(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
std::filesystem::path WriteInput(const std::filesystem::path& path, std::string_view bytes);
std::string ReadWhole(const std::filesystem::path& path);

// Whether the targets step around the open findings, the faults found and not mended yet
// (fuzz/findings/): true unless ORBEL_FUZZ_FINDINGS=1, which replays them.
bool SkipOpenFindings();

// Aborts with the message when the condition fails, so that libFuzzer keeps the input.
void Check(bool condition, const char* what);
// The same for two texts, naming the first line where they part.
void CheckSameText(const std::string& expected, const std::string& actual, const char* what);

// A target's body: one input.
using TargetEntry = void (*)(const std::uint8_t* data, std::size_t size);

// Enters a target in the fuzz program's table under its name (fuzz/target_dispatch.cpp);
// returns true, for the static that registers it. Two targets of one name stop the program.
bool RegisterTarget(const char* name, TargetEntry entry);

}  // namespace orbel::fuzz

// Each target file defines its body with this under the file's name (<name>_fuzzer.cpp): the
// one fuzz program runs it when started as fuzz_<name>, after PrepareProcess.
#define ORBEL_FUZZ_TARGET(name, data, size)                                                \
  static void OrbelFuzz_##name(const std::uint8_t* data, std::size_t size);                \
  [[maybe_unused]] static const bool kOrbelFuzzRegistered_##name =                         \
      orbel::fuzz::RegisterTarget(#name, &OrbelFuzz_##name);                               \
  static void OrbelFuzz_##name(const std::uint8_t* data, std::size_t size)
