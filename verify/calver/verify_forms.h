#pragma once
// What shows the verification forms: the program gives the Qt presenter (program/main.cpp), a
// test its scripted one; without one a form opens windowless and closes at once.
#include <memory>

namespace orbel {

class TCalAndVerDates;
class TCalVer3;

class VerifyFormPresenter {
public:
  virtual ~VerifyFormPresenter() = default;
  // The dates dialog, filled (FormShow done), shown modally until it is closed.
  virtual void ShowCalAndVerDates(TCalAndVerDates& form) = 0;
  // A new verification dialog, shown non-modally; the presenter keeps it until its window
  // closes (FormClose) and then frees it.
  virtual void ShowCalVer3(std::unique_ptr<TCalVer3> dialog) = 0;
};

}  // namespace orbel
