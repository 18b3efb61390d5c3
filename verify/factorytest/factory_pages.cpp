/*
 * Holds the constant table that ties each page to its names, report section and protocol item.
 */
#include "verify/factorytest/factory_pages.h"

namespace orbel {

// The entries must stay in the enum's order, because FactoryPageInfoOf uses the enum value as
// index; a swapped pair would give both pages the wrong data. Items cannot be derived from the
// position: page 11-15 starts at item 10 and the next page has 15. Section names are separate from
// captions too, as the last entry shows with "15" beside "16".
const std::array<FactoryPageInfo, kFactoryPageCount> kFactoryPages{{
    {FactoryPage::Protocol, "tsMain", "Главная", "", "", -1},
    {FactoryPage::ConnectorSize2, "ts2", "2", "2. Определение основных присоединительных размеров", "2", 1},
    {FactoryPage::Flatness3, "ts3", "3", "3. Определение неравномерности АЧХ", "3", 2},
    {FactoryPage::TraceNoise4, "ts4", "4", "4. Определение СКО", "4", 3},
    {FactoryPage::ReflectionDrift5, "ts5", "5", "5. Температурная стабильность S11 и S22", "5", 4},
    {FactoryPage::Settling6, "ts6", "6", "6. Время установления синтезаторов", "6", 5},
    {FactoryPage::NeedleRun7, "ts7", "7", "7. Тест игл", "7", 6},
    {FactoryPage::TransmissionDrift8, "ts8", "8", "8. Температурная стабильность S21 и S12", "8", 7},
    {FactoryPage::ConnectorStress9, "ts9", "9", "9. Определение устойчивости разъемов к механическому воздействию", "9",
     8},
    {FactoryPage::Isolation10, "ts10", "10", "10. Определение развязки портов", "10", 9},
    {FactoryPage::SourcePower11_15, "ts11", "11-15", "11-15. Мощность источника, компрессия приемников и ЦАП", "", 10},
    {FactoryPage::Transients16, "ts16", "16", "16. Переходные процессы", "15", 15},
}};

}  // namespace orbel
