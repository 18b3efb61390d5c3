#pragma once
// The emulated power sensors: a shared library that exports the VISA entry points
// (platform/visa/visa.h) and the NRP-Z, NI 568x and LadyBug driver entry points (rsnrpz.h,
// ni568x.h, ladybug.h). Built as
//   <build>/lib/liborbel_powersensor_emu.so          (target orbel_powersensor_emu)
//   <build>/lib/liborbel_powersensor_emu_partial.so  (the same without ni568x_Read)
// A program uses it with ORBEL_VISA_LIBRARY, ORBEL_RSNRPZ_LIBRARY, ORBEL_NI568X_LIBRARY and
// ORBEL_LADYBUG_LIBRARY naming it.
//
// Its VISA lists only the emulated USB instruments and understands only what the power meter
// sends: the expression "USB?*INSTR"; viPrintf of plain commands; viQueryf with the formats
// "%100[^,],%100[^,],%100[^,]%*T", "%ld%*T", "%ld" and "%le"; every other expression or format
// fails (a negative status).
//
// Steered by text commands, one per line:
//   usb <resource> <*IDN? reply>         a USB sensor (listed in the order added); its model is
//       the reply's second field; models beginning with "NRP" answer watts, the others dBm
//   nrvs <board> <address> <SP reply>    the NRVS at GPIB<board>::<address>::INSTR (dBm)
//   nrpz <type>                          an NRP-Z sensor of that "Type" (watts)
//   ni568x <resource> <model>            an NI 568x meter opened by that resource name (watts)
//   ladybug <code> [<code> ...]          LadyBug sensors with their model codes (watts);
//       "ladybug none" removes them
//   source table <Hz> <dBm> [<Hz> <dBm> ...]   the power over frequency: linear in dBm between
//       the points, the ends held
//   source module <resource> port1|port2  the power that port of the emulated module delivers into
//       a matched load now (OrbelFpgaEmu_PortPower of the module library the process has loaded:
//       $ORBEL_NIFPGA_LIBRARY opened with RTLD_NOLOAD; never loaded here); the floor while no
//       point command drives the port or no module library is loaded
//   floor <dBm>                          the sensor's floor (default -90 dBm)
//   complete <polls>|never|fail          completion (measurements and zeroing) after that many
//       completion queries (default 0: at the first), never, or (NI 568x) status -1
//   reply <text>|off                     every reading is answered with this text instead
//       ("nan", "1e999", "9.91E37", "-9.9E37", or longer than the buffers)
//   fault refuse-setup|no-ladybug-count|server-fail|zero-fail on|off
//       refuse-setup: USB sensors answer "*IDN?" but refuse their set-up commands;
//       no-ladybug-count: LB_SensorCnt answers 0; server-fail: StartSocketExplicit fails;
//       zero-fail: zeroing queries answer 1, and the NRP-Z refuses to zero
//   reset                                nothing attached, every setting back to its default
//   log clear
// Commands reach the sensors through OrbelPowerSensorEmu_Command, or through the file named by
// $ORBEL_POWERSENSOR_EMU_CONTROL, applied again in full (after a reset) whenever it changes;
// the file is looked at on every entry point call. Every call that configures a frequency, sets
// averages or units, opens, closes or zeroes is logged ("frequency <kind> <Hz>", ...).
#include <cstddef>

namespace orbel::platform::powersensor {

inline constexpr const char* kPowerSensorEmuControlFileEnv = "ORBEL_POWERSENSOR_EMU_CONTROL";

extern "C" {
// Runs one command: 0 when understood, -1 otherwise (nothing changes).
using OrbelPowerSensorEmuCommandFn = int (*)(const char* command);
// Copies the call log (one line per event, "\n" separated) into buffer (cut to capacity,
// zero-terminated); returns its full length.
using OrbelPowerSensorEmuCallLogFn = std::size_t (*)(char* buffer, std::size_t capacity);
}

inline constexpr const char* kPowerSensorEmuCommandName = "OrbelPowerSensorEmu_Command";
inline constexpr const char* kPowerSensorEmuCallLogName = "OrbelPowerSensorEmu_CallLog";

}  // namespace orbel::platform::powersensor
