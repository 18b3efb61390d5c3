// "ACMList.dat" of any bytes through the remote modules' registration list: a section's type is
// a code >= 0 or -1 (not registered), and a registration written into the store reads back,
// the other sections unchanged.
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/settings/fast_ini.h"
#include "fuzz_support.h"
#include "vovizor/remote/remote_registration.h"

ORBEL_FUZZ_TARGET(remote_module_list, data, size) {
  using namespace orbel;
  const std::string path = RemoteListPath(true);
  fuzz::WriteInput(path, {data, size});
  TFastIni list(path);
  const std::vector<std::string> names{"12345678", "1234567", "0", "ID", ""};
  std::vector<int> before;
  for (const std::string& name : names) {
    const int type = RegisteredRemoteType(list, name);
    fuzz::Check(type >= -1, "a type is a code or not registered");
    before.push_back(type);
  }
  WriteRemoteRegistration(list, "12345678", 10);
  list.Save();
  const TFastIni again(path);
  fuzz::Check(RegisteredRemoteType(again, "12345678") == 10, "a registration reads back");
  for (std::size_t i = 1; i < names.size(); ++i)
    fuzz::Check(RegisteredRemoteType(again, names[i]) == before[i], "other sections keep their type");
}
