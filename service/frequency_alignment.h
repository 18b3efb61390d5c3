#pragma once
// The frequency alignment of the synthesizers' VCO bands: with the VCO calibration mode on, the
// raw test wave of each point carries the tune code of the band the synthesizer is forced to;
// per band the sweep finds where the code runs down to the bottom and hands the synthesizer
// the band's (band, code, frequency) points, for the RF block, family 16's third block and the
// LO block. Family 23 reads its band indicator and codes from one sweep over both synthesizers.
// Runs at every link open (the engine's seam) and from the "Calibrate VCO" page's key, in the
// service dialog; the operator's channel comes back as it was.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orbel {

struct AnalyzerContext;
class TScanRange;
class TScanner;
class TService;

// ---- the band sweeps' judgement, on plain codes

// A raw code (a wave's real or imaginary part) as an integer: truncated, held within the int
// range; none when it is not finite (such a code fails its band).
std::optional<int> VcoCodeOf(double raw);

// One band sweep's codes: true when the band ends inside the sweep (a code below 2), with last
// the index of the point before it; false when the first code lies outside 120..181, the code
// jumps up by 2 or more (last then the point before the jump when the code had fallen to 8 or
// below), a code is not finite, or no end came.
bool FindBandEnd(std::span<const double> codes, int& last);
// Band 1 also asks for a first code of at most 180.
bool BandAccepted(int band, std::span<const double> codes, int& last);

// ---- family 23: one sweep over both synthesizers

struct Family23Point {
  double frequency = 0;  // Hz
  double indicator = 0;  // the band indicator (the test wave of port 2 / source 1, imaginary part)
  double byteCode = 0;   // the test wave of port 1 / source 1, imaginary part
  double wordCode = 0;   // the reference wave of port 1 / source 1, imaginary part
};
struct Family23Entry {
  int block = 0;  // 0 LO, 1 RF
  int band = 0;
  std::uint16_t word = 0;
  std::uint8_t byte = 0;
  double frequency = 0;
  friend bool operator==(const Family23Entry&, const Family23Entry&) = default;
};
// The RF table (points from 7.5 GHz), then the LO table (points whose LO, f + IF, lies below
// 15 GHz), in the order they are added; a band starts where the indicator steps up. Points
// with a non-finite code are left out.
std::vector<Family23Entry> CalibrateFamily23(std::span<const Family23Point> points, double ifFrequency);

// ---- the procedure

class TFrequencyAlignment {
public:
  static constexpr int kBands = 7;
  static constexpr int kAttempts = 7;
  static constexpr int kPoints = 501;
  static constexpr double kFirstBandStart = 3.55e9;
  static constexpr double kBandSpan = 700e6;
  static constexpr int kProgressPerBand = 10;
  enum Block { LoBlock = 0, RfBlock = 1, ThirdBlock = 3 };

  // The service object gives the dialog; the session its engine, channels and window.
  TFrequencyAlignment(TService& service, const AnalyzerContext* session) : service_(service), session_(session) {}

  // The whole run in the service dialog; true when it succeeded, and at once in demo mode or
  // without an engine. The active channel is saved before and loaded back after, display
  // updating is off meanwhile.
  bool Execute();
  // The dialog bodies: every block but family 23's, and family 23's two full sweeps. The VCO
  // calibration mode (and the forced bands) are back at 0 however they end.
  void AlignBands();
  void AlignFamily23();
  // One block's seven bands (seven failed sweeps in all end it); true on success.
  bool CalibrateBands(int block);
  // One sweep of the active channel; false when it was aborted, the link went or the dialog
  // closed.
  bool SweepOnce();

private:
  TScanner& Engine() const;
  TScanRange& Range() const;
  // The active trace measures receive port r from source port s (0-based).
  void MeasurePath(int r, int s);
  bool CalibrateFamily23Once();

  TService& service_;
  const AnalyzerContext* session_;
};

}  // namespace orbel
