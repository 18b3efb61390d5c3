/*
 * Gives the fuzz targets a private folder for their files, and checks that end the process when a
 * condition fails. PrepareProcess has to run first: it makes the folder, points the program's
 * environment variables into it and sets the path that DataRoot returns, which is empty until
 * then. WriteInput and ReadWhole move bytes to and from disk unchanged. Failures, including those
 * of CheckSameText and of a file write, end in Check, which prints its message and aborts.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <iterator>
#include <system_error>

#include <unistd.h>

namespace orbel::fuzz {

namespace {

// A fixed installation key, so that the encrypted seeds the seed writer made decode whatever
// /etc holds on this machine.
constexpr const char* kFuzzSettingsKey = "00112233445566778899aabbccddeeff";

std::filesystem::path gBase;
std::filesystem::path gDataRoot;

// Runs at process exit, so errors go to the error code and are dropped instead of being thrown.
void RemoveBase() {
  std::error_code ec;
  if (!gBase.empty()) std::filesystem::remove_all(gBase, ec);
}

}  // namespace

void PrepareProcess() {
  // A second call returns here, so a process keeps one folder and registers its removal at most
  // once.
  if (!gBase.empty()) return;
  // The savers' syncs cost next to nothing in memory: scripts/fuzz points TMPDIR at a memory
  // file system, and a run without it takes /dev/shm where there is one.
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  std::string base = tmp && *tmp ? tmp : access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string pattern = base + "/orbel-fuzz-XXXXXX";
  // mkdtemp replaces the X's in place, so from here on pattern holds the name of the real folder.
  if (!mkdtemp(pattern.data())) {
    std::perror("orbel fuzz: cannot make a temporary folder");
    std::abort();
  }
  gBase = pattern;
  // ORBEL_FUZZ_KEEP=1 keeps the files of the last input for a look after a failure.
  const char* keep = std::getenv("ORBEL_FUZZ_KEEP");
  if (!keep || std::string_view(keep) != "1")
    std::atexit(RemoveBase);
  else
    std::fprintf(stderr, "orbel fuzz: the files of the inputs stay in %s\n", gBase.c_str());
  gDataRoot = gBase / "data";
  const std::filesystem::path runtime = gBase / "run";
  std::filesystem::create_directories(gDataRoot);
  std::filesystem::create_directories(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  setenv("ORBEL_DATA_DIR", gDataRoot.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  unsetenv("XDG_DATA_HOME");
  // The key lies beside the data folder, so a target that clears its folders under DataRoot leaves
  // it in place.
  const std::filesystem::path key = WriteInput(gBase / "settings.key", std::string_view(kFuzzSettingsKey));
  setenv("ORBEL_SETTINGS_KEY_FILE", key.c_str(), 1);
}

const std::filesystem::path& DataRoot() { return gDataRoot; }

std::filesystem::path WriteInput(const std::filesystem::path& path, std::string_view bytes) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the check below also sees a write that fails only at that
  // point.
  out.close();
  Check(static_cast<bool>(out), "the input file could not be written");
  return path;
}

std::filesystem::path WriteInput(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  return WriteInput(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool SkipOpenFindings() {
  const char* replay = std::getenv("ORBEL_FUZZ_FINDINGS");
  return !replay || std::string_view(replay) != "1";
}

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "orbel fuzz: check failed: %s\n", what);
  std::abort();
}

void CheckSameText(const std::string& expected, const std::string& actual, const char* what) {
  if (expected == actual) return;
  std::size_t at = 0, line = 1;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) {
    if (expected[at] == '\n') ++line;
    ++at;
  }
  // The search starts one byte before the difference, so a difference at a line end shows the line
  // it ends. For "a\nb" against "a\nc", at is 2, the line feed is found at 1, and the lines shown
  // are "b" and "c".
  const auto lineAt = [at](const std::string& text) {
    const std::size_t start = text.rfind('\n', at ? at - 1 : 0);
    const std::size_t from = start == std::string::npos || at == 0 ? 0 : start + 1;
    return text.substr(from, text.find('\n', from) - from);
  };
  const auto bytesAt = [at](const std::string& text) {
    std::string hex;
    for (std::size_t i = at; i < text.size() && i < at + 12; ++i) {
      // Two digits, a space and the terminating zero fill the four bytes.
      char b[4];
      std::snprintf(b, sizeof b, "%02X ", static_cast<unsigned char>(text[i]));
      hex += b;
    }
    return hex;
  };
  std::fprintf(stderr, "orbel fuzz: line %zu was \"%s\", is \"%s\"; from byte %zu was %s, is %s\n", line,
               lineAt(expected).c_str(), lineAt(actual).c_str(), at, bytesAt(expected).c_str(),
               bytesAt(actual).c_str());
  Check(false, what);
}

}  // namespace orbel::fuzz
