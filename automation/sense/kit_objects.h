#pragma once
// The CKIT leaves: the kit library's selected slot, the selected kit's label and reset, its
// class entries under the selected order, and the standards of the selected kit (standard
// number - 1 in index field 0, checked 1..30 when the object is made). The kit library is
// one for every channel. Each member calls what its SCPI CKIT command calls.
#include "automation/type_library.h"

namespace orbel::automation {

class TSCPI_SENSe_CORRection_COLLect_CKITImpl final : public TSCPI_SENSe_CORRection_COLLect_CKITImplBase {
 public:
  com::HRESULT get_LABel(com::Bstr* value) override;
  com::HRESULT put_LABel(const com::Bstr& value) override;
  com::HRESULT RESet() override;
  com::HRESULT get_SELect(std::int32_t* value) override;
  com::HRESULT put_SELect(std::int32_t value) override;
};

// The ports are checked here (221, the two of a pair different, the pair getters too), then
// the entry of the selected order: a put stores the standard number (0 none), a get gives it.
class TSCPI_SENSe_CORRection_COLLect_CKIT_ORDerImpl final : public TSCPI_SENSe_CORRection_COLLect_CKIT_ORDerImplBase {
 public:
  com::HRESULT get_LOAD(std::int32_t port, std::int32_t* value) override;
  com::HRESULT put_LOAD(std::int32_t port, std::int32_t value) override;
  com::HRESULT get_OPEN(std::int32_t port, std::int32_t* value) override;
  com::HRESULT put_OPEN(std::int32_t port, std::int32_t value) override;
  com::HRESULT get_SHORt(std::int32_t port, std::int32_t* value) override;
  com::HRESULT put_SHORt(std::int32_t port, std::int32_t value) override;
  com::HRESULT get_THRU(std::int32_t m, std::int32_t n, std::int32_t* value) override;
  com::HRESULT put_THRU(std::int32_t m, std::int32_t n, std::int32_t value) override;
  com::HRESULT get_SELect(std::int32_t* value) override;
  com::HRESULT put_SELect(std::int32_t value) override;
  com::HRESULT get_TRLLine(std::int32_t m, std::int32_t n, std::int32_t* value) override;
  com::HRESULT put_TRLLine(std::int32_t m, std::int32_t n, std::int32_t value) override;
  com::HRESULT get_TRLThru(std::int32_t m, std::int32_t n, std::int32_t* value) override;
  com::HRESULT put_TRLThru(std::int32_t m, std::int32_t n, std::int32_t value) override;
  com::HRESULT get_TRLReflect(std::int32_t port, std::int32_t* value) override;
  com::HRESULT put_TRLReflect(std::int32_t port, std::int32_t value) override;
};

// A get needs the standard (200); a put appends standards up to it once its value passed.
class TSCPI_SENSe_CORRection_COLLect_CKIT_STANImpl final : public TSCPI_SENSe_CORRection_COLLect_CKIT_STANImplBase {
 public:
  com::HRESULT get_ARBitrary(double* value) override;
  com::HRESULT put_ARBitrary(double value) override;
  com::HRESULT get_C0(double* value) override;
  com::HRESULT put_C0(double value) override;
  com::HRESULT get_C1(double* value) override;
  com::HRESULT put_C1(double value) override;
  com::HRESULT get_C2(double* value) override;
  com::HRESULT put_C2(double value) override;
  com::HRESULT get_C3(double* value) override;
  com::HRESULT put_C3(double value) override;
  com::HRESULT get_Delay(double* value) override;
  com::HRESULT put_Delay(double value) override;
  com::HRESULT get_L0(double* value) override;
  com::HRESULT put_L0(double value) override;
  com::HRESULT get_L1(double* value) override;
  com::HRESULT put_L1(double value) override;
  com::HRESULT get_L2(double* value) override;
  com::HRESULT put_L2(double value) override;
  com::HRESULT get_L3(double* value) override;
  com::HRESULT put_L3(double value) override;
  com::HRESULT get_LABel(com::Bstr* value) override;
  com::HRESULT put_LABel(const com::Bstr& value) override;
  com::HRESULT get_LOSS(double* value) override;
  com::HRESULT put_LOSS(double value) override;
  com::HRESULT get_TYPE(com::Bstr* value) override;
  com::HRESULT put_TYPE(const com::Bstr& value) override;
  com::HRESULT get_Z0(double* value) override;
  com::HRESULT put_Z0(double value) override;
  com::HRESULT get_FMAXimum(double* value) override;
  com::HRESULT put_FMAXimum(double value) override;
  com::HRESULT get_FMINimum(double* value) override;
  com::HRESULT put_FMINimum(double value) override;
};

}  // namespace orbel::automation
