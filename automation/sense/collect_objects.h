#pragma once
// The COLLect leaves of channel Ch (index field 0): the method and its ports, the acquisition
// of each standard (a pending completion, so other clients are served while it measures), the
// subclass, the standard data written and read, the save and the clearing of the measured
// standards. Each member calls what its SCPI command calls; a port pair arrives as an array
// (exactly two numbers, 220; ports 221), and data gets of nothing give an empty array.
#include "automation/type_library.h"

namespace orbel::automation {

class TSCPI_SENSe_CORRection_COLLectImpl final : public TSCPI_SENSe_CORRection_COLLectImplBase {
 public:
  com::HRESULT CLEar() override;
  com::HRESULT SAVE() override;
};

// Ports first, then the channel, then the measurement started for this call's own owner.
class TSCPI_SENSe_CORRection_COLLect_ACQuireImpl final : public TSCPI_SENSe_CORRection_COLLect_ACQuireImplBase {
 public:
  com::HRESULT put_ISOLation(const com::Variant& ports) override;
  com::HRESULT put_LOAD(std::int32_t port) override;
  com::HRESULT put_OPEN(std::int32_t port) override;
  com::HRESULT put_SHORt(std::int32_t port) override;
  com::HRESULT put_THRU(const com::Variant& ports) override;
  com::HRESULT get_SUBClass(std::int32_t* value) override;
  com::HRESULT put_SUBClass(std::int32_t value) override;
  com::HRESULT put_TRLLine(const com::Variant& ports) override;
  com::HRESULT put_TRLReflect(std::int32_t port) override;
  com::HRESULT put_TRLThru(const com::Variant& ports) override;
};

class TSCPI_SENSe_CORRection_COLLect_METHodImpl final : public TSCPI_SENSe_CORRection_COLLect_METHodImplBase {
 public:
  com::HRESULT put_ERESponse(const com::Variant& ports) override;
  com::HRESULT put_SOLT1(std::int32_t port) override;
  com::HRESULT put_SOLT2(const com::Variant& ports) override;
  com::HRESULT get_TYPE(com::Bstr* value) override;
  com::HRESULT put_TRL2(const com::Variant& ports) override;
};

class TSCPI_SENSe_CORRection_COLLect_METHod_RESPonseImpl final
    : public TSCPI_SENSe_CORRection_COLLect_METHod_RESPonseImplBase {
 public:
  com::HRESULT put_OPEN(std::int32_t port) override;
  com::HRESULT put_SHORt(std::int32_t port) override;
  com::HRESULT put_THRU(const com::Variant& ports) override;
};

// A put tests its ports, converts its array (pairs; an odd last value left out), then finds
// the channel; ISOLation finds the channel before the conversion.
class TSCPI_SENSe_CORRection_COLLect_DATAImpl final : public TSCPI_SENSe_CORRection_COLLect_DATAImplBase {
 public:
  com::HRESULT get_ISOLation(std::int32_t r, std::int32_t s, com::Variant* value) override;
  com::HRESULT put_ISOLation(std::int32_t r, std::int32_t s, const com::Variant& value) override;
  com::HRESULT get_LOAD(std::int32_t port, com::Variant* value) override;
  com::HRESULT put_LOAD(std::int32_t port, const com::Variant& value) override;
  com::HRESULT get_OPEN(std::int32_t port, com::Variant* value) override;
  com::HRESULT put_OPEN(std::int32_t port, const com::Variant& value) override;
  com::HRESULT get_SHORt(std::int32_t port, com::Variant* value) override;
  com::HRESULT put_SHORt(std::int32_t port, const com::Variant& value) override;
};

class TSCPI_SENSe_CORRection_COLLect_DATA_THRUImpl final : public TSCPI_SENSe_CORRection_COLLect_DATA_THRUImplBase {
 public:
  com::HRESULT get_MATCh(std::int32_t r, std::int32_t s, com::Variant* value) override;
  com::HRESULT put_MATCh(std::int32_t r, std::int32_t s, const com::Variant& value) override;
  com::HRESULT get_TRANsmission(std::int32_t r, std::int32_t s, com::Variant* value) override;
  com::HRESULT put_TRANsmission(std::int32_t r, std::int32_t s, const com::Variant& value) override;
};

}  // namespace orbel::automation
