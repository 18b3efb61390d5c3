// The raw receiver data file: one sweep of the active channel with both ports as source, its
// raw waves written as a ".raw" file. The channel's set-up is kept in the section "Service" of
// an in-memory store and comes back on every path; a sweep that did not complete writes
// nothing (its points hold older waves).
#include <optional>

#include "foundation/errors.h"
#include "foundation/files/atomic_file.h"
#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/waits/waits.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/measurement_kind.h"
#include "model/raw/raw_data_file.h"
#include "model/raw/raw_scan_range.h"
#include "model/scan_range.h"
#include "service/service.h"

namespace orbel {

namespace {

constexpr const char* kRawSaveSection = "Service";
constexpr int kRawSaveType = 3;

class TRawDataSave final : public RawDataSave, public std::enable_shared_from_this<TRawDataSave> {
public:
  TRawDataSave(ChannelViews& views, std::string path) : views_(views), path_(std::move(path)) {}
  ~TRawDataSave() override { Abandon(); }

  void Start() {
    TChannel& channel = GetActiveChannel(views_);
    channel_ = &channel;
    channel.Save(store_, kRawSaveSection, kRawSaveType);
    try {
      channel.SetTraceCount(2);
      channel.SetTraceMeasurement(0, kMeasSParameter, 0, 0);
      channel.SetTraceMeasurement(1, kMeasSParameter, 1, 1);
      // The callbacks hold the save alive until the range lets them go.
      std::weak_ptr<TRawDataSave> self = shared_from_this();
      channel.ScanRange->Raw().RequestSweep(
          1,
          [self] {
            if (auto s = self.lock(); s && !s->completed_) s->completed_ = true;
          },
          [self] {
            if (auto s = self.lock(); s && !s->completed_) s->completed_ = false;
          });
    } catch (...) {
      Abandon();
      throw;
    }
  }

  bool Done() const override { return !channel_ || completed_.has_value(); }

  void Finish() override {
    const bool completed = completed_.value_or(false) && channel_;
    std::string text;
    if (completed) text = FormatRawDataFile(channel_->ScanRange->Raw());
    Abandon();
    if (!completed) throw SweepNotCompleted();
    if (WriteFileAtomic(path_, text)) throw CannotCreateFile.About(path_);
  }

  void Abandon() override {
    if (!channel_) return;
    TChannel& channel = *std::exchange(channel_, nullptr);
    channel.ScanRange->Raw().ClearSweepCallbacks();
    channel.Load(store_, kRawSaveSection, kRawSaveType);
  }

private:
  ChannelViews& views_;
  std::string path_;
  TChannel* channel_ = nullptr;
  TFastIni store_;
  std::optional<bool> completed_;
};

}  // namespace

std::shared_ptr<RawDataSave> TService::StartRawDataFile(const std::string& path) {
  // Without an engine no sweep would ever come: refused before the channel changes.
  if (!Engine()) throw AnalyzerNotReady();
  auto save = std::make_shared<TRawDataSave>(Channels(), path);
  save->Start();
  return save;
}

void TService::SaveRawDataFile(const std::string& name) {
  const std::string path = GetDataFilePath(DataFolder::RawData, name, ".raw", true);
  const std::shared_ptr<RawDataSave> save = StartRawDataFile(path);
  try {
    while (!save->Done()) PumpMessagesWait(1000);
  } catch (...) {
    save->Abandon();
    throw;
  }
  save->Finish();
}

}  // namespace orbel
