/*
 * Ties the shared grid frame to one segment editor by handing it the editor's borders, its grid
 * and a set of callbacks.
 */
#include "app/qt/segm_edit_widget.h"

namespace orbel {

// The lambdas keep a reference to the editor. The font scale is set before sgSegmEnter runs, and
// the footer is read from the editor at each call.
TSegmEditWidget::TSegmEditWidget(TSegmEdit& e, QWidget* parent)
    : TGridFrameWidget(e.OutterBorder, e.InnerBorder, e.sgSegm,
                       {.click = [&e] { return e.sgSegmClick(); },
                        .dblClick = [&e] { return e.sgSegmDblClick(); },
                        .keyPress = [&e](char32_t key) { return e.sgSegmKeyPress(key); },
                        .enter =
                            [&e](double scale) {
                              e.SetFontScale(scale);
                              e.sgSegmEnter();
                            },
                        .exit = [&e] { e.sgSegmExit(); },
                        .footerText = [&e] { return e.lbPointsTotalName + e.lbPointsTotal; },
                        .footerHeight = [&e] { return e.FooterHeight; }},
                       parent) {}

}  // namespace orbel
