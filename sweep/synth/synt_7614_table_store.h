#pragma once
// Where the family 23 power and correction tables come from besides their defaults: the
// analyzer's EEPROM blocks (refilled at each connection), the service form's text files and
// the remote service commands that set one table to a constant.
#include "sweep/factory/factory_checks.h"
#include "sweep/factory/factory_memory.h"
#include "sweep/synth/synt_7614.h"

#include <cstdint>
#include <filesystem>

namespace orbel {

enum class T7614Table { RfPower, LoPower, RfAlc, LoDac };

// The largest row count a block holds.
inline constexpr std::uint16_t kMax7614BlockRows = 168;

// The main memory's block that holds the table, and the table a block fills.
TSynthPowerTable Synt7614Block(T7614Table table);
T7614Table Synt7614TableOfBlock(TSynthPowerTable block);
// The block's distance below the model's memory size and its header version.
std::uint32_t Synt7614BlockDistance(T7614Table table);
std::uint16_t Synt7614BlockVersion(T7614Table table);
// The service form's file of the table, in the data root.
const char* Synt7614TableFileName(T7614Table table);

// Replaces the table by the rows (frequency in Hz; Value2 is the ALC table's code B).
void FillSynt7614Table(TSynt7614& model, T7614Table table, const TFrequencyTableEx& rows);
// Refills the table from its block; false, and the table unchanged, when a read or a
// checksum fails, the version differs or the count is 0 or above 168.
bool RefillSynt7614Table(TSynt7614& model, T7614Table table, TFactoryMemory& memory, std::uint32_t memorySize);
// The four blocks, each on its own; the number refilled.
int RefillSynt7614Tables(TSynt7614& model, TFactoryMemory& memory, std::uint32_t memorySize);

// Reads a table file: lines of two numbers (three for the ALC table: frequency, code A,
// code B) in file order; "!" lines, blank lines and lines of another count are skipped; a
// decimal comma reads as a point. A missing or oversized file leaves the table as it was
// (false); otherwise the table holds the file's rows.
bool LoadSynt7614TableFile(TSynt7614& model, T7614Table table, const std::filesystem::path& file);

// The remote service commands: one row at frequency 0, so the value holds everywhere.
// codeB is read by the ALC table only.
void SetSynt7614TableConstant(TSynt7614& model, T7614Table table, double value, double codeB = 0);

}  // namespace orbel
