#pragma once
// The frame of every automation object of the tree: its reference count, up to three 0-based
// index fields and nothing else (members find their model objects anew through the checked
// accessors), the interface map (IUnknown, IDispatch and its own interface, one pointer) and
// late binding through the registered type library. Node getters create children here.
#include <array>
#include <cstdint>
#include <limits>
#include <memory>

#include "automation/com_errors.h"
#include "automation/dispatch.h"
#include "foundation/abort.h"
#include "platform/com/com_object.h"

namespace orbel {
struct AnalyzerContext;
}

namespace orbel::automation {

// Index fields hold the client's number minus 1 computed in 64 bits, so every client number
// keeps its meaning: one out of range stays out of range.
using NodeIndices = std::array<std::int64_t, 3>;

// A stored index as the model's accessors take it; a value beyond int stays beyond any count.
inline int ModelIndex(std::int64_t stored) {
  if (stored < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  if (stored > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(stored);
}

// A client's 1-based number (a port, a slot, a subclass) as a model index, reduced in 64 bits:
// -2^31 stays out of range instead of overflowing.
inline int NumberToModelIndex(std::int32_t number) { return ModelIndex(std::int64_t{number} - 1); }

template <class I>
class NodeObject : public I, protected com::ComObjectBase {
public:
  com::HRESULT QueryInterface(const com::Guid& iid, void** object) override {
    if (!object) return com::E_POINTER;
    if (iid == com::kIidUnknown || iid == com::kIidDispatch || iid == I::kIid) {
      *object = static_cast<I*>(this);
      AddRef();
      return com::S_OK;
    }
    *object = nullptr;
    return com::E_NOINTERFACE;
  }
  std::uint32_t AddRef() override { return AddReference(); }
  std::uint32_t Release() override { return ReleaseReference(); }

  com::HRESULT GetTypeInfoCount(std::uint32_t* count) override {
    if (!count) return com::E_POINTER;
    *count = 1;
    return com::S_OK;
  }
  com::HRESULT GetTypeInfo(std::uint32_t index, std::uint32_t, com::ITypeInfo** info) override {
    return GetTypeInfoOf(I::kInfo, index, info);
  }
  com::HRESULT GetIDsOfNames(const com::Guid&, const std::u16string_view* names, std::uint32_t count, std::uint32_t,
                             com::DispId* ids) override {
    return GetIDsOfNamesOf(I::kInfo, names, count, ids);
  }
  com::HRESULT Invoke(com::DispId member, const com::Guid&, std::uint32_t, std::uint16_t flags, com::DispParams* params,
                      com::Variant* result, com::ExcepInfo* excepInfo, std::uint32_t* argError) override {
    return InvokeMemberOf(I::kInfo, *this, member, flags, params, result, excepInfo, argError);
  }

  NodeIndices& Indices() { return indices_; }
  const NodeIndices& Indices() const { return indices_; }
  // The model index held in field 0, 1 or 2.
  int Index(int field) const { return ModelIndex(indices_[field]); }
  // The session the object's members act on, handed down from the application object that
  // made its root; null where a tool or test made it without one (the installed modules).
  const AnalyzerContext* Context() const { return context_; }
  void SetContext(const AnalyzerContext* context) { context_ = context; }

  // Runs a member's body under the error convention of this interface.
  template <class Body>
  com::HRESULT Guard(Body&& body) const noexcept {
    return GuardMember(I::kIid, std::forward<Body>(body), I::kInfo.progId);
  }

private:
  NodeIndices indices_{};
  const AnalyzerContext* context_ = nullptr;
};

struct NodeIndexCheck {
  int low;
  int high;
  int number;
  const char* message;
};

// The body of every node getter: refuses a null result and, where the getter checks its index,
// an index outside its range, before anything is created; then a new child copies the first
// `copy` index fields of its parent and stores the index parameter minus 1 in the next one; it
// shares its parent's session.
template <class Child, class ChildInterface>
com::HRESULT CreateChildNode(const InterfaceInfo& parentInfo, const NodeIndices& parent,
                             const AnalyzerContext* context, int copy, const std::int32_t* index,
                             const NodeIndexCheck* check, ChildInterface** result) noexcept {
  if (!result) return com::E_POINTER;
  *result = nullptr;
  return GuardMember(
      parentInfo.iid,
      [&] {
        // The type library's description gives each checked getter its own number and text.
        if (check && index && (*index < check->low || *index > check->high)) throw EAbort(check->message, check->number);
        auto child = std::make_unique<Child>();
        child->SetContext(context);
        NodeIndices& fields = child->Indices();
        for (int i = 0; i < copy; ++i) fields[i] = parent[i];
        if (index) fields[copy] = std::int64_t{*index} - 1;
        void* object = nullptr;
        const com::HRESULT hr = child->QueryInterface(ChildInterface::kIid, &object);
        if (com::Failed(hr)) return hr;
        child.release();  // the reference the query added owns it now
        *result = static_cast<ChildInterface*>(object);
        return com::S_OK;
      },
      parentInfo.progId);
}

}  // namespace orbel::automation
