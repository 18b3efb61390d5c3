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
using FormOpener = std::function<void(TMain& owner, FormShow how)>;

// An empty opener removes the form's.
void InstallFormOpener(const std::string& form, FormOpener opener);
// True when an opener showed the form.
bool OpenForm(TMain& owner, const std::string& form, FormShow how);

}  // namespace orbel
