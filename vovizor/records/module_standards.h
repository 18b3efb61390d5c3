#pragma once
// The data-based standards a module's characterization gives a calibration kit (the kit
// library's temporary kit, slot 63, for a VoviZor or a confidence check): the one-port
// standards of a module port and the thru of a port pair, at 75 ohm on the 75-ohm types (2
// and 19) and 50 ohm on the others, each assigned in the kit's classes at the analyzer ports
// the module ports are cabled to.
#include <functional>
#include <string>
#include <vector>

#include "foundation/numerics/complex.h"
#include "vovizor/records/characterization_records.h"

namespace orbel {

class TCalKit;

double ModuleImpedance(int type);

// Reads of characterization n at temperatures tNow and tChar, for BuildOnePortStandards and
// BuildThruStandard.
struct StandardsRead {
  int characterization = 0;
  bool compensate = true;
  double tNow = 0, tChar = 0;
};

// "Short A", "Open A", "Load A" (and "Load2 A", "Open2 A" where the type has them) for module
// port mask m at analyzer port p: 0 compensated, 1 not, 2 failed (the standards added before
// stay in the kit).
int BuildOnePortStandards(const ModuleRecords& at, const StandardsRead& read, TCalKit& kit, int analyzerPort,
                          int portMask, const std::vector<double>& frequencies);
// The same from any store of the type's blocks (a remote module's image file): read(block,
// values) answers as ReadCharacterizationBlock.
using StandardBlockReader = std::function<int(int block, std::vector<Complex>& values)>;
int BuildOnePortStandards(int type, const StandardBlockReader& read, TCalKit& kit, int analyzerPort, int portMask,
                          const std::vector<double>& frequencies);
// "Thru AB" from the pair's four blocks, reversed when the pair's first module port is on the
// higher analyzer port; "Unk Thru AB" (nothing read) when forced. 0 or 1, else 2 or more.
int BuildThruStandard(const ModuleRecords& at, const StandardsRead& read, TCalKit& kit, bool forceUnknown,
                      int analyzerPortI, int analyzerPortJ, int pairMask, const std::vector<double>& frequencies);

// The index of the standard added; -1 when the kit is full.
int AddOnePortDataStandard(TCalKit& kit, const std::string& label, double impedance,
                           const std::vector<double>& frequencies, const std::vector<Complex>& values);
int AddThruDataStandard(TCalKit& kit, const std::string& label, double impedance,
                        const std::vector<double>& frequencies, const std::vector<Complex>& sii,
                        const std::vector<Complex>& sji, const std::vector<Complex>& sij,
                        const std::vector<Complex>& sjj, bool reversePorts);

}  // namespace orbel
