#pragma once
// The type library as data: one text description of the library, its interfaces (each with
// its coclass) and their members in slot order. The build turns it into the interfaces, the
// Invoke thunks and the node getters; late binding reads the registered copy of the same
// text. Standard C++ only, so that the build's generator compiles it too.
//
// Lines ("#" starts a comment; words are separated by blanks; texts are quoted):
//   library NAME {LIBID} MAJOR.MINOR "help text"
//   interface INAME {IID} coclass CNAME {CLSID} [built "header"] [progid "ProgID"]
//             [creatable] [declared]
//     get|put|prop|method NAME DISPID [param PNAME TYPE [optional [DEFAULT]]]... [TYPE]
//     get NAME DISPID INAME  (an interface pointer that is not a child node)
//     node NAME DISPID CHILD copy K [index PNAME [optional [DEFAULT]]] [check LO HI NUMBER "message"]
//   end
// TYPE is I4, R8, BOOL, BSTR or VARIANT. prop is a get and a put sharing a DISPID; a node is
// a get returning the child's interface: the child copies the first K index fields of its
// parent and stores the index parameter (minus 1) in the next one; only a getter with a check
// refuses an index outside LO..HI (EAbort NUMBER "message") before creating anything.
// "built" names the header of the class that implements the interface's members; without it
// every member that is not a node answers E_NOTIMPL. "declared" interfaces have no class.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/com/guid.h"

namespace orbel::automation::typelib {

enum class ValueType { None, I4, R8, Bool, Bstr, Variant, Interface };
enum class MemberKind { Get, Put, Method };

struct Parameter {
  std::string name;
  ValueType type = ValueType::I4;
  bool optional = false;
  int defaultValue = 0;
};

struct IndexCheck {
  int low = 0;
  int high = 0;
  int number = 0;
  std::string message;
};

struct Member {
  MemberKind kind = MemberKind::Method;
  std::string name;
  int dispid = 0;
  std::vector<Parameter> params;  // a put's value is not among them
  ValueType value = ValueType::None;
  std::string child;  // the interface a node (or an interface-typed get) returns
  bool node = false;
  int copy = 0;
  bool indexed = false;  // a node whose single parameter is its index
  std::optional<IndexCheck> check;
};

struct Interface {
  std::string name;
  com::Guid iid;
  std::string coclass;
  com::Guid clsid;
  std::string builtHeader;
  std::string progId;
  bool creatable = false;
  bool declaredOnly = false;
  std::vector<Member> members;  // slot order; a prop gives its get and then its put
};

struct Library {
  std::string name;
  com::Guid libid;
  int major = 0;
  int minor = 0;
  std::string help;
  std::vector<Interface> interfaces;

  const Interface* Find(const com::Guid& iid) const;
  const Interface* FindByName(std::string_view name) const;
};

// The library, or the first fault with its line number.
std::variant<Library, std::string> ParseDescription(std::string_view text);

// The implementing class of a coclass: "T" + coclass + "Impl".
std::string ClassNameOf(const Interface& interface);

}  // namespace orbel::automation::typelib
