#pragma once
// Late binding of the generated interfaces: each interface's member table (slot order, with
// the Invoke thunk of each member), Invoke by DISPID with argument count, omitted optional
// arguments, coercion and the kind of call checked once here, and the names of the registered
// copy of the library for GetIDsOfNames. A direct call and an Invoke reach the same slot.
#include <cstdint>
#include <string_view>

#include "automation/type_library_description.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"

namespace orbel::automation {

// One argument after coercion to its parameter's type (only the field of that type is set).
struct Argument {
  std::int32_t i4 = 0;
  double r8 = 0.0;
  std::int16_t boolean = 0;
  com::Bstr text;
  com::Variant variant;
};

using MemberThunk = com::HRESULT (*)(com::IDispatch& self, Argument* args, com::Variant* result);

struct ParamInfo {
  const char* name;
  typelib::ValueType type;
  bool optional;
  int defaultValue;
};

struct MemberInfo {
  const char* name;
  com::DispId dispid;
  typelib::MemberKind kind;
  typelib::ValueType value;
  const ParamInfo* params;
  int paramCount;  // a put's value not counted
  MemberThunk thunk;
};

struct LibraryInfo {
  com::Guid libid;
  std::uint16_t major;
  std::uint16_t minor;
};

struct InterfaceInfo {
  const char* name;
  com::Guid iid;
  const MemberInfo* members;
  int memberCount;
  const LibraryInfo* library;
  const char16_t* progId;  // empty for node interfaces
};

// The registered copy of the library, read once per file; null while it is not registered or
// its file does not read as a description.
const typelib::Library* RegisteredLibrary(const LibraryInfo& library);

com::HRESULT GetTypeInfoOf(const InterfaceInfo& info, std::uint32_t index, com::ITypeInfo** out);
com::HRESULT GetIDsOfNamesOf(const InterfaceInfo& info, const std::u16string_view* names, std::uint32_t count,
                             com::DispId* ids);
com::HRESULT InvokeMemberOf(const InterfaceInfo& info, com::IDispatch& self, com::DispId member, std::uint16_t flags,
                            com::DispParams* params, com::Variant* result, com::ExcepInfo* excepInfo,
                            std::uint32_t* argError);

}  // namespace orbel::automation
