#pragma once
// Binding the functions of a library loaded at run time (power-sensor drivers, VISA, module
// enumeration). The owner keeps a record with the library's handle and its function slots;
// it remembers itself whether loading was tried and reports failures.
#include <string>
#include <vector>

namespace orbel {

struct TLibraryRecord {
  void* Module = nullptr;  // the dlopen() handle; the library stays loaded
};

// One function slot and the exported name to bind to it.
class TProcSlot {
public:
  template <class F>
  TProcSlot(F*& slot, const char* name)
      : slot_(&slot), name_(name), assign_([](void* s, void* proc) {
          *static_cast<F**>(s) = reinterpret_cast<F*>(proc);
        }) {}

  const char* Name() const { return name_; }
  void Assign(void* proc) const { assign_(slot_, proc); }

private:
  void* slot_;
  const char* name_;
  void (*assign_)(void*, void*);
};

// Loads the library into record.Module (null when it can't be loaded: false), then binds the
// slots in order; a missing function returns false at once, leaving the later slots as they
// were and the library loaded. True also for no slots.
bool LoadLibraryProcs(TLibraryRecord& record, const std::string& fileName,
                      const std::vector<TProcSlot>& procs);

}  // namespace orbel
