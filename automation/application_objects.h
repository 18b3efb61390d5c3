#pragma once
// The eight application classes: what a client creates by ProgID. Each hands out new root
// objects (SCPI), itself (Application), the analyzer's identification (NAME) and the engine's
// ready flag (Ready); the main one (Orbel) also ends the program and shows or hides its main
// window through the main window's rows, as SYSTem:TERMinate, SHOW and HIDE do.
#include "automation/type_library.h"

namespace orbel::automation {

// The members the eight classes share, over the class's own interface I.
template <class Base, class I>
class ApplicationObject : public Base {
public:
  com::HRESULT get_SCPI(ISCPI** result) override;
  com::HRESULT get_Application(I** result) override {
    if (!result) return com::E_POINTER;
    this->AddRef();
    *result = this;
    return com::S_OK;
  }
  com::HRESULT get_NAME(com::Bstr* value) override;
  com::HRESULT get_Ready(std::int16_t* value) override;
};

class TOrbelImpl final : public ApplicationObject<TOrbelImplBase, IOrbel> {
public:
  com::HRESULT TERMinate() override;
  com::HRESULT SHOW() override;
  com::HRESULT HIDE() override;
};
class TKivar739Impl final : public ApplicationObject<TKivar739ImplBase, IKivar739> {};
class TC2683Impl final : public ApplicationObject<TC2683ImplBase, IC2683> {};
class TC2694Impl final : public ApplicationObject<TC2694ImplBase, IC2694> {};
class TTessel617Impl final : public ApplicationObject<TTessel617ImplBase, ITessel617> {};
class TTessel739Impl final : public ApplicationObject<TTessel739ImplBase, ITessel739> {};
class TS7368Impl final : public ApplicationObject<TS7368ImplBase, IS7368> {};
class TS8147Impl final : public ApplicationObject<TS8147ImplBase, IS8147> {};

}  // namespace orbel::automation
