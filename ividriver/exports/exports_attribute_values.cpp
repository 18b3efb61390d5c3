// The typed attribute functions: each converts its value and calls the one attribute engine
// (frame/attribute_engine.h), which the rows of attributes.txt drive.
#include "ividriver/zelna.h"

#include "ividriver/frame/attribute_engine.h"

namespace zelna = orbel::zelna;

extern "C" {

// C linkage allows no overloading, so each value type has its own exported name, while the
// engine's SetAttribute is overloaded. The cast settles which overload is called, however ViInt32
// is defined on the platform.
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

ViStatus ZelNA_SetAttributeViString(ViSession vi, ViConstString selector, ViAttr attributeId, ViConstString value) {
  return zelna::SetAttribute(vi, selector, attributeId, value);
}

// The array parameter is only a pointer, so bufferSize is all the engine is told about the room
// behind value.
ViStatus ZelNA_GetAttributeViString(ViSession vi, ViConstString selector, ViAttr attributeId, ViInt32 bufferSize,
                                    ViChar value[]) {
  return zelna::GetAttribute(vi, selector, attributeId, bufferSize, value);
}

// ViBoolean is a plain integer type in the VISA headers, so an overload could not reliably tell it
// from a number; the boolean pair therefore calls engine functions with names of their own.
ViStatus ZelNA_SetAttributeViBoolean(ViSession vi, ViConstString selector, ViAttr attributeId, ViBoolean value) {
  return zelna::SetBooleanAttribute(vi, selector, attributeId, value);
}

ViStatus ZelNA_GetAttributeViBoolean(ViSession vi, ViConstString selector, ViAttr attributeId, ViBoolean* value) {
  return zelna::GetBooleanAttribute(vi, selector, attributeId, value);
}

// The driver has no ViSession attributes: the pair accepts any call and sends nothing.
ViStatus ZelNA_SetAttributeViSession(ViSession, ViConstString, ViAttr, ViSession) { return zelna::kSuccess; }

ViStatus ZelNA_GetAttributeViSession(ViSession vi, ViConstString, ViAttr, ViSession* value) {
  return zelna::Guarded([&]() -> zelna::Status {
    // Null is the only thing refused. With a valid address the call succeeds without writing to
    // it, so the caller's variable keeps its earlier content.
    if (!value) return zelna::StoreError(vi, zelna::kNullPointer, "Null address for value");
    return zelna::kSuccess;
  });
}

}  // extern "C"
