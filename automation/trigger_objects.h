/*
 * Declares three final classes that fill the slots of their ImplBase classes and add no fields, so
 * a setting written through a put_ member lives in the engine and is read back from there.
 */
#pragma once
// TRIGger:SEQuence, its EXTernal and TRIGger:OUTPut (`TSCPI_TRIGger_SEQuenceImpl`,
// `TSCPI_TRIGger_SEQuence_EXTernalImpl`, `TSCPI_TRIGger_OUTPutImpl`): the trigger system of the
// session's one engine ("Analyzer not ready", 240, without one). SINGle and WAIT return their
// completion (automation/trigger_waits.h) instead of waiting here.
#include "automation/type_library.h"

namespace orbel::automation {

class TSCPI_TRIGger_SEQuenceImpl final : public TSCPI_TRIGger_SEQuenceImplBase {
public:
  com::HRESULT get_SOURce(com::Bstr* value) override;
  com::HRESULT put_SOURce(const com::Bstr& value) override;
  // Fires the trigger without following the sweep; SINGle is the member that also reports how the
  // sweep ended.
  com::HRESULT IMMediate() override;
  com::HRESULT SINGle() override;
  // True stands for trigger event 1, false for any other; the put writes 1 or 0.
  com::HRESULT get_POINt(std::int16_t* value) override;
  com::HRESULT put_POINt(std::int16_t value) override;
  // Has no put: the text reflects what the sweep is doing now.
  com::HRESULT get_STATus(com::Bstr* value) override;
  // An unknown target is refused with 220 before any waiting starts.
  com::HRESULT WAIT(const com::Bstr& target) override;
  com::HRESULT get_SCOPe(com::Bstr* value) override;
  com::HRESULT put_SCOPe(const com::Bstr& value) override;
  com::HRESULT get_AVERage(std::int16_t* value) override;
  com::HRESULT put_AVERage(std::int16_t value) override;
};

class TSCPI_TRIGger_SEQuence_EXTernalImpl final : public TSCPI_TRIGger_SEQuence_EXTernalImplBase {
public:
  com::HRESULT get_SLOPe(com::Bstr* value) override;
  com::HRESULT put_SLOPe(const com::Bstr& value) override;
  // A plain number in the engine's unit, where its neighbours are text.
  com::HRESULT get_Delay(double* value) override;
  com::HRESULT put_Delay(double value) override;
  com::HRESULT get_POSition(com::Bstr* value) override;
  com::HRESULT put_POSition(const com::Bstr& value) override;
};

// Like the other two classes, reaches the engine anew on each call.
class TSCPI_TRIGger_OUTPutImpl final : public TSCPI_TRIGger_OUTPutImplBase {
public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
  com::HRESULT get_POLarity(com::Bstr* value) override;
  com::HRESULT put_POLarity(const com::Bstr& value) override;
  com::HRESULT get_FUNCtion(com::Bstr* value) override;
  com::HRESULT put_FUNCtion(const com::Bstr& value) override;
};

}  // namespace orbel::automation
