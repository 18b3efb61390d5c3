#pragma once
// The kit library: 64 kit slots, the selected slot that every calibration uses, the system
// impedance of each port that the standard models are referred to, a slot lent to temporary
// kits and a clipboard of standards. A slot's kit comes from its kit file "CalKitnn.ckd" when
// there is one, else from the program's built-in kit of the slot, else it is empty. The
// library's own settings are section "CalKits" of "CalKits.dat".
//
// One library exists while the program runs (created after the device module); it installs
// its system impedance for the measurement model while it lives.
#include "calkit/kits/cal_kit.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace orbel {

class TFastIni;

inline constexpr int kKitSlots = 64;
inline constexpr int kTemporaryKitSlot = 63;

class TCalKitsDM : public TObject {
public:
  // Loads every slot and "CalKits.dat"; the hardware family of the device module chooses the
  // defaults. A kit file that cannot be read leaves its slot with the built-in kit.
  TCalKitsDM();
  // Frees the kits without saving; removes the system impedance from the model first.
  ~TCalKitsDM() override;

  // The library that is alive, or null.
  static TCalKitsDM* Current();

  TCalKit& GetKit(int slot) const;  // slot 0..63 (checked: EAbort 222)
  TCalKit& SelectedKit() const { return GetKit(SelectedKitIndex); }
  void SetSelectedKit(int slot);      // EAbort "Data out of range" (222) outside 0..63
  void SetSelectedOrder(int subclass);  // EAbort 222 outside 0..7
  double GetSystemZ0(int port) const;   // EAbort "Invalid port index" (221) for a port above 1
  void SetSystemZ0(int port, double ohms);  // clamped to 1..1000
  void SetAutoSelectZ0(bool on);

  void ReloadSelectedKit();
  // The slot's built-in kit (or an empty kit), not modified, and no kit file for the slot.
  void LoadBuiltInKit(int slot);
  int BeginTemporaryKit();
  void RestoreSelectedKit();

  void CopyStds(int slot, int stdIndex, bool wholeKit);
  bool CanPasteStds() const;
  void PasteStds(int targetSlot, int position);

  void Load(const TFastIni& store, const std::string& section);
  void Save(TFastIni& store, const std::string& section) const;
  // Writes "CalKits.dat" and every modified kit; all are tried, then the failures are raised
  // together as one EAbort.
  void SaveAll();

  // The kit file of a slot in the CalKit folder ("CalKit01.ckd" for slot 0).
  static std::string KitFilePath(int slot, bool forWriting);
  static std::string SettingsFilePath(bool forWriting);
  // The resource names of a slot's built-in kits.
  static std::string SoltResourceName(int slot);
  static std::string TrlResourceName(int slot);

  std::array<double, 2> SystemZ0{};
  bool AutoSelectZ0 = true;
  std::int32_t SelectedKitIndex = 0;
  std::int32_t SavedKitIndex = -1;
  std::int32_t ClipKit = -1;
  std::int32_t ClipStd = -1;
  bool ClipWholeKit = false;
  std::int32_t SelectedOrder = 0;
  // Sender: the library (null) or a kit.
  std::function<void(TCalKit* sender)> OnChange;
  // Fires after a port's system impedance changed, so that the program can pass the change to
  // every channel's scan range as a setting change.
  std::function<void()> OnSystemZ0Change;

private:
  void FireChange(TCalKit* sender);
  void KitChanged(TCalKit& kit);
  int DefaultSelectedKit() const;
  double DefaultSystemZ0() const;

  std::array<FObjectPtr<TCalKit>, kKitSlots> kits_;
};

}  // namespace orbel
