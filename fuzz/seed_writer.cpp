// Writes the seed corpus of every fuzz target with our own savers:
//   fuzz_seed_writer <corpus folder>
// Each target's seeds go to <corpus folder>/<target>/seed-*. Readers without a saver of their
// own (frequency tables, control lines, module records) get files built by the formatters and
// record encoders that the program uses.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/startup/startup_options.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calkit/data/loss_compen.h"
#include "display/channel_window.h"
#include "display/display_properties.h"
#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "vovizor/icm_config.h"
#include "foundation/files/folder_history.h"
#include "foundation/alerts/misc_setup.h"
#include "foundation/text/number_text.h"
#include "foundation/settings/security_level.h"
#include "fuzz_support.h"
#include "silent_beeper.h"
#include "support/link/firmware_text.h"
#include "link/device.h"
#include "link/hardware_settings.h"
#include "link/link_records.h"
#include "model/cable_table.h"
#include "model/channel/channel.h"
#include "model/stages/correction_tables.h"
#include "model/measurement_kind.h"
#include "model/scan_range.h"
#include "model_probe.h"
#include "platform/poll_event_loop.h"
#include "platform/com/bridge_frames.h"
#include "platform/com/safe_array.h"
#include "platform/ipc/registry.h"
#include "platform/visa/hislip_messages.h"
#include "scpi/servers/hislip_server.h"
#include "scpi/servers/socket_server.h"
#include "socket_peer.h"
#include "support/factory_image.h"
#include "support/service/thermo_file_writer.h"
#include "support/vovizor/module_image.h"
#include "vovizor/modules/module_types.h"
#include "sweep/factory/factory_memory.h"
#include "sweep/factory/frequency_plan.h"
#include "sweep/factory/power_module.h"
#include "sweep/scanner/scanner_module.h"
#include "sweep/synth/synt_7614_table_store.h"
#include "sweep/synth/synt_7614_tables.h"
#include "trace/limits/limit_line.h"
#include "trace/limits/ripple_limit.h"
#include "trace/export/touchstone_write.h"
#include "trace/trace.h"
#include "support/vovizor/remote_series.h"
#include "vovizor/remote/remote_frame.h"
#include "vovizor/remote/remote_registration.h"
#include "trace/trace_parts.h"

namespace {

using namespace orbel;

// Set once by main from its argument before the first writer runs, and read by Emit alone. While
// it is empty, Emit's paths would be relative to the working directory.
std::filesystem::path gCorpus;

// The target string becomes a folder name, so it must be spelled as the first argument of that
// target's ORBEL_FUZZ_TARGET. Emit("registry", "classes.reg", ...) goes to
// registry/seed-classes.reg under the corpus folder. The "seed-" prefix is added here, so callers
// pass names without it.
void Emit(const std::string& target, const std::string& name, const std::string& bytes) {
  fuzz::WriteInput(gCorpus / target / ("seed-" + name), bytes);
}

// Runs a saver against a fresh settings file under the data root and returns the bytes that reach
// the disk. The callback fills the store while the security level is still None; the requested
// level is in force just for the store's own Save. The file name is scratch and does not appear in
// the corpus.
std::string Saved(const std::string& file, Security level, const std::function<void(TFastIni&)>& write) {
  const auto path = fuzz::DataRoot() / "seeds" / file;
  std::filesystem::create_directories(path.parent_path());
  // Scratch names are reused with different contents: "s.sta" serves the state seeds, the small
  // state seeds and the calibration set-up. Without the removal the store would open the earlier
  // file and its leftover sections could end up in the next seed.
  std::filesystem::remove(path);
  TFastIni store(path);
  write(store);
  // The level belongs to the process, not to the store. It goes back to None right after the save,
  // because writers such as WriteSetupFileSeeds and WriteCalKitLibrarySeeds save their stores
  // directly and expect plain text.
  SetSecurityLevel(level);
  store.Save();
  SetSecurityLevel(Security::None);
  return fuzz::ReadWhole(path);
}

// A lossy, slightly mismatched line from 0.5 to 3.5 GHz, as the simulator's fixture network.
void WriteLineNetwork(const std::string& name) {
  // Touchstone option line: frequencies in GHz, S-parameters as real and imaginary parts, 50 ohm.
  // The seven rows then hold S11, S21, S12, S22. S21 and S12 are equal, with magnitude 0.9 (about
  // 0.9 dB loss) and a phase of -0.9 rad per GHz, so the row at 2 GHz has -1.8 rad.
  std::string text = "# GHz S RI R 50\n";
  for (int k = 0; k <= 6; ++k) {
    const double f = 0.5 + 0.5 * k, ph = -0.9 * f;
    text += FormatGeneral(f, 15) + " " + FormatGeneral(0.05 + 0.01 * k, 15) + " 0.02 " +
            FormatGeneral(0.9 * std::cos(ph), 15) + " " + FormatGeneral(0.9 * std::sin(ph), 15) + " " +
            FormatGeneral(0.9 * std::cos(ph), 15) + " " + FormatGeneral(0.9 * std::sin(ph), 15) + " -0.03 " +
            FormatGeneral(0.01 * k, 15) + "\n";
  }
  // It goes into the fixture data folder because LoadDmbFile is given the bare name "cable" and no
  // path.
  fuzz::WriteInput(std::filesystem::path(GetDataFolder(DataFolder::Fixture, true)) / (name + ".s2p"), text);
}

// Two segments, every correction table kind, port extension with loss, de-embedding and a
// port impedance conversion, with measured points.
void SetUpFullRange(TScanRange& r) {
  // The plan is finished before anything else is set up, since the correction tables below are
  // constructed from it and the points are counted by it. A plan change further down would leave
  // them built for other frequencies. The two segments do not overlap, and their counts give 100
  // MHz steps in both: 0.8 GHz over 8 intervals and 0.4 GHz over 4.
  r.Plan().BeginUpdate();
  r.Plan().SetSweepType(kSweepSegm);
  r.Plan().SetSegmentPoints(0, 9);
  r.Plan().SetSegmentStart(0, 1.1e9);
  r.Plan().SetSegmentStop(0, 1.9e9);
  r.Plan().InsertSegment(0);
  r.Plan().SetSegmentPoints(1, 5);
  r.Plan().SetSegmentStart(1, 2.2e9);
  r.Plan().SetSegmentStop(1, 2.6e9);
  r.Plan().SetSegmentPower(1, -5);
  r.Plan().EndUpdate();
  const int req[2][2] = {{1 | 4, 1 | 4}, {1 | 4, 1 | 4}};
  r.Raw().SetMeasurementRequests(req);
  // The fixed seed makes the tables come out the same on each run with one standard library. The
  // engine's sequence is fixed by the C++ standard, but the distribution's mapping is left to the
  // library, so another library may give other values. Adding or moving a draw changes the values
  // drawn after it.
  std::mt19937 g(11);
  std::uniform_real_distribution<double> u(-1, 1);
  const int ports[2] = {0, 1};
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b) {
      auto t = std::make_unique<TCorrRange>(5, ports, r.Plan());
      // The error terms are small and the tracking stays well away from zero, with a real part
      // between 0.75 and 0.95. The braced lists evaluate left to right, so the real part takes its
      // random number before the imaginary part.
      for (TCorrPoint& p : t->Points) {
        p.Tracking = {0.85 + 0.1 * u(g), 0.1 * u(g)};
        p.Directivity = {0.02 * u(g), 0.02 * u(g)};
        p.Match = {0.08 * u(g), 0.08 * u(g)};
      }
      t->CalTypeEx = "SOLT";
      // The range takes over the table; t is empty afterwards, so label and points have to be set
      // before this call.
      r.Corrections().SetCorrection(a, b, std::move(t));
    }
  r.SetCorrectionEnabled(true);
  auto rcv = std::make_unique<TRcvCorrRange>(r.Plan());
  for (TRcvCorrPoint& p : rcv->Points) p.Factor = 1.1 + 0.01 * u(g);
  r.Corrections().SetTestRcvCorrection(1, std::move(rcv));
  // The two entries at 0.5 and 4 GHz enclose the whole plan, which runs from 1.1 to 2.6 GHz.
  r.Corrections().SetPowerCorrRange(0, std::make_unique<TPowerCorrRange>(std::vector<double>{0.5e9, 4e9}, std::vector<double>{0.5, 1.5}));
  r.SetPortExtensionsEnabled(true);
  r.SetPortExtension(0, 3.3e-11);
  r.SetExtLoss1Enabled(true);
  r.SetExtLoss1(0.4);
  r.SetExtFreq1(1.5e9);
  // The network file has to exist before LoadDmbFile reads it. Its range of 0.5 to 3.5 GHz covers
  // the plan, so no plan point lies outside the file.
  WriteLineNetwork("cable");
  r.SetSimulatorEnabled(true);
  r.SetDmbEnabled(true);
  r.LoadDmbFile(1, "cable");
  r.SetDmbEnabledPort(1, true);
  r.SetZConvEnabled(true);
  r.SetZConvValueRe(0, 75);
  // The records vary with both the source s and the point i, so points stored under the wrong
  // index would show. For s = 1 and i = 2 the references are 0.82 + 0.05j and the two test values
  // 0.28 + 0.2j and 0.5 - 0.14j.
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < r.Plan().Count(); ++i) {
      TRawPointData rec;
      rec.ref[0] = rec.ref[1] = Complex{0.8 + 0.01 * i, 0.1 * s - 0.05};
      rec.test[0] = Complex{0.3 - 0.01 * i, 0.2 * s};
      rec.test[1] = Complex{0.5, -0.1 - 0.02 * i};
      r.PointArrived(s, i, rec);
    }
}

// Builds one richly set channel and saves it, its scan range and its correction tables for five
// targets, so these seeds share the same settings in different wrappings. The range seeds use the
// channel's section name because the scan range target loads from fuzz::kChannelSection.
void WriteStateSeeds() {
  FObjectPtr<TChannel> channel = CreateFObject<TChannel>(nullptr, nullptr);
  SetUpFullRange(*channel->ScanRange);
  channel->SetTraceCount(3);
  channel->SetTraceMeasurement(2, 4, 1, 1);
  channel->SetActiveTrace(1);
  channel->SetMarkersCoupled(false);
  channel->SetCoaxLoss(0.3);
  const int req[2][2] = {{1 | 4, 1 | 4}, {1 | 4, 1 | 4}};  // the traces asked for less
  channel->ScanRange->Raw().SetMeasurementRequests(req);
  const TScanRange& range = *channel->ScanRange;
  FObjectPtr<TChannel> plain = CreateFObject<TChannel>(nullptr, nullptr);

  // The numeric value of the save type goes into the seed's name, which keeps the two variants
  // apart in the corpus folder. WriteSmallStateSeeds covers a third type, kSaveCalState.
  for (int type : {kSaveState, kSaveCalDataState}) {
    const std::string tag = "type" + std::to_string(type);
    const auto saveChannel = [&](TFastIni& s) { channel->Save(s, fuzz::kChannelSection, type); };
    Emit("channel_state", tag + ".sta", Saved("c.sta", Security::None, saveChannel));
    Emit("scan_range_state", tag + ".sta", Saved("r.sta", Security::None, [&](TFastIni& s) {
           range.Save(s, fuzz::kChannelSection, type);
         }));
  }
  const auto saveFull = [&](TFastIni& s) { channel->Save(s, fuzz::kChannelSection, kSaveCalDataState); };
  Emit("channel_state", "default.sta", Saved("d.sta", Security::None, [&](TFastIni& s) {
         plain->Save(s, fuzz::kChannelSection, kSaveCalDataState);
       }));
  // The same save at two security levels: the pair holds equal settings, once as text and once
  // encrypted.
  Emit("settings_store", "state.sta", Saved("s.sta", Security::None, saveFull));
  Emit("settings_store", "state-encrypted.sta", Saved("e.sta", Security::High, saveFull));
  Emit("settings_encrypted", "state-encrypted.sta", Saved("e.sta", Security::High, saveFull));
  // The text form of the encrypted target: what a save encrypts.
  const std::string text = Saved("t.sta", Security::None, [&](TFastIni& s) {
    range.Save(s, fuzz::kChannelSection, kSaveState);
  });
  // The first three bytes of the saved file are dropped, so the seed has the same form as the
  // handwritten one below, which starts directly with its section. substr throws std::out_of_range
  // if the save were shorter than three bytes.
  Emit("settings_encrypted", "state.txt", text.substr(3));
  Emit("settings_encrypted", "short.txt", "[A]\r\nKey=1\r\n");

  Emit("correction_tables", "range.cal", Saved("k.cal", Security::None, [&](TFastIni& s) {
         range.SaveCorrections(s, fuzz::kChannelSection);
       }));
  const int ports[2] = {0, 1};
  // Four points at 1, 1.25, 1.5 and 1.75 GHz with factors from 1.0 to 1.3. The reference from
  // CreatePoint is filled in before the next call, so it does not have to survive the table
  // growing.
  TFOMCorrRange fom;
  for (int i = 0; i < 4; ++i) {
    TFOMCorrPoint& p = fom.CreatePoint(1e9 + 2.5e8 * i);
    p.Tracking = {0.9, 0.01 * i};
    p.Factor = 1.0 + 0.1 * i;
  }
  fom.CalPorts[1] = 1;
  // Comes after the points and the second port are in place, as it works on what the table holds
  // at that moment.
  fom.DetectOrder();
  TCorrRange response(1, ports, range.Plan());
  TPowerCorrRange power({1e9, 2e9, 3e9}, {0.25, -0.5, 1.0});
  // Three table kinds share one file, each in a section of its own name, so a single input reaches
  // the loaders of all three.
  Emit("correction_tables", "tables.cal", Saved("t.cal", Security::None, [&](TFastIni& s) {
         fom.Save(s, "FOM");
         response.Save(s, "Response");
         power.Save(s, "Power");
       }));
}

// A small plan with a response calibration and port extension: quick to load, so the fuzzer
// gets through many variants of it.
void WriteSmallStateSeeds() {
  // Unlike the full range, this one gets no measured points, and its five points are spread over a
  // single sweep from 1 to 2 GHz in 250 MHz steps.
  FObjectPtr<TChannel> channel = CreateFObject<TChannel>(nullptr, nullptr);
  TScanRange& r = *channel->ScanRange;
  r.Plan().BeginUpdate();
  r.Plan().SetPoints(5);
  r.Plan().SetStartFrequency(1e9);
  r.Plan().SetStopFrequency(2e9);
  r.Plan().EndUpdate();
  const int ports[2] = {0, 0};
  r.Corrections().SetCorrection(0, 0, std::make_unique<TCorrRange>(1, ports, r.Plan()));
  r.SetCorrectionEnabled(true);
  r.SetPortExtensionsEnabled(true);
  // A negative extension, -20 ps on port 1; the full range has a positive one on port 0, so both
  // signs are in the corpus.
  r.SetPortExtension(1, -2e-11);
  const auto save = [&](TFastIni& s) { channel->Save(s, fuzz::kChannelSection, kSaveCalState); };
  Emit("channel_state", "small.sta", Saved("c.sta", Security::None, save));
  Emit("scan_range_state", "small.sta", Saved("r.sta", Security::None, [&](TFastIni& s) {
         r.Save(s, fuzz::kChannelSection, kSaveCalState);
       }));
  Emit("correction_tables", "small.cal", Saved("k.cal", Security::None, [&](TFastIni& s) {
         r.SaveCorrections(s, fuzz::kChannelSection);
       }));
  Emit("settings_store", "small.sta", Saved("s.sta", Security::None, save));
  Emit("settings_store", "small-encrypted.sta", Saved("e.sta", Security::High, save));
}

// One range serves both files. The default plan has to be saved and emitted first, because
// SetUpFullRange replaces it and the second save goes to the same path.
void WriteSegmentSeeds() {
  TScanRange r;
  const auto path = fuzz::DataRoot() / "seeds" / "s.seg";
  std::filesystem::create_directories(path.parent_path());
  r.Plan().SaveSegmentsToFile(path);
  Emit("segment_file", "default.seg", fuzz::ReadWhole(path));
  SetUpFullRange(r);
  // The list switches are turned on before the per-segment values. Bandwidth is set on row 0, and
  // delay here and power in SetUpFullRange on row 1, so the two rows differ and a swapped row can
  // be noticed.
  r.Plan().SetListPower(true);
  r.Plan().SetListIFBW(true);
  r.Plan().SetSegmentIFBW(0, 1e3);
  r.Plan().SetSegmentDelay(1, 1e-3);
  r.Plan().SaveSegmentsToFile(path);
  Emit("segment_file", "two-rows.seg", fuzz::ReadWhole(path));
}

// The built-in cable table and one changed entry, as the table saves them.
void WriteCableTableSeeds() {
  // Both saves use this one path, so the first file must be read and emitted before the table is
  // changed and saved again.
  const auto path = fuzz::DataRoot() / "seeds" / "cables.dat";
  std::filesystem::create_directories(path.parent_path());
  TCableTable table;
  table.SaveToFile(path);
  Emit("cable_table", "built-in.dat", fuzz::ReadWhole(path));
  table.InsertEntry(0);
  table.SetLoss(1, 0.123457);
  table.SetFrequency(2, 2.5e9);
  table.SaveToFile(path);
  Emit("cable_table", "changed.dat", fuzz::ReadWhole(path));
}

// Six files come from the range's writer, one for each pair of number format and separator, and
// one from WriteTouchstone2Port.
void WriteTouchstoneSeeds() {
  TScanRange r;
  SetUpFullRange(r);
  const int ports[2] = {0, 1};
  // The index into this list is also the format code handed to SaveTouchstone2Port, so the order
  // of the names has to follow the writer's codes. In the same way separator 0 is named tab and 1
  // blank.
  const char* const formats[] = {"ri", "ma", "db"};
  for (int format = 0; format < 3; ++format)
    for (int separator = 0; separator < 2; ++separator) {
      const std::string name = std::string("seed-") + formats[format] + (separator ? "-blank" : "-tab");
      r.SaveTouchstone2Port(name, ports, separator, format);
      // The name already starts with "seed-" and Emit adds that prefix too, so the first five
      // characters are cut: the file saved as seed-ri-tab.s2p is emitted under the name ri-tab.s2p
      // and lands as seed-ri-tab.s2p again.
      Emit("touchstone", name.substr(5) + ".s2p",
           fuzz::ReadWhole(std::filesystem::path(GetDataFolder(DataFolder::Touchstone, false)) / (name + ".s2p")));
    }
  // The trace's dB writer, with an exact zero and a reference impedance of its own.
  const std::string path = GetDataFolder(DataFolder::Touchstone, true) + "seed-trace.s2p";
  // The zero has no finite value in dB, so it exercises the writer's handling of the logarithm of
  // nothing. The 1e-6 value is -120 dB and the -1 is 0 dB with its sign carried by the phase. The
  // second and third lists are equal, as for a reciprocal network.
  WriteTouchstone2Port(path, 75, {1e9, 2e9, 3e9}, {{0, 0}, {0.5, 0.5}, {-1, 0}}, {{0.9, -0.1}, {0.7, -0.5}, {0.3, -0.8}},
                       {{0.9, -0.1}, {0.7, -0.5}, {0.3, -0.8}}, {{1e-6, 0}, {0, 1e-3}, {0.1, 0}});
  Emit("touchstone", "trace-db.s2p", fuzz::ReadWhole(path));
}

// The two tables differ in layout as well as in columns: the first has two columns, a blank and CR
// LF, the second three columns, tabs and a bare line feed.
void WriteFrequencyTableSeeds() {
  std::string plain, ex;
  for (int i = 0; i < 8; ++i) {
    // Steps by a factor of 8: 300 kHz, 2.4 MHz, 19.2 MHz and so on to about 629 GHz in the eighth
    // row. The rising order of the table follows from this.
    const double f = 300e3 * std::pow(2.0, 3 * i);
    plain += FormatGeneral(f, 15) + " " + FormatGeneral(1200 + 37 * i, 15) + "\r\n";
    ex += FormatGeneral(f, 15) + "\t" + FormatGeneral(-10 + 0.75 * i, 15) + "\t" + FormatGeneral(0.5 * i, 15) + "\n";
  }
  Emit("frequency_table", "codes.txt", plain);
  Emit("frequency_table", "values.txt", ex);
  Emit("frequency_table", "one-entry.txt", "1000000000 5\n");
}

// Copies by iterator range, so zero bytes inside a record are kept; a conversion through a C
// string would stop at the first one.
std::string Bytes(const auto& record) { return std::string(record.Bytes.begin(), record.Bytes.end()); }

// Builds streams of raw records, each behind one leading byte: 0 for the family 2 replies and the
// commands, 1 for the family 1 replies.
void WriteRecordSeeds() {
  // The count-and-character form is needed for the zero byte, because a string made from the
  // literal "\0" would be empty and the records would start one byte early.
  std::string family2(1, '\0'), family1(1, '\1');
  for (std::uint32_t i = 0; i < 4; ++i) {
    TReply r;
    // Combines two flag bits with the index, giving the codes 0x0000, 0x1001, 0x0102 and 0x1103
    // for i from 0 to 3.
    r.SetCode(static_cast<std::uint16_t>(0x1000 * (i & 1) + 0x100 * (i >> 1) + i));
    r.SetU16(2, static_cast<std::uint16_t>(i));
    // Eight floats fill offsets 4 to 35, directly before the 32-bit integer at 36; the fields do
    // not overlap.
    for (unsigned k = 0; k < 8; ++k) r.SetF32(4 + 4 * k, 0.125f * static_cast<float>(k + i));
    r.SetI32(36, 81920);
    r.SetU8(44, 1);
    family2 += Bytes(r);
    // A family 1 reply is taken as the leading kFamily1Size bytes of the same record, so both
    // seeds carry equal values in the part they share.
    family1 += Bytes(r).substr(0, TReply::kFamily1Size);
  }
  TReply temps;
  temps.SetCode(reply::MeasuredValues);
  temps.SetU8(4, 0x19);
  temps.SetU8(5, 0x80);
  family2 += Bytes(temps);
  TReply marker;
  marker.SetCode(reply::ResyncMarker);
  marker.SetU16(4, 7);
  family2 += Bytes(marker);
  Emit("link_records", "replies", family2);
  Emit("link_records", "family1-replies", family1);

  std::string commands(1, '\0');
  // Named codes are mixed with one given as a bare number. The list's elements must have one type,
  // hence the explicit std::uint16_t.
  for (std::uint16_t code : {cmd::Step, cmd::Voltmeter, cmd::ArmTrigger, std::uint16_t{0x0012}, cmd::End})
    commands += Bytes(TCmdRequest(code));
  commands += Bytes(MakeResyncMarker(9));
  Emit("link_records", "commands", commands);
}

void WriteFirmwareSeeds() {
  std::vector<std::uint8_t> words(4 * 300);
  // The cast keeps the low 8 bits, so the pattern wraps: byte 36 is 252 and byte 37 is 3.
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = static_cast<std::uint8_t>(i * 7);
  // The last entry has no data and record type 1, which is the end-of-file record of Intel HEX.
  Emit("firmware_resources", "ez-firmware.hex",
       test::IntelHexText({{0x0000, {0x02, 0x00, 0x06}}, {0x0100, std::vector<std::uint8_t>(words.begin(), words.begin() + 16)}, {0, {}, 1}}));
  // The third number of a block counts units of four bytes: 300 for the 1200 bytes of words and 1
  // for the last block's four bytes. The middle block has a count but an empty data list.
  Emit("firmware_resources", "block-image.txt",
       test::BlockDspImageText({{0, 0x100, 300, words}, {4, 0x400, 2, {}}, {5, 0x800, 1, {1, 2, 3, 4}}}));
  std::string dsp;
  // The hex digits alternate between lower and upper case, starting with 0x0f, so the reader meets
  // both.
  for (int i = 0; i < 64; ++i) dsp += "0x" + std::string(i % 2 ? "A5" : "0f") + "\r\n";
  Emit("firmware_resources", "dsp-image.txt", dsp);
  Emit("usb_emulator_control", "plugs",
       "plug a type=3 serial=AB123456 product=38 release=0200\nplug b type=16 serial=CD000001\nunplug a\n");
  Emit("usb_emulator_control", "steering",
       "temperature b 31.5\nbusy b 3\nfault b short 2\nfault b timeout on\nfault b flip off\nlog clear\n");
  Emit("usb_emulator_control", "cables", "cable a A=2 B=1 resource=PXI1Slot2\ncable a none\ncable b C=1 D=2\n");
  // A type-3 standards file (18 blocks) of two rows after its line.
  std::string standards = "plug a type=3 serial=AB123456\ncable a B=1 A=2\nstandards a file=x\n# ref\n25\n";
  // Each row is a frequency followed by 18 groups of four numbers, 73 numbers in all. Just the
  // first number of a group changes, from 0 to 0.17; the two rows differ in frequency alone.
  for (double f : {1e9, 2e9}) {
    standards += FormatGeneral(f, 15);
    for (int k = 0; k < 18; ++k) standards += " " + FormatGeneral(0.01 * k, 6) + " -0.2 0.01 0.5";
    standards += "\n";
  }
  Emit("usb_emulator_control", "standards", standards);
}

// Lines for the emulator's control file. They include one addressed to a slot by a prefix, others
// without a prefix, and one ending in CR LF.
void WriteControlSeeds() {
  Emit("emulator_control", "connect", "connect dut\nPXI1Slot2: connect port1=open port2=short\nconnect thru\r\n");
  Emit("emulator_control", "faults", "fault drop-record 3\nfault stall on\nfault power-off off\nfault clear\n");
  Emit("emulator_control", "module", "sweep 300000 9000000000 201\nnoise 0\nserial 20240117\nrevision 2\nlog clear\n");
}

// Program messages as clients send them, one per line.
void WriteScpiSeeds() {
  Emit("scpi_program", "status", "*CLS;*ESE 4;*ESE?\n*SRE 32;*ESE 1\n*STB?;*SRE?;*ESE?\n*ESR?\nSYST:ERR?;:SYST:ERR?\n");
  Emit("scpi_program", "format",
       "FORM:DATA REAL;:FORM:DATA?;DATA ASC;DATA?\nFORM:PUSH REAL32,SWAP;DATA?;BORD?;POP;DATA?;BORD?\n"
       "FORM:DATA REAL;*ESE?;BORD SWAP;BORD?\n");
  // Covers an unknown header, an extra parameter, a number beyond the range, a separator inside
  // quotes and a quote left open. The scpi_program target cuts its input at line feeds first, so
  // the open quote cannot swallow the line after it.
  Emit("scpi_program", "errors", "BOGUS;*ESE?\n*ESE 1,2;*ESE?\n*ESE 1E44\nFORM:DATA 'REAL;X'\nFORM:DATA \"REAL\n*IDN?;*ESE?\n");
  Emit("scpi_program", "rows", "CALC2:FSIM:EMB:TOP:A:PORT 1,2;:CALC:FSIM:EMB:TOP:A:PORT?\nHCOP:ABOR;*ESE?\n");
  // A raw-socket peer: lines in pieces, blank lines, a pause in reading, time passing.
  using fuzz::WriteStep;
  // The "*ESE" and "?" steps are one query cut in two, which the connection has to join before it
  // can run it. Channel 0 is enough here, because the target maps both channels to the same peer.
  Emit("raw_socket_session", "lines",
       WriteStep(0, "*IDN?\n*ESE 1;*ESE?\n") + WriteStep(0, "*ESE") + WriteStep(0, "?\n\n\n  \r\n") + "\x02" +
           WriteStep(0, "*CLS;*SRE 32;*ESE 1;*OPC;*STB?\nSYST:ERR?\n") + "\x02" + "\x0f" + WriteStep(0, "BOGUS\n*ESR?\n"));
}

// A session's opening and a few messages of each channel, as one stream.
void WriteHislipSeeds() {
  // Message ids begin at 0xFFFFFF00 and go up by 2. The Data and DataEnd pieces "SYST:" and
  // "ERR?\n" share the id 0xFFFFFF02, as they form one program message.
  Emit("hislip_framing", "sync",
       EncodeHislipMessage(HislipType::Initialize, 0, 0x01000000, "hislip0") +
           EncodeHislipMessage(HislipType::DataEnd, 1, 0xFFFFFF00, "*IDN?\n") +
           EncodeHislipMessage(HislipType::Data, 0, 0xFFFFFF02, "SYST:") +
           EncodeHislipMessage(HislipType::DataEnd, 0, 0xFFFFFF02, "ERR?\n") +
           EncodeHislipMessage(HislipType::Trigger, 1, 0xFFFFFF04));
  // The size payload contains zero bytes, so its length of 8 is given explicitly; otherwise the
  // string would end at the first zero.
  Emit("hislip_framing", "async",
       EncodeHislipMessage(HislipType::AsyncInitialize, 0, 0x00010000) +
           EncodeHislipMessage(HislipType::AsyncMaximumMessageSize, 0, 0, std::string("\0\0\0\0\0\x10\0\0", 8)) +
           EncodeHislipMessage(HislipType::AsyncLock, 1, 3000, "") +
           EncodeHislipMessage(HislipType::AsyncStatusQuery, 1, 0xFFFFFF00) +
           EncodeHislipMessage(HislipType::AsyncDeviceClear, 0, 0));

  // Peers of the server on two connections: a session opened and paired, then used; and an
  // unpaired connection left until its time has run out.
  using fuzz::WriteStep;
  // Channel 0 opens the session and channel 1 joins it. The last argument of AsyncInitialize is
  // the session id, fixed at 0: a seed is a plain byte stream and cannot take the id from the
  // server's answer, so the pairing depends on the server numbering its first session 0.
  const std::string opened = WriteStep(0, EncodeHislipMessage(HislipType::Initialize, 0, 0x01000000, "hislip0")) +
                             WriteStep(1, EncodeHislipMessage(HislipType::AsyncInitialize, 0, 0));
  // The order follows the protocol: the device clear starts on the asynchronous channel and is
  // completed on the synchronous one before the next query is sent. The status query names the id
  // of the message just finished, 0xFFFFFF02.
  Emit("hislip_session", "session",
       opened + WriteStep(1, EncodeHislipMessage(HislipType::AsyncMaximumMessageSize, 0, 0, std::string("\0\0\0\0\0\0\0\x40", 8))) +
           WriteStep(0, EncodeHislipMessage(HislipType::DataEnd, 1, 0xFFFFFF00, "*IDN?;*ESE 1;*ESE?\n")) +
           WriteStep(0, EncodeHislipMessage(HislipType::Data, 0, 0xFFFFFF02, "*CLS;*SRE 32;")) +
           WriteStep(0, EncodeHislipMessage(HislipType::DataEnd, 0, 0xFFFFFF02, "*ESE 1;*OPC")) +
           WriteStep(1, EncodeHislipMessage(HislipType::AsyncStatusQuery, 1, 0xFFFFFF02)) +
           WriteStep(1, EncodeHislipMessage(HislipType::AsyncLock, 1, 3000)) +
           WriteStep(1, EncodeHislipMessage(HislipType::AsyncLockInfo, 0, 0)) +
           WriteStep(0, EncodeHislipMessage(HislipType::Trigger, 1, 0xFFFFFF04)) +
           WriteStep(1, EncodeHislipMessage(HislipType::AsyncDeviceClear, 0, 0)) +
           WriteStep(0, EncodeHislipMessage(HislipType::DeviceClearComplete, 0, 0)) + "\x02" +
           WriteStep(0, EncodeHislipMessage(HislipType::DataEnd, 0, 0xFFFFFF06, "SYST:ERR?\n")) + "\x02");
  // The junk begins with "HS", the two letters that open a real HiSLIP header, so it gets past a
  // check of those alone and is wrong in the fields behind them.
  Emit("hislip_session", "unpaired",
       WriteStep(0, EncodeHislipMessage(HislipType::Initialize, 0, 0x01004B54, "hislip0")) +
           WriteStep(1, "HS junk before a message") + "\x2f" +
           WriteStep(1, EncodeHislipMessage(HislipType::AsyncInitialize, 0, 0)));
}

// The analyzer's answers to the driver library's queries, one response each as the HiSLIP
// server frames them (the client's message ids from the first on), or as SOCKET lines.
void WriteVisaReplySeeds() {
  // An IEEE 488.2 definite-length block: "#", then 2 for the number of length digits, then 16 for
  // the bytes that follow. The data holds zero bytes, hence the explicit length of the string.
  const std::string block = std::string("#216") + std::string("\0\0\0\0\0\0\xf0?\0\0\0\0\0\0\0@", 16) + "\n";
  const std::vector<std::string> replies = {"-114,\"Header suffix out of range\"\n", block, "1.5E+09,2,3\n",
                                            "ZEL, DEVo-Z7312, 00000004, 0.1.0/1\n", "1\n", "0\n"};
  std::string hislip = "\x00", pieces = "\x02", socket = "\x01";
  // Advances by 2 per answer, as the ids of the client's queries do. The first answer has
  // 0xFFFFFF00 and the sixth 0xFFFFFF0A.
  std::uint32_t id = 0xFFFFFF00;
  for (const std::string& reply : replies) {
    // One whole answer in a single DataEnd message. The split form below keeps the same id on both
    // halves; the 21-byte block, for example, becomes 10 and 11 bytes.
    hislip += EncodeHislipMessage(HislipType::DataEnd, 0, id, reply);
    // The same answer in pieces, an Error message between them.
    pieces += EncodeHislipMessage(HislipType::Data, 0, id, reply.substr(0, reply.size() / 2)) +
              EncodeHislipMessage(HislipType::Error, 1, 0, "x") +
              EncodeHislipMessage(HislipType::DataEnd, 0, id, reply.substr(reply.size() / 2));
    socket += reply;
    id += 2;
  }
  Emit("visa_replies", "hislip", hislip);
  Emit("visa_replies", "pieces", pieces);
  Emit("visa_replies", "socket", socket);
}

// Factory images from the generator of the parser's tests, kept small: the first byte chooses
// the analyzer (family 21 or 14, variable receiver gain, voltmeter).
void WriteFactorySeeds() {
  // The generator's image is checked once with the program's own loader before it is emitted. Both
  // seeds then carry this same image and differ in their leading byte alone.
  test::TFactoryImageConfig c;
  c.MemorySize = 0x30000;
  // The plans are filled from their grids and the top frequency, converted from MHz to Hz, before
  // BuildFactoryImage reads them from the configuration.
  BuildFrequencyPlan(c.PowerPlan, c.PowerGrid, c.TopMHz * 1e6);
  BuildFrequencyPlan(c.SystemPlan, c.SystemGrid, c.TopMHz * 1e6);
  // The two functions give values that tell ports, terms and frequencies apart. At 3 GHz port 0
  // has -1 and port 1 has 3; term 0 of port 1 at 5 GHz is 1.5 + 0.5j.
  c.Amplitude = [](int port, double f) { return port == 0 ? -1.0 : f / 1e9; };
  c.SystemTerm = [](int port, int term, double f) {
    return std::complex<double>(term == 0 ? 0.5 + port : 0.01 * term, f / 1e10);
  };
  const auto image = test::BuildFactoryImage(c);
  TMemoryImage memory(image);
  TPowerModule loaded(41);
  loaded.LoadFactoryTables(memory, {21, true, false, c.MemorySize});
  // The flags are set by the load above, so a generator change that drops a table is caught here
  // instead of leaving a seed that stops short in the parser.
  fuzz::Check(loaded.AllRfPowerLoaded() && loaded.AllSystemCalLoaded() && loaded.RcvGainLoaded && loaded.IfSwitchLoaded,
              "the factory seed holds every table");
  const std::string bytes(image.begin(), image.end());
  Emit("factory_memory", "pxi", std::string(1, '\x04') + bytes);
  Emit("factory_memory", "family14-voltmeter", std::string(1, '\x0a') + bytes);
}

// The built-in kit of the first slot and a kit of our own, saved by the kit; a loss table.
void WriteCalKitSeeds() {
  TDevice device;
  // The device stays installed for as long as the kits live. The inner block ends their lifetime
  // before the device is taken out again, and the device itself, declared first, goes last.
  TDevice::Install(&device);
  {
    TCalKitsDM library;
    library.LoadBuiltInKit(0);
    // Saves a kit under the given name in the kit folder and emits the file as written. The name
    // therefore serves both as the file name there and as the seed's name.
    const auto saveKit = [](const TCalKit& kit, const std::string& name) {
      kit.SaveToFile(name);
      Emit("cal_kit_file", name + ".ckd", fuzz::ReadWhole(GetDataFilePath(DataFolder::CalKit, name, ".ckd", false)));
    };
    saveKit(library.GetKit(0), "builtin");
    auto kit = CreateFObject<TCalKit>(nullptr);
    kit->SetLabel("Three");
    kit->SetOffsetUnit(kOffsetMeters);
    // The standards are added before the calls that assign an open, a short and a thru.
    for (int i = 0; i < 3; ++i) kit->AddStd(i);
    kit->SetOpenStd(0, 0, 1);
    kit->SetShortStd(1, 0, 2);
    kit->SetThruStd(0, 1, 0, 3);
    saveKit(*kit, "three");
  }
  TDevice::Install(nullptr);

  TLossCompen table;
  // Frequencies and losses belong together by index, so the two lists need the same length; the
  // frequencies rise.
  table.Frequencies = {1e8, 1e9, 4.5e9};
  table.Losses = {0.1, 0.75, 2.5};
  table.Enabled = true;
  table.SaveToFile("table");
  Emit("loss_table", "table.lct", fuzz::ReadWhole(GetDataFilePath(DataFolder::LossCompensation, "table", ".lct", false)));
}

// The program's own command line (scripts/start's words and the usage's example), and a
// display settings file with some values away from their defaults.
void WriteEntrySeeds() {
  Emit("command_line", "start.txt", "/simulate:on /socketserver:on /hislipserver:on /socketport:5026 /hislipport:4890");
  // In contrast to the first line, this one has a bare resource name, a switch without a value, a
  // negative number and a switch written with a dash and an equals sign.
  Emit("command_line", "usage.txt", "PXI1Slot5 /? /serialnumber:-12 /visible:off -CONF=x");
  Emit("interface_settings", "interface.dat", Saved("Interface.dat", Security::None, [](TFastIni& store) {
         // The display settings are constructed on these marker settings, so the markers are
         // declared first and outlive them.
         TMarkerProperties markers;
         TDisplayProperties display(markers);
         display.SetInvertColor(true);
         display.SetChanFontSize(18);
         display.SetTraceWidth(2);
         display.SetGraticuleStyle(2);
         display.SetMemColor(4, 0x123456);
         display.Save(store, kInterfaceSection);
       }));
  Emit("icm_config", "icm.dat", Saved("IcmConfig.dat", Security::None, [](TFastIni& store) {
         IcmSettingsFile file;
         file.SameChar = false;
         // Port 1 alone is filled; port 0 keeps its defaults, so the file has one assigned and one
         // untouched port.
         file.ports[1] = {.serialNumber = "IL000002", .assigned = true, .charNum = 2, .thermoComp = true};
         WriteIcmSettings(store, file);
       }));
}

// A channel's calibration set-up with both loss tables, as its state section holds it.
void WriteCalSetupSeeds() {
  TCalData cal;
  cal.SetRTPair(1);
  cal.SetMultilineTRL(true);
  cal.SetVMCLOFrequency(1.5e9);
  cal.SetVMCIFFrequency(2);
  cal.SetRcvSourcePort(0);
  cal.SetRcvPowerOffset(-12.5);
  cal.SetAdapterMedia(1);
  cal.SetAdapterDelay(1e-10);
  cal.SetAdapterEpsilon(2.2);
  // Both ports get the same two entries, with one loss for each frequency.
  for (int port = 0; port < 2; ++port) {
    cal.LossTable(port).Frequencies = {1e8, 1e9};
    cal.LossTable(port).Losses = {0.25, 1.5};
  }
  Emit("cal_setup", "setup.sta",
       Saved("s.sta", Security::None, [&](TFastIni& s) { cal.Save(s, fuzz::kChannelSection); }));
}

// A limit line with a segment of each kind (one sloped, one single point) and a ripple table of
// two bands, as their file savers write them.
void WriteLimitTableSeeds() {
  TLimitLine line;
  for (int i = 0; i < 4; ++i) {
    // Row i is inserted before its values are set, as the setters address rows by index. The
    // segments lie apart: 1.0 to 1.4 GHz, 1.5 to 1.9, 2.0 to 2.4 and 2.5 to 2.9. The index is also
    // the segment type.
    line.InsertSegment(i);
    line.SetSegmentType(i, i);
    line.SetStimulusBegin(i, 1e9 + i * 5e8);
    line.SetStimulusEnd(i, 1.4e9 + i * 5e8);
    line.SetResponseBegin(i, -10.0 - i);
    line.SetResponseEnd(i, -3.0 + i * 0.5);
  }
  line.SaveToFile("line");
  Emit("limit_table", "line.lim", fuzz::ReadWhole(GetDataFilePath(DataFolder::Limit, "line", ".lim", false)));
  TRippleLimit ripple;
  for (int i = 0; i < 2; ++i) {
    ripple.InsertBand(i);
    ripple.SetBandType(i, 1);
    ripple.SetStimulusBegin(i, 2e9 + i * 1e9);
    ripple.SetStimulusEnd(i, 2.5e9 + i * 1e9);
    ripple.SetRippleLimit(i, 0.5 + i);
  }
  ripple.SaveToFile("ripple");
  Emit("limit_table", "ripple.rlm", fuzz::ReadWhole(GetDataFilePath(DataFolder::Limit, "ripple", ".rlm", false)));
}


// A channel window with three traces of the trace folder, each away from its defaults in its
// settings, markers, test tables and memory, and a plain window.
void WriteTraceStateSeeds() {
  // The parts are installed before the first window is made, because the traces of a channel come
  // from them. They point to calData, so it is declared first; the reverse order of destruction
  // ends the window before either of the two.
  const CalDataChannelParts calData;
  const TraceChannelParts parts(&calData);
  InstallChannelParts(&parts);
  {
    // Lives in its own block so that it is gone before the second window with the same number 1 is
    // made.
    TView plain(1);
    Emit("trace_state", "default.sta", Saved("v.sta", Security::None, [&](TFastIni& s) {
           plain.Save(s, fuzz::kChannelSection, kSaveCalMemState);
         }));
  }
  TView view(1);
  TChannel& channel = view.Channel();
  TScanRange& range = *channel.ScanRange;
  range.Plan().BeginUpdate();
  range.Plan().SetPoints(21);
  range.Plan().SetStartFrequency(1e9, true);
  range.Plan().SetStopFrequency(3e9, true);
  range.Plan().EndUpdate();
  // Three traces have to exist before traces 1 and 2 are given measurements and the last is made
  // active.
  channel.SetTraceCount(3);
  channel.SetTraceMeasurement(1, kMeasSParameter, 1, 0);
  channel.SetTraceMeasurement(2, kMeasSParameter, 1, 1);
  channel.SetActiveTrace(2);
  for (int i = 0; i < 3; ++i) {
    // The cast is unchecked and holds because the trace folder's parts are installed, which make
    // the channel's traces TTrace objects. With other parts installed it would be undefined
    // behaviour.
    TTrace& t = static_cast<TTrace&>(channel.Trace(i));
    t.Scales().SetFormat(i + 1);
    t.Scales().SetScaleDiv(2.5 + i);
    t.Response().SetPhaseOffset(10.0 * i);
    t.Response().SetElectricalDelay(1e-10 * i);
    t.Response().SetSmoothAperture(4 + i);
    t.Response().SetSmoothing(i == 1);
    TMarkers& markers = t.Markers();
    // Trace i gets i + 1 markers, at 1.2, 1.6 and 2.0 GHz in turn. The active marker i set below
    // is therefore an enabled one on each trace.
    for (int m = 0; m <= i; ++m) {
      markers.Marker(m).SetEnabled(true);
      markers.Marker(m).SetStimulus(1.2e9 + 4e8 * m);
    }
    markers.Marker(0).SetSearchType(1);
    markers.SetActiveMarker(i);
    markers.SetStatistics(i == 2);
    // The two segments meet at 2 GHz and together cover the sweep from 1 to 3 GHz: -10 to -5 on
    // the first, -20 to -10 on the second.
    for (int k = 0; k < 2; ++k) {
      t.Limits().GetLimitLine().InsertSegment(k);
      t.Limits().GetLimitLine().SetSegmentType(k, 1 + k);
      t.Limits().GetLimitLine().SetStimulusBegin(k, 1e9 + k * 1e9);
      t.Limits().GetLimitLine().SetStimulusEnd(k, 2e9 + k * 1e9);
      t.Limits().GetLimitLine().SetResponseBegin(k, -10.0 * (k + 1));
      t.Limits().GetLimitLine().SetResponseEnd(k, -5.0 * (k + 1));
    }
    t.Limits().SetLimitTest(true);
    t.Limits().GetRippleLimit().InsertBand(0);
    t.Limits().GetRippleLimit().SetBandType(0, 1);
    t.Limits().GetRippleLimit().SetStimulusBegin(0, 1.5e9);
    t.Limits().GetRippleLimit().SetStimulusEnd(0, 2.5e9);
    t.Limits().GetRippleLimit().SetRippleLimit(0, 0.5);
    t.Limits().SetRippleLimitTest(i == 0);
    t.Memories().Memorize();
  }
  view.SetTraceLayout(3);
  view.SetShowTitle(true);
  // The title contains an equals sign, the character that also separates key and value in the
  // settings file, so the reader has to split at the right one.
  view.SetTitle("Filter = ok");
  Emit("trace_state", "three-traces.sta", Saved("v.sta", Security::None, [&](TFastIni& s) {
         view.Save(s, fuzz::kChannelSection, kSaveCalMemState);
       }));
  // The installed pointer refers to a local object and must be withdrawn before this function
  // returns.
  InstallChannelParts(nullptr);
}

// "Setup.dat" as the owners leave it at shut-down with their values away from the defaults:
// the servers keep the listen addresses they found in the file.
void WriteSetupFileSeeds() {
  const std::string path = GetSetupFilePath(true);
  // Starts from no file, so the seed depends on the owners below and not on settings left behind.
  // The file is removed again at the end, so writers that run later do not find these values.
  std::filesystem::remove(path);
  {
    // The owners work on the same path one after another. This store saves within its own block,
    // before the others open the file, so they find these sections. "Other Owner" belongs to none
    // of them and shows that foreign sections are kept.
    TFastIni setup(path);
    setup.WriteString("SocketSvrSetup", "ListenAddress", "0.0.0.0");
    setup.WriteString("HislipSvrSetup", "ListenAddress", "192.168.7.12");
    setup.WriteString("HislipSvrSetup", "HislipSvrPort", "4881");
    setup.WriteString("Language", "Code", "de");
    setup.WriteString("MiscSetup", "PowerTripAtOverload", "1");  // the older place of the power trip
    setup.WriteString("Other Owner", "Key", "kept");
    setup.Save();
  }
  {
    TMiscSetup misc(std::make_shared<fuzz::SilentBeeper>());
    misc.SetBeepWarningEnable(false);
    misc.SetRcvDirectAccess(true);
    misc.Save();
  }
  {
    TDevice device;
    THardwareSettings hardware;
    hardware.FreqExtType = 2;
    hardware.AnalyzerSerial = 20240117;
    hardware.FreqExtLOPower = 3.5;
    // Opened afresh so that it starts from what TMiscSetup has just saved; writing from an older
    // store could bring back earlier values.
    TFastIni setup(path);
    WriteHardwareSection(setup, hardware, device.ExtenderRules());
    setup.Save();
    // The scanner module comes after the hardware section has been saved, and its settings are
    // changed before DataModuleDestroy, its shut-down step.
    TScannerModule module(device, TLinkContext{&device, nullptr, {}, {}, nullptr});
    module.Scanner->SetOverloadDetect(true);
    module.DataModuleDestroy();
  }
  {
    // The loop has a manual clock and is not run here; the servers just need one to be
    // constructed.
    platform::PollEventLoop loop(platform::PollEventLoop::ClockKind::Manual);
    StartupOptions options;
    options.socketServerGiven = options.hislipServerGiven = true;
    TSocketSvr socket(loop);
    socket.DataModuleCreate(options);
    // The socket server gets a port set directly, while the HiSLIP server is given none and the
    // file offers it 4881.
    socket.SetPort(5026);
    socket.SaveSettings();
    THislipSvr hislip(loop);
    hislip.DataModuleCreate(options);
    hislip.SaveSettings();
  }
  SaveHistoryFolder(DataFolder::State, "/tmp/recall.sta");
  SaveHistoryFolder(DataFolder::Touchstone, "/usr/share/network.s2p");
  Emit("setup_file", "setup.dat", fuzz::ReadWhole(path));
  std::filesystem::remove(path);
}

// A language file as a translator writes one: its name, captions, unit symbols and prefixes.
void WriteLanguageSeeds() {
  Emit("language_file", "lang.txt", Saved("lang_de.txt", Security::None, [](TFastIni& s) {
         s.WriteString("Language", "Name", "Deutsch");
         s.WriteString("Captions", "Start", "Anfang");
         s.WriteString("Captions", "Stop", "Ende");
         s.WriteString("Captions", "Marker Search", "Markersuche");
         s.WriteString("Base Units", "Second", "s");
         s.WriteString("Base Units", "Ohm", "Ohm");
         // The keys of this section are the multipliers as number text, the values their prefixes.
         s.WriteString("Unit Multipliers", "1E-06", "u");
         s.WriteString("Unit Multipliers", "1E+09", "G");
       }));
}

// The library's settings away from their defaults, saved with a section of another owner.
void WriteCalKitLibrarySeeds() {
  TDevice device;
  TDevice::Install(&device);
  {
    const std::string path = TCalKitsDM::SettingsFilePath(true);
    std::filesystem::remove(path);
    // The foreign section is on disk before the library is made, so the seed shows SaveAll writing
    // into a file that already holds something else.
    TFastIni other(path);
    other.WriteString("AutoCal", "Port1", "1");
    other.Save();
    TCalKitsDM library;
    library.SetSelectedKit(5);
    library.SetAutoSelectZ0(false);
    library.SetSystemZ0(1, 75);
    library.SaveAll();
    Emit("cal_kit_library", "calkits.dat", fuzz::ReadWhole(path));
    std::filesystem::remove(path);
  }
  TDevice::Install(nullptr);
}

// Each family 23 table file from the model's default rows, written as the service form's files
// are: a "!" heading, then one row per line.
void WriteSynt7614TableSeeds() {
  // Writes at most 24 rows, however long the table is, which keeps the seed small. The third
  // column appears just for columns == 3; the power tables are written with two and their Value2
  // of 0 is left out.
  const auto rows = [](std::span<const TFrequencyCodeEx> table, int columns) {
    std::string text = "! frequency and codes\r\n";
    for (std::size_t i = 0; i < table.size() && i < 24; ++i) {
      text += FormatGeneral(table[i].Frequency, 15) + "\t" + FormatGeneral(table[i].Value1, 15);
      if (columns == 3) text += "\t" + FormatGeneral(table[i].Value2, 15);
      text += "\r\n";
    }
    return text;
  };
  const TFrequencyCodeEx power[] = {{10e6, 20, 0}, {2e9, 31, 0}, {9e9, 40, 0}, {20e9, 44, 0}};
  // The leading byte names the table: 0 and 1 for the two power tables, 2 for the RF ALC table and
  // 3 for the LO DAC table.
  Emit("synt_7614_table", "rf-power.txt", std::string(1, '\0') + rows(power, 2));
  Emit("synt_7614_table", "lo-power.txt", std::string(1, '\1') + rows(power, 2));
  Emit("synt_7614_table", "rf-alc.dat", std::string(1, '\2') + rows(Synt7614DefaultRfAlcTable(), 3));
  // Handwritten with irregularities that rows() does not produce: no heading, a decimal comma, an
  // empty line and a word after the last value.
  Emit("synt_7614_table", "lo-dac.dat", std::string(1, '\3') + "1e9 1200\r\n2,5e9 1350\r\n\r\n6e9 1500 extra\r\n");
}

// Touchstone files of both writers over the trace's sweep; the first byte picks the parameter
// and the port count.
void WriteExternalDataSeeds() {
  const std::string path = GetDataFolder(DataFolder::Touchstone, true) + "external.s2p";
  WriteTouchstone2Port(path, 50, {0.5e9, 1e9, 2e9, 3e9, 4e9}, {{0.1, 0}, {0.2, 0.1}, {0.3, -0.2}, {0.2, 0}, {0.1, 0.1}},
                       {{0.9, -0.1}, {0.7, -0.5}, {0.3, -0.8}, {0.1, -0.9}, {0, -1}},
                       {{0.9, -0.1}, {0.7, -0.5}, {0.3, -0.8}, {0.1, -0.9}, {0, -1}},
                       {{0.05, 0}, {0.1, 0.02}, {0.15, 0}, {0.2, 0.05}, {0.25, 0}});
  const std::string file = fuzz::ReadWhole(path);
  // The same file is emitted behind two different leading bytes, so one network is read for two
  // parameters.
  Emit("external_data", "s21.s2p", std::string(1, '\x03') + file);
  Emit("external_data", "s11.s2p", std::string(1, '\x01') + file);
  TScanRange r;
  SetUpFullRange(r);
  const int ports[2] = {0, 0};
  r.SaveTouchstone2Port("seed-external", ports, 0, 0);
  Emit("external_data", "range.s2p",
       std::string(1, '\x09') +
           fuzz::ReadWhole(std::filesystem::path(GetDataFolder(DataFolder::Touchstone, false)) / "seed-external.s2p"));
}

// The emulated module's tables as their users write them: a two-port, a one-port and an error
// box over frequency, rows of numbers with comment lines.
void WriteEmulatorTableSeeds() {
  // The argument counts complex values per row: 4 for a two-port, 1 for a one-port and 3 for an
  // error box, giving 8, 2 and 6 numbers after the frequency. In row k = 2, for example, the
  // second value is 0.14 - 0.04j.
  const auto table = [](int values) {
    std::string text = "! frequency, then real and imaginary parts\n# Hz\n";
    for (int k = 0; k < 6; ++k) {
      text += FormatGeneral(0.5e9 + 1e9 * k, 15);
      for (int v = 0; v < values; ++v)
        text += " " + FormatGeneral(0.1 * (v + 1) - 0.03 * k, 15) + " " + FormatGeneral(-0.02 * v * k, 15);
      text += "\n";
    }
    return text;
  };
  Emit("emulator_tables", "two-port.txt", table(4));
  Emit("emulator_tables", "one-port.txt", table(1));
  Emit("emulator_tables", "error-box.txt", table(3));
}
// Sensor replies as the emulated sensors answer them, and the ones the meter must refuse.
std::string MeterReplies() {
  // The first word of a line tells what kind of reply follows. The adapter line holds pairs of
  // frequency and value and one more number at the end.
  return "idn 2 Agilent Technologies,U8481A,MY12345678,A1.01.06\n"
         "idn 3 Rohde&Schwarz,NRP18S,101234,02.10.16012901\n"
         "idn 4 Keysight Technologies,U2002H,MY00000001,A1.03\n"
         "sp NRV-Z51 /123456\n"
         "read -12.345678\n"
         "read 5.000000000e-04\n"
         "type U848x\n"
         "type lbxxx\n"
         "lb 2\n"
         "lb 12\n"
         "adapter 1e9 0.5 2e9 0.25 1.5e9\n";
}

void WriteSensorControlSeeds() {
  // The positions match what the target's Look function reads: address 0 with 13, and PXI1Slot3.
  // Sensors placed elsewhere would run through the same command but change nothing in the compared
  // snapshot.
  Emit("powersensor_emulator_control", "attached",
       "usb USB0::0x2A8D::0x0101::MY1234::INSTR Agilent Technologies,U8481A,MY1234,A1.01\n"
       "nrvs 0 13 NRV-Z51 /123456\nnrpz NRP-Z21\nni568x PXI1Slot3 NI 5680\nladybug 2 12\n");
  // The table runs from 1 to 3 GHz. The target asks for the power inside it at 1.5 GHz, at its
  // last entry, and far outside at -1, 0 and 1e12 Hz.
  Emit("powersensor_emulator_control", "sources",
       "source table 1e9 -10 2e9 -12 3e9 -15\nfloor -80\ncomplete 3\nsource module PXI1Slot2 port1\n"
       "complete never\ncomplete fail\nreply 9.91E37\nreply off\nfault refuse-setup on\nladybug none\n");
}

void WriteMeterReplySeeds() {
  Emit("power_meter_replies", "replies", MeterReplies());
  // Numbers that parse badly or mean no number: nan, 1e999 beyond the range of a double, and
  // 9.91E37 and -9.9E37, which SCPI uses for not-a-number and negative infinity. The adapter lines
  // have falling frequencies, a zero and a negative value.
  Emit("power_meter_replies", "non-numbers",
       "read nan\nread 1e999\nread 9.91E37\nread -9.9E37\nsp NRV-Z1\nidn 3 R&S,NRP18X,1,1\n"
       "adapter 2e9 1 1e9 1 1.5e9\nadapter 1e9 0 2e9 -1 1.5e9\n");
}
}  // namespace

// The automation bridge's frames and the registry's file, by our own encoder and saver.
void WriteBridgeSeeds() {
  using namespace orbel::com;
  const auto emit = [](const std::string& name, const std::vector<std::uint8_t>& bytes) {
    Emit("bridge_frames", name, std::string(bytes.begin(), bytes.end()));
  };
  BridgeRequestFrame create;
  create.kind = BridgeRequest::CreateInstance;
  // The parser's result is dereferenced unchecked, which holds because the literal is well formed.
  // The registry seed below registers this same class id.
  create.clsid = *GuidFromBracedText("{BD8544C7-25AF-55EA-88BB-EC45F2F97BA2}");
  create.iid = kIidDispatch;
  emit("create", EncodeRequest(create));
  BridgeRequestFrame names;
  names.kind = BridgeRequest::GetIDsOfNames;
  names.handle = 1;
  names.names = {u"SCPI", u"NAME"};
  emit("names", EncodeRequest(names));
  BridgeRequestFrame invoke;
  invoke.kind = BridgeRequest::Invoke;
  invoke.handle = 2;
  invoke.dispid = 4;
  invoke.flags = kDispatchPropertyGet;
  const double values[] = {1.5, -2.0, 1e300};
  // One request carries seven kinds of argument, among them a null text, an object handle and an
  // array, so a single seed reaches the decoder's branches for them.
  invoke.args = {Variant::I4(3), Variant::R8(0.25), Variant::Text(Bstr(u"MEAS")), Variant::Text(Bstr()),
                 Variant::Bool(kVariantTrue), HandleVariant(VT_DISPATCH, 1),
                 Variant::Array(std::make_shared<SafeArray>(SafeArray::OfDoubles(values)))};
  invoke.named = {kDispIdPropertyPut};
  emit("invoke", EncodeRequest(invoke));
  // Null texts: an argument that is its flag alone, one inside an array of texts, a null result,
  // and an earlier writer's flag 0 followed by an empty text (refused as bytes after the request).
  BridgeRequestFrame nullText;
  nullText.kind = BridgeRequest::Invoke;
  nullText.handle = 2;
  nullText.dispid = 2;
  nullText.flags = kDispatchPropertyGet;
  nullText.args = {Variant::Text(Bstr())};
  const std::vector<std::uint8_t> nullTextBytes = EncodeRequest(nullText);
  emit("invoke-null-text", nullTextBytes);
  // Works on a copy of the encoded frame. Four zero bytes go in ahead of the last four, and the
  // length at the front is corrected to count the bytes behind it. That prefix is four bytes long
  // and just its lowest byte is rewritten, which is enough while the body stays below 256 bytes.
  std::vector<std::uint8_t> earlierForm = nullTextBytes;
  earlierForm.insert(earlierForm.end() - 4, {0, 0, 0, 0});
  earlierForm[0] = static_cast<std::uint8_t>(earlierForm.size() - 4);
  emit("invoke-null-text-earlier-form", earlierForm);
  auto texts = *SafeArray::Create(VT_BSTR, {{0, 3}});
  const std::int32_t middle[] = {1};
  // Index 1 alone is put, with an empty text; the other elements stay as Create left them, so null
  // and empty texts stand side by side in one array.
  texts.PutElement(middle, Variant::Text(Bstr(u"")));
  nullText.args = {Variant::Array(std::make_shared<SafeArray>(std::move(texts))), Variant::Text(Bstr(u"\u00B5s"))};
  emit("invoke-null-texts-in-array", EncodeRequest(nullText));
  BridgeReplyFrame nullResult;
  nullResult.kind = BridgeRequest::Invoke;
  nullResult.result = Variant::Text(Bstr());
  emit("reply-null-text", EncodeReply(nullResult));
  BridgeReplyFrame reply;
  reply.kind = BridgeRequest::Invoke;
  // The result code and the error's number agree: 114 is 0x72, and 0x80040200 + 0x72 is
  // 0x80040272.
  reply.hr = MakeHresult(0x80040272);
  reply.result = Variant::Text(Bstr(u"x"));
  reply.error = ErrorInfo{kIidDispatch, u"Orbel.Application", u"Port index out of range", 114};
  emit("reply-error", EncodeReply(reply));
  BridgeReplyFrame info;
  info.kind = BridgeRequest::GetTypeInfo;
  info.iid = kIidDispatch;
  info.members = {{1, kDispatchPropertyGet, u"SCPI"}, {5, kDispatchMethod, u"TERMinate"}};
  emit("reply-typeinfo", EncodeReply(info));

  orbel::platform::RegistryTree tree;
  tree.SetValue("CLSID\\{BD8544C7-25AF-55EA-88BB-EC45F2F97BA2}\\LocalServer32", "", "\"/opt/my orbel/orbel\" /Automation");
  tree.SetValue("CLSID\\{BD8544C7-25AF-55EA-88BB-EC45F2F97BA2}\\LocalServer32", "ThreadingModel", "Single");
  tree.SetValue("Orbel.Application\\CLSID", "", "{BD8544C7-25AF-55EA-88BB-EC45F2F97BA2}");
  // Holds a tab, a backslash, quotes and a line feed, which the saved text has to represent so
  // that the registry target's read and second save give the same text.
  tree.SetValue("Software\\Stellwicktech\\PXI Orbel", "Path", "tab\there \\ \"quoted\"\nline");
  Emit("registry", "classes.reg", tree.Text());
}

// Module images by our own record savers: the part from address 0 (identity, factory header and
// blocks) and the thermal record, as the record target splits its input; and whole images for
// the recovery, of a small type and with one byte short.
void WriteCalModuleSeeds() {
  using orbel::test::LinearHeader;
  using orbel::test::ModuleImage;
  // Assembles one input: a byte for the type, two for the length of the first part, then that part
  // and the thermal record.
  auto records = [](const std::string& name, int type, const CharacterizationHeader& header, int blocks) {
    ModuleImage image(type, "SD000001");
    std::vector<std::vector<Complex>> data;
    std::vector<std::pair<std::vector<double>, std::vector<double>>> tables;
    for (int k = 0; k < blocks; ++k) {
      std::vector<Complex> block;
      for (int i = 0; i < header.points; ++i) block.push_back({0.1 + 0.01 * k - 0.003 * i, 0.02 * i - 0.05});
      data.push_back(block);
      tables.push_back({{0.01, -0.02, 0.005}, {0.3, 0.1, -0.2}});
    }
    image.PutCharacterization(0, header, data);
    image.PutThermal({"2026/01/02", "03:04:05", 1e9, 3e9, 3}, tables);
    // The first part ends behind the last block, with 6 bytes per point and 8 more per block. For
    // 18 blocks of 4 points that is 18 * 32 = 576 bytes after the header record.
    const std::size_t first = CharacterizationAddress(type, 0) + kHeaderRecordSize +
                              static_cast<std::size_t>(blocks) * (6 * static_cast<std::size_t>(header.points) + 8);
    const std::size_t thermal = kThermalRecordHeaderSize + static_cast<std::size_t>(blocks) * (4 * 3 + 16);
    // The length is stored low byte first in two bytes, so it must stay below 65536.
    std::string bytes{static_cast<char>(type), static_cast<char>(first & 0xFF), static_cast<char>(first >> 8)};
    const auto* b = reinterpret_cast<const char*>(image.bytes().data());
    bytes.append(b, first);
    // In the image the thermal record starts at ModuleCapacity(type), behind the main memory, so
    // it is copied from there and not from the end of the first part.
    bytes.append(b + ModuleCapacity(type), thermal);
    Emit("calmodule_records", name, bytes);
  };
  records("two-port", 1, LinearHeader(4, 1e9, 3e9, 25), 18);
  // The header is made for 5 points without a frequency range and then given segments. Their
  // counts, 3 and 2, have to add up to those 5 points, because the blocks are filled by
  // header.points.
  CharacterizationHeader segments = LinearHeader(5, 0, 0, 23.5);
  segments.sweepKind = kSweepSegments;
  segments.segmentCount = 2;
  segments.segments[0] = {3, 1e9, 2e9};
  segments.segments[1] = {2, 2e9, 3e9};
  records("four-port-segments", 5, segments, 60);
  for (int type : {0, 16}) {
    ModuleImage image(type, "SD000002");
    image.PutCharacterization(0, LinearHeader(2, 1e9, 2e9, 25), {{{0.5, 0}, {0, 0.5}}});
    // The braces build the string from single characters, so the zero byte of type 0 is kept.
    std::string bytes{static_cast<char>(type), '\x01'};
    Emit("calmodule_restore", "image-" + std::to_string(type),
         bytes + std::string(reinterpret_cast<const char*>(image.bytes().data()), 4096));
  }
  Emit("calmodule_restore", "short-image", std::string{'\x01', '\x03'} + std::string(200, 'x'));
}

// Thermal measurement files as the temperature-stepped measurement writes them: a module
// without the extra blocks (two records of three points), one with LOAD2 and OPEN2 (four extra
// blocks per record), and one without records.
void WriteThermoMeasurementSeeds() {
  // Record, block and point each leave their own trace in the value: record 1, block 2, point 1
  // gives 0.51 - 0.199j.
  const auto value = [](int r, int k, int p) { return Complex{0.5 + 0.01 * r, -0.1 * k + 0.001 * p}; };
  const auto bytes = [](const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); };
  Emit("thermo_measurement_file", "two-records", bytes(test::ThermoFile({15, 30}, 3, 1e6, 8e9, 0, value)));
  Emit("thermo_measurement_file", "extra-blocks", bytes(test::ThermoFile({20, 25}, 2, 1e6, 4e9, 4, value)));
  Emit("thermo_measurement_file", "no-record", bytes(test::ThermoFile({}, 1, 1e6, 8e9, 0, value)));
}

// The registration list with two modules, and frame series (a frame, a wrong check byte) in
// the decoder target's bytes: the measured share, then each point's parts in 1/128 steps.
void WriteRemoteModuleSeeds() {
  Emit("remote_module_list", "two.dat", Saved("ACMList.dat", Security::None, [](TFastIni& store) {
         // Both serials are among the names the target looks up. It writes a registration for
         // 12345678 itself and then expects 1234567 to keep its type 1.
         WriteRemoteRegistration(store, "12345678", 10);
         WriteRemoteRegistration(store, "1234567", 1);
       }));
  const auto series = [](std::uint64_t word) {
    test::RemoteSignalShape shape;
    shape.first = {0.5, 0.125};
    shape.second = {-0.25, 0.0625};
    // 255 makes the target compute a measured count of all points plus 5, the case in which the
    // decoder has to bound it.
    std::string bytes(1, '\xFF');
    for (const Complex& v : test::RemoteFrameSeries(word, shape)) {
      // The inverse of the target's (byte - 128) / 128: 0.5 becomes 192 and -0.25 becomes 96. The
      // shape's values are multiples of 1/128 and survive exactly. A part of 1.0 would give 256,
      // which does not fit the byte, so parts must stay below that.
      bytes += static_cast<char>(static_cast<int>(v.re * 128) + 128);
      bytes += static_cast<char>(static_cast<int>(v.im * 128) + 128);
    }
    return bytes;
  };
  test::ModuleImage image(10, "12345678");
  std::vector<std::vector<Complex>> blocks(14, std::vector<Complex>{{0.5, 0.1}, {-0.2, 0.3}});
  image.PutCharacterization(0, test::LinearHeader(2, 1e9, 3e9, 25), blocks);
  // Type 10 has 14 blocks of two points here, 14 * 20 = 280 bytes behind the header record; the
  // image is cut there.
  const std::size_t end = CharacterizationAddress(10, 0) + kHeaderRecordSize + 14 * (6 * 2 + 8);
  // The leading byte is the type, 10, which the target's remainder by 21 leaves unchanged. The
  // serial in the image is the one the target uses for its file path.
  Emit("remote_image", "type-10", std::string(1, '\x0A') + std::string(image.bytes().begin(), image.bytes().begin() + end));
  const std::uint64_t frame = BuildRemoteFrame({12345678, 667, 25});
  Emit("remote_frame", "frame", series(frame));
  // One flipped bit makes the check fail while the rest of the series keeps its shape, so the
  // decoder gets as far as the check.
  Emit("remote_frame", "wrong-check", series(frame ^ (std::uint64_t{1} << 60)));
}

// Takes the corpus folder as its one argument and runs the writers in turn. Returns 2 on a wrong
// argument count and 0 once the last writer is through.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seed_writer <corpus folder>\n");
    return 2;
  }
  gCorpus = argv[1];
  // Comes before the first writer, since they rely on the process's data folders and settings
  // being prepared.
  fuzz::PrepareProcess();
  WriteStateSeeds();
  WriteSmallStateSeeds();
  WriteSegmentSeeds();
  WriteCableTableSeeds();
  WriteTouchstoneSeeds();
  WriteFrequencyTableSeeds();
  WriteRecordSeeds();
  WriteControlSeeds();
  WriteFirmwareSeeds();
  WriteScpiSeeds();
  WriteHislipSeeds();
  WriteVisaReplySeeds();
  WriteFactorySeeds();
  WriteCalKitSeeds();
  WriteEntrySeeds();
  WriteCalSetupSeeds();
  WriteLimitTableSeeds();
  WriteTraceStateSeeds();
  WriteSetupFileSeeds();
  WriteLanguageSeeds();
  WriteCalKitLibrarySeeds();
  WriteSynt7614TableSeeds();
  WriteExternalDataSeeds();
  WriteEmulatorTableSeeds();
  WriteMeterReplySeeds();
  WriteSensorControlSeeds();
  WriteBridgeSeeds();
  WriteCalModuleSeeds();
  WriteThermoMeasurementSeeds();
  WriteRemoteModuleSeeds();
  return 0;
}
