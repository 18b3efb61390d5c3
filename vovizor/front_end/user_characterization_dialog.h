#pragma once
// The logic of the "User Characterization" dialog: the number list (User1..User3), the texts
// and connectors of a characterization header with their rows for two or four module ports,
// and the progress while the blocks are written. Choosing a number shows that
// characterization's stored header (through the reader the front end gives); the Qt form
// (vovizor/qt/) is thin over it.
#include <array>
#include <functional>
#include <string>

#include "vovizor/records/characterization_header.h"

namespace orbel {

// The connectors a header's connector fields index (-1 none).
inline constexpr int kConnectorCount = 13;
const std::array<const char*, kConnectorCount>& CharacterizationConnectors();
// The connector's name; empty for a negative code or one beyond the list.
std::string ConnectorName(int code);
// "Factory" for 0, "User" n for 1..3, both translated.
std::string CharacterizationCaption(int n);

// What the dialog edits, per module port A..D.
struct UserCharacterizationTexts {
  std::string operatorName, analyzer, location;
  std::array<int, 4> connectors{-1, -1, -1, -1};
  std::array<std::string, 4> adapters;
};

class UserCharacterizationDialog {
public:
  static constexpr const char* kCaption = "User Characterization";
  static constexpr int kNumbers = 3;
  // The stored header of a characterization number; false leaves a cleared one.
  using HeaderReader = std::function<bool(int n, CharacterizationHeader& header)>;

  // portCount 2 hides the rows of ports C and D; the proposed number (1..3) is selected and
  // its stored header shown.
  UserCharacterizationDialog(int portCount, int proposed, HeaderReader reader);

  int PortCount() const { return portCount_; }
  bool RowShown(int port) const { return port >= 0 && port < portCount_; }
  // The number list "1", "2", "3"; the selected index 0..2.
  int SelectedIndex() const { return index_; }
  int Number() const { return index_ + 1; }
  // Selects an item (ignored outside the list) and shows that characterization's header.
  void SelectIndex(int index);
  // "Factory" or "User" n, translated, of the selected number.
  const std::string& Name() const { return name_; }

  const UserCharacterizationTexts& Texts() const { return texts_; }
  void SetOperator(std::string text) { texts_.operatorName = std::move(text); }
  void SetAnalyzer(std::string text) { texts_.analyzer = std::move(text); }
  void SetLocation(std::string text) { texts_.location = std::move(text); }
  // Ports outside the shown rows and codes outside the list are ignored.
  void SetConnector(int port, int code);
  void SetAdapter(int port, std::string text);

  // The header's descriptive fields from the texts; ports C and D only on four-port modules.
  void FillHeader(CharacterizationHeader& header) const;

  int ProgressMaximum() const { return progressMaximum_; }
  int ProgressPosition() const { return progressPosition_; }
  void StartProgress(int maximum);
  void StepProgress();

private:
  void ShowHeader(const CharacterizationHeader& header);

  int portCount_;
  int index_ = 0;
  HeaderReader reader_;
  std::string name_;
  UserCharacterizationTexts texts_;
  int progressMaximum_ = 0, progressPosition_ = 0;
};

}  // namespace orbel
