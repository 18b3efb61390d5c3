#pragma once
// How a modal form closed: the answer its presenter gives back.
namespace orbel {

enum class ModalResult { Ok, Cancel };

}  // namespace orbel
