#pragma once
// The channel's fixture simulator (index field 0 the channel, field 1 the port where PORT
// names one): its switch (`TSCPI_CALCulate_FSIMulatorImpl`), de-embedding and port matching
// circuits with their per-port switches and network files, and the port impedance conversion,
// through the scan range's own setters and loaders, as for the SCPI fixture commands. A
// network file is named as a remote client names it (foundation/files/remote_files.h).
#include "automation/type_library.h"

namespace orbel::automation {

class TSCPI_CALCulate_FSIMulatorImpl final : public TSCPI_CALCulate_FSIMulatorImplBase {
public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

class TSCPI_CALCulate_FSIMulator_SENDed_DEEMbedImpl final : public TSCPI_CALCulate_FSIMulator_SENDed_DEEMbedImplBase {
public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

class TSCPI_CALCulate_FSIMulator_SENDed_DEEMbed_PORTImpl final
    : public TSCPI_CALCulate_FSIMulator_SENDed_DEEMbed_PORTImplBase {
public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

// The port's network file: an empty name unloads it; a refused or missing name is 256, an
// unreadable file 200 with the loader's text, and the port keeps its network, switch and name.
class TSCPI_CALCulate_FSIMulator_SENDed_DEEMbed_PORT_USERImpl final
    : public TSCPI_CALCulate_FSIMulator_SENDed_DEEMbed_PORT_USERImplBase {
public:
  com::HRESULT get_FILename(com::Bstr* value) override;
  com::HRESULT put_FILename(const com::Bstr& value) override;
};

class TSCPI_CALCulate_FSIMulator_SENDed_PMCircuitImpl final
    : public TSCPI_CALCulate_FSIMulator_SENDed_PMCircuitImplBase {
public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

class TSCPI_CALCulate_FSIMulator_SENDed_PMCircuit_PORTImpl final
    : public TSCPI_CALCulate_FSIMulator_SENDed_PMCircuit_PORTImplBase {
public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

class TSCPI_CALCulate_FSIMulator_SENDed_PMCircuit_PORT_USERImpl final
    : public TSCPI_CALCulate_FSIMulator_SENDed_PMCircuit_PORT_USERImplBase {
public:
  com::HRESULT get_FILename(com::Bstr* value) override;
  com::HRESULT put_FILename(const com::Bstr& value) override;
};

class TSCPI_CALCulate_FSIMulator_SENDed_ZCONversionImpl final
    : public TSCPI_CALCulate_FSIMulator_SENDed_ZCONversionImplBase {
public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

// A real impedance: the imaginary part goes to 0; a non-finite value changes nothing.
class TSCPI_CALCulate_FSIMulator_SENDed_ZCONversion_PORT_Z0Impl final
    : public TSCPI_CALCulate_FSIMulator_SENDed_ZCONversion_PORT_Z0ImplBase {
public:
  com::HRESULT get_R(double* value) override;
  com::HRESULT put_R(double value) override;
};

}  // namespace orbel::automation
