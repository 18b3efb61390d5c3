/*
 * Opens a shared library and looks up each slot's function in it by name.
 */
#include "foundation/instance/library_procs.h"

#include <dlfcn.h>

namespace orbel {

bool LoadLibraryProcs(TLibraryRecord& record, const std::string& fileName,
                      const std::vector<TProcSlot>& procs) {
  // RTLD_NOW makes functions the library can't resolve fail here, not at their first call.
  record.Module = ::dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (record.Module == nullptr) return false;
  for (const TProcSlot& p : procs) {
    void* proc = ::dlsym(record.Module, p.Name());
    if (proc == nullptr) return false;
    p.Assign(proc);
  }
  return true;
}

}  // namespace orbel
