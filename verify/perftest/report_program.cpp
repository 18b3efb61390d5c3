/*
 * Works out where the separate program lies, builds its argument words and starts it only if a
 * regular file stands at that path. An unknown folder, a missing file and a refused start all end
 * in the same warning box and false, so a caller has one failure to handle.
 */
#include "verify/perftest/report_program.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "foundation/alerts/message_boxes.h"
#include "foundation/files/data_folders.h"
#include "platform/ipc/process.h"
#include "platform/ipc/registry.h"

namespace orbel {
namespace {

constexpr const char* kProgramFile = "kolmar";
constexpr const char* kNotFound = "Application Kolmar.exe is not found.";

// Only a pair is removed; the size check keeps a lone quote from counting as both ends.
std::string Unquoted(std::string text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
  return text;
}

}  // namespace

std::string ReportProgramPath() {
  std::optional<std::string> folder = platform::ReadRegistryValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\Kolmar", "Install_Dir");
  if (auto wow = platform::ReadRegistryValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Kolmar", "Install_Dir"))
    folder = wow;
  if (folder) return (std::filesystem::path(Unquoted(*folder)) / kProgramFile).string();
  try {
    return BuildDataRoot() + kProgramFile;
  } catch (const std::exception&) {
    return "";  // no data root: no program
  }
}

std::vector<std::string> ReportProgramArguments(bool newReport, bool primary) {
  std::vector<std::string> args{kProgramFile, "-type:S7368", newReport ? "-new" : "-open"};
  if (primary) args.push_back("-primary");
  return args;
}

bool StartReportProgram(bool newReport, bool primary) {
  const std::string program = ReportProgramPath();
  std::error_code ec;
  // The error_code form makes an unreadable path give false instead of throwing, and the order of
  // the tests keeps spawnDetached from being called with an empty path.
  if (!program.empty() && std::filesystem::is_regular_file(program, ec) &&
      platform::spawnDetached(program, ReportProgramArguments(newReport, primary)))
    return true;
  ShowMessageBoxT(kNotFound, "Error", MB_OK | MB_ICONWARNING);
  return false;
}

}  // namespace orbel
