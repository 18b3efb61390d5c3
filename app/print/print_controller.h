#pragma once
// The main window's printing: the print options on their keys (date stamp, inverted image,
// colour mode), the print image, and the ways it leaves the window: a file, the printer or its
// preview, a page through the print template as PDF, the system's image program. Owned by the
// main window (TMain::Controllers().Print()); the display keys and the remote services call it.
#include <memory>
#include <string>
#include <string_view>

namespace orbel {

class TMain;
struct MainWindowModules;
class PrintImage;

class PrintController {
public:
  PrintController(TMain& main, const MainWindowModules& modules) : main_(main), modules_(modules) {}
  PrintController(const PrintController&) = delete;
  PrintController& operator=(const PrintController&) = delete;

  // The two switches live on their keys ("btPrintTime", "btPrintInverted") once the keys are
  // registered; until then in the window's sections, which are written at shut-down.
  bool DateStamp() const;
  void SetDateStamp(bool on);
  bool Inverted() const;
  void SetInverted(bool on);
  // The options as remote control gives them: "NORM" or "INV", and "COL", "GRAY" or "BW";
  // a text beginning with none of them (in any case) changes nothing.
  std::string ImageText() const { return Inverted() ? "INV" : "NORM"; }
  void SetImageText(std::string_view text);
  const std::string& ColorText() const;
  void SetColorText(std::string_view text);

  // The print image (the graph area laid out for printing with the options above), painted by
  // the installed PrintImagePainter; without one, or without display settings, EAbort "Screen
  // images cannot be made" (200). Every display setting, window colour and layout is back as
  // it was when it returns or raises.
  std::unique_ptr<PrintImage> RenderImage();
  // The screen image written to a path as given (a name the user chose on this machine):
  // PNG for ".png" in any case, else a Windows bitmap.
  void WriteScreenImage(const std::string& path);
  // The image into the Image folder: ".bmp" added to a bare name, PNG for ".png" (any case),
  // else a Windows bitmap. A name that leaves the data root: "File name error" (257). The
  // remote callers' way in.
  void SaveScreenImage(const std::string& name);
  // "To File": the screen image into the file a save dialog gives (dated name, PNG or BMP).
  void SaveScreenImageAs();
  // Direct: printed at once on the page set-up's printer, nothing shown. Without a printer
  // the page goes to a dated PDF in the Image folder, a log line names it, and EAbort "No
  // printer: the screen was saved to <path>" (200) tells the caller. Not direct: the print
  // preview over the window, modal; without a display a log line says it was not shown.
  void PrintScreen(bool direct);
  // "PDF": the page of "PrintTemplate.html" in the Image folder with the model, serial number
  // and image filled in (without a template a page holding the image) written as a dated PDF
  // there, then opened with the system's program (with a display) or named in the log. A
  // template that cannot be used shows "Print Template Error" and writes nothing.
  void PrintTemplatePage();
  // "Windows": the image as "$$temp.png" in the Image folder, opened or logged alike.
  void OpenInImageProgram();

private:
  TMain& main_;
  const MainWindowModules& modules_;
};

}  // namespace orbel
