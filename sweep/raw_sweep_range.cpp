/*
 * Connects one scan range to the scanner. Sweep requests travel from the range to the scanner
 * through a handler set in the constructor, and measured records come back through the Store
 * methods. Each of those first asks whether the range ignores measured data, then hands the range
 * the decoded record, or the bare word in StoreTestWord, under the point's index.
 */
#include "sweep/raw_sweep_range.h"

#include "model/raw/raw_point_data.h"
#include "sweep/scanner/scanner.h"

namespace orbel {

namespace {
int IndexOf(std::size_t i) { return static_cast<int>(i); }
}  // namespace

TRawSweepRange::TRawSweepRange(TScanRange& range, TScanner& scanner) : range_(range), scanner_(scanner) {
  scanner_.Add(*this);
  // The handler captures this object, so the destructor has to clear it.
  range_.Raw().OnSweepRequest = [this](TRawScanRange&, int mode) { scanner_.RequestSweep(*this, mode); };
}

TRawSweepRange::~TRawSweepRange() {
  // Cleared before the removal, so no sweep request can arrive through an adapter that is going
  // away.
  range_.Raw().OnSweepRequest = nullptr;
  scanner_.Remove(*this);
}

bool TRawSweepRange::IsPathNeeded(int r, int s) const {
  // Ports other than 0 and 1 answer false before they can index the table.
  return r >= 0 && r < 2 && s >= 0 && s < 2 && range_.Paths().measured[r][s];
}

std::size_t TRawSweepRange::SinglePointIndex() const {
  const int i = range_.GetFixedPointIndex();
  // A negative index would wrap to a huge std::size_t, so -1 gives point 0.
  return i > 0 ? static_cast<std::size_t>(i) : 0;
}

TProgrammePointView TRawSweepRange::Point(std::size_t index) const {
  const TRawScanPoint& p = *range_.Raw().RawPoint(IndexOf(index));
  return {p.LoWords, p.RfWords, p.PowerWord, p.PortFrequency, p.Stimulus, p.IFBW, p.Delay};
}

double TRawSweepRange::VoltRange(int input) const {
  return input == 0 || input == 1 ? range_.Raw().VoltRange[input] : 0;
}

// Every form of measured point data is dropped while the range ignores it.
void TRawSweepRange::StoreWaves(int s, std::size_t i, const TReply& record) {
  if (range_.IgnoresMeasuredData()) return;
  range_.PointArrived(s, IndexOf(i), DecodeRawPointData(record));
}

void TRawSweepRange::StorePortWaves(int r, int s, const TReply& record, std::size_t i) {
  if (range_.IgnoresMeasuredData()) return;
  range_.OffsetPathPointArrived(r, s, DecodeRawPointData(record), IndexOf(i));
}

void TRawSweepRange::StoreSrcrWaves(int s, std::size_t i, const TReply& record) {
  if (range_.IgnoresMeasuredData()) return;
  range_.OffsetPointArrived(s, IndexOf(i), DecodeRawPointData(record));
}

void TRawSweepRange::StoreImdWaves(bool extenderFault, int s, const TReply& record, std::size_t i) {
  if (range_.IgnoresMeasuredData()) return;
  range_.ImdPointArrived(extenderFault, s, DecodeRawPointData(record), IndexOf(i));
}

void TRawSweepRange::StoreTestWord(int s, std::size_t i, std::uint16_t word) {
  if (range_.IgnoresMeasuredData()) return;
  range_.VcoCalPointArrived(s, IndexOf(i), word);
}

void TRawSweepRange::StoreTestBytes(int s, std::size_t i, const TReply& record) {
  if (range_.IgnoresMeasuredData()) return;
  range_.VcoCalBytePointArrived(s, IndexOf(i), DecodeRawPointData(record));
}

}  // namespace orbel
