#pragma once
// The "Step Size" popup: one item that opens the step-size dialog of the quantity the popup
// was opened for. The value keys and the channel windows' readouts open the same menu.
#include <functional>
#include <memory>

class QMenu;
class QWidget;

namespace orbel {

// A menu in `parent` whose item runs `chosen`; the caller pops it up where the press was.
std::unique_ptr<QMenu> MakeStepSizeMenu(QWidget& parent, std::function<void()> chosen);

}  // namespace orbel
