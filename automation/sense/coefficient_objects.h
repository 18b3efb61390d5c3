#pragma once
// The SENSe CORRection COEFficient leaves of channel Ch (index field 0): the error terms of
// the applied correction and the channel's user terms by name, the method the user terms are
// for with its ports, and their installation. Each member calls what its SCPI command calls,
// under the automation rules of the terms (kAutomationTermRules).
#include "automation/type_library.h"

namespace orbel::automation {

class TSCPI_SENSe_CORRection_COEFficientImpl final : public TSCPI_SENSe_CORRection_COEFficientImplBase {
public:
  com::HRESULT get_DATA(const com::Bstr& name, std::int32_t rpt, std::int32_t spt, com::Variant* value) override;
  com::HRESULT put_DATA(const com::Bstr& name, std::int32_t rpt, std::int32_t spt, const com::Variant& value) override;
  com::HRESULT SAVE() override;
};

// The ports are checked before the channel is looked up.
class TSCPI_SENSe_CORRection_COEFficient_METHodImpl final : public TSCPI_SENSe_CORRection_COEFficient_METHodImplBase {
public:
  com::HRESULT put_ERESponse(const com::Variant& value) override;
  com::HRESULT put_SOLT1(std::int32_t value) override;
  com::HRESULT put_SOLT2(const com::Variant& value) override;
};

class TSCPI_SENSe_CORRection_COEFficient_METHod_RESPonseImpl final
    : public TSCPI_SENSe_CORRection_COEFficient_METHod_RESPonseImplBase {
public:
  com::HRESULT put_OPEN(std::int32_t value) override;
  com::HRESULT put_SHORt(std::int32_t value) override;
  com::HRESULT put_THRU(const com::Variant& value) override;
};

}  // namespace orbel::automation
