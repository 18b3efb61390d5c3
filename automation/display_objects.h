#pragma once
// The DISPlay node (`TSCPI_DISPlayImpl`): the channel window layout and the maximised window,
// screen updating, the fail sign of every window, colour inversion and graticule labels, the
// screen elements shown, hiding the display, and the main window's bounds. Each member calls
// the operation that the SCPI DISPlay command of the same name calls.
#include "automation/type_library.h"

namespace orbel::automation {

class TSCPI_DISPlayImpl final : public TSCPI_DISPlayImplBase {
public:
  com::HRESULT get_SPLit(std::int32_t* value) override;
  com::HRESULT put_SPLit(std::int32_t value) override;
  com::HRESULT get_ENABle(std::int16_t* value) override;
  com::HRESULT put_ENABle(std::int16_t value) override;
  com::HRESULT get_FSIGn(std::int16_t* value) override;
  com::HRESULT put_FSIGn(std::int16_t value) override;
  com::HRESULT get_IMAGe(com::Bstr* value) override;
  com::HRESULT put_IMAGe(const com::Bstr& value) override;
  com::HRESULT get_MAXimize(std::int16_t* value) override;
  com::HRESULT put_MAXimize(std::int16_t value) override;
  com::HRESULT HIDE() override;
  com::HRESULT SHOW() override;
  com::HRESULT get_GLABel(com::Bstr* value) override;
  com::HRESULT put_GLABel(const com::Bstr& value) override;
  com::HRESULT get_FLABel(std::int16_t* value) override;
  com::HRESULT put_FLABel(std::int16_t value) override;
  com::HRESULT get_MTABle(std::int16_t* value) override;
  com::HRESULT put_MTABle(std::int16_t value) override;
  com::HRESULT get_BUTTons(std::int16_t* value) override;
  com::HRESULT put_BUTTons(std::int16_t value) override;
  com::HRESULT get_MENU(std::int16_t* value) override;
  com::HRESULT put_MENU(std::int16_t value) override;
  com::HRESULT get_TITLe(std::int16_t* value) override;
  com::HRESULT put_TITLe(std::int16_t value) override;
  com::HRESULT get_STATus(std::int16_t* value) override;
  com::HRESULT put_STATus(std::int16_t value) override;
  // Left, top, width and height as four I4; the put takes four finite numbers (220 else),
  // truncated, and keeps the window on its desktop.
  com::HRESULT get_POSition(com::Variant* value) override;
  com::HRESULT put_POSition(const com::Variant& value) override;
};

}  // namespace orbel::automation
