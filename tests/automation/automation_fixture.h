#pragma once
// What the automation suites share: a registered copy of a type library in a temporary folder
// (late binding reads only registered copies), new nodes of a class, and calls by name as a
// late-binding client makes them.
#include <filesystem>
#include <string>
#include <vector>

#include "automation/dispatch.h"
#include "platform/com/error_info.h"
#include "platform/com/safe_array.h"
#include "platform/com/type_library_lookup.h"
#include "support/temp_dir.h"

namespace orbel::automation::test {

// A text value.
inline com::Variant Text(std::u16string text) { return com::Variant::Text(com::Bstr(std::move(text))); }

// Registers a copy of the description at `source` for the life of the object.
class RegisteredLibraryCopy {
public:
  RegisteredLibraryCopy(const LibraryInfo& library, const std::string& source)
      : library_(library), path_(folder_ / "library.txt") {
    std::filesystem::copy_file(source, path_);
    com::RegisterTypeLibrary(library.libid, library.major, library.minor, path_.string());
  }
  ~RegisteredLibraryCopy() { com::UnregisterTypeLibrary(library_.libid, library_.major, library_.minor); }

private:
  LibraryInfo library_;
  orbel::test::TempDir folder_{"orbel-typelib"};
  std::filesystem::path path_;
};

// A new object of class T holding one reference, as its interface I.
template <class T, class I>
com::ComPtr<I> NewNode() {
  auto node = std::make_unique<T>();
  void* object = nullptr;
  if (com::Failed(node->QueryInterface(I::kIid, &object))) return {};
  node.release();  // owned by its reference count now
  return com::ComPtr<I>::Adopt(static_cast<I*>(object));
}

// A call by name: the name's DISPID, then Invoke with the arguments in the client's order
// (reversed into the call) and, for a put, the value named as such.
inline com::HRESULT CallByName(com::IDispatch& object, std::u16string_view name, std::uint16_t flags,
                               std::vector<com::Variant> args, com::Variant* result, std::uint32_t* argError = nullptr,
                               com::ExcepInfo* excepInfo = nullptr) {
  com::DispId id = 0;
  const com::HRESULT found = object.GetIDsOfNames(com::kNullGuid, &name, 1, 0, &id);
  if (com::Failed(found)) return found;
  std::vector<com::Variant> reversed(args.rbegin(), args.rend());
  const com::DispId putName = com::kDispIdPropertyPut;
  com::DispParams params{reversed.data(), static_cast<std::uint32_t>(reversed.size()), nullptr, 0};
  if (flags & com::kDispatchPropertyPut) {
    params.namedArgs = &putName;
    params.namedCount = 1;
  }
  std::uint32_t unused = 0;
  return object.Invoke(id, com::kNullGuid, 0, flags, &params, result, excepInfo, argError ? argError : &unused);
}

}  // namespace orbel::automation::test
