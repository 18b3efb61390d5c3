#pragma once
// What the simulation transport needs of the sweep engine: the settings of the point that a
// written command addresses, and whether the engine has started. The out thread asks while the
// main thread rebuilds and frees its sweep lists, so the engine publishes an immutable snapshot
// of the points of the entry it measures; the out thread reads only snapshots.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace orbel {

struct TPointInfo {
  double Delay = 0;        // s
  int SourcePort = 0;      // (code >> 8) & 0xF
  double IFBW = 0;         // Hz
  double Frequency = 0;    // Hz
};

// The points of the sweep entry being measured, in point-index order.
struct TSweepEntrySnapshot {
  struct TPoint {
    double Delay = 0;
    double IFBW = 0;
    double Frequency = 0;
  };
  std::vector<TPoint> Points;
};

class TScannerPointSource {
public:
  virtual ~TScannerPointSource() = default;
  // The point of a point command of the entry being measured; false for control codes, without
  // an entry, or for an index not below the entry's point count.
  virtual bool GetPointInfo(std::uint16_t code, std::uint16_t word, TPointInfo& info) const = 0;
  virtual bool Started() const = 0;
};

// The board the sweep engine publishes on. Thread-safe: the main thread publishes, the out
// thread reads.
class TPointInfoBoard final : public TScannerPointSource {
public:
  void Publish(std::shared_ptr<const TSweepEntrySnapshot> entry);
  void Clear() { Publish(nullptr); }
  void SetStarted(bool started) { started_.store(started); }

  bool GetPointInfo(std::uint16_t code, std::uint16_t word, TPointInfo& info) const override;
  bool Started() const override { return started_.load(); }

private:
  mutable std::mutex mutex_;
  std::shared_ptr<const TSweepEntrySnapshot> entry_;
  std::atomic<bool> started_{false};
};

}  // namespace orbel
