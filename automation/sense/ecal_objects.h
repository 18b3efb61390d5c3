#pragma once
// The ECAL leaves of channel Ch (index field 0): the module calibrations, the orientation
// search and the confidence check (each a pending completion over the procedure's start, so
// other clients are served while it runs; its failure comes back as the procedure recorded
// it), the orientation table, the options and the characterization of the session's module
// front end. Each member calls what its SCPI ECAL command calls.
#include "automation/type_library.h"

namespace orbel::automation {

// INFormation without a front end answers the empty text; UCHar takes "CHAR0".."CHAR3" exactly.
class TSCPI_SENSe_CORRection_COLLect_ECALImpl final : public TSCPI_SENSe_CORRection_COLLect_ECALImplBase {
 public:
  com::HRESULT get_INFormation(com::Bstr* value) override;
  com::HRESULT get_Path(std::int32_t analyzerPort, std::int32_t* value) override;
  com::HRESULT put_Path(std::int32_t analyzerPort, std::int32_t value) override;
  com::HRESULT put_SOLT1(std::int32_t port) override;
  com::HRESULT put_SOLT2(const com::Variant& ports) override;
  com::HRESULT get_UCHar(com::Bstr* value) override;
  com::HRESULT put_UCHar(const com::Bstr& value) override;
  com::HRESULT put_ERESponse(const com::Variant& ports) override;
};

// The STATe gets never fail: without a front end they read 0.
class TSCPI_SENSe_CORRection_COLLect_ECAL_ORIentationImpl final
    : public TSCPI_SENSe_CORRection_COLLect_ECAL_ORIentationImplBase {
 public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
  com::HRESULT EXECute() override;
};

class TSCPI_SENSe_CORRection_COLLect_ECAL_UTHRuImpl final : public TSCPI_SENSe_CORRection_COLLect_ECAL_UTHRuImplBase {
 public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

class TSCPI_SENSe_CORRection_COLLect_ECAL_CCHeckImpl final : public TSCPI_SENSe_CORRection_COLLect_ECAL_CCHeckImplBase {
 public:
  com::HRESULT ACQuire() override;
};

}  // namespace orbel::automation
