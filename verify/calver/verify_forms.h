#pragma once
// What shows the verification forms: the program gives the Qt presenter (program/main.cpp), a
// test its scripted one; without one a form opens windowless and closes at once.
namespace orbel {

class TCalAndVerDates;

class VerifyFormPresenter {
public:
  virtual ~VerifyFormPresenter() = default;
  // The dates dialog, filled (FormShow done), shown modally until it is closed.
  virtual void ShowCalAndVerDates(TCalAndVerDates& form) = 0;
};

}  // namespace orbel
