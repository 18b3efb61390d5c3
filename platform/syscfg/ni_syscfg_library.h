#pragma once
// The vendor's system configuration library, loaded for one enumeration and released with the
// object: binds its ten entry points by name, stopping at the first missing one.
#include <cstdint>
#include <string>

namespace orbel::platform {

using NiSysCfgStatus = std::int32_t;
using NiSysCfgHandle = void*;

extern "C" {
using NiSysCfgInitializeSessionFn = NiSysCfgStatus (*)(const char* target, const char* user, const char* password,
                                                       int language, int forceRefresh, unsigned timeoutMs,
                                                       NiSysCfgHandle* expertEnum, NiSysCfgHandle* session);
using NiSysCfgCreateFilterFn = NiSysCfgStatus (*)(NiSysCfgHandle session, NiSysCfgHandle* filter);
using NiSysCfgSetFilterPropertyFn = NiSysCfgStatus (*)(NiSysCfgHandle filter, int property, ...);
using NiSysCfgFindHardwareFn = NiSysCfgStatus (*)(NiSysCfgHandle session, int mode, NiSysCfgHandle filter,
                                                  const char* expertNames, NiSysCfgHandle* resources);
using NiSysCfgNextResourceFn = NiSysCfgStatus (*)(NiSysCfgHandle session, NiSysCfgHandle resources,
                                                  NiSysCfgHandle* resource);
using NiSysCfgGetResourceIndexedPropertyFn = NiSysCfgStatus (*)(NiSysCfgHandle resource, int property,
                                                                unsigned index, void* value);
using NiSysCfgGetResourcePropertyFn = NiSysCfgStatus (*)(NiSysCfgHandle resource, int property, void* value);
using NiSysCfgCloseHandleFn = NiSysCfgStatus (*)(NiSysCfgHandle handle);
using NiSysCfgGetStatusDescriptionFn = NiSysCfgStatus (*)(NiSysCfgHandle session, NiSysCfgStatus status,
                                                          char** description);
using NiSysCfgFreeDetailedStringFn = NiSysCfgStatus (*)(char* text);
}

class TNiSysCfgDll {
public:
  TNiSysCfgDll() = default;
  ~TNiSysCfgDll();
  TNiSysCfgDll(const TNiSysCfgDll&) = delete;
  TNiSysCfgDll& operator=(const TNiSysCfgDll&) = delete;

  // $ORBEL_NISYSCFG_LIBRARY, else the vendor's library. Tries again on every call until loaded.
  bool Load();
  bool loaded() const { return loaded_; }

  NiSysCfgInitializeSessionFn InitializeSession = nullptr;
  NiSysCfgCreateFilterFn CreateFilter = nullptr;
  NiSysCfgSetFilterPropertyFn SetFilterProperty = nullptr;
  NiSysCfgFindHardwareFn FindHardware = nullptr;
  NiSysCfgNextResourceFn NextResource = nullptr;
  NiSysCfgGetResourceIndexedPropertyFn GetResourceIndexedProperty = nullptr;
  NiSysCfgGetResourcePropertyFn GetResourceProperty = nullptr;
  NiSysCfgCloseHandleFn CloseHandle = nullptr;
  NiSysCfgGetStatusDescriptionFn GetStatusDescription = nullptr;
  NiSysCfgFreeDetailedStringFn FreeDetailedString = nullptr;

private:
  void* handle_ = nullptr;
  bool loaded_ = false;
};

}  // namespace orbel::platform
