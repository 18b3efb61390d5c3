#include "app/form_hooks.h"

#include <cstdio>
#include <map>

namespace orbel {
namespace {

std::map<std::string, FormOpener>& Openers() {
  static std::map<std::string, FormOpener> openers;
  return openers;
}

}  // namespace

void InstallFormOpener(const std::string& form, FormOpener opener) {
  if (opener)
    Openers()[form] = std::move(opener);
  else
    Openers().erase(form);
}

bool OpenForm(TMain& owner, const std::string& form, FormShow how, const FormRequest& request) {
  const auto it = Openers().find(form);
  if (it == Openers().end()) {
    std::fprintf(stderr, "orbel: the form %s is not available yet\n", form.c_str());
    return false;
  }
  // A copy: the opener may replace itself while the form is shown.
  const FormOpener opener = it->second;
  opener(owner, how, request);
  return true;
}

}  // namespace orbel
