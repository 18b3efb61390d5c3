#pragma once
// What shows the service forms: the program gives the Qt presenter (program/main.cpp), a test
// its scripted one; without one a form opens windowless and closes at once.
namespace orbel {

class TEEPROMFrm;
class TFreqCal;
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
};

}  // namespace orbel
