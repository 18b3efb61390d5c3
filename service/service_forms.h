#pragma once
// What shows the service forms: the program gives the Qt presenter (program/main.cpp), a test
// its scripted one; without one a form opens windowless and closes at once.
#include <memory>

#include "service/extender_temperature.h"

namespace orbel {

class TEEPROMFrm;
class TFreqCal;
class TNeedleTest;
class TVoltmeterCal;
class TVoviZorCoefficients;

class ServiceFormPresenter {
public:
  virtual ~ServiceFormPresenter() = default;
  // The frequency adjustment, shown (FormShow done) modally until it is closed.
  virtual void ShowFreqCal(TFreqCal& form) = 0;
  // The EEPROM tool (its identification read), shown modally until it is closed.
  virtual void ShowEEPROM(TEEPROMFrm& form) = 0;
  // The thermal coefficient dialog (FormShow done), modal until it is closed; its chart
  // window beside it.
  virtual void ShowVoviZorCoefficients(TVoviZorCoefficients& form) = 0;
  // The extender information window (FormShow done), modeless: the window keeps it until it
  // is closed. None: it closes at once.
  virtual void ShowExtenderTemperatures(std::unique_ptr<TVXT3267_Temperature>) {}
  // Closes every extender window still open (before the engine goes).
  virtual void CloseExtenderWindows() {}
  // The spur search, modal until it has a result. None (this one): the main loop runs while a
  // timer or a search of the form is pending, then the form closes with Cancel unless it has
  // a result.
  virtual void ShowNeedleTest(TNeedleTest& form);
  // The voltmeter calibration (FormShow done; FormHide follows), modal until it is closed.
  // None: it closes at once.
  virtual void ShowVoltmeterCal(TVoltmeterCal&) {}
};

}  // namespace orbel
