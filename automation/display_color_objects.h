#pragma once
// The nodes below DISPlay that concern the screen as a whole: the colours of the background,
// the graticule and the data and memory traces (each as three doubles red, green, blue), the
// reset of the display settings, the font size and visibility of a screen element named by a
// token, and the immediate repaint of every window in use. Each member calls the operation
// that the SCPI DISPlay command of the same name calls.
#include "automation/type_library.h"

namespace orbel::automation {

// A colour put takes exactly three finite numbers (220 else), each truncated toward zero and
// then clamped to 0..255; the colour stays on a refusal.
class TSCPI_DISPlay_COLorImpl final : public TSCPI_DISPlay_COLorImplBase {
public:
  com::HRESULT get_BACK(com::Variant* value) override;
  com::HRESULT put_BACK(const com::Variant& value) override;
  com::HRESULT get_GRATicule(com::Variant* value) override;
  com::HRESULT put_GRATicule(const com::Variant& value) override;
  com::HRESULT RESet() override;
};

// Trace colour Tr of every channel; a Tr outside 1..16 gives 114 on the get and the put.
class TSCPI_DISPlay_COLor_TRACeImpl final : public TSCPI_DISPlay_COLor_TRACeImplBase {
public:
  com::HRESULT get_DATA(com::Variant* value) override;
  com::HRESULT put_DATA(const com::Variant& value) override;
  com::HRESULT get_MEMory(com::Variant* value) override;
  com::HRESULT put_MEMory(const com::Variant& value) override;
};

class TSCPI_DISPlay_FONTImpl final : public TSCPI_DISPlay_FONTImplBase {
public:
  com::HRESULT get_SIZE(const com::Bstr& token, std::int32_t* value) override;
  com::HRESULT put_SIZE(const com::Bstr& token, std::int32_t value) override;
};

class TSCPI_DISPlay_PARTitionImpl final : public TSCPI_DISPlay_PARTitionImplBase {
public:
  com::HRESULT get_Visible(const com::Bstr& token, std::int16_t* value) override;
  com::HRESULT put_Visible(const com::Bstr& token, std::int16_t value) override;
};

class TSCPI_DISPlay_UPDateImpl final : public TSCPI_DISPlay_UPDateImplBase {
public:
  com::HRESULT IMMediate() override;
};

}  // namespace orbel::automation
