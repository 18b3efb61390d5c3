#pragma once
// Storing a measured characterization (the CharacterizationStore) as a module's
// characterization n: the frequency plan a header can describe, the blocks a mask covers and
// the progress they count, and the write itself. The write never leaves a valid header over
// blocks of another characterization: the header record is zeroed first, the blocks follow,
// the header comes last, so a failure leaves the characterization missing, never mixed.
#include <set>

#include "vovizor/procedures/module_steps.h"
#include "vovizor/records/characterization_header.h"
#include "vovizor/records/characterization_records.h"

namespace orbel {

class TStimulusRange;

inline constexpr int kPortBits = 15;
inline constexpr int kPairBits = 1008;

// The channel's sweep as a header's plan (kind, points, start and stop or the segments); false
// for what a characterization cannot store: logarithmic and power sweeps, more than five
// segments, a span of 0, more points than maxPoints.
bool CharacterizationPlanOf(const TStimulusRange& plan, int maxPoints, CharacterizationHeader& header);
// The same plan, by exact equality: kind, points, and start and stop or every segment.
bool SameCharacterizationPlan(const CharacterizationHeader& stored, const CharacterizationHeader& plan);
// A complete mask (19 on a two-port module, 1023 on a four-port one) leaves nothing stored.
bool IsCompleteCharacterizationMask(int type, int mask);

// The data blocks of the type that a mask's write covers.
std::set<int> CharacterizationMaskBlocks(int type, int mask);
// The dialog's progress maximum for the mask, as it counts the blocks (the check blocks
// counted also where the type has none).
int UserCharacterizationProgressMaximum(int type, int mask);

// Writes the mask's blocks from the store under `header` (its plan sized by the store's
// lists): the header record zeroed, with clearOthers every other block of the type zeroed too
// (a former plan's data would read at the new frequencies), the blocks, then the header.
bool WriteCharacterizationData(const ModuleRecords& at, int n, const CharacterizationHeader& header, int mask,
                               const CharacterizationStore& store, bool clearOthers);

// Zero bytes over the header record (302 bytes) of characterization n: it no longer reads.
bool ClearCharacterizationHeaderRecord(const ModuleRecords& at, int n);

}  // namespace orbel
