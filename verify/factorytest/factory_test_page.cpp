/*
 * Posts a page's outcome to the protocol, changing result and conclusion together so that an
 * incomplete page leaves neither behind.
 */
#include "verify/factorytest/factory_test_page.h"

#include "verify/factorytest/factory_test.h"

namespace orbel {

void TFactoryTestPage::PostItem(int item, bool complete, std::string_view result, bool pass) {
  TFactoryProtocol& protocol = form_.Protocol();
  if (complete) {
    protocol.SetResultText(item, result);
    protocol.SetConclusion(item, pass);
  } else {
    protocol.SetResultText(item, "");
    protocol.ClearConclusion(item);
  }
}

}  // namespace orbel
