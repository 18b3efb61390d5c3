#pragma once
// A print painter for tests without Qt: the image writes only its file kind's first bytes, as
// the program's painter begins a PNG, a bitmap or a PDF, prints nowhere and shows no preview.
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/print/print_image.h"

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
  // A form's panel: its drawing is not run.
  std::unique_ptr<PrintImage> PaintCanvas(int, int, const std::function<void(TCanvas&)>&) override {
    return std::make_unique<SignedImage>();
  }
  bool HasDisplay() const override { return false; }
};

}  // namespace orbel::test
