#pragma once
// The window nodes below DISPlay:WINDow(Ch): making the channel active, the window's diagram
// layout and maximised diagram, the channel status bars (global, no window checked), the title
// label, the stimulus axis spacing, the vertical divisions and the channel's marker
// annotation. Every member looks the window or channel up anew by the node's channel index
// (201) and calls the operation that the SCPI command of the same name calls.
#include "automation/type_library.h"

namespace orbel::automation {

class TSCPI_DISPlay_WINDowImpl final : public TSCPI_DISPlay_WINDowImplBase {
public:
  com::HRESULT ACTivate() override;
  com::HRESULT get_SPLit(std::int32_t* value) override;
  com::HRESULT put_SPLit(std::int32_t value) override;
  com::HRESULT get_MAXimize(std::int16_t* value) override;
  com::HRESULT put_MAXimize(std::int16_t value) override;
  com::HRESULT get_STATus(std::int16_t* value) override;
  com::HRESULT put_STATus(std::int16_t value) override;
};

class TSCPI_DISPlay_WINDow_TITLeImpl final : public TSCPI_DISPlay_WINDow_TITLeImplBase {
public:
  com::HRESULT get_DATA(com::Bstr* value) override;
  com::HRESULT put_DATA(const com::Bstr& value) override;
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

class TSCPI_DISPlay_WINDow_XImpl final : public TSCPI_DISPlay_WINDow_XImplBase {
public:
  com::HRESULT get_SPACing(com::Bstr* value) override;
  com::HRESULT put_SPACing(const com::Bstr& value) override;
};

class TSCPI_DISPlay_WINDow_Y_SCALeImpl final : public TSCPI_DISPlay_WINDow_Y_SCALeImplBase {
public:
  com::HRESULT get_DIVisions(std::int32_t* value) override;
  com::HRESULT put_DIVisions(std::int32_t value) override;
};

class TSCPI_DISPlay_WINDow_ANNotation_MARKer_ALIGnImpl final
    : public TSCPI_DISPlay_WINDow_ANNotation_MARKer_ALIGnImplBase {
public:
  com::HRESULT get_TYPE(com::Bstr* value) override;
  com::HRESULT put_TYPE(const com::Bstr& value) override;
};

class TSCPI_DISPlay_WINDow_ANNotation_MARKer_SINGleImpl final
    : public TSCPI_DISPlay_WINDow_ANNotation_MARKer_SINGleImplBase {
public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

}  // namespace orbel::automation
