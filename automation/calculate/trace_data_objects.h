#pragma once
// CALCulate(Ch):SELected:DATA and CALCulate(Ch):TRACe(Tr):DATA: the data arrays of the active
// trace or of trace Tr, one set of members over the conversions of automation/data_conversions.h.
#include "automation/type_library.h"

namespace orbel::automation {

enum class TraceOfNode { Selected, Indexed };

template <class Base, TraceOfNode Which>
class TraceDataMembers : public Base {
public:
  com::HRESULT get_FDATa(com::Variant* value) override;
  com::HRESULT put_FDATa(const com::Variant& value) override;
  com::HRESULT get_FMEMory(com::Variant* value) override;
  com::HRESULT put_FMEMory(const com::Variant& value) override;
  com::HRESULT get_SDATa(com::Variant* value) override;
  com::HRESULT put_SDATa(const com::Variant& value) override;
  com::HRESULT get_SMEMory(com::Variant* value) override;
  com::HRESULT put_SMEMory(const com::Variant& value) override;
  com::HRESULT get_XAXis(com::Variant* value) override;
};

class TSCPI_CALCulate_SELected_DATAImpl final
    : public TraceDataMembers<TSCPI_CALCulate_SELected_DATAImplBase, TraceOfNode::Selected> {};
class TSCPI_CALCulate_TRACe_DATAImpl final
    : public TraceDataMembers<TSCPI_CALCulate_TRACe_DATAImplBase, TraceOfNode::Indexed> {};

}  // namespace orbel::automation
