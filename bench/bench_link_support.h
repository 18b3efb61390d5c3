// What the benchmarks that run a link share: the main thread's side of the link (posted
// callbacks run in RunUntil or RunPending), an environment with the program's resources, and
// the emulated module built beside the benchmark programs.
#pragma once

#include "foundation/files/resource_file.h"
#include "link/device.h"
#include "link/link_environment.h"
#include "link/transports/pxi_io.h"
#include "link/threads/scanner_threads.h"
#include "link/threads/threads_window.h"
#include "platform/fpga/nifpga_library.h"
#include "platform/poll_event_loop.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace orbel {

// The main thread's side of the link in the benchmark: a poll loop on the steady clock, as the
// program's loop paces the link's data notices with its timers; posted callbacks and due
// timers run in RunUntil or RunPending.
class BenchLoop {
public:
 // How long RunUntil waits for its condition.
 static constexpr std::chrono::seconds kLimit{30};
 // False when pred did not hold within kLimit.
 bool RunUntil(const std::function<bool()>& pred) {
   const auto deadline = std::chrono::steady_clock::now() + kLimit;
   while (!pred()) {
     if (std::chrono::steady_clock::now() >= deadline) return false;
     // Some conditions change without a post (a thread opening its transport): look again soon.
     if (loop_.waitForEvents(std::chrono::milliseconds(1))) loop_.processEvents(platform::Duration::zero());
   }
   return true;
  }
  // Runs what is posted or due now, without waiting.
  void RunPending() { loop_.processEvents(platform::Duration::zero()); }
  TThreadsWindow::TPoster Poster() {
    return [this](std::function<void()> fn) { loop_.post(std::move(fn)); };
  }
  platform::EventLoop& Loop() { return loop_; }

private:
  platform::PollEventLoop loop_;
};

// The program's resources, a System folder of its own and running mutexes that always succeed.
class ProgramResourcesEnvironment final : public TLinkEnvironment {
public:
  explicit ProgramResourcesEnvironment(std::string resourceName) : resourceName_(std::move(resourceName)) {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbel-link-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) folder_ = pattern + "/";
  }
  ~ProgramResourcesEnvironment() override {
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  void ShowErrorBox(const std::string& text) override { errors.push_back(text); }
  void WaitWithMessages(int) override {}
  std::string Resource(std::string_view name) override {
    TResourceFile file(name);
    return file.Size() ? std::string(reinterpret_cast<const char*>(file.Data()), file.Size()) : std::string();
  }
  std::string SystemFolder() override { return folder_; }
  bool SaveResourceToFile(std::string_view name, const std::string& path) override {
    const std::string bytes = Resource(name);
    std::ofstream out(path, std::ios::binary);
    return !bytes.empty() && out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())).good();
  }
  std::unique_ptr<THeldMutex> CreateRunningMutex(TRunningMutexKind, const std::string&) override {
    return std::make_unique<THeldMutex>();
  }
  std::string PxiResourceName() override { return resourceName_; }
  void RegisterAnalyzerInstance(const std::string&, const std::string&, bool) override {}
  void UnregisterAnalyzerInstance(const std::string&) override {}

  std::vector<std::string> errors;

private:
  std::string resourceName_;
  std::string folder_;
};

// The emulated module next to this program: <build>/lib, beside <build>/bench.
inline void UseEmulatedModule() {
  const char* set = std::getenv(platform::fpga::kNiFpgaLibraryEnv);
  if (set && *set) return;
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  const auto lib = exe.parent_path().parent_path() / "lib" / "liborbel_nifpga_emu.so";
  setenv(platform::fpga::kNiFpgaLibraryEnv, lib.c_str(), 1);
}

// A connection to the emulated module of the environment's resource name, posting to loop.
inline TLinkContext EmulatedModuleContext(TDevice& device, TLinkEnvironment& env, BenchLoop& loop) {
  UseEmulatedModule();
  TLinkContext ctx;
  ctx.Device = &device;
  ctx.Environment = &env;
  ctx.Poster = loop.Poster();
  ctx.PacingLoop = &loop.Loop();
  ctx.Transports = [&device, &env] { return std::make_unique<TPxiIO>(device, env); };
  return ctx;
}

// Pushes batches of `batch` point commands (indices modulo `points`) through an open link and
// counts the records that return; records_per_s is the rate, main_passes_per_s how often the
// main thread was called to take them.
inline void StreamPointCommands(benchmark::State& state, TScannerThreads& link, BenchLoop& loop, std::uint32_t batch,
                                std::uint32_t points) {
  std::size_t received = 0;
  std::int64_t passes = 0;
  link.OnData = [&] {
    ++passes;
    if (link.LockReplies()) {
      received += link.Replies().size();
      link.ConsumeReplies();
    }
  };
  TCommandList commands;
  for (std::uint32_t i = 0; i < batch; ++i) {
    const std::uint32_t index = i % points;
    TCmdRequest c(static_cast<std::uint16_t>(index & 0xFF));
    c.SetU16(30, static_cast<std::uint16_t>(index >> 8));
    commands.push_back(c);
  }
  const auto list = std::make_shared<const TCommandList>(std::move(commands));
  for (auto _ : state) {
    received = 0;
    link.PushCommands(list);
    if (!loop.RunUntil([&] { return received >= batch || !link.Connected(); }) || !link.Connected()) {
      state.SkipWithError("the link lost records or its connection (or they took over 30 s)");
      break;
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * batch));
  state.counters["records_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * batch), benchmark::Counter::kIsRate);
  state.counters["main_passes_per_s"] = benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kIsRate);
  link.OnData = nullptr;
  link.Close();
}

}  // namespace orbel
