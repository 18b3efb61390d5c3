/*
 * Holds the texts and connector codes being edited for one characterization number, apart from any
 * form. Selecting a number reads its stored header into the texts, the setters change them, and
 * FillHeader copies them into the header to be written. Rows of ports the module lacks are kept
 * blank in both directions.
 */
#include "vovizor/front_end/user_characterization_dialog.h"

#include <algorithm>

#include "foundation/localisation/translate_hook.h"

namespace orbel {

// The position in the list is the code kept in the header, 2 for "3.5mm -M-", so reordering the
// names would change what stored headers mean.
const std::array<const char*, kConnectorCount>& CharacterizationConnectors() {
  static constexpr std::array<const char*, kConnectorCount> kNames{
      "Type-N50 -M-", "Type-N50 -F-", "3.5mm -M-", "3.5mm -F-", "2.4mm -M-", "2.4mm -F-",  "Type-N75 -M-",
      "Type-N75 -F-", "Type-F -M-",   "Type-F -F-", "7/16 -M-", "7/16 -F-",  "APC-7"};
  return kNames;
}

std::string ConnectorName(int code) {
  return code >= 0 && code < kConnectorCount ? CharacterizationConnectors()[static_cast<std::size_t>(code)] : "";
}

std::string CharacterizationCaption(int n) {
  return n == 0 ? TranslateText("Factory") : TranslateText("User") + std::to_string(n);
}

// Any count other than 2 is taken as 4. The proposed number is clamped, so 0 selects User1 and 7
// selects User3.
UserCharacterizationDialog::UserCharacterizationDialog(int portCount, int proposed, HeaderReader reader)
    : portCount_(portCount == 2 ? 2 : 4), reader_(std::move(reader)) {
  index_ = std::clamp(proposed, 1, kNumbers) - 1;
  SelectIndex(index_);
}

// Edits made for the former number are replaced by the newly read header.
void UserCharacterizationDialog::SelectIndex(int index) {
  if (index < 0 || index >= kNumbers) return;
  index_ = index;
  CharacterizationHeader header;
  // A failed read may have filled part of the header, so a fresh one is shown instead.
  if (!reader_ || !reader_(Number(), header)) header = CharacterizationHeader{};
  ShowHeader(header);
}

void UserCharacterizationDialog::ShowHeader(const CharacterizationHeader& h) {
  name_ = CharacterizationCaption(Number());
  texts_.operatorName = h.operatorName;
  texts_.analyzer = h.analyzer;
  texts_.location = h.location;
  // The rows a two-port dialog lacks keep nothing.
  for (int p = 0; p < 4; ++p) {
    const auto i = static_cast<std::size_t>(p);
    // A stored code outside the list becomes -1, and a later FillHeader writes that -1.
    texts_.connectors[i] = RowShown(p) && h.connectors[i] >= 0 && h.connectors[i] < kConnectorCount ? h.connectors[i] : -1;
    texts_.adapters[i] = RowShown(p) ? h.adapters[i] : std::string();
  }
}

void UserCharacterizationDialog::SetConnector(int port, int code) {
  if (!RowShown(port) || code < -1 || code >= kConnectorCount) return;
  texts_.connectors[static_cast<std::size_t>(port)] = code;
}

void UserCharacterizationDialog::SetAdapter(int port, std::string text) {
  if (RowShown(port)) texts_.adapters[static_cast<std::size_t>(port)] = std::move(text);
}

// Only the descriptive fields are set; the sweep plan in the header is left untouched.
void UserCharacterizationDialog::FillHeader(CharacterizationHeader& h) const {
  h.operatorName = texts_.operatorName;
  h.analyzer = texts_.analyzer;
  h.location = texts_.location;
  for (int p = 0; p < 4; ++p) {
    const auto i = static_cast<std::size_t>(p);
    h.connectors[i] = RowShown(p) ? static_cast<std::int16_t>(texts_.connectors[i]) : std::int16_t{-1};
    h.adapters[i] = RowShown(p) ? texts_.adapters[i] : std::string();
  }
}

void UserCharacterizationDialog::StartProgress(int maximum) {
  progressMaximum_ = std::max(maximum, 0);
  progressPosition_ = 0;
}

// The position is not limited to the maximum.
void UserCharacterizationDialog::StepProgress() {
  ++progressPosition_;
}

}  // namespace orbel
