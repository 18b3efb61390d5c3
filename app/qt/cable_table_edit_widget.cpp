/*
 * Wires the cable table editor into the general grid frame: the constructor only passes on its
 * borders, its grid and one lambda for each event it handles, and the base class does the rest.
 */
#include "app/qt/cable_table_edit_widget.h"

namespace orbel {

TCableTableEditWidget::TCableTableEditWidget(TCableTableEdit& e, QWidget* parent)
    : TGridFrameWidget(e.OutterBorder, e.InnerBorder, e.sgCableTable,
                       {.click = [&e] { return e.sgCableTableClick(); },
                        .dblClick = [&e] { return e.sgCableTableDblClick(); },
                        .keyPress = [&e](char32_t key) { return e.sgCableTableKeyPress(key); },
                        .enter =
                            [&e](double scale) {
                              // The scale is set first, so the enter handler runs with the new one
                              // in place.
                              e.SetFontScale(scale);
                              e.sgCableTableEnter();
                            },
                        .exit = [&e] { e.sgCableTableExit(); },
                        .footerText = {},
                        .footerHeight = {}},
                       parent) {}

}  // namespace orbel
