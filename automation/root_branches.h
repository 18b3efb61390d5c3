#pragma once
// The small branch roots below the root object: INITiate(Ch) (`TSCPI_INITiateImpl`: continuous
// or single sweeping of one channel), OUTPut (`TSCPI_OUTPutImpl`: the RF output) and STATus
// (`TSCPI_STATusImpl`: the preset of the global registers), each the operation its SCPI
// command calls.
#include "automation/type_library.h"

namespace orbel::automation {

class TSCPI_INITiateImpl final : public TSCPI_INITiateImplBase {
public:
  com::HRESULT get_CONTinuous(std::int16_t* value) override;
  com::HRESULT put_CONTinuous(std::int16_t value) override;
  com::HRESULT IMMediate() override;
};

class TSCPI_OUTPutImpl final : public TSCPI_OUTPutImplBase {
public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

class TSCPI_STATusImpl final : public TSCPI_STATusImplBase {
public:
  // Enables 0, transition filters to their defaults; the standard event registers, the status
  // byte's enables and the error queues stay.
  com::HRESULT PRESet() override;
};

}  // namespace orbel::automation
