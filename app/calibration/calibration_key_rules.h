#pragma once
// The soft-key refresh's rules of the calibration pages, in three groups that the rule table
// (app/keys/soft_key_rules.cpp) takes at their places in its order: the standards inside the
// synchronisation, the power calibrations later in it, the correction and the adapter after it.
#include <vector>

#include "app/keys/soft_key_refresh.h"

namespace orbel {

// The calibration pages' port texts; each method page's standards measured, Apply and Cancel;
// the subclass, TRL-match and sliding-load sub-pages; the scalar- and vector-mixer calibrations;
// the standard keys of the selected kit.
std::vector<SoftKeyRule> CalibrationStandardRules();
// The power and receiver calibrations' ports and switches, the loss compensation table's keys.
std::vector<SoftKeyRule> PowerCalibrationRules();
// The correction switch, the calibration trigger source and IMD rejection; the adapter removal
// and thru addition pages.
std::vector<SoftKeyRule> CorrectionRules();

}  // namespace orbel
