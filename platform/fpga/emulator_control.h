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
//   connect dut | connect thru | connect port1=<std> port2=<std>   (std: open, short, load,
//       or file=<path> of a one-port table)
//   connect dut file=<path>        a table file (rows: frequency in Hz, then real and imaginary
//       parts): rows of nine numbers are a two-port between the ports (S11 S21 S12 S22), rows
//       of three a one-port on each port. Interpolated linearly in real and imaginary part
//       between rows (exact at them), held beyond the first and the last row; a comment line
//       starts with ! or #. A file that can't be read, a row of another count or a value that
//       isn't a finite number refuses the command and keeps what was connected.
//   connect mixer m=<int> d=<int> offset=<Hz> error=<Hz>   a frequency-converting device from
//       port 1 to port 2: port 1 driven at f, port 2's test receiver sees a tone at
//       |f m / d + offset + error| (conversion gain 0.5), received only on commands with words
//       and where the LO tunes the receivers within half the IF bandwidth of it (see the IF
//       filter below); at f both ports are matched and nothing passes, nor from port 2 back.
//       m a non-zero integer and d a positive one, both at most 1000; offset and error finite
//       numbers (no "+"). Keys in this order; anything else refuses the command and keeps what
//       was connected.
//   fault <name> [on|off|<count>]   names: drop-record, garbage-record, partial-record,
//       instant-timeout, stall, power-off, wrong-signature, flood (the data FIFO refills itself
//       with zero words after every read, as a module that never stops streaming),
//       extra-reply (the next answer on the control channel has one element more than asked);
//       "fault clear" ends them all.
//       A count arms a fault for that many occurrences; "on" without end.
//   sweep <start Hz> <stop Hz> <points>   frequencies of point indices for commands without
//       synthesizer words (an all-zero RF word) when no decoder is set
//   adc ideal|factory              waves without the ADC's compression, or with it (default)
//   noise <factor>                 noise per sqrt(Hz) of IF bandwidth (default 1e-6; 0 none)
//   serial <8 digits> | revision <0..15>   what the information block tells (the main
//       bitfiles exist for revisions 1 and 2; a host takes revision 1's for any other)
//   tables factory|neutral|bad-crc|plan-0|low-top|oversized|unsorted-linearity   the factory
//       tables image (default factory; neutral: amplitude rows 0 dB, system terms 1, 0, 0, gain
//       and IF switching terms 1; the faults are the factory image with a bad RF header CRC,
//       plan 0, top 100 MHz below the last band, 65535 steps and calibrated steps, or ADC
//       linearity tables with two entries out of order). Rewriting the image overwrites the
//       tables' blocks in the memory. The ADC linearity tables are the receivers' in every
//       image (neutral too): point waves of commands with words are reported as the ADC reads
//       them, which the stored tables (factors up to 1.056) correct (see adc).
//   errors identity | errors default | errors port1|port2 <D> <M> <T>   the ports' error boxes
//       (directivity e00, source match e11, tracking e10 e01 with e01 = 1; complex numbers as
//       re,im or re); identity also clears the switch terms; "default" is the built-in
//       frequency-dependent set. The image's system terms follow; its power rows hold what
//       the built-in ports deliver (their tracking, -0.5 dB), a box set here is a loss they do
//       not know.
//   errors port1|port2 file=<path>  the port's error box over frequency: rows of seven numbers
//       (frequency, directivity, source match, tracking), read as the table files above; a later
//       "errors port1|port2 <D> <M> <T>" replaces it
//   switch <G1> <G2>               constant switch terms of the idle ports 1 and 2
//   voltmeter block on|off         whether the block word (request 15, value 1) announces the
//       voltmeter (bit 0; off: the request is refused, the default)
//   voltmeter input1|input2 <volts>   the voltage at an input (defaults 1.25 and -0.5)
//   voltmeter input1|input2 range0|range1 <volts per code> <zero code>   how the input reads in
//       that range (0xFFFD byte 3 or 4 set: range 0, the 1 V range): code = zero + volts / gain,
//       sent with 16 fraction bits (defaults 1 and 0)
//   spur <Hz> <dB> [<width Hz>] | spur off   a narrow spur in the transmission (up to 16):
//       within half its width (default 5 MHz) of its frequency S21 and S12 of whatever is
//       connected are scaled by its level; it survives the connect commands; "off" ends them all
//   crosstalk <X21> <X12>          leakage of the driving port's incident wave into the other
//       port's test receiver (X21: port 1 drives, port 2 receives); 0 0 none (the default)
//   gain test|reference port1|port2 <g>   an extra gain of a receiver that the factory tables
//       do not know (default 1; 0 refused). Crosstalk and gains survive the errors commands.
//   high test|reference port1|port2 <ratio>|tables   a receiver's high range: what it reads
//       there is its normal-range reading divided by the complex ratio (tables: the image's gain
//       term, the default); 0 refused. The range is the one the sensitivity record (0xFFF0, bytes
//       2..5 for test 1, reference 1, test 2, reference 2) selects with code 3, which also sets the
//       receiver's gain flag in every reply; any other code leaves the gain switching to 0xFFEF.
//       The codes return to 0 when the module's power goes.
//   ifgain norm|high port1|port2 test|reference <g1> <g2> <g3> <g4> | ... tables   the complex
//       gains of the IF paths 1..4 of a receiver in its normal or high range, selected by each
//       point's IF code (0..3: path 1..4); a wave is divided by its path's gain (0 refused).
//       "tables" (the default): 1 on path 1, the image's IF switching term of the entry on
//       paths 2..4, which the stored block corrects exactly
//   edge <line> pos|neg            an edge on a trigger line; it releases an armed programme
//       (0xFFF3) when the line is the one input trigger register 38 selects and the edge is the
//       armed polarity (0 neg, 1 pos). Commands the host has written are taken up to the wait
//       first. On sweep one edge releases the programme up to its end record; on point each
//       edge releases one point command. Request 6 drops the wait, and an arm that arrives
//       after it and before the marker of its sequence number is dropped with the flushed
//       work ("arm dropped by resync"). The delay is only logged.
//   offset <d>                     the n-th programme after this command (counted by its 0xFFFF
//       records, the running one being the first) adds n * d to both test waves; 0 ends it
//   extender temperatures silent|answer   whether the extender temperature request (0xFFED)
//       is answered (default) or left without a record
//   vco rf|lo <e0> ... <e7>        the eight edges (Hz, ascending) of the seven VCO bands of the
//       RF or the LO synthesizer (default 3.5 to 7 GHz in steps of 500 MHz). While the VCO
//       calibration mode (0xFFEE: byte 2 on, byte 3 the LO block) is on, a point record carries
//       in its first word, in place of the waves, the tune code of the band the block's word
//       forces (its core 1..7; another core: the band holding the word's frequency) at the
//       word's frequency: 150 at the band's lower edge running down to 0 at its upper edge
//       (truncated; 0 above the band, at most 255 below it).
//   extender port1|port2 serial <8 characters>   the serial number in the information block of
//       that port's extender memory (16 bytes at 0xFFFC0 of selector 0 or 1, the serial in bytes
//       8..15; defaults EX310001 and EX310002); the block is read with request 18 and written
//       whole (16 bytes) with request 19, which stores its serial
//   source error port1|port2 [step <s> <dB>]... [scale <k>] [offset <dB>]   the port's source
//       departs from the tables: at step s (0..255) by that many dB, the DAC curve's decibels
//       (10 log10(1 + y) below) times k, everything by the offset; numbers finite. The stored
//       tables stay as they were, so the unit is off until a calibration rewrites them; the
//       command without terms ends the error (the default: none).
//   compression test|reference port1|port2 <level dBm> <dB per dB> | compression off   the
//       receiver compresses: an input above the level (20 log10 of the wave's size, the
//       source's own power before the factors a host multiplies in; 0 dBm a unit wave) comes
//       out short by <dB per dB> (above 0, at most 1) times the excess; "off" ends it for every
//       receiver (the default: none compresses)
//   temperature <celsius>          the analyzer temperature of the measured-values reply
//       (0xFFF4; default 41.5, -128 < t < 128)
//   settle <seconds> <factor>     a point whose settling delay (its step record's delay ticks of
//       100 ns) is shorter than the time gets its noise multiplied by the factor (both finite,
//       at least 0; the default: none)
//   transient port|frequency|attenuator|dac <dB>   a point whose source port, RF frequency,
//       attenuator word or DAC word differs from the point command before reads that many dB
//       high on both reference receivers (the kinds that changed add up); frequency, attenuator
//       and DAC only while the IF bandwidth exceeds 100 Hz, port switching at any bandwidth.
//       0 ends a kind (the default: none)
//   drift port1|port2 <dB per degree>   the port's test receiver gain moves by that much per
//       degree of the temperature above, counted from the temperature when the command came
//       (|value| at most 10; 0 ends it; off by default)
//   memory fault read-fail|read-short|write-fail|bad-readback <k>   the k-th module memory
//       read (request 3) or write (request 5) from now, once: refused, answered with half its
//       elements, refused, or answered with its first byte inverted; "fault clear" ends them
//   remote port=<1|2> type=<code> standards=<path> serial=<decimal> dwell=<ms>
//       [temperature=<celsius>] [facing=a|b] [cable=<path>] [fault=<name>] | remote off
//       the remote calibration module (remote_module.h) at the far end of a long device whose
//       first port is at that analyzer port: the cable a table file of rows of nine numbers (as
//       "connect dut file="; none: the module at the port itself), the module's standards the
//       standards file of the calibration modules' bench (platform/usb/emulator_control.h) of
//       that type, the facing module port's Short, Open, Load, Load2, Open2 at the temperature
//       (default 25; the frame carries it in whole degrees). The module cycles on the bench
//       clock (OrbelFpgaEmu_SetClock): its 64-bit frame (serial, dwell, temperature, check
//       byte) as a pulse-width code between the facing port's Open and Short, the facing port
//       after it, then each standard for the dwell (1..65535 ms). Faults: check-byte, unsteady
//       (periods 0.8 and 1.2 of the nominal), weak (a modulation of 1e-4 about the Load),
//       all-zero, all-one. The other port sees a match, nothing passes. A "connect" replaces
//       it; a line it can't take (a file unread, a serial that is no 32-bit decimal, a key
//       unknown) keeps what was connected.
//   log clear
//   log points on|off              each point command with words also logged as "point port <p>
//       att <step> dac <code>": its source port and the attenuator step and DAC code its power
//       words carry (default off)
// Physics of a point command with synthesizer words (platform/fpga/emulator/factory_tables.h
// gives the tables' values): the RF word's frequency f; the receivers are tuned to the LO word's
// frequency minus the IF of its IF code (0 and 3: 6.04 MHz, 1: 5.08, 2: 5.56), and a tone
// detuned from there by x is received with the IF filter's cos(pi x / B) within half the IF
// bandwidth B of the last step record, not at all beyond; the source is seen while it is on (0xFFF2);
// the source amplitude k = 10^(P/20) with P the power the RF table's model gives the point's
// attenuator word (DAC type 12) and DAC word (complemented code). With a, b the incident and
// outgoing waves of the error-box model, receiver port J sends reference a_J k / F_J and test
// b_J k / F_J, F_J = 10^(amplitude row / 20) x (receiver gain term when its gain flag is set)
// x (the IF path gain of the receiver's range and IF code, see ifgain). A host multiplying in the amplitude
// factor (reference) and amplitude / tracking (test) and the gain and IF terms therefore sees
// b / (a x tracking), which its stored terms scaled by 1 / tracking correct exactly. Gain flags
// (0xFFEF): a receiver enters the second range when its first-range reading is below W1 (test)
// or W3 (reference) of full scale and leaves it when its second-range reading exceeds W2 or W4;
// without 0xFFEF both levels are 0.01; with +2 = 0 no flag is set. Commands without words keep
// unit power, unscaled waves and the sweep table's frequency.
// Every DSP image piece is logged ("dsp piece <offset> <length>").
// Every control record is logged ("control 0x.... <bytes 2..21>"), as are the trigger's arm,
// wait, edges and end, and output trigger pulses (0xFFF7: when enabled, at the function's event:
// before setup, before sampling, after sampling, ready for trigger, sweep end, measurement).
// Commands reach the module through OrbelFpgaEmu_Command (below), or through the file named by
// $ORBEL_FPGA_EMU_CONTROL (set before the program starts), applied again in full whenever it
// changes, so another process, e.g. a test driving a remote client, can change what is
// connected while a program runs. A line "<resource>: <command>" addresses one module; other
// lines address every module.
// Memory requests: 3 in and 5 out (after 11) over the module memory; 13 in / 14 out (value the
// 16-bit address, index the selector) and 18 in / 19 out (value address bits 0-15, index
// selector x 256 + bits 16-23) over four 64 KiB selector memories (selectors 0..3), which the
// paged and selected forms share. A transfer that does not fit its memory is refused, never
// wrapped or run into the next selector.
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
// Installs a point frequency decoder, a test override: frequency in Hz of a 32-byte point command,
// which then also skips the IF check (null restores the module's own decoding of the words).
using OrbelFpgaEmuDecoderFn = double (*)(const std::uint8_t* command, void* context);
using OrbelFpgaEmuSetDecoderFn = void (*)(OrbelFpgaEmuDecoderFn decoder, void* context);
// The power that port 1 or 2 of the named module delivers into a matched load now: the power of
// its last point command with the source on at that port (what the RF table's model gives the
// point's words, as the waves use it; 1 mW for a command without words) times |e10|^2 of the
// port's error box at that frequency, in watts, and that frequency in Hz. -1 while no command
// drives the port (the emulated power sensor then reads its floor), 0 otherwise.
using OrbelFpgaEmuPortPowerFn = int (*)(const char* resource, int port, double* watts, double* frequency);
// Connects a two-port table to the named module ("" every module, also those opened later,
// until a command for every module replaces it), as "connect dut file=" with rows of nine
// numbers: `count` rows of a frequency in Hz, then S11, S21, S12, S22 as real and imaginary
// part, interpolated and held as the file's. -1 (nothing changed) for no row, more than
// kEmuNetworkRowLimit rows or a number that isn't finite. The emulated calibration modules
// call it with what their cabled ports show (platform/usb/emulator_control.h).
using OrbelFpgaEmuConnectNetworkFn = int (*)(const char* resource, const double* rows, std::size_t count);
// An in-line calibration module in series before port 1 or 2 of the named module, kept over
// "connect": `count` rows of three numbers (a frequency in Hz, then the reflection as real and
// imaginary part) that the port sees while the module shows a standard, passing nothing; no
// row: the module's thru (ideal), so the port sees what "connect" put there. -1 (nothing
// changed) for no resource, another port, too many rows or a number that isn't finite.
using OrbelFpgaEmuConnectInLineFn = int (*)(const char* resource, int port, const double* rows, std::size_t count);
// The bench clock, installed for every module (also those opened later); null removes it. The
// clock answers seconds on the test's own time line (a main loop's manual clock, for one). Each
// point command is stamped with the commanded point time (the step record's settling delay plus
// one over its IF bandwidth) after the later of the last point's stamp and the clock's time when
// the host wrote into an idle command FIFO, and its record goes out only once the clock has
// reached the stamp; the commands behind it wait (a record held when the clock is removed goes
// out then). The remote module ("remote") shows what it
// shows at the stamp. Without a clock records go out at once and the stamps add the point times
// from 0.
using OrbelFpgaEmuClockFn = double (*)(void* context);
using OrbelFpgaEmuSetClockFn = void (*)(OrbelFpgaEmuClockFn clock, void* context);
// Tells every module that the bench clock moved: a held record looks at it at once (otherwise
// within a millisecond), so a test driving its clock in small steps is not held to real time.
using OrbelFpgaEmuClockMovedFn = void (*)();
// The earliest stamp (seconds on the bench clock) of a point record that a module holds for the
// clock, -1 when none holds one: a test whose host waits blocked on the module moves its clock
// there, so the bench's time goes on exactly as far as the waiting points need.
using OrbelFpgaEmuHeldStampFn = double (*)();
// What the named module ("" the busiest) is doing for the host (EmuActivity below): busy while
// it has host records queued or in processing (a command or control request it can take now,
// a record due on the clock, data records in its FIFO or taken by the host's reader that has
// not yet come back to wait for more, a host write that has room now); else whether a host
// write waits for room in its command FIFO. A test driving the bench clock moves it only once
// the module is not busy and the host has written everything or waits for room, so neither
// lags behind the clock.
using OrbelFpgaEmuActivityFn = int (*)(const char* resource);
}
inline constexpr std::size_t kEmuNetworkRowLimit = 100000;

inline constexpr const char* kEmuCommandName = "OrbelFpgaEmu_Command";
inline constexpr const char* kEmuCallLogName = "OrbelFpgaEmu_CallLog";
inline constexpr const char* kEmuSetDecoderName = "OrbelFpgaEmu_SetDecoder";
inline constexpr const char* kEmuPortPowerName = "OrbelFpgaEmu_PortPower";
inline constexpr const char* kEmuConnectNetworkName = "OrbelFpgaEmu_ConnectNetwork";
inline constexpr const char* kEmuConnectInLineName = "OrbelFpgaEmu_ConnectInLine";
inline constexpr const char* kEmuSetClockName = "OrbelFpgaEmu_SetClock";
inline constexpr const char* kEmuClockMovedName = "OrbelFpgaEmu_ClockMoved";
inline constexpr const char* kEmuHeldStampName = "OrbelFpgaEmu_HeldStamp";
inline constexpr const char* kEmuActivityName = "OrbelFpgaEmu_Activity";
enum EmuActivity : int { kEmuSettled = 0, kEmuBusy = 1, kEmuWriterHeld = 2 };

}  // namespace orbel::platform::fpga
