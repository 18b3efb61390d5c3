#pragma once
// The SERVice branch: the analyzer's fixed counts and limits, the active channel, trace and
// marker, the receiver's correction and linearization, the engine's service writes and the
// service object's RF and LO power control, factory sweeps and synthesizer delay. Each member
// is the operation its SCPI command calls; the node indices are used only where a member
// names them (the TRACe and MARKer nodes' channel and trace).
#include "automation/type_library.h"

namespace orbel::automation {

class TSCPI_SERVice_PORTImpl final : public TSCPI_SERVice_PORTImplBase {
public:
  com::HRESULT get_COUNt(std::int32_t* value) override;
};

class TSCPI_SERVice_CHANnelImpl final : public TSCPI_SERVice_CHANnelImplBase {
public:
  // The active channel window's number, whatever the node's channel.
  com::HRESULT get_ACTive(std::int32_t* value) override;
  com::HRESULT get_COUNt(std::int32_t* value) override;
};

class TSCPI_SERVice_CHANnel_TRACeImpl final : public TSCPI_SERVice_CHANnel_TRACeImplBase {
public:
  // The node's channel's active trace number (201 for a channel not in use).
  com::HRESULT get_ACTive(std::int32_t* value) override;
  com::HRESULT get_COUNt(std::int32_t* value) override;
};

class TSCPI_SERVice_CHANnel_TRACe_MARKerImpl final : public TSCPI_SERVice_CHANnel_TRACe_MARKerImplBase {
public:
  // The active marker's number, 0 when the trace has no marker on.
  com::HRESULT get_ACTive(std::int32_t* value) override;
};

class TSCPI_SERVice_SWEepImpl final : public TSCPI_SERVice_SWEepImplBase {
public:
  com::HRESULT get_POINts(std::int32_t* value) override;
};

class TSCPI_SERVice_SWEep_FREQuencyImpl final : public TSCPI_SERVice_SWEep_FREQuencyImplBase {
public:
  com::HRESULT get_MAXimum(double* value) override;
  com::HRESULT get_MINimum(double* value) override;
  com::HRESULT FACTory() override;
  com::HRESULT FACTory2() override;
};

class TSCPI_SERVice_LOCTLImpl final : public TSCPI_SERVice_LOCTLImplBase {
public:
  // The engine takes neither write: 200 "Execution Error", no file opened.
  com::HRESULT put_SLOPe(const com::Bstr& value) override;
  com::HRESULT put_PWRCal(const com::Bstr& value) override;
};

// Read-only in effect: the puts give 220 "Execution error".
class TSCPI_SERVice_LOCTL_DACImpl final : public TSCPI_SERVice_LOCTL_DACImplBase {
public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
  com::HRESULT get_Value(std::int32_t* value) override;
  com::HRESULT put_Value(std::int32_t value) override;
};

class TSCPI_SERVice_RFCTLImpl final : public TSCPI_SERVice_RFCTLImplBase {
public:
  com::HRESULT put_SLOPe(const com::Bstr& value) override;
};

// As LOCTL:DAC: read-only in effect.
class TSCPI_SERVice_RFCTL_FLTDACImpl final : public TSCPI_SERVice_RFCTL_FLTDACImplBase {
public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
  com::HRESULT get_Value(std::int32_t* value) override;
  com::HRESULT put_Value(std::int32_t value) override;
};

class TSCPI_SERVice_RFCTL_POWerImpl final : public TSCPI_SERVice_RFCTL_POWerImplBase {
public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
  com::HRESULT get_ATTen(std::int32_t* value) override;
  com::HRESULT put_ATTen(std::int32_t value) override;
  com::HRESULT get_DAC(std::int32_t* value) override;
  com::HRESULT put_DAC(std::int32_t value) override;
  com::HRESULT get_ATTMeander(std::int16_t* value) override;
  com::HRESULT put_ATTMeander(std::int16_t value) override;
  com::HRESULT get_ATTRamp(std::int16_t* value) override;
  com::HRESULT put_ATTRamp(std::int16_t value) override;
  com::HRESULT get_ATT2(std::int32_t* value) override;
  com::HRESULT put_ATT2(std::int32_t value) override;
  com::HRESULT get_DACMeander(std::int16_t* value) override;
  com::HRESULT put_DACMeander(std::int16_t value) override;
  com::HRESULT get_DACRamp(std::int16_t* value) override;
  com::HRESULT put_DACRamp(std::int16_t value) override;
  com::HRESULT get_DAC2(std::int32_t* value) override;
  com::HRESULT put_DAC2(std::int32_t value) override;
};

class TSCPI_SERVice_RECeiver_CORRectionImpl final : public TSCPI_SERVice_RECeiver_CORRectionImplBase {
public:
  // Always on: the put keeps it.
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

// The engine measures no linearity tables: the puts give 220 "Execution error".
class TSCPI_SERVice_RECeiver_LINearizationImpl final : public TSCPI_SERVice_RECeiver_LINearizationImplBase {
public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
  com::HRESULT put_DATA(const com::Variant& value) override;
};

class TSCPI_SERVice_SYNThesizer_DELayImpl final : public TSCPI_SERVice_SYNThesizer_DELayImplBase {
public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
  // Seconds; a non-finite value is ignored.
  com::HRESULT get_Value(double* value) override;
  com::HRESULT put_Value(double value) override;
};

}  // namespace orbel::automation
