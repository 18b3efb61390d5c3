#include "automation/application_classes.h"

#include <memory>

#include "automation/application_objects.h"

namespace orbel::automation {
namespace {

// The standard creation: a new object, kept only when it has the interface asked for.
template <class T>
com::HRESULT CreateApplicationObject(const AnalyzerContext* context, const com::Guid& iid, void** object) {
  if (!object) return com::E_POINTER;
  *object = nullptr;
  auto created = std::make_unique<T>();
  created->SetContext(context);
  const com::HRESULT hr = created->QueryInterface(iid, object);
  if (com::Failed(hr)) return hr;  // the object goes again, and its module lock with it
  created.release();  // owned by the reference the query added
  return com::S_OK;
}

template <class T, class I>
constexpr ApplicationClass ClassOf(const char* coclass, const char* progId) {
  return ApplicationClass{&I::kInfo, I::kClsid, coclass, progId, &CreateApplicationObject<T>};
}

}  // namespace

std::span<const ApplicationClass> ApplicationClasses() {
  static const ApplicationClass classes[] = {
      ClassOf<TOrbelImpl, IOrbel>("Orbel", "Orbel.Application"),
      ClassOf<TKivar739Impl, IKivar739>("Kivar739", "Kivar739.Application"),
      ClassOf<TC2683Impl, IC2683>("C2683", "C2683.Application"),
      ClassOf<TC2694Impl, IC2694>("C2694", "C2694.Application"),
      ClassOf<TTessel617Impl, ITessel617>("Tessel617", "Tessel617.Application"),
      ClassOf<TTessel739Impl, ITessel739>("Tessel739", "Tessel739.Application"),
      ClassOf<TS7368Impl, IS7368>("S7368", "S7368.Application"),
      ClassOf<TS8147Impl, IS8147>("S8147", "S8147.Application"),
  };
  return classes;
}

const ApplicationClass* FindApplicationClass(const com::Guid& clsid) {
  for (const ApplicationClass& c : ApplicationClasses())
    if (c.clsid == clsid) return &c;
  return nullptr;
}

}  // namespace orbel::automation
