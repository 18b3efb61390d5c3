#pragma once
// The SENSe leaves of channel Ch's sweep (index field 0): averaging, IF bandwidth, the
// frequencies and their list, the segment table as one list, sweep type, points, point time and
// reverse sweep, the reference oscillator and the receiver data by wave name. Each member calls
// what its SCPI SENSe command calls.
#include "automation/type_library.h"

namespace orbel::automation {

// At most this many rows in SEGMent.DATA (the SCPI list is bounded by the point capacity).
inline constexpr int kAutomationMaxSegments = 1601;

class TSCPI_SENSe_AVERageImpl final : public TSCPI_SENSe_AVERageImplBase {
public:
  com::HRESULT CLEar() override;
  com::HRESULT get_COUNt(std::int32_t* value) override;
  com::HRESULT put_COUNt(std::int32_t value) override;
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

class TSCPI_SENSe_BANDwidthImpl final : public TSCPI_SENSe_BANDwidthImplBase {
public:
  com::HRESULT get_RESolution(double* value) override;
  com::HRESULT put_RESolution(double value) override;
};

class TSCPI_SENSe_FREQuencyImpl final : public TSCPI_SENSe_FREQuencyImplBase {
public:
  com::HRESULT get_CENTer(double* value) override;
  com::HRESULT put_CENTer(double value) override;
  com::HRESULT get_CW(double* value) override;
  com::HRESULT put_CW(double value) override;
  com::HRESULT get_DATA(com::Variant* value) override;
  com::HRESULT get_SPAN(double* value) override;
  com::HRESULT put_SPAN(double value) override;
  com::HRESULT get_STARt(double* value) override;
  com::HRESULT put_STARt(double value) override;
  com::HRESULT get_STOP(double* value) override;
  com::HRESULT put_STOP(double value) override;
};

class TSCPI_SENSe_SEGMentImpl final : public TSCPI_SENSe_SEGMentImplBase {
public:
  com::HRESULT get_DATA(com::Variant* value) override;
  com::HRESULT put_DATA(const com::Variant& value) override;
};

class TSCPI_SENSe_SWEepImpl final : public TSCPI_SENSe_SWEepImplBase {
public:
  com::HRESULT get_POINts(std::int32_t* value) override;
  com::HRESULT put_POINts(std::int32_t value) override;
  com::HRESULT get_TYPE(com::Bstr* value) override;
  com::HRESULT put_TYPE(const com::Bstr& value) override;
};

class TSCPI_SENSe_SWEep_POINtImpl final : public TSCPI_SENSe_SWEep_POINtImplBase {
public:
  com::HRESULT get_TIME(double* value) override;
  com::HRESULT put_TIME(double value) override;
};

class TSCPI_SENSe_SWEep_REVerseImpl final : public TSCPI_SENSe_SWEep_REVerseImplBase {
public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

// The engine's, whichever channel names it: it answers for a channel not in use too.
class TSCPI_SENSe_ROSCillatorImpl final : public TSCPI_SENSe_ROSCillatorImplBase {
public:
  com::HRESULT get_SOURce(com::Bstr* value) override;
  com::HRESULT put_SOURce(const com::Bstr& value) override;
};

// The channel is looked up (201) before the name is parsed (220).
class TSCPI_SENSe_DATAImpl final : public TSCPI_SENSe_DATAImplBase {
public:
  com::HRESULT get_CORRdata(const com::Bstr& name, com::Variant* value) override;
  com::HRESULT get_RAWData(const com::Bstr& name, com::Variant* value) override;
};

}  // namespace orbel::automation
