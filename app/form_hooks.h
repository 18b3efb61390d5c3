#pragma once
// The forms of later subsystems that keys open (the calibration and verification dates, the
// calibration verification window, its statistics, the EEPROM tool): the program installs each
// form's opener as its subsystem lands. Until then opening one shows nothing and a log line
// names the form.
#include <functional>
#include <string>

namespace orbel {

class TMain;

enum class FormShow { Modal, Modeless };
// What a report form is opened for: a new report, or the report file chosen (a path, or empty
// where the model passes none); primary or periodic. Forms without reports ignore it.
struct FormRequest {
  bool open = false;
  std::string path;
  bool primary = false;
};
using FormOpener = std::function<void(TMain& owner, FormShow how, const FormRequest& request)>;

// An empty opener removes the form's.
void InstallFormOpener(const std::string& form, FormOpener opener);
// True when an opener showed the form.
bool OpenForm(TMain& owner, const std::string& form, FormShow how, const FormRequest& request = {});

}  // namespace orbel
