// The one fuzz program's entry points. Every target file registers its body under its name
// (ORBEL_FUZZ_TARGET), and the program runs the target that its own name picks:
// build/<tree>/fuzz/fuzz_<name> is a link to it, so each target keeps its command while all
// of them compile in a few units and link once.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "fuzz_support.h"

namespace orbel::fuzz {

namespace target_dispatch {

// Filled by the targets' statics before main; a function's static, so that it exists first.
std::map<std::string, TargetEntry, std::less<>>& Targets() {
  static std::map<std::string, TargetEntry, std::less<>> targets;
  return targets;
}

TargetEntry& Selected() {
  static TargetEntry selected = nullptr;
  return selected;
}

// The target that a program's path names: ".../fuzz_<name>" names <name>.
std::string_view TargetOfProgram(std::string_view path) {
  constexpr std::string_view kPrefix = "fuzz_";
  path.remove_prefix(path.rfind('/') + 1);  // npos + 1 keeps a bare name
  return path.starts_with(kPrefix) ? path.substr(kPrefix.size()) : std::string_view();
}

}  // namespace target_dispatch

bool RegisterTarget(const char* name, TargetEntry entry) {
  if (!target_dispatch::Targets().emplace(name, entry).second) {
    std::fprintf(stderr, "orbel fuzz: two targets are named %s\n", name);
    std::abort();
  }
  return true;
}

}  // namespace orbel::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  using namespace orbel::fuzz::target_dispatch;
  const std::string_view program = *argc > 0 ? (*argv)[0] : "";
  const auto found = Targets().find(TargetOfProgram(program));
  if (found == Targets().end()) {
    std::fprintf(stderr, "orbel fuzz: %.*s is no fuzz target; run the program as fuzz_<name>, <name> one of:\n",
                 static_cast<int>(program.size()), program.data());
    for (const auto& target : Targets()) std::fprintf(stderr, " %s", target.first.c_str());
    std::fprintf(stderr, "\n");
    std::exit(2);
  }
  Selected() = found->second;
  orbel::fuzz::PrepareProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orbel::fuzz::target_dispatch::Selected()(data, size);
  return 0;
}
