// The attribute translations: a name to its identifier or type code, an identifier to its
// name. They take no session, send nothing and read constant rows; an unknown name or
// identifier leaves the output as it was and is not stored as an error.
#include "ividriver/zelna.h"

#include "ividriver/frame/reply_text.h"
#include "ividriver/tables/attributes.h"
#include "ividriver/session/session.h"

namespace zelna = orbel::zelna;
using zelna::AttributeRow;
using zelna::Status;
using zelna::StoreError;

namespace {

// A name's row by its match keywords, the part of it `value` picks written to `out`; nothing
// written for a refused argument or a name of no row.
template <typename Out, typename Value>
Status TranslateName(ViConstString attributeName, Out* out, const char* outNull, Value value) {
  return zelna::Guarded([&]() -> Status {
    if (!attributeName) return StoreError(VI_NULL, zelna::kNullPointer, "Null address for attributeName");
    if (!out) return StoreError(VI_NULL, zelna::kNullPointer, outNull);
    const AttributeRow* row = zelna::MatchAttributeName(attributeName);
    if (!row) return zelna::kAttributeNotRecognized;
    *out = value(*row);
    return zelna::kSuccess;
  });
}

}  // namespace

extern "C" {

ViStatus ZelNA_GetAttributeValue(ViConstString attributeName, ViAttr* attributeId) {
  return TranslateName(attributeName, attributeId, "Null address for attributeId",
                       [](const AttributeRow& row) { return static_cast<ViAttr>(row.identifier); });
}

ViStatus ZelNA_GetAttributeName(ViAttr attributeId, ViInt32 bufferSize, ViChar attributeName[]) {
  return zelna::Guarded([&]() -> Status {
    if (!attributeName) return StoreError(VI_NULL, zelna::kNullPointer, "Null address for attributeName");
    if (bufferSize < 1) return StoreError(VI_NULL, zelna::kInvalidParameter, "Value below 1 for bufferSize");
    const AttributeRow* row = zelna::FindAttribute(static_cast<std::int32_t>(attributeId));
    if (!row) return zelna::kAttributeNotRecognized;
    zelna::CopyText(row->name, attributeName, static_cast<std::size_t>(bufferSize));
    return zelna::kSuccess;
  });
}

ViStatus ZelNA_GetAttributeType(ViConstString attributeName, ViInt32* attributeType) {
  return TranslateName(attributeName, attributeType, "Null address for attributeType",
                       [](const AttributeRow& row) { return static_cast<ViInt32>(row.type); });
}

}  // extern "C"
