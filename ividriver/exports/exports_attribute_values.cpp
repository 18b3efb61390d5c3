// The typed attribute functions: each converts its value and calls the one attribute engine
// (frame/attribute_engine.h), which the rows of attributes.txt drive.
#include "ividriver/zelna.h"

#include "ividriver/frame/attribute_engine.h"

namespace zelna = orbel::zelna;

extern "C" {

ViStatus ZelNA_SetAttributeViInt32(ViSession vi, ViConstString selector, ViAttr attributeId, ViInt32 value) {
  return zelna::SetAttribute(vi, selector, attributeId, static_cast<std::int32_t>(value));
}

ViStatus ZelNA_GetAttributeViInt32(ViSession vi, ViConstString selector, ViAttr attributeId, ViInt32* value) {
  return zelna::GetAttribute(vi, selector, attributeId, value);
}

ViStatus ZelNA_SetAttributeViReal64(ViSession vi, ViConstString selector, ViAttr attributeId, ViReal64 value) {
  return zelna::SetAttribute(vi, selector, attributeId, static_cast<double>(value));
}

ViStatus ZelNA_GetAttributeViReal64(ViSession vi, ViConstString selector, ViAttr attributeId, ViReal64* value) {
  return zelna::GetAttribute(vi, selector, attributeId, value);
}

}  // extern "C"
