#pragma once
// Reading one- and two-port Touchstone files (version 1 syntax and the version 2.0 keywords):
// the one reader behind fixture networks, data-based standards and trace memories. Rows of
// the wrong length (noise parameters, keyword lines, damaged or split rows) are skipped, a
// row repeating the previous frequency is dropped, and nothing is renormalised: the option
// line's reference impedance is only reported.
#include <istream>
#include <string>
#include <system_error>
#include <vector>

#include "foundation/numerics/complex.h"

namespace orbel {

enum class TTouchstoneFormat { RI = 0, MA = 1, DB = 2 };

// What the option line and the version-2 keywords set; the defaults hold without them.
struct TTouchstoneHeader {
  double FrequencyMultiplier = 1e9;  // GHz
  TTouchstoneFormat DataFormat = TTouchstoneFormat::MA;
  bool Order21_12 = true;           // false: the file declares "[Two-Port Data Order] 12_21"
  double ReferenceImpedance = 50;   // taken from the file only within 0.001..1000 ohm
};

// The rows of a file: frequencies in Hz in file order, and per row S11 (one-port) or S11,
// S21, S12, S22 (two-port), each in its own vector whatever column order the file used.
struct TTouchstoneData {
  int Ports = 0;  // 1 or 2 as read; 0 when nothing was read
  std::vector<double> Frequencies;
  std::vector<Complex> S11, S21, S12, S22;
  double ReferenceImpedance = 50;
  std::error_code OpenError;  // set when the file is missing or cannot be opened

  // The parameter S(receive+1)(source+1), ports from 0; empty for a port the file lacks.
  const std::vector<Complex>& Parameter(int receive, int source) const;
};

// A raw line without its line end (LF, CR LF, a lone CR or the end of the text); false when
// the text ended before any byte of it. A line beyond kMaxTouchstoneLineBytes cannot be a row
// of numbers: its bytes are passed over and it reads as the comment "!".
inline constexpr std::size_t kMaxTouchstoneLineBytes = 64 * 1024;
bool ReadTextLine(std::istream& in, std::string& line);

// The next significant line, trimmed, without a leading UTF-8 byte-order mark; comment
// lines ("!") and empty lines are skipped. False when the text ends first.
bool ReadTouchstoneLine(std::istream& in, std::string& line);

// Reads the version line, the option line and (version 2) the keywords up to
// "[Network Data]" into header; on true, line holds the first line after them. False when the
// text ends first (a version-2 text without "[Network Data]" among them).
bool ParseTouchstoneHeader(std::istream& in, std::string& line, TTouchstoneHeader& header);

// Reads a whole text of the given port count (1 or 2): the header, then every row of 3 or 9
// numbers.
TTouchstoneData ReadTouchstoneText(std::istream& in, int ports);

// Read a file: a name without a folder goes into the Touchstone folder and gets ".s1p" or
// ".s2p" when it has no extension; a name with a folder is used as it is. A missing or
// unopenable file gives no rows and sets OpenError.
TTouchstoneData ReadTouchstone1Port(const std::string& fileName);
TTouchstoneData ReadTouchstone2Port(const std::string& fileName);

// Reads the file by its extension (any case): ".s1p" one port, ".s2p" two ports; files of
// three and four ports and every other name give nothing. Ports is 0 when no row was read.
TTouchstoneData ReadTouchstoneFile(const std::string& fileName);

}  // namespace orbel
