#pragma once
// A channel whose calibration data store is fed the way the sweep delivers it: double-precision
// waves through the raw point records, measured through known error boxes with switch terms and
// crosstalk, stored with the store's own operations against a kit of the channel's standards.
#include "calkit/cal_data_fixture.h"
#include "calkit/data/cal_data_parts.h"
#include "calsolve/apply/apply_calibration.h"
#include "foundation/alerts/message_boxes.h"
#include "model/channel/channel.h"
#include "synthetic_measurement.h"

#include <functional>
#include <vector>

namespace orbel::test {

class ChannelCalibrationTest : public CalDataTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // A sweep of n points from 1 to 20 GHz with the boxes over it; a new kit of short, open,
  // load and a thru of the given type (kStdThru flush or with delay, kStdUnknownThru).
  void Prepare(int n, bool isolation, int thruType = kStdThru, double thruDelay = 0);

  TScanRange& Range() const { return *channel->ScanRange; }
  TCalData& Store() const { return GetTCalData(*channel); }
  int Points() const { return Range().Plan().Count(); }
  double Frequency(int i) const { return Range().Plan().GetPointFrequency(i); }
  Complex Model(int standard, int port, int i) const { return Kit().CalcOnePortStdGamma(port, standard, Frequency(i)); }
  TComplexMatrix2x2 ThruModel(int i) const;

  // Waves of a reflection at each port (gammaA(i), gammaB(i)) with nothing between the ports
  // but the crosstalk.
  void FeedReflections(const std::function<Complex(int)>& gammaA, const std::function<Complex(int)>& gammaB);
  // Waves of a two-port device (S row order, port 1 = port 0 of the channel).
  void FeedTwoPort(const std::function<TComplexMatrix2x2(int)>& device);
  // The raw ratios of the device as the boxes give them.
  RawTwoPort Raw(int i, const TComplexMatrix2x2& device) const { return MeasureTwoPort(boxes[static_cast<std::size_t>(i)], device); }

  // Each standard measured at both ports and stored.
  void MeasureOnePortStandards();
  // The thru measured in both directions and stored plainly and switch-corrected.
  void MeasureThru();
  // The TRL classes of the kit: a thru of the delay, the short as reflect and a line standard
  // (whose model the solve does not use).
  void PrepareTrl(double thruDelay);
  TComplexMatrix2x2 TrlThruModel(int i) const;
  // The TRL thru (both directions and one-way), the reflect at both ports and the line.
  void MeasureTrlStandards(const std::function<TComplexMatrix2x2(int)>& line);
  // More lines of the delays (s) in the next subclasses of the TRL line class, measured as
  // lossless matched lines; the multiline setting on.
  void MeasureMoreLines(const std::vector<double>& delays);
  // A matched line 20 ps longer than the thru.
  TComplexMatrix2x2 ExampleLine(int i) const;

  // The crosstalk of both directions stored as isolation.
  void MeasureIsolation();

  // The device measured through the installed calibration: S at every point.
  std::vector<TComplexMatrix2x2> MeasureCorrected(const std::function<TComplexMatrix2x2(int)>& device);

  // The method computed and installed from what the store holds; boxes land in boxes_shown.
  std::string Apply(int method, const std::vector<int>& ports, bool interactive = false) {
    return ApplyCalibration(CalibrationRecord{}, *channel, static_cast<CalMethod>(method), ports, interactive);
  }

  struct Box {
    std::string text, caption;
    int flags;
  };
  std::vector<Box> boxes_shown;

  CalDataChannelParts parts;
  FObjectPtr<TChannel> channel;
  std::vector<ErrorBoxes> boxes;
  int shortStd = -1, openStd = -1, loadStd = -1, thruStd = -1, trlThruStd = -1, trlLineStd = -1;

private:
  class RecordingPresenter;
  std::unique_ptr<MessageBoxPresenter> presenter_;
};

// A device that the corrected measurements must give back: asymmetric, lossy, over frequency.
TComplexMatrix2x2 ExampleDevice(int i);

void ExpectNear(const TComplexMatrix2x2& got, const TComplexMatrix2x2& want, double tolerance, const std::string& what);

}  // namespace orbel::test
