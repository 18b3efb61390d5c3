#pragma once
// Which standards suit a class row of a kit (the strict assignment of the class grid): opens,
// shorts and loads take their own kind or a one-port data-based standard, the thru rows their
// thru kinds or a two-port data-based standard, the TRL rows their own kinds.
namespace orbel {

// classRow as TCalKit::GetClassRowStd counts them (0..10); s22Empty: the standard's DataS22
// is empty (a one-port table or none). Rows and types outside the table allow nothing.
bool IsStdAllowed(int classRow, int stdType, bool s22Empty);

}  // namespace orbel
