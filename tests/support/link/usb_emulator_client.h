#pragma once
// Test side of the emulated calibration modules: the library's path and its steering functions.
// The modules are process-wide; each test plugs its own ids and pulls them when it ends.
#include <string>
#include <vector>

namespace orbel::test {

std::string UsbEmulatorLibraryPath(bool partial = false);

class UsbEmulatorClient {
public:
  UsbEmulatorClient();
  ~UsbEmulatorClient();  // unplugs what this client plugged

  bool command(const std::string& line);
  // "plug <id> type=<type> serial=<serial> <more>", remembered for the unplug at the end.
  bool plug(const std::string& id, int type = 0, const std::string& serial = "AB123456", const std::string& more = "");
  std::string callLog();
  // The call log lines of one module.
  std::vector<std::string> logOf(const std::string& id);

private:
  void* handle_;
  int (*command_)(const char*) = nullptr;
  std::size_t (*callLog_)(char*, std::size_t) = nullptr;
  std::vector<std::string> plugged_;
};

}  // namespace orbel::test
