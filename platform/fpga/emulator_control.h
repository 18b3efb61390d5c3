#pragma once
// The emulated analyzer module: a shared library that exports the FPGA interface entry points
// (nifpga.h) and speaks the module's side of the link. Built as
//   <build>/lib/liborbel_nifpga_emu.so          (target orbel_nifpga_emu)
//   <build>/lib/liborbel_nifpga_emu_partial.so  (the same without NiFpgaDll_ReadFifoU32)
// A program uses it with ORBEL_NIFPGA_LIBRARY=<path of liborbel_nifpga_emu.so>.
//
// Which module names open: those of $ORBEL_EMULATED_MODULES (comma-separated, compared without
// case); when it is unset or empty every non-empty name opens. Each name keeps its own module,
// which outlives the sessions and the library's release (the library is never unloaded).
//
// The module is steered by text commands, one per line:
//   connect dut | connect thru | connect port1=<std> port2=<std>   (std: open, short, load)
//   fault <name> [on|off|<count>]   names: drop-record, garbage-record, partial-record,
//       instant-timeout, stall, power-off, wrong-signature, flood (the data FIFO refills itself
//       with zero words after every read, as a module that never stops streaming);
//       "fault clear" ends them all.
//       A count arms a fault for that many occurrences; "on" without end.
//   sweep <start Hz> <stop Hz> <points>   frequencies of point indices when no decoder is set
//   noise <factor>                 noise per sqrt(Hz) of IF bandwidth (default 1e-6; 0 none)
//   serial <8 digits> | revision <0..15>   what the information block tells (the main
//       bitfiles exist for revisions 1 and 2; a host takes revision 1's for any other)
//   log clear
// Commands reach the module through OrbelFpgaEmu_Command (below), or through the file named by
// $ORBEL_FPGA_EMU_CONTROL (set before the program starts), applied again in full whenever it
// changes, so another process, e.g. a test driving a remote client, can change what is
// connected while a program runs. A line "<resource>: <command>" addresses one module; other
// lines address every module.
// Refused requests: an in-request outside the memory (or unknown) is answered with one element
// more than asked for, so the host's transfer fails at once; a refused out-request is
// acknowledged with 0xFFFFFFFF and changes nothing. The boot loader ignores every request but
// DSP image pieces (the host times out).
#include <cstddef>
#include <cstdint>

namespace orbel::platform::fpga {

inline constexpr const char* kEmulatedModulesEnv = "ORBEL_EMULATED_MODULES";
inline constexpr const char* kEmulatorControlFileEnv = "ORBEL_FPGA_EMU_CONTROL";

extern "C" {
// Runs one command on the named module ("" = every module, also those opened later).
// 0 when understood, -1 otherwise.
using OrbelFpgaEmuCommandFn = int (*)(const char* resource, const char* command);
// Copies the named module's call log (one line per event, "\n" separated) into buffer (cut to
// capacity, zero-terminated); returns the full length.
using OrbelFpgaEmuCallLogFn = std::size_t (*)(const char* resource, char* buffer, std::size_t capacity);
// Installs the point frequency decoder: frequency in Hz of a 32-byte point command (null restores
// the sweep table). The sweep engine installs one that reads the synthesizer words.
using OrbelFpgaEmuDecoderFn = double (*)(const std::uint8_t* command, void* context);
using OrbelFpgaEmuSetDecoderFn = void (*)(OrbelFpgaEmuDecoderFn decoder, void* context);
}

inline constexpr const char* kEmuCommandName = "OrbelFpgaEmu_Command";
inline constexpr const char* kEmuCallLogName = "OrbelFpgaEmu_CallLog";
inline constexpr const char* kEmuSetDecoderName = "OrbelFpgaEmu_SetDecoder";

}  // namespace orbel::platform::fpga
