#pragma once
// Handlers made from a setter or a getter of an object, for every family: Object() is the one
// way in to the object (the engine's RequiredScanner, a checked accessor), Member its setter,
// getter or field. They convert only; the checks are the member's own.
#include <functional>

#include "scpi/parameters.h"
#include "scpi/scpi_parser.h"

namespace orbel {

// The first parameter as character data, to a setter taking text.
template <auto Object, auto Member>
void SetByText(CScpiParser&, const ParsedParameters& p, const HeaderSuffixes&) {
  std::invoke(Member, Object(), ReadCharData(p[0]));
}

// A getter's text as the response.
template <auto Object, auto Member>
void WriteTextOf(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
  parser.WriteText(std::invoke(Member, Object()));
}

template <auto Object, auto Member>
void SetBool(CScpiParser&, const ParsedParameters& p, const HeaderSuffixes&) {
  std::invoke(Member, Object(), ReadBool(p[0]));
}

// A boolean field or getter as the response.
template <auto Object, auto Member>
void WriteBoolOf(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
  parser.WriteBool(std::invoke(Member, Object()));
}

template <auto Object, auto Member>
void SetReal(CScpiParser&, const ParsedParameters& p, const HeaderSuffixes&) {
  std::invoke(Member, Object(), ReadReal(p[0]));
}

// A real field or getter as the response.
template <auto Object, auto Member>
void WriteRealOf(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
  parser.WriteReal(std::invoke(Member, Object()));
}

}  // namespace orbel
