/*
 * One needle test object, built from the session on the first clear or run, serves all later
 * calls; until it exists the count is 0.
 */
#include "service/needle_test.h"
#include "service/service.h"

namespace orbel {

TService::~TService() = default;

void TService::ClearNeedles() {
  if (!needles_) needles_ = std::make_unique<TNeedleTest>(session_);
  needles_->ClearResults();
}

bool TService::RunNeedleTest(int ms) {
  if (!needles_) needles_ = std::make_unique<TNeedleTest>(session_);
  return needles_->RunTimed(ms, formPresenter_) == ModalResult::Ok;
}

int TService::NeedleCount() const { return needles_ ? needles_->GetSpurCount() : 0; }

}  // namespace orbel
