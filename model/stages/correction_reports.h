#pragma once
// What a channel tells of its system error correction: the method and ports of the table that
// corrects a trace, and the description of the table of a port pair on the present sweep.
#include <string>

namespace orbel {

class ChannelViews;

class TCorrRange;

// The mnemonic of a table's method code ("RESPT" … "SOLT4"), null for a code without one,
// and how many of the table's ports the type lists (the first alone for the response and
// one-port methods).
const char* CorrectionMnemonic(int code);
int CorrectionListedPorts(int code);
// "RESPT", "RESPO", "RESPS", "SOLT1", "1PATH", "SOLT2", "SOLT3", "SOLT4" followed by ","
// and each 1-based port the table lists (the first alone for the response and one-port
// methods); "NONE" without a table and for the other codes.
std::string CorrectionTypeText(const TCorrRange* table);
// The table that corrects a trace (channel and trace 0-based among the given channel windows:
// 201, 202), as installed: an S-parameter trace's ports outside 0..1 give "Invalid port
// index" (221); other kinds have none (null).
const TCorrRange* CorrectionTableOfTrace(const ChannelViews& views, int channel, int trace);
// CorrectionTypeText of that table.
std::string CorrectionTypeOfTrace(const ChannelViews& views, int channel, int trace);
// The table of receiving port r and source port s (0-based: 221, r first) resampled to the
// present sweep: its description, or "CAL OFF" without one.
std::string CorrectionInformation(const ChannelViews& views, int channel, int r, int s);

}  // namespace orbel
