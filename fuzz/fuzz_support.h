#pragma once
// What every fuzz target shares: a private data root and lock folder for the process (a fuzz
// input never reaches the user's files), the key of encrypted settings files, writing an input
// to a file under the data root, and a check that stops the run when a reader breaks its
// own contract.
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

}  // namespace orbel::fuzz

// Each target defines its body with this; the prologue runs PrepareProcess once.
#define ORBEL_FUZZ_TARGET(data, size)                                                      \
  static void OrbelFuzzOne(const std::uint8_t* data, std::size_t size);                    \
  extern "C" int LLVMFuzzerInitialize(int*, char***) {                                     \
    orbel::fuzz::PrepareProcess();                                                         \
    return 0;                                                                              \
  }                                                                                        \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {      \
    OrbelFuzzOne(data, size);                                                              \
    return 0;                                                                              \
  }                                                                                        \
  static void OrbelFuzzOne(const std::uint8_t* data, std::size_t size)
