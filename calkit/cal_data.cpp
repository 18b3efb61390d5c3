/*
 * Wires the loss compensation tables' change callbacks to this object, passes changes to an
 * optional listener and finds the selected kit, throwing when none is current.
 */
#include "calkit/cal_data.h"

#include "calkit/cal_kits_dm.h"
#include "foundation/errors.h"

namespace orbel {

TCalData::TCalData() {
  for (auto& table : LossCompen) {
    table = std::make_unique<TLossCompen>();
    table->OnChange = [this](TLossCompen& t) { LossCompenChanged(t); };
  }
}

TCalData::~TCalData() = default;

void TCalData::FireChange() const {
  if (OnChange) OnChange();
}

const TCalKit& TCalData::Kit() const {
  const TCalKitsDM* kits = TCalKitsDM::Current();
  if (!kits) throw StandardDoesNotExist();
  return kits->SelectedKit();
}

}  // namespace orbel
