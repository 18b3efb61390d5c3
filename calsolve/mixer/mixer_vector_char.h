#pragma once
// The characterization of a vector mixer calibration's mixer: Open, Short and Load measured
// behind the mixer on a calibrated port give the mixer as an error box, written as a reciprocal
// two-port Touchstone file and optionally installed as the port's de-embedding network.
#include <string>

namespace orbel {

class TChannel;
struct CalibrationRecord;

// The mixer of the store's VMC settings on its port, solved at the IF frequencies and written
// to fileName (as it is). Refused with EAbort before any file is written: a port above 1
// (221), an analyzer model without the feature, a port without a full uninterpolated one-port
// correction or with standards missing (200), standards that give no finite terms (238). A
// file that cannot be written or copied into the fixture folder raises and leaves the
// standards and the de-embedding as they were.
void CharacterizeVmcMixer(const CalibrationRecord& record, TChannel& channel, const std::string& fileName);

// The file of a remote save: a name without folder lands in the fixture folder, no name is
// "vmctemp", ".s2p" added when missing. A name that leaves the data root: "Cannot create
// file" (200).
std::string VmcRemoteFilePath(const std::string& name);

}  // namespace orbel
