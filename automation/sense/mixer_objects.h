#pragma once
// The SENSe CORRection OFFSet and RECeiver leaves of channel Ch (index field 0): the scalar
// mixer calibration's standards, thru and power-meter steps, its method, clearing and save;
// the receiver calibration of port Pt (index field 1), its switch and the channel's receiver
// power offset. The acquisitions return pending completions over the starts their SCPI
// commands park on, each owned by its call.
#include "automation/type_library.h"

namespace orbel::automation {

class TSCPI_SENSe_CORRection_OFFSetImpl final : public TSCPI_SENSe_CORRection_OFFSetImplBase {
public:
  com::HRESULT CLEar() override;
};

class TSCPI_SENSe_CORRection_OFFSet_COLLectImpl final : public TSCPI_SENSe_CORRection_OFFSet_COLLectImplBase {
public:
  com::HRESULT CLEar() override;
  com::HRESULT SAVE() override;
};

// Each takes a list of port numbers (p1, p2) whose count is checked first (220), then the
// ports (221), then the channel.
class TSCPI_SENSe_CORRection_OFFSet_COLLect_ACQuireImpl final
    : public TSCPI_SENSe_CORRection_OFFSet_COLLect_ACQuireImplBase {
public:
  com::HRESULT put_LOAD(const com::Variant& value) override;
  com::HRESULT put_OPEN(const com::Variant& value) override;
  com::HRESULT put_SHORt(const com::Variant& value) override;
  com::HRESULT put_THRU(const com::Variant& value) override;
  com::HRESULT put_PMETer(const com::Variant& value) override;
};

// SMIX2 stores the pair as its SCPI command does: two different ports 1 or 2, else 221.
class TSCPI_SENSe_CORRection_OFFSet_COLLect_METHodImpl final
    : public TSCPI_SENSe_CORRection_OFFSet_COLLect_METHodImplBase {
public:
  com::HRESULT put_SMIX2(const com::Variant& value) override;
};

class TSCPI_SENSe_CORRection_RECeiverImpl final : public TSCPI_SENSe_CORRection_RECeiverImplBase {
public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

class TSCPI_SENSe_CORRection_RECeiver_COLLectImpl final : public TSCPI_SENSe_CORRection_RECeiver_COLLectImplBase {
public:
  com::HRESULT put_ACQuire(std::int32_t source) override;
};

class TSCPI_SENSe_CORRection_RECeiver_COLLect_RCHannelImpl final
    : public TSCPI_SENSe_CORRection_RECeiver_COLLect_RCHannelImplBase {
public:
  com::HRESULT ACQuire() override;
};

class TSCPI_SENSe_CORRection_RECeiver_COLLect_TCHannelImpl final
    : public TSCPI_SENSe_CORRection_RECeiver_COLLect_TCHannelImplBase {
public:
  com::HRESULT ACQuire(std::int32_t source) override;
};

// One offset per channel: the port is not used.
class TSCPI_SENSe_CORRection_RECeiver_OFFSetImpl final : public TSCPI_SENSe_CORRection_RECeiver_OFFSetImplBase {
public:
  com::HRESULT get_AMPLitude(double* value) override;
  com::HRESULT put_AMPLitude(double value) override;
};

}  // namespace orbel::automation
