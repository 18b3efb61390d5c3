#pragma once
// A print painter for tests without Qt: the image writes only its file kind's first bytes, as
// the program's painter begins a PNG, a bitmap or a PDF, prints nowhere and shows no preview; a
// panel's canvas is drawn on a recording canvas, its texts kept.
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/print/print_image.h"
#include "controls/recording_canvas.h"

namespace orbel::test {

class SignedImage final : public PrintImage {
public:
  int Width() const override { return 8; }
  int Height() const override { return 8; }
  void Save(const std::string& path, bool png) const override { std::ofstream(path, std::ios::binary) << (png ? "\x89PNG" : "BM"); }
  bool PrintOnDefaultPrinter() const override { return false; }
  void SavePdf(const std::string& path) const override { std::ofstream(path, std::ios::binary) << "%PDF"; }
  void SaveHtmlPdf(const std::string&, const std::function<std::string(const std::string&)>&) const override {}
  bool ShowPreview(const WindowBounds&) const override { return false; }
};

class SignedPainter final : public PrintImagePainter {
public:
  std::unique_ptr<PrintImage> Paint(const TMain&, const PrintImageFrame&) override { return std::make_unique<SignedImage>(); }
  // A panel's canvas drawn on a recording canvas: what it wrote is kept in `canvasTexts`.
  std::unique_ptr<PrintImage> PaintCanvas(int, int, const std::function<void(TCanvas&)>& draw) override {
    TRecordingCanvas canvas;
    draw(canvas);
    canvasTexts.clear();
    for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Text)) canvasTexts.push_back(op.text);
    return std::make_unique<SignedImage>();
  }
  bool HasDisplay() const override { return false; }
  std::vector<std::string> canvasTexts;
};

}  // namespace orbel::test
