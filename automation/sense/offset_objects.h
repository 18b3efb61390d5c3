#pragma once
// The SENSe OFFSet leaves of channel Ch (index field 0): the offset mode and type, each
// frequency's multiplier, divisor, offset, start, stop and point list (PORT Pt: index field 1;
// SOURce: frequency 0; RECeiver: frequency 1), and the offset adjustment. Each member calls
// what its SCPI SENSe:OFFSet command calls.
#include "automation/type_library.h"

namespace orbel::automation {

class TSCPI_SENSe_OFFSetImpl final : public TSCPI_SENSe_OFFSetImplBase {
public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
  com::HRESULT get_TYPE(com::Bstr* value) override;
  com::HRESULT put_TYPE(const com::Bstr& value) override;
};

// Which of a channel's two offset frequencies a FREQuency object addresses, and its list.
enum class OffsetFrequencyNode { Port, Source, Receiver };

// The eleven members the three FREQuency interfaces share.
template <class Base, OffsetFrequencyNode Node>
class OffsetFrequencyLeaves : public Base {
public:
  com::HRESULT get_DATA(com::Variant* value) override;
  com::HRESULT get_DIVisor(double* value) override;
  com::HRESULT put_DIVisor(double value) override;
  com::HRESULT get_MULTiplier(double* value) override;
  com::HRESULT put_MULTiplier(double value) override;
  com::HRESULT get_OFFSet(double* value) override;
  com::HRESULT put_OFFSet(double value) override;
  com::HRESULT get_STARt(double* value) override;
  com::HRESULT put_STARt(double value) override;
  com::HRESULT get_STOP(double* value) override;
  com::HRESULT put_STOP(double value) override;

private:
  int FrequencyIndex() const;
};

class TSCPI_SENSe_OFFSet_PORT_FREQuencyImpl final
    : public OffsetFrequencyLeaves<TSCPI_SENSe_OFFSet_PORT_FREQuencyImplBase, OffsetFrequencyNode::Port> {};
class TSCPI_SENSe_OFFSet_SOURce_FREQuencyImpl final
    : public OffsetFrequencyLeaves<TSCPI_SENSe_OFFSet_SOURce_FREQuencyImplBase, OffsetFrequencyNode::Source> {};
class TSCPI_SENSe_OFFSet_RECeiver_FREQuencyImpl final
    : public OffsetFrequencyLeaves<TSCPI_SENSe_OFFSet_RECeiver_FREQuencyImplBase, OffsetFrequencyNode::Receiver> {};

// PORT takes one port number as SENSe:OFFSet:ADJust:PORTs does (220 for any other) and reads
// the selected one; EXECute does nothing without a ready engine, as its command.
class TSCPI_SENSe_OFFSet_ADJustImpl final : public TSCPI_SENSe_OFFSet_ADJustImplBase {
public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
  com::HRESULT get_PORT(std::int32_t* value) override;
  com::HRESULT put_PORT(std::int32_t value) override;
  com::HRESULT get_Value(double* value) override;
  com::HRESULT put_Value(double value) override;
  com::HRESULT EXECute() override;
};

class TSCPI_SENSe_OFFSet_ADJust_CONTinuousImpl final : public TSCPI_SENSe_OFFSet_ADJust_CONTinuousImplBase {
public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
  com::HRESULT get_PERiod(std::int32_t* value) override;
  com::HRESULT put_PERiod(std::int32_t value) override;
};

}  // namespace orbel::automation
