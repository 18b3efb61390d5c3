#pragma once
// The names a switch state gives the module ports, and the states asked for by a standard's
// name or a port pair. Pure functions of the type, the ports and the state remembered.
#include <string>

namespace orbel {

// "SHOR", "OPEN", "LOAD", "THRU", "CHK", "LOAD2", "OPEN2" or "UNKN" at module port 0..3; a
// port outside 0..3 gets the name the state gives the ports it does not name.
std::string SwitchStateName(int port, int code);

// The pair index 0..5 (AB, AC, AD, BC, BD, CD) of two module ports 0..3; 0 for equal ports.
int ModulePairIndex(int portA, int portB);

// The state that shows the standard `name` (any case; "SHORT" is the short) at `port` of a
// module of `type` in state `current`: on a two-port module the other port keeps its standard
// where a state offers the pair, else the type's state for that standard. -1 for a name that
// is no standard of a port.
int StateForStandard(int type, int port, int current, const std::string& name);

}  // namespace orbel
