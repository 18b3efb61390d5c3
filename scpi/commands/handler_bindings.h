#pragma once
// Handlers made from a setter or a getter of an object, for every family: Object is the one way
// in to the object (the session's SessionEngine, a checked accessor; one that takes the parser,
// whose context is the connection's session, or the header's suffixes, such as a channel's scan
// range, gets them), Member its setter, getter or field. A setting reads its parameter before it
// looks the object up. They convert only; the checks are the member's own.
#include <functional>
#include <type_traits>

#include "instrument/session_operations.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/parser/parameters.h"
#include "scpi/parser/scpi_parser.h"

namespace orbel {

// The channel windows of the parser's session; a parser without a context has the installed
// ones.
inline ChannelViews& ChannelsOf(const CScpiParser& parser) { return SessionChannels(parser.Context()); }

// The object of a handler: the way in given what it takes of the parser and the suffixes.
template <auto Object>
decltype(auto) ObjectFor(const CScpiParser& parser, const HeaderSuffixes& s) {
  using Way = decltype(Object);
  if constexpr (std::is_invocable_v<Way, const CScpiParser&, const HeaderSuffixes&>)
    return Object(parser, s);
  else if constexpr (std::is_invocable_v<Way, const CScpiParser&>)
    return Object(parser);
  else if constexpr (std::is_invocable_v<Way, const HeaderSuffixes&>)
    return Object(s);
  else
    return Object();
}

// The first parameter through a reader of scpi/parser/parameters.h, to the member.
template <auto Read, auto Object, auto Member>
void SetBy(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  const auto v = Read(p[0]);
  std::invoke(Member, ObjectFor<Object>(parser, s), v);
}

// The member's value through a writer of the parser.
template <auto Write, auto Object, auto Member>
void WriteBy(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
  (parser.*Write)(std::invoke(Member, ObjectFor<Object>(parser, s)));
}

// Character data to a setter taking text; a getter's text as the response.
template <auto Object, auto Member>
constexpr CommandHandler SetByText = SetBy<ReadCharData, Object, Member>;
template <auto Object, auto Member>
constexpr CommandHandler WriteTextOf = WriteBy<&CScpiParser::WriteText, Object, Member>;

template <auto Object, auto Member>
constexpr CommandHandler SetBool = SetBy<ReadBool, Object, Member>;
// A boolean field or getter as the response.
template <auto Object, auto Member>
constexpr CommandHandler WriteBoolOf = WriteBy<&CScpiParser::WriteBool, Object, Member>;

template <auto Object, auto Member>
constexpr CommandHandler SetReal = SetBy<ReadReal, Object, Member>;
// A real field or getter as the response.
template <auto Object, auto Member>
constexpr CommandHandler WriteRealOf = WriteBy<&CScpiParser::WriteReal, Object, Member>;

}  // namespace orbel
