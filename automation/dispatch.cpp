/*
 * Serves late-bound calls on the automation interfaces: type information, name lookup and
 * invocation. RegisteredCopy parses the registered library file and TypeInfoOf finds an interface
 * in it; every entry point goes through them, so an interface whose library is not registered
 * answers TYPE_E_LIBNOTREGISTERED. Names are resolved from the parsed file, whereas InvokeMemberOf
 * finds and checks members by the built-in InterfaceInfo tables, so the dispids of both must
 * agree. The parsed libraries and the last answer are statics shared by the whole process.
 */
#include "automation/dispatch.h"

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "automation/com_text.h"
#include "foundation/text/ascii_case.h"
#include "platform/com/com_object.h"
#include "platform/com/error_info.h"
#include "platform/com/type_library_lookup.h"

namespace orbel::automation {
namespace {

// The type information of one interface of a loaded library. It lives as long as the process
// (the library is read once), so its count only keeps the usual contract.
class LoadedTypeInfo final : public com::ITypeInfo {
public:
  // Keeps a reference into the parsed library, which therefore must already be at its final
  // address.
  explicit LoadedTypeInfo(const typelib::Interface& interface) : interface_(interface) {}

  // Only the IUnknown identifier is granted; for any other the caller's pointer is set to null.
  com::HRESULT QueryInterface(const com::Guid& iid, void** object) override {
    if (!object) return com::E_POINTER;
    *object = iid == com::kIidUnknown ? this : nullptr;
    if (!*object) return com::E_NOINTERFACE;
    AddRef();
    return com::S_OK;
  }
  std::uint32_t AddRef() override { return ++references_; }
  // Reaching zero deletes nothing, because the object is owned by the infos map of its library.
  std::uint32_t Release() override { return --references_; }

  // names[0] is the member and the rest are its parameters. An unknown parameter does not stop the
  // loop: the others still get their positions, and the call as a whole returns
  // DISP_E_UNKNOWNNAME.
  com::HRESULT GetIDsOfNames(const std::u16string_view* names, std::uint32_t count, com::DispId* ids) override {
    if (!names || !ids) return com::E_POINTER;
    if (count == 0) return com::S_OK;
    // Filled in advance so that every id is defined on failure; the parameter loop also recognizes
    // an unmatched name by this value.
    for (std::uint32_t i = 0; i < count; ++i) ids[i] = com::kDispIdUnknown;
    const std::string name = Utf16ToUtf8Text(names[0]);
    const typelib::Member* found = nullptr;
    for (const auto& m : interface_.members) {
      if (SameTextAscii(m.name, name)) {
        found = &m;
        break;
      }
    }
    if (!found) return com::DISP_E_UNKNOWNNAME;
    ids[0] = found->dispid;
    // Parameter names answer their positions.
    com::HRESULT hr = com::S_OK;
    for (std::uint32_t i = 1; i < count; ++i) {
      const std::string param = Utf16ToUtf8Text(names[i]);
      for (std::size_t p = 0; p < found->params.size(); ++p) {
        if (SameTextAscii(found->params[p].name, param)) ids[i] = static_cast<com::DispId>(p);
      }
      if (ids[i] == com::kDispIdUnknown) hr = com::DISP_E_UNKNOWNNAME;
    }
    return hr;
  }
  com::Guid InterfaceId() const override { return interface_.iid; }

private:
  static std::string Utf16ToUtf8Text(std::u16string_view units) { return BstrToUtf8(com::Bstr(std::u16string(units))); }

  const typelib::Interface& interface_;
  std::uint32_t references_ = 0;
};

// The entries of infos refer to elements of library.interfaces, so that list must not be altered
// or moved once infos is filled. The key is the raw bytes of the interface identifier.
struct LoadedLibrary {
  typelib::Library library;
  std::map<std::array<std::uint8_t, 16>, std::unique_ptr<LoadedTypeInfo>> infos;
};

// Each registered file is read once and kept for the life of the process.
std::map<std::string, std::unique_ptr<LoadedLibrary>>& LoadedLibraries() {
  // Held by pointer, so a loaded library keeps its address while the map grows, and pointers
  // handed out earlier remain valid.
  static std::map<std::string, std::unique_ptr<LoadedLibrary>> libraries;
  return libraries;
}

LoadedLibrary* RegisteredCopy(const LibraryInfo& info) {
  // The path is asked for on every call, so a library that is no longer registered yields null
  // even if its file was parsed before.
  const auto path = com::RegisteredTypeLibraryPath(info.libid, info.major, info.minor);
  if (!path) return nullptr;
  // This creates an empty slot for a new path. If reading or parsing fails the slot stays null,
  // and the next call tries the file again.
  auto& loaded = LoadedLibraries()[*path];
  if (!loaded) {
    std::ifstream file(*path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    if (!file) return nullptr;
    auto parsed = typelib::ParseDescription(text.str());
    auto* library = std::get_if<typelib::Library>(&parsed);
    // The file must describe the library asked for; a description with another libid is refused
    // even though it parsed.
    if (!library || library->libid != info.libid) return nullptr;
    loaded = std::make_unique<LoadedLibrary>();
    // The move comes before the loop because each LoadedTypeInfo refers to an interface inside
    // loaded->library.
    loaded->library = std::move(*library);
    for (const auto& i : loaded->library.interfaces) {
      loaded->infos[com::GuidBytes(i.iid)] = std::make_unique<LoadedTypeInfo>(i);
    }
  }
  return loaded.get();
}

LoadedTypeInfo* TypeInfoOf(const InterfaceInfo& info) {
  // Calls come in runs on one interface: the last answer holds until the registrations change.
  struct LastFound {
    const InterfaceInfo* info = nullptr;
    std::uint64_t generation = 0;
    LoadedTypeInfo* typeInfo = nullptr;
  };
  static LastFound last;
  // Taken before the lookup: if the registrations change meanwhile, the stored answer carries the
  // older number and is not reused.
  const std::uint64_t generation = com::TypeLibraryRegistrationGeneration();
  // The key is the address of info, so the tables must be long-lived objects. A null answer is
  // never reused, and an interface not found is searched for again on each call.
  if (last.info == &info && last.generation == generation && last.typeInfo) return last.typeInfo;
  LoadedLibrary* library = RegisteredCopy(*info.library);
  if (!library) return nullptr;
  const auto it = library->infos.find(com::GuidBytes(info.iid));
  LoadedTypeInfo* found = it == library->infos.end() ? nullptr : it->second.get();
  last = {&info, generation, found};
  return found;
}

// Fills only the field of out that belongs to the declared type; the thunk has to read that same
// field.
com::HRESULT Coerce(const com::Variant& value, typelib::ValueType type, Argument& out) {
  switch (type) {
    case typelib::ValueType::I4: return ArgumentToI4(value, out.i4);
    case typelib::ValueType::R8: return ArgumentToR8(value, out.r8);
    case typelib::ValueType::Bool: {
      bool on = false;
      const com::HRESULT hr = ArgumentToBool(value, on);
      out.boolean = on ? com::kVariantTrue : 0;
      return hr;
    }
    case typelib::ValueType::Bstr: return ArgumentToBstr(value, out.text);
    case typelib::ValueType::Variant: out.variant = value; return com::S_OK;
    default: return com::DISP_E_TYPEMISMATCH;
  }
}

// Automation callers mark a skipped optional argument with this error value instead of leaving a
// gap in the list.
bool IsOmitted(const com::Variant& value) {
  return value.Type() == com::VT_ERROR && value.ErrorValue() == com::DISP_E_PARAMNOTFOUND;
}

// A property's get and put can share one dispid, so the search goes on past an entry of the wrong
// kind. With put false, both getters and methods match.
const MemberInfo* FindMember(const InterfaceInfo& info, com::DispId id, bool put, bool& otherKindExists) {
  otherKindExists = false;
  for (int i = 0; i < info.memberCount; ++i) {
    const MemberInfo& m = info.members[i];
    if (m.dispid != id) continue;
    if ((m.kind == typelib::MemberKind::Put) == put) return &m;
    otherKindExists = true;
  }
  return nullptr;
}


// Runs a member for Invoke. The thread's earlier error information is set aside so that only
// what this member reports reaches the caller: a success puts the earlier information back; a
// failure with excepInfo becomes DISP_E_EXCEPTION carrying the member's code and information.
com::HRESULT CallThunk(const MemberInfo& m, com::IDispatch& self, Argument* args, com::Variant* result,
                       com::ExcepInfo* excepInfo) {
  std::optional<com::ErrorInfo> earlier = com::TakeErrorInfo();
  const com::HRESULT hr = m.thunk(self, args, result);
  if (com::Succeeded(hr)) {
    com::SetErrorInfo(std::move(earlier));
    return hr;
  }
  std::optional<com::ErrorInfo> reported = com::TakeErrorInfo();
  // Without excepInfo the caller receives the member's own code, and the details stay in the
  // thread's error information. The earlier information returns only if the member reported none.
  if (!excepInfo) {
    com::SetErrorInfo(reported ? std::move(reported) : std::move(earlier));
    return hr;
  }
  *excepInfo = com::ExcepInfo{};
  excepInfo->scode = hr;
  if (reported) {
    excepInfo->source = std::move(reported->source);
    excepInfo->description = std::move(reported->description);
    excepInfo->helpContext = reported->helpContext;
  } else {
    com::SetErrorInfo(std::move(earlier));
  }
  return com::DISP_E_EXCEPTION;
}
}  // namespace

// The pointer stays valid for the life of the process, since parsed libraries are not discarded.
const typelib::Library* RegisteredLibrary(const LibraryInfo& library) {
  const LoadedLibrary* loaded = RegisteredCopy(library);
  return loaded ? &loaded->library : nullptr;
}

com::HRESULT GetTypeInfoOf(const InterfaceInfo& info, std::uint32_t index, com::ITypeInfo** out) {
  if (!out) return com::E_POINTER;
  *out = nullptr;
  if (index != 0) return com::DISP_E_BADINDEX;
  LoadedTypeInfo* typeInfo = TypeInfoOf(info);
  if (!typeInfo) return com::TYPE_E_LIBNOTREGISTERED;
  // The caller receives a counted reference and is expected to release it.
  typeInfo->AddRef();
  *out = typeInfo;
  return com::S_OK;
}

com::HRESULT GetIDsOfNamesOf(const InterfaceInfo& info, const std::u16string_view* names, std::uint32_t count,
                             com::DispId* ids) {
  if (!names || !ids) return com::E_POINTER;
  try {
    LoadedTypeInfo* typeInfo = TypeInfoOf(info);
    if (!typeInfo) return com::TYPE_E_LIBNOTREGISTERED;
    return typeInfo->GetIDsOfNames(names, count, ids);
  } catch (const std::bad_alloc&) {
    return com::E_OUTOFMEMORY;
  }
}

com::HRESULT InvokeMemberOf(const InterfaceInfo& info, com::IDispatch& self, com::DispId member, std::uint16_t flags,
                            com::DispParams* params, com::Variant* result, com::ExcepInfo* excepInfo,
                            std::uint32_t* argError) {
  if (!params || (params->argCount > 0 && !params->args)) return com::E_POINTER;
  try {
    // The type information itself is not used for the call; this only makes an unregistered
    // library fail here as it does in name lookup.
    if (!TypeInfoOf(info)) return com::TYPE_E_LIBNOTREGISTERED;
    const bool put = (flags & (com::kDispatchPropertyPut | com::kDispatchPropertyPutRef)) != 0;
    bool otherKind = false;
    const MemberInfo* m = FindMember(info, member, put, otherKind);
    if (!m) return com::DISP_E_MEMBERNOTFOUND;  // also a put on a read-only property
    // A getter may also be called with the method flag alone, as some callers do not distinguish
    // the two; a method, checked next, insists on the method flag.
    if (!put && m->kind == typelib::MemberKind::Get && !(flags & (com::kDispatchPropertyGet | com::kDispatchMethod))) {
      return com::DISP_E_MEMBERNOTFOUND;
    }
    if (!put && m->kind == typelib::MemberKind::Method && !(flags & com::kDispatchMethod)) {
      return com::DISP_E_MEMBERNOTFOUND;
    }
    // The only named argument is a put's value.
    const bool namedValue = put && params->namedCount == 1 && params->namedArgs &&
                            params->namedArgs[0] == com::kDispIdPropertyPut;
    // A put without any named argument also passes, and its value is still taken from args[0].
    if (params->namedCount > 0 && !namedValue) return com::DISP_E_NONAMEDARGS;

    const std::uint32_t total = static_cast<std::uint32_t>(m->paramCount) + (put ? 1 : 0);
    std::uint32_t required = 0;
    for (int p = 0; p < m->paramCount; ++p) {
      // The last mandatory parameter sets the minimum: (mandatory, optional) requires 1 argument,
      // but (mandatory, optional, mandatory) requires 3, the middle one being passed as omitted.
      if (!m->params[p].optional) required = static_cast<std::uint32_t>(p) + 1;
    }
    if (put) required = total;  // the value and every index before it
    const std::uint32_t given = params->argCount;
    if (given > total || given < required) return com::DISP_E_BADPARAMCOUNT;

    Argument args[8];  // the generator refuses a member with more
    if (total > std::size(args)) return com::E_UNEXPECTED;
    // The value of a put stands first (named), the positional ones last-first.
    const std::uint32_t positional = put ? given - 1 : given;
    // For a get with three arguments, position 0 reads args[2] and position 2 reads args[0]. For a
    // put with one index, given is 2, positional is 1, and position 0 reads args[1]. The
    // subtraction for a put cannot wrap, because required is then at least 1.
    const std::uint32_t firstPositional = put ? 1 : 0;
    for (int p = 0; p < m->paramCount; ++p) {
      const auto position = static_cast<std::uint32_t>(p);
      const ParamInfo& param = m->params[p];
      const com::Variant* arg =
          position < positional ? &params->args[firstPositional + positional - 1 - position] : nullptr;
      if (!arg || IsOmitted(*arg)) {
        if (!param.optional) return com::DISP_E_PARAMNOTOPTIONAL;
        // The default goes into the numeric, boolean and variant fields alike, so the thunk finds
        // it in whichever of them the parameter's type uses.
        args[p].i4 = param.defaultValue;
        args[p].r8 = param.defaultValue;
        args[p].boolean = param.defaultValue != 0 ? com::kVariantTrue : 0;
        args[p].variant = com::Variant::I4(param.defaultValue);
        continue;
      }
      const com::HRESULT hr = Coerce(*arg, param.type, args[p]);
      if (com::Failed(hr)) {
        // The index reported is the place in the caller's reversed array: a bad first argument of
        // three gives 2.
        if (argError) *argError = static_cast<std::uint32_t>(arg - params->args);
        return hr;
      }
    }
    if (put) {
      // The value stands first in the caller's array but goes last in args, after all the index
      // parameters.
      const com::HRESULT hr = Coerce(params->args[0], m->value, args[m->paramCount]);
      if (com::Failed(hr)) {
        if (argError) *argError = 0;
        return hr;
      }
    }
    // Gives the thunk a variant to write to even when the caller wants no result.
    com::Variant discarded;
    return CallThunk(*m, self, args, result ? result : &discarded, excepInfo);
  } catch (const std::bad_alloc&) {
    return com::E_OUTOFMEMORY;
  } catch (...) {
    return com::E_FAIL;
  }
}

}  // namespace orbel::automation
