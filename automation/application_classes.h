#pragma once
// The server's object map: the eight application classes in their order, each with its
// identifiers, its ProgID and the creation of a new object for a client.
#include <span>
#include <string>

#include "automation/dispatch.h"
#include "platform/com/unknown.h"

namespace orbel {
struct AnalyzerContext;
}

namespace orbel::automation {

struct ApplicationClass {
  const InterfaceInfo* info;  // the class's interface (its IID, members and ProgID)
  com::Guid clsid;
  const char* coclass;
  const char* progId;
  // A new object on that session asked for iid: S_OK with one reference in *object, or why not.
  com::HRESULT (*create)(const AnalyzerContext* context, const com::Guid& iid, void** object);
};

std::span<const ApplicationClass> ApplicationClasses();
// The class of that CLSID; null for any other.
const ApplicationClass* FindApplicationClass(const com::Guid& clsid);

}  // namespace orbel::automation
