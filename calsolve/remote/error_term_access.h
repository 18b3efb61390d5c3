#pragma once
// The error terms by name as remote clients and automation reach them: the user coefficient
// vectors of a channel, the terms of the correction the channel applies, and the
// installation of the user coefficients for the method the channel's store selects.
#include <string_view>
#include <vector>

namespace orbel {

class ChannelViews;

// The six terms, in the order of the remote command's items: reflection tracking,
// directivity and source match of a port; transmission tracking, isolation and load match
// of an ordered pair.
enum class ErrorTermName { ER, ED, ES, ET, EX, EL };

// A name as a whole text in any case ("es", "ET"); another text: "Parameter error" (220).
ErrorTermName ErrorTermNameOf(std::string_view text);

// How a front end's term calls check and answer beyond the names and ports. The remote
// commands' rules are the defaults; automation's differ in each.
struct ErrorTermRules {
  // At least 4 reals and an even count (220); otherwise an odd last real is left out and no
  // reals empty the term.
  bool pairedReals = true;
  // The ports (221) before the channel (201) and the name's rule (220). Otherwise the write
  // checks the channel, the rule, the ports, and the read the rule, the channel, the ports.
  bool portsFirst = true;
  // No table, or one without points: an empty list instead of "Execution error" (200).
  bool emptyWithoutTable = false;
};
inline constexpr ErrorTermRules kRemoteTermRules{};
inline constexpr ErrorTermRules kAutomationTermRules{false, false, true};

// Channels 0-based, among the given channel windows (the front end's session's); ports 1-based
// as a client sends them, the receive port first. Checks under the remote rules, in this order,
// nothing changed by a refusal: at least 4 reals and an even number ("Parameter error", 220),
// each port 1 or 2 ("Invalid port index", 221), the channel (201), the name's port rule (ER, ED,
// ES equal ports; ET, EX, EL different ones; 220). The term's vector then holds the reals as
// (re, im) pairs; its length is checked when the vectors are installed.
void SetUserCoefficient(const ChannelViews& views, int channel, ErrorTermName name, int receivePort,
                        int sourcePort, const std::vector<double>& reals, const ErrorTermRules& rules = kRemoteTermRules);

// The term at every sweep point of the correction applied to the pair (resampled to the sweep
// when needed), re and im in turn. Under the remote rules ports (221), the rule (220), the
// channel (201); no table or a table without points: "Execution error" (200).
std::vector<double> GetAppliedErrorTerm(const ChannelViews& views, int channel, ErrorTermName name,
                                        int receivePort, int sourcePort, const ErrorTermRules& rules = kRemoteTermRules);

// Installs the channel's user coefficients for its method with the ports the method uses
// (CalMethodPorts); ApplyUserCoefficients' refusals (200, 221) leave the vectors and the
// installed correction as they were.
void SaveUserCoefficients(const ChannelViews& views, int channel);

}  // namespace orbel
