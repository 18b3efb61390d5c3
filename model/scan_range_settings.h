#pragma once
// The corrected scan range's stored settings as values, with the codes they hold: the state
// files' save types, the switches of the corrections and port extension, and the fixture
// simulator's settings. Each initialiser is its key's default (the key tables are in
// scan_range_settings.cpp). Units that need a setting or a code include this header, not the
// whole range (model/scan_range.h).
#include <string>

#include "foundation/numerics/complex.h"
#include "model/stages/ext_loss_settings.h"

namespace orbel {

// Save types of state files: settings; with calibration; with data; with both; the
// calibration-module state.
enum StateSaveType { kSaveState = 0, kSaveCalState = 1, kSaveDataState = 2, kSaveCalDataState = 3, kSaveCalMemState = 4 };

// Codes of the fixture simulator settings, as the state files store them; each list is in the
// order of its remote specifiers.
enum RenormalizationTheories { kRenormTravellingWaves = 0, kRenormPowerWaves = 1 };  // "TRAV", "POW"
enum DifMatchTypes { kDmcNone = 0, kDmcPlpc = 1, kDmcUser = 2 };           // "NONE", "PLPC", "USER"
enum DmbTopologies { kDmbTopologyA = 0, kDmbTopologyB = 1, kDmbTopologyC = 2 };      // "A", "B", "C"
enum DmbNetworkTypes { kDmbNetworkNone = 0, kDmbNetworkEmbed = 1, kDmbNetworkDeembed = 2 };  // "NONE", "EMB", "DEEM"
enum BalTopologies { kBalTopologySbal = 0, kBalTopologyBbal = 1, kBalTopologySsb = 2, kBalTopologyBal = 3 };  // "SBAL", "BBAL", "SSB", "BAL"

// The switches of the corrections and port extension, as one value (their keys and tables
// go with the calibration: they load for the save types that carry it).
struct CorrectionSettings {
  bool CorrectionEnabled = false;
  bool ReferenceCorrection = false;
  bool RcvCorrEnabled[2] = {false, false};
  bool PowerCorrEnabled[2] = {false, false};
  bool PortExtensionsEnabled = false;
  double Extension[2] = {0, 0};  // s
  ExtLossSettings ExtLoss[2];
};

// The fixture simulator's settings with the port whose extension loss the loss setters
// address, as one value; the networks they name are kept beside it.
struct SimulatorSettings {
  int ExtSelectPort = 0;
  bool ZConvEnabled = false;
  Complex ZConvValue[2] = {{50, 0}, {50, 0}};
  int RenormalizationTheory = kRenormTravellingWaves;
  bool DmbEnabled = false, DmbEnabledPort[2] = {}, EmbEnabled = false, EmbEnabledPort[2] = {};
  std::string DmbFile[2], EmbFile[2];
  bool Simulator = false;
  bool DmbS4pEnabled = false;
  int DmbTopology = kDmbTopologyA, DmbPortsA = 0, DmbPortsB = 0, DmbPortsC = 0;
  int DmbNtwkType[2] = {kDmbNetworkNone, kDmbNetworkNone};
  std::string DmbNtwkFile[2];
  bool MatrixConvEnabled = false;
  unsigned MatrixConvType = 0;
  bool DifMatchEnabled = false;
  int DMCType[2] = {kDmcNone, kDmcNone};
  std::string DifMatchFile[2];
  // Heritage names (stored keys "DMC_R" …): the matching circuit's R, L, C and G per balanced port.
  double DMC_R[2] = {}, DMC_L[2] = {}, DMC_C[2] = {}, DMC_G[2] = {};
  bool DifZConvEnabled = false, CmnZConvEnabled = false;
  double DifConvZ[2] = {100, 100}, CmnConvZ[2] = {25, 25};
  // Heritage names (stored keys): the balanced topology and the port maps of each topology.
  int BalTopology = kBalTopologyBbal, SBalMap1 = 0, SBalMap2 = 4, BBalMap1 = 0, BBalMap2 = 8, SSBalMap1 = 0,
      SSBalMap2 = 1, SSBalMap3 = 8, BalMap1 = 0;
};

// How automatic port extension chooses its span ("CSPN", "AMKR", "USPN").
enum AutoExtMethods { kAutoExtCurrentSpan = 0, kAutoExtActiveMarker = 1, kAutoExtUserSpan = 2 };

}  // namespace orbel
