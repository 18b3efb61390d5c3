#pragma once
// The error terms by name as remote clients and automation reach them: the user coefficient
// vectors of a channel, the terms of the correction the channel applies, and the
// installation of the user coefficients for the method the channel's store selects.
#include <vector>

namespace orbel {

class ChannelViews;

// The six terms, in the order of the remote command's items: reflection tracking,
// directivity and source match of a port; transmission tracking, isolation and load match
// of an ordered pair.
enum class ErrorTermName { ER, ED, ES, ET, EX, EL };

// Channels 0-based, among the given channel windows (the front end's session's); ports 1-based
// as a client sends them, the receive port first. Checks in this order, nothing changed by a
// refusal: at least 4 reals and an even number ("Parameter error", 220), each port 1 or 2
// ("Invalid port index", 221), the channel (201), the name's port rule (ER, ED, ES equal ports;
// ET, EX, EL different ones; 220). The term's vector then holds the reals as (re, im) pairs;
// its length is checked when the vectors are installed.
void SetUserCoefficient(const ChannelViews& views, int channel, ErrorTermName name, int receivePort,
                        int sourcePort, const std::vector<double>& reals);

// The term at every sweep point of the correction applied to the pair (resampled to the sweep
// when needed), re and im in turn. Ports (221), the rule (220), the channel (201); no table or
// a table without points: "Execution error" (200).
std::vector<double> GetAppliedErrorTerm(const ChannelViews& views, int channel, ErrorTermName name,
                                        int receivePort, int sourcePort);

// Installs the channel's user coefficients for its method with the ports the method uses
// (CalMethodPorts); ApplyUserCoefficients' refusals (200, 221) leave the vectors and the
// installed correction as they were.
void SaveUserCoefficients(const ChannelViews& views, int channel);

}  // namespace orbel
