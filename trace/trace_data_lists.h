#pragma once
// A trace's data as the remote front ends hand it out, one list each (the SCPI data queries
// and the automation DATA members read these): the formatted pairs of the displayed data and
// of the active memory, the active memory's complex values, the stimulus of every point. The
// memory lists count the points of the first memory and read the active one; without a
// memory they are empty.
#include <cstddef>
#include <vector>

#include "foundation/numerics/complex.h"

namespace orbel {

class TTrace;

// 2 values a point.
std::vector<double> FormattedDataValues(const TTrace& trace);
std::size_t MemoryPointCount(const TTrace& trace);
std::vector<double> FormattedMemoryValues(const TTrace& trace);
std::vector<Complex> DataMemoryValues(const TTrace& trace);
// 1 value a point.
std::vector<double> StimulusValues(const TTrace& trace);

// The last analysis function's results as (value, stimulus) pairs, in list order.
std::vector<Complex> FunctionResultPairs(const TTrace& trace);

// Memorize: the memory is shown beside the data once there is one; a trace that shows memory
// only or nothing keeps its display.
void MemorizeAndShow(TTrace& trace);

}  // namespace orbel
