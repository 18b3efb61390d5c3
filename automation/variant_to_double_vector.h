#pragma once
// The one conversion of an automation array argument into a flat list of numbers: a 1-D
// array, or a 2-D array of one row or one column, by value or by reference, of any element
// type that reads as a number. Only the shape is checked here; the member checks the count.
#include <vector>

#include "platform/com/variant.h"

namespace orbel::automation {

// Empties out and fills it in array order. Not an array, more than two dimensions, or more
// than one row and column: EAbort 220 "Parameter error". An element that is no number: the
// conversion's EAbort without a number (out then holds the elements before it). An array whose
// bounds or counts its data does not back up: EComResult E_INVALIDARG, before any element.
// value itself is never changed.
void VariantToDoubleVector(const com::Variant& value, std::vector<double>& out);
// The same into a new list, for a member that takes a list whole.
std::vector<double> VariantToDoubles(const com::Variant& value);

}  // namespace orbel::automation
