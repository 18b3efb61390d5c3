// One soft-key page painted as the bar's widget paints it on a repaint: every key into an
// off-screen image, then copied to the screen image.
#pragma once

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "controls/qt/offscreen_paint.h"
#include "controls/soft_keys/soft_key_bar.h"

namespace orbel::bench {

inline void PaintSoftKeyPage(const TKivButtonBar& bar, QImage& screen) {
  const QImage image = PaintOffscreen(screen.width(), screen.height(), bar.Color(), [&](TCanvas& canvas) {
    for (int i = 0; i < bar.ButtonCount(); ++i) {
      TKivSpeedButton& key = *bar.GetButton(i);
      canvas.Save();
      canvas.Translate(key.Left(), key.Top());
      canvas.IntersectClipRect({0, 0, key.Width(), key.Height()});
      key.Paint(canvas);
      canvas.Restore();
    }
  });
  QPainter(&screen).drawImage(0, 0, image);
  benchmark::DoNotOptimize(screen.constBits());
}

}  // namespace orbel::bench
