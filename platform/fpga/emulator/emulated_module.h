#pragma once
// One emulated PXI analyzer module: its FPGA design and registers, the four DMA FIFOs with their
// host-side depths, the DSP with its boot loader, boot firmware and main firmware, the module
// memory with its factory tables (factory_tables.h) and selector memories, and the command
// interpreter that answers command records with data records: it decodes the point words itself
// (point_words.h), holds armed programmes for their trigger edge and switches receiver gain
// ranges. The steering commands are in steering_commands.cpp. The module works on a thread of
// its own; host calls of several threads may block in the FIFOs at the same time. All state is
// guarded by one mutex; waits release it.
#include "platform/fpga/emulator/bitfile.h"
#include "platform/fpga/emulator/factory_tables.h"
#include "platform/fpga/emulator/module_memory.h"
#include "platform/fpga/emulator/remote_module.h"
#include "platform/fpga/emulator/source_transients.h"
#include "platform/fpga/emulator/vco_bench.h"
#include "platform/fpga/emulator/wave_model.h"
#include "platform/fpga/emulator_control.h"
#include "platform/fpga/analyzer_module.h"
#include "platform/fpga/nifpga.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace orbel::platform::fpga::emu {

enum class DspState { Off, BootLoader, BootFirmware, MainFirmware, Running };

class EmulatedModule {
public:
  explicit EmulatedModule(std::string resource);
  ~EmulatedModule();
  EmulatedModule(const EmulatedModule&) = delete;
  EmulatedModule& operator=(const EmulatedModule&) = delete;

  // Loads the design unless it is loaded already (then the open attaches and the state stays).
  // Returns the design generation that the new session belongs to.
  Status open(const BitfileInfo& bitfile, std::uint32_t attribute, std::uint64_t& generation);
  // The last session of the design closes: without kCloseNoResetIfLastSession the FPGA resets.
  Status close(std::uint64_t generation, bool lastSession, std::uint32_t attribute);
  Status reset(std::uint64_t generation);
  Status run(std::uint64_t generation, std::uint32_t attribute);
  Status writeBool(std::uint64_t generation, std::uint32_t control, std::uint8_t value);
  Status readBool(std::uint64_t generation, std::uint32_t indicator, std::uint8_t* value);
  Status writeU32(std::uint64_t generation, std::uint32_t control, std::uint32_t value);
  Status readU32(std::uint64_t generation, std::uint32_t indicator, std::uint32_t* value);
  Status configureFifo(std::uint64_t generation, std::uint32_t fifo, std::size_t depth, std::size_t* actual);
  Status writeFifo(std::uint64_t generation, std::uint32_t fifo, const std::uint32_t* data, std::size_t count,
                   std::uint32_t timeoutMs, std::size_t* emptyRemaining);
  Status readFifo(std::uint64_t generation, std::uint32_t fifo, std::uint32_t* data, std::size_t count,
                  std::uint32_t timeoutMs, std::size_t* remaining);

  // A steering command (emulator_control.h); false when not understood.
  bool command(const std::string& line);
  // The in-memory form of "connect dut file=" with a two-port table (rows sorted).
  void connectNetwork(TwoPortTable network);
  // An in-line module's standard before port 0 or 1 (an empty table: its thru), kept over what
  // "connect" changes.
  void connectInLine(int port, OnePortTable reflection);
  std::string callLog() const;
  // The power the port (1 or 2) delivers into a matched load now, in watts, and its frequency:
  // false while no point command drives the port.
  bool portPower(int port, double& watts, double& frequency) const;
  void setDecoder(OrbelFpgaEmuDecoderFn decoder, void* context);
  // The bench clock (emulator_control.h); null: points go out as they are computed.
  void setClock(OrbelFpgaEmuClockFn clock, void* context);
  // The clock moved: a held record looks at it now.
  void clockMoved() { moduleCv_.notify_all(); }
  // The stamp of the record held for the clock, -1 without one.
  double heldStamp();
  // Whether host records are queued or in processing (emulator_control.h).
  EmuActivity activity();

private:
  struct Fifo {
    std::deque<std::uint32_t> data;
    std::size_t depth = 0;
    std::size_t room() const { return depth > data.size() ? depth - data.size() : 0; }
  };

  void log(std::string line);
  bool takeFault(const std::string& name);
  bool faultActive(const std::string& name) const;
  bool validGeneration(std::uint64_t generation) const { return generation == generation_ && design_; }
  void resetLocked();
  void setPower(bool on);
  void powerChanged(bool wasPowered);
  bool powered() const { return powerEnable_ && !faultActive("power-off"); }
  bool interpreterRuns() const { return design_ && fpgaRunning_ && powered() && !faultActive("stall"); }
  Status waitHost(std::unique_lock<std::mutex>& lock, std::uint32_t timeoutMs, const std::function<bool()>& ready);

  void moduleLoop();
  bool serviceControlRequest();
  bool serviceCommands();
  // Answers one request; false when the module gives no answer at all.
  bool handleRequest(const ControlHeader& h, const std::vector<std::uint8_t>& payload, std::vector<std::uint32_t>& answer);
  void dspImagePiece(std::uint16_t offset, const std::vector<std::uint8_t>& bytes);
  void fpgaImagePiece(bool first, bool last, const std::vector<std::uint8_t>& bytes);
  bool selectorRequest(const ControlHeader& h, const std::vector<std::uint8_t>& payload,
                       std::vector<std::uint32_t>& answer);
  bool heldByTrigger(std::uint16_t code);
  // A command or control request the module can take now, a record due, records the host has
  // not come back for since it took them, or a host write that has room now.
  bool busyLocked();
  // heldByTrigger without its log: whether an armed trigger keeps the command waiting.
  bool triggerHolds(std::uint16_t code) const;
  // Whether a whole control request waits with room for its answer.
  bool controlRequestReady() const;
  void injectEdge(std::uint32_t line, bool positive);
  void outputPulse(int function, const char* what);
  bool interpret(const std::array<std::uint8_t, 32>& cmd, std::array<std::uint8_t, 48>& reply);
  void logControl(const std::array<std::uint8_t, 32>& cmd);
  void rewriteTables() { tables_.write(memory_, ports_); }
  void pointRecord(const std::array<std::uint8_t, 32>& cmd, std::array<std::uint8_t, 48>& reply);
  double sweepTableFrequency(std::uint32_t index) const;
  void pushRecord(const std::array<std::uint8_t, 48>& record, bool isPoint);
  double clockNow() const { return clock_ ? clock_(clockContext_) : 0.0; }
  // The stamp of the next point command: the commanded point time after the later of the last
  // stamp and the moment the host wrote into an idle command FIFO.
  double nextPointStamp();

  const std::string resource_;
  mutable std::mutex mutex_;
  // What the last point command drove: its source port (0 or 1), frequency and power at the port.
  struct Drive {
    bool on = false;
    int port = 0;
    double frequency = 0;
    double watts = 0;
  } lastDrive_;
  std::condition_variable hostCv_;    // data or room for host callers
  std::condition_variable moduleCv_;  // work for the module thread
  bool stop_ = false;

  // FPGA
  std::optional<BitfileInfo> design_;
  std::uint64_t generation_ = 0;
  bool fpgaRunning_ = false;
  std::array<Fifo, 4> fifos_;
  bool powerEnable_ = false;
  std::map<std::uint32_t, std::uint32_t> registers_;

  // DSP and memory
  DspState dsp_ = DspState::Off;
  std::vector<std::uint8_t> dspImage_;
  std::vector<std::uint8_t> fpgaImage_;
  bool fpgaImageLoaded_ = false;
  std::vector<std::uint8_t> memory_;
  std::array<std::vector<std::uint8_t>, kSelectorMemories> selectorMemory_;
  FactoryTables tables_;
  bool writeUnlocked_ = false;
  std::uint16_t resyncSequence_ = 0;
  bool resyncPending_ = false;  // from request 6 to the marker with its sequence number
  std::string serial_ = "20240117";
  int infoRevision_ = 1;
  // The frequency extenders at ports 1 and 2: the serial numbers their memories hold (16 bytes
  // at 0xFFFC0 of selectors 0 and 1, the serial in bytes 8..15), and whether the extender
  // temperature request (0xFFED) goes unanswered.
  std::array<std::string, 2> extenderSerials_{"EX310001", "EX310002"};
  bool extenderTemperaturesSilent_ = false;
  // The bench: each port's source error, the analyzer temperature of the measured values, and
  // the memory faults armed for a later request of their kind (one shot, counted down).
  std::array<SourceError, 2> sourceErrors_;
  // Each receiver's compression, in record order (test 0, test 1, reference 0, reference 1).
  std::array<ReceiverCompression, 4> compression_{};
  double temperature_ = 41.5;
  // The synthesizer settling and the source transients, with the settling delay of the last step
  // record and the source of the last point command.
  SettleBench settle_;
  TransientBench transients_;
  double stepDelay_ = 0;  // s
  std::optional<SourceDrive> lastSource_;
  // Each port's test receiver gain moving with the temperature: dB per degree, counted from the
  // temperature when the command came.
  struct TemperatureDrift {
    double dbPerDegree = 0, fromTemperature = 0;
  };
  std::array<TemperatureDrift, 2> drift_{};
  std::map<std::string, long> memoryFaults_;
  // "log points on": each point command with words logs its source and power words.
  bool logPoints_ = false;
  // True when the fault of that kind fires on this request.
  bool memoryFaultFires(const std::string& kind);

  // Interpreter
  double ifBandwidth_ = 10e3;
  int stepSourcePort_ = 0;
  Connection connection_;
  InLineStandards inLine_;
  std::vector<Spur> spurs_;
  PortModel ports_;
  bool rfOn_ = true;
  // Gain switching (0xFFEF): on, and per receiver (test 0, test 1, reference 0, reference 1) the
  // levels that switch into the second gain range and back out of it, as fractions of full scale.
  bool extendedDynamic_ = true;
  std::array<double, 4> gainOnLevel_{0.01, 0.01, 0.01, 0.01};
  std::array<double, 4> gainOffLevel_{0.01, 0.01, 0.01, 0.01};
  std::array<bool, 4> gainFlags_{};
  // Receiver sensitivities (0xFFF0, bytes 2..5: test 1, reference 1, test 2, reference 2): code 3
  // holds that receiver in its high range; its ratio to the normal range per receiver (test 0,
  // test 1, reference 0, reference 1), the image's gain term while none is set.
  std::array<std::uint8_t, 4> sensitivity_{};
  std::array<std::optional<Complex>, 4> highRangeRatio_{};
  // The gains of the four IF paths per gain range, port and receiver ([4 g + 2 p + q], q 0 test,
  // 1 reference); none set: 1 on path 1, the image's IF switching terms on paths 2..4.
  std::array<std::optional<std::array<Complex, 4>>, 8> ifPathGain_{};
  Complex ifPathGain(int flag, int port, int receiver, int path) const;
  // External trigger (0xFFF3): armed until the programme's end record.
  struct Trigger {
    bool armed = false;
    int event = 0;        // 0 on sweep, 1 on point
    int polarity = 0;     // 0 negative, 1 positive edge
    bool released = false;  // on sweep: the edge came; on point: one point may run
    bool waitLogged = false;
  } trigger_;
  struct OutputTrigger {
    bool enabled = false;
    int polarity = 0, function = 3;
  } outputTrigger_;
  // The VCO calibration mode (0xFFEE) and the bench's band edges.
  VcoBench vco_;
  // The voltmeter: whether the block word (request 15, value 1) announces it, each input's
  // voltage, the range of each input (0xFFFD: byte 3 input 1, byte 4 input 2, 1 the 1 V range
  // 0) and per input and range the volts per code and the zero code.
  struct VoltmeterInput {
    double volts = 0;
    int range = 1;
    std::array<double, 2> voltsPerCode{1, 1};
    std::array<double, 2> zeroCode{0, 0};
    double code() const;
  };
  bool voltmeterBlock_ = false;
  std::array<VoltmeterInput, 2> voltmeter_{VoltmeterInput{1.25}, VoltmeterInput{-0.5}};
  // Per-sweep offset: the n-th programme after the command adds n * offsetStep_ to test waves.
  double offsetStep_ = 0;
  long programmesSinceOffset_ = 0;
  long programmeCount_ = 0;
  double sweepStart_ = 300e3, sweepStop_ = 9e9;
  std::uint32_t sweepPoints_ = 201;
  double noiseFactor_ = 1e-6;
  bool adcIdeal_ = false;  // waves reported without the ADC's compression
  std::mt19937 rng_;
  OrbelFpgaEmuDecoderFn decoder_ = nullptr;
  void* decoderContext_ = nullptr;
  // The bench clock and the point stamps on it: a point record is held until the clock reaches
  // its stamp, and the commands behind it wait. Without a clock the stamps add the commanded
  // point times from 0, which is the time the remote module sees.
  OrbelFpgaEmuClockFn clock_ = nullptr;
  void* clockContext_ = nullptr;
  double lastStamp_ = 0, chainFrom_ = 0, pointStamp_ = 0;
  struct HeldRecord {
    std::array<std::uint8_t, 48> record;
    double stamp;
  };
  std::optional<HeldRecord> held_;
  // The host took data records and has not yet come back to wait for more.
  bool undelivered_ = false;
  // Elements of a host write waiting for room in the command FIFO (0: none waits).
  std::size_t waitingWrite_ = 0;
  // The remote module at the far end of a long device ("remote"): while set, what the ports see.
  std::optional<RemoteModule> remote_;

  std::map<std::string, long> faults_;  // remaining occurrences; -1 until cleared
  std::deque<std::string> log_;

  std::thread thread_;  // last: starts after everything above exists
};

}  // namespace orbel::platform::fpga::emu
