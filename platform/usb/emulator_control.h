#pragma once
// The emulated calibration modules: a shared library that exports the libusb-1.0 entry points
// which platform/usb/libusb_library.h binds, standing for modules on the USB bus. Built as
//   <build>/lib/liborbel_libusb_emu.so          (target orbel_libusb_emu)
//   <build>/lib/liborbel_libusb_emu_partial.so  (the same without libusb_bulk_transfer)
// A program uses it with ORBEL_LIBUSB_LIBRARY=<path of liborbel_libusb_emu.so>.
//
// Modules are plugged and steered by text commands, one per line:
//   plug <id> type=<code> serial=<8 chars> [product=<hex>] [release=<hex>] [image=<file>]
//       a module of type 0..19 (its memory the type's image size, zero-filled, or holding the
//       image file from address 0) with its identity record (serial, device ID = type, CRC-32)
//       at 0..127; product 0x000C by default (0x0038 the other), release 0x0200. The plug line
//       of an id already plugged changes nothing. Keys in this order; anything else refuses.
//   unplug <id>
//   temperature <id> <degrees C>   what request 1 answers (default 25; -128 < t < 128)
//   busy <id> <polls>              request 6 answers busy for that many polls, then not busy
//   fault <id> <name> [on|off|<count>] [after=<requests>]   names: short (an in-request answers one byte less),
//       flip (the first byte of an answer flipped), stuck-busy (busy answers), refuse (the request stalls),
//       timeout (times out at once), wrong-ids (the device descriptor names vendor 0x1234
//       product 0x5678), low-release (release 0x0100), overlong (an in-request claims one byte
//       more than asked, writing only what was asked), unplug (the next request pulls the
//       module and fails). A count arms the fault for that many requests; "on" without end;
//       after= lets that many control requests pass first (so a fault can fire mid-write).
//   standards <id> file=<path>     the module's standards: the first number line is the
//       reference temperature, then rows of a frequency in Hz (increasing) and, per data block of
//       the type in the characterization's block order, re, im, dB/degree C and degree/degree C
//       (blocks: 18 on two-port types with OPEN2, 14 on the others, 10 on the in-line type 16,
//       60 on four-port types; "!" and "#" start a comment line). At the module's temperature
//       each value drifts by its coefficients times (temperature - reference). A file that
//       can't be read or doesn't fit the type refuses the line and keeps the former standards.
//   cable <id> A=<1|2> [B=<1|2>] [C=<1|2>] [D=<1|2>] [resource=<PXI resource>] | cable <id> none
//       module ports to analyzer ports of the emulated PXI module (resource: that module; none:
//       every module); an analyzer port claimed twice refuses the line.
//   cable <id> inline=<1|2> resource=<PXI resource>
//       an in-line module (type 16) in series between that analyzer port and what the PXI
//       module's "connect" puts there (OrbelFpgaEmu_ConnectInLine): in THRU the port sees the
//       device through the module's ideal thru, in SHORT, OPEN and LOAD the standard of its
//       port B and nothing of the device; unplugged, it stays a thru. Recabling it (or "none")
//       gives the port back to the device.
//   log clear
// The bench: after every switch word and reset it takes, its unplug, and every cable, standards
// and temperature line, a cabled module hands what the analyzer ports see to the emulated PXI
// module (OrbelFpgaEmu_ConnectNetwork of platform/fpga/emulator_control.h, found in the process
// with dlopen(RTLD_NOLOAD) of $ORBEL_NIFPGA_LIBRARY) as one two-port table: each analyzer port
// reflects what its module port shows in the state; a thru with both ends cabled is its 2 x 2
// block (an end alone its reflection), the check state the module's check matrix; an unplugged
// module, a state the standards lack (or none loaded) and an uncabled port are a match, with no
// transmission. An uncabled module sends nothing. Switches act at once; settling is the host's.
// Through OrbelUsbEmu_Command (below) or the file named by $ORBEL_USB_EMU_CONTROL when the
// first context starts (libusb_init), applied then and again in full whenever it changes (its
// folder is watched through the descriptors that libusb_get_pollfds gives, so a host that
// watches them sees plugs while it idles).
//
// Per module: request 1 in (temperature: fraction in 1/256 degree, then signed degrees); 2 in
// and 3 out (memory: value address bits 16..31, index bits 0..15; a transfer that crosses a
// 4096-byte boundary or leaves the memory stalls); 5 out (switch words; the state code they
// name is kept, words that name none stall); 6 in (the busy word); 7 out (reset); 0xA0 out (the
// controller's RAM load, value the address); the standard device and configuration
// descriptors (interface 0 with bulk endpoints 0x02 out and 0x86 in; bulk writes are taken,
// bulk reads time out at once). Every request goes into the call log, one line each, " stall"
// at the end of one that stalled (a refuse fault's too).
// Plugs and unplugs raise the hotplug callbacks of every context through its descriptors.
#include <cstddef>

namespace orbel::platform::usb {

inline constexpr const char* kUsbEmulatorControlFileEnv = "ORBEL_USB_EMU_CONTROL";

extern "C" {
// Runs one command. 0 when understood, -1 otherwise.
using OrbelUsbEmuCommandFn = int (*)(const char* command);
// Copies the call log (one line per request, "\n" separated, the module's id first) into
// buffer (cut to capacity, zero-terminated); returns the full length.
using OrbelUsbEmuCallLogFn = std::size_t (*)(char* buffer, std::size_t capacity);
}

inline constexpr const char* kUsbEmuCommandName = "OrbelUsbEmu_Command";
inline constexpr const char* kUsbEmuCallLogName = "OrbelUsbEmu_CallLog";

}  // namespace orbel::platform::usb
