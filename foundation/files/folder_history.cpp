#include "foundation/files/folder_history.h"

#include "foundation/abort.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/write_ini.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace orbel {
namespace {

constexpr const char* kHistorySection = "FolderHistory";

std::string WithoutTrailingSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

std::string GetHistoryFolder(TDataFolderKind kind, bool create) {
  std::string defaultFolder = GetDataFolder(kind, false);
  std::string folder = defaultFolder;
  try {
    folder = TFastIni(GetSetupFilePath(false)).ReadString(kHistorySection, std::to_string(kind), defaultFolder);
  } catch (const EAbort&) {
    // An unreadable "Setup.dat" remembers nothing.
  }
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return GetDataFolder(kind, create);
  return folder;
}

void SaveHistoryFolder(TDataFolderKind kind, const std::string& filePath) {
  try {
    TFastIni setup(GetSetupFilePath(true));
    const std::string key = std::to_string(kind);
    // The section is written afresh as one, with what a load reads now (its last section) but
    // this key: erasing keys one by one could empty the last section and bring an earlier
    // section of the same name back into force.
    std::vector<std::string> kept;
    setup.ReadSectionValues(kHistorySection, kept);
    setup.EraseEverySection(kHistorySection);
    const std::string ownPrefix = key + "=";
    for (const std::string& line : kept) {
      if (!line.starts_with(ownPrefix)) setup.AddLine(kHistorySection, line);
    }
    std::string folder = WithoutTrailingSlash(fs::path(filePath).parent_path().string());
    WriteIniString(setup, kHistorySection, key, WithoutTrailingSlash(GetDataFolder(kind, false)), folder);
    setup.Save();
  } catch (...) {
    // A folder that is not remembered costs the user one click in the next dialog.
  }
}

}  // namespace orbel
