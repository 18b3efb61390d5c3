#include "trace/limits/table_files.h"

#include "foundation/files/data_folders.h"
#include "foundation/errors.h"
#include "foundation/settings/fast_ini.h"

namespace orbel {

namespace {
std::string LimitFilePath(std::string_view name, std::string_view extension, bool create) {
  const auto path = ResolveOutsideFilePath(DataFolder::Limit, name, extension, create);
  if (!path) throw FileNameError();
  return *path;
}
}  // namespace

void SaveTableFile(std::string_view name, std::string_view extension, const std::string& section,
                   const std::function<void(TFastIni&, const std::string&)>& write) {
  TFastIni store(LimitFilePath(name, extension, true));
  store.Clear();
  write(store, section);
  store.Save();
}

void LoadTableFile(std::string_view name, std::string_view extension, const std::string& section,
                   const std::function<void(const TFastIni&, const std::string&)>& read) {
  const TFastIni store(LimitFilePath(name, extension, false));
  read(store, section);
}

}  // namespace orbel
