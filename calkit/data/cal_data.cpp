/*
 * Builds the two loss compensation tables, passes their changes on to the owner's OnChange, checks
 * the port on each access to them, and finds the selected kit or throws.
 */
#include "calkit/data/cal_data.h"

#include "calkit/kits/cal_kits_dm.h"
#include "foundation/errors.h"

namespace orbel {

TCalData::TCalData() {
  for (auto& table : lossTables_) {
    table = std::make_unique<TLossCompen>();
    // Capturing this is sound because the class can be neither copied nor moved.
    table->OnChange = [this](TLossCompen& t) { LossCompenChanged(t); };
  }
}

TCalData::~TCalData() = default;

TLossCompen& TCalData::LossTable(int port) {
  CheckCalPort(port);
  return *lossTables_[static_cast<std::size_t>(port)];
}

const TLossCompen& TCalData::LossTable(int port) const {
  CheckCalPort(port);
  return *lossTables_[static_cast<std::size_t>(port)];
}

void TCalData::FireChange() const {
  if (OnChange) OnChange();
}

const TCalKit& TCalData::Kit() const {
  const TCalKitsDM* kits = TCalKitsDM::Current();
  if (!kits) throw StandardDoesNotExist();
  return kits->SelectedKit();
}

}  // namespace orbel
