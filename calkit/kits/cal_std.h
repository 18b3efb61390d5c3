#pragma once
// One standard of a calibration kit: an open, short, load, thru, unknown thru, sliding load or
// data-based standard, described by its model coefficients behind an offset line or by a table
// of measured S-parameters. The kit owns its standards and hears their changes through OnChange.
//
// The members are split by concern: fields and setters (cal_std.cpp), the data table
// (cal_std_data.cpp), the kit-file section (cal_std_ini.cpp), the response models
// (cal_std_models.cpp).
#include "calkit/kits/std_models.h"
#include "foundation/fobject.h"
#include "foundation/numerics/complex.h"
#include "model/media_code.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orbel {

class TFastIni;

// Kinds of standard (the stored StdType codes).
enum StdTypeCode : std::int32_t {
  kStdNoKind = -1,  // a new standard; read like kStdNone
  kStdOpen = 0,
  kStdShort = 1,
  kStdLoad = 2,
  kStdThru = 3,
  kStdUnknownThru = 4,
  kStdSlidingLoad = 5,
  kStdDataBased = 6,
  kStdNone = 7,
};

// How the standard data editor shows the table (the stored ViewFormat codes).
enum StdViewFormat : std::int32_t {
  kViewRealImag = 0,
  kViewLinMagAngle = 1,
  kViewLogMagAngle = 2,
};

// The four S-parameters of a two-port standard at one frequency.
struct TStdSParams {
  Complex S11, S21, S12, S22;
};

inline constexpr double kOffsetZ0Min = 0.001;
inline constexpr double kOffsetZ0Max = 1000.0;

class TCalStd : public TFObject {
public:
  explicit TCalStd(TObject* owner);

  // Copies every field but OnChange and the owner; fires nothing.
  void Assign(const TCalStd& source);

  // "OPEN" ... "DATA" for kinds 0..6, "NONE" for every other kind.
  std::string GetTypeToken() const;
  // The kind of the first of OPEN, SHOR, LOAD, THRU, UTHR, SLID, DATA, NONE that the text
  // begins with (ASCII case ignored; NONE is kind 7); EAbort "Invalid standard type
  // specifier" (216) for any other text.
  static std::int32_t TypeOfToken(std::string_view text);
  void SetTypeByToken(std::string_view text);

  // Each setter stores a changed value and fires OnChange; reals are compared exactly.
  void SetLabel(const std::string& value);
  void SetNo(std::int32_t value);  // clamped to 1..99
  void SetStdType(std::int32_t value);
  void SetStdMedia(std::int32_t value);
  void SetViewFormat(std::int32_t value);
  void SetHWRatio(double value);
  void SetFmin(double value);
  void SetFmax(double value);
  void SetC0(double value);
  void SetC1(double value);
  void SetC2(double value);
  void SetC3(double value);
  void SetL0(double value);
  void SetL1(double value);
  void SetL2(double value);
  void SetL3(double value);
  void SetOffsetDelay(double value);
  void SetOffsetZ0(double value);  // clamped to 0.001..1000 ohm
  void SetOffsetLoss(double value);
  void SetArbImpedance(double value);
  void SetReversePorts(bool value);  // stays false while DataS22 is empty

  // ---- data table (rows 0-based; accessors read and write through ReversePorts)
  void ClearData();
  void ClearDataNotify();
  double GetFrequency(int row) const;
  void SetFrequency(int row, double frequency);
  Complex GetS11(int row) const;
  Complex GetS21(int row) const;
  Complex GetS12(int row) const;
  Complex GetS22(int row) const;
  void SetS11(int row, Complex value);
  void SetS21(int row, Complex value);
  void SetS12(int row, Complex value);
  void SetS22(int row, Complex value);
  int RowCount() const { return static_cast<int>(DataFreq.size()); }
  void SetOnePortPointCount(int rows);
  void SetTwoPortPointCount(int rows);
  // Inserts a zero row after row (-1: before the first). On an empty table the user is asked
  // whether the standard is a one-port.
  void InsertPoint(int row);
  // Rows outside the table are ignored.
  void DeletePoint(int row);
  // The remote array form: the port count, then 3 or 9 numbers per row in stored order.
  // An inconsistent table raises EAbort (200).
  std::vector<double> GetDataArray() const;
  // Raises what SetDataArray would refuse the array with: a first element other than 1 or 2,
  // a size that is no whole number of rows, or frequencies that are not finite and strictly
  // increasing (the interpolation searches them in order), each EAbort (200).
  static void CheckDataArray(const std::vector<double>& values);
  // Replaces the table from the remote array form; a bad array (CheckDataArray) leaves the
  // table as it was.
  void SetDataArray(const std::vector<double>& values);
  // Replaces the table from a ".s1p" or ".s2p" file through the Touchstone reader
  // (calkit/kits/std_touchstone.h) and takes its reference impedance as OffsetZ0. A file that
  // is missing or holds no row raises EAbort (200) and changes nothing.
  void ImportTouchstone(const std::string& fileName);
  Complex InterpolateS11(double frequency) const;
  TStdSParams InterpolateS(double frequency) const;

  // ---- kit-file section
  void Save(TFastIni& store, const std::string& section) const;
  // Reads the section; values are taken as read (no clamps). Fires nothing.
  void Load(const TFastIni& store, const std::string& section);

  // ---- response models at the system impedance of the port (GetSystemZ0)
  // The one-port model of the kind at the port: the standard's own termination behind its
  // offset line when it is of that kind, else the ideal termination (no offset line).
  TOnePortModel OnePortModel(int port, TOnePortModel::Kind kind) const;
  Complex OpenGamma(int port, double frequency) const;
  Complex ShortGamma(int port, double frequency) const;
  Complex LoadGamma(int port, double frequency) const;
  // The thru line between the ports: "Different Z0 of ports" (200) when their impedances differ.
  TThruLineModel ThruModel(int port1, int port2) const;
  TLineSParams ThruSParameters(int port1, int port2, double frequency) const;

  std::string Label;
  std::int32_t No = 0;
  std::int32_t StdType = kStdNoKind;
  double Fmin = 0;
  double Fmax = 999e9;
  double C0 = 0, C1 = 0, C2 = 0, C3 = 0;
  double L0 = 0, L1 = 0, L2 = 0, L3 = 0;
  double OffsetDelay = 0;
  double OffsetZ0 = 50;
  double OffsetLoss = 0;
  double ArbImpedance = 50;
  std::int32_t StdMedia = kMediaCoaxial;  // a MediaCode; waveguide: Fmin is the cut-off frequency
  double HWRatio = 0.5;
  std::function<void(TCalStd&)> OnChange;
  std::vector<double> DataFreq;
  std::vector<Complex> DataS11, DataS21, DataS12, DataS22;
  bool ReversePorts = false;
  std::int32_t ViewFormat = kViewLogMagAngle;

  // Every row holds all four S-parameters (also true of an empty table).
  bool IsTwoPortTable() const;

private:
  void Notify();
  template <class T>
  void Store(T& field, const T& value);
};

}  // namespace orbel
