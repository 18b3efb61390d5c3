#pragma once
// CALCulate(Ch):SELected:MARKer(Mk) and its REFerence (`TSCPI_CALCulate_SELected_MARKerImpl`,
// `TSCPI_CALCulate_SELected_MARKer_REFerenceImpl`): the markers of the channel's active trace.
// The members of the node's own marker check its number (203; X, Y, _SET and POSition 204 for
// a marker that is off); those of the marker set or the channel work with any number.
#include "automation/type_library.h"

namespace orbel::automation {

class TSCPI_CALCulate_SELected_MARKerImpl final : public TSCPI_CALCulate_SELected_MARKerImplBase {
public:
  com::HRESULT ACTivate() override;
  com::HRESULT get_COUPle(std::int16_t* value) override;
  com::HRESULT put_COUPle(std::int16_t value) override;
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
  com::HRESULT get_X(double* value) override;
  com::HRESULT put_X(double value) override;
  com::HRESULT get_Y(com::Variant* value) override;
  com::HRESULT put_m_SET(const com::Bstr& value) override;
  com::HRESULT get_COUNt(std::int32_t* value) override;
  com::HRESULT put_COUNt(std::int32_t value) override;
  com::HRESULT get_DATA(com::Variant* value) override;
  com::HRESULT put_POSition(const com::Bstr& value) override;
  com::HRESULT get_DISCrete(std::int16_t* value) override;
  com::HRESULT put_DISCrete(std::int16_t value) override;
};

class TSCPI_CALCulate_SELected_MARKer_REFerenceImpl final : public TSCPI_CALCulate_SELected_MARKer_REFerenceImplBase {
public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

}  // namespace orbel::automation
