/*
 * Fills a record from the installed measurement state, or returns a default one when there is
 * none. LabelTable reads the channel's plan when it is called, so both state and channel must
 * outlive it.
 */
#include "calsolve/calibration_record.h"

#include "calkit/cal_measure.h"
#include "model/channel/channel.h"
#include "model/stages/correction_tables.h"

namespace orbel {

CalibrationRecord CalibrationRecordOf(TChannel& channel) {
  CalibrationRecord record;
  const CalMeasureState* state = InstalledCalMeasureState();
  if (!state) return record;
  record.SecondTier = state->SecondTier;
  record.LabelTable = [state, &channel](TCorrRange& table, const std::string& calTypeEx, int port) {
    StampCorrRange(*state, table, channel.ScanRange->Plan(), calTypeEx, port);
  };
  return record;
}

}  // namespace orbel
