#pragma once
// The about box's texts, made afresh each time it is shown from what the instrument reports;
// without a connected instrument the captions stand alone.
#include <optional>
#include <string>

namespace orbel {

class TDevice;

struct AboutFacts {
  std::string modelName;
  bool connected = false;
  std::optional<int> serialNumber;  // when the instrument reports one
  int hardwareRevision = 0;
  double temperatureCelsius = 0.0;
  bool reportsCurrent = false;  // the model measures its supply current
  double supplyCurrent = 0.0;   // amperes
  // The instrument's calibration-date record, when it could be read: the last verification
  // date (a date value) and the verification interval in days.
  std::optional<double> lastVerificationDate;
  int verificationInterval = 0;
};

struct AboutTexts {
  std::string title;        // stStr1
  std::string serial;       // stStr2
  std::string version;      // stStr3
  std::string revision;     // stStr4
  std::string temperature;  // stStr5
  std::string current;      // stStr6; empty (the line hidden) for models that report no current
  // stStr7, stStr8: the captions, followed by the last verification date when the record was
  // read and its date lies in 2000..2999, and by the next one when the interval is not 0.
  std::string lastVerification;
  std::string nextVerification;
};

AboutTexts MakeAboutTexts(const AboutFacts& facts);

// The facts of the program's device; `temperature` is the engine's running average and
// `current` its last supply current reading.
AboutFacts AboutFactsOf(const TDevice& device, bool connected, double temperature, double current = 0.0);

}  // namespace orbel
