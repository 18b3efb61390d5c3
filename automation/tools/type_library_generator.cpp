// Turns the type library's description into C++: the interfaces in slot order, their member
// tables with the Invoke thunks, and the node classes' bases with every node getter; members
// of classes not built yet answer E_NOTIMPL.
// Usage: generator DESCRIPTION HEADER SOURCE INCLUDE (INCLUDE: how SOURCE includes HEADER)
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "automation/type_library_description.h"

namespace {

using namespace orbel::automation::typelib;
using orbel::com::Guid;

// What automation/dispatch.cpp holds for one call, a put's value included.
constexpr std::size_t kMaxInvokeArguments = 8;

std::string GuidInit(const Guid& g) {
  std::ostringstream out;
  out << "com::Guid{0x" << std::hex << g.data1 << ", 0x" << g.data2 << ", 0x" << g.data3 << ", {";
  for (int i = 0; i < 8; ++i) out << (i ? ", " : "") << "0x" << int{g.data4[i]};
  out << "}}";
  return out.str();
}

const char* TypeName(ValueType t) {
  switch (t) {
    case ValueType::I4: return "I4";
    case ValueType::R8: return "R8";
    case ValueType::Bool: return "Bool";
    case ValueType::Bstr: return "Bstr";
    case ValueType::Variant: return "Variant";
    case ValueType::Interface: return "Interface";
    default: return "None";
  }
}

std::string InType(ValueType t) {
  switch (t) {
    case ValueType::I4: return "std::int32_t";
    case ValueType::R8: return "double";
    case ValueType::Bool: return "std::int16_t";
    case ValueType::Bstr: return "const com::Bstr&";
    default: return "const com::Variant&";
  }
}

std::string OutType(ValueType t) {
  switch (t) {
    case ValueType::I4: return "std::int32_t";
    case ValueType::R8: return "double";
    case ValueType::Bool: return "std::int16_t";
    case ValueType::Bstr: return "com::Bstr";
    default: return "com::Variant";
  }
}

// The field of an Argument that holds a value of the type.
std::string ArgumentField(ValueType t) {
  switch (t) {
    case ValueType::I4: return "i4";
    case ValueType::R8: return "r8";
    case ValueType::Bool: return "boolean";
    case ValueType::Bstr: return "text";
    default: return "variant";
  }
}

// A name that C++ reserves (a leading underscore before a capital) gets a prefix.
std::string Identifier(const std::string& name) { return name.size() > 1 && name[0] == '_' ? "m" + name : name; }

std::string SlotName(const Member& m) {
  if (m.kind == MemberKind::Get) return "get_" + Identifier(m.name);
  if (m.kind == MemberKind::Put) return "put_" + Identifier(m.name);
  return Identifier(m.name);
}

// The slot's parameter list with names, or its arguments in a thunk.
std::string Signature(const Member& m, bool names) {
  std::string out;
  for (const auto& p : m.params) {
    if (!out.empty()) out += ", ";
    out += InType(p.type);
    if (names) out += " " + p.name;
  }
  const auto add = [&](const std::string& text) { out += (out.empty() ? "" : ", ") + text; };
  if (m.value == ValueType::Interface) add(m.child + "** result");
  else if (m.kind == MemberKind::Get || (m.kind == MemberKind::Method && m.value != ValueType::None)) add(OutType(m.value) + "* value");
  else if (m.kind == MemberKind::Put) add(InType(m.value) + " value");
  return out;
}

std::string ThunkBody(const Interface& i, const Member& m) {
  std::ostringstream out;
  std::string args;
  for (std::size_t p = 0; p < m.params.size(); ++p) {
    args += (p ? ", " : "") + std::string("a[") + std::to_string(p) + "]." + ArgumentField(m.params[p].type);
  }
  const auto comma = [&] { return args.empty() ? "" : ", "; };
  out << "  auto& s = static_cast<" << i.name << "&>(self);\n";
  if (m.value == ValueType::Interface) {
    out << "  " << m.child << "* v = nullptr;\n  const com::HRESULT hr = s." << SlotName(m) << "(" << args << comma()
        << "&v);\n  if (com::Succeeded(hr)) *r = com::Variant::Dispatch(com::ComPtr<com::IDispatch>::Adopt(v));\n"
        << "  return hr;\n";
  } else if (m.kind == MemberKind::Put) {
    out << "  (void)r;\n  return s." << SlotName(m) << "(" << args << comma() << "a[" << m.params.size() << "]."
        << ArgumentField(m.value) << ");\n";
  } else if (m.value == ValueType::None) {
    out << "  (void)r;\n  return s." << SlotName(m) << "(" << args << ");\n";
  } else {
    out << "  " << OutType(m.value) << " v{};\n  const com::HRESULT hr = s." << SlotName(m) << "(" << args << comma()
        << "&v);\n  if (com::Succeeded(hr)) *r = ";
    switch (m.value) {
      case ValueType::I4: out << "com::Variant::I4(v)"; break;
      case ValueType::R8: out << "com::Variant::R8(v)"; break;
      case ValueType::Bool: out << "com::Variant::Bool(v)"; break;
      case ValueType::Bstr: out << "com::Variant::Text(std::move(v))"; break;
      default: out << "std::move(v)"; break;
    }
    out << ";\n  return hr;\n";
  }
  return out.str();
}

void WriteHeader(const Library& lib, const std::string& from, std::ostream& h) {
  h << "#pragma once\n// Generated from " << from << " by the type library generator; do not edit.\n"
    << "#include \"automation/node_object.h\"\n\nnamespace orbel::automation {\n\n"
    << "inline constexpr com::Guid kLibid" << lib.name << " = " << GuidInit(lib.libid) << ";\n"
    << "extern const LibraryInfo k" << lib.name << "Info;\n\n";
  for (const auto& i : lib.interfaces) h << "class " << i.name << ";\n";
  for (const auto& i : lib.interfaces) {
    if (!i.declaredOnly) h << "class " << ClassNameOf(i) << ";\n";
  }
  h << "\n";
  for (const auto& i : lib.interfaces) {
    h << "class " << i.name << " : public com::IDispatch {\npublic:\n  static constexpr com::Guid kIid = " << GuidInit(i.iid)
      << ";\n  static constexpr com::Guid kClsid = " << GuidInit(i.clsid) << ";\n  static const InterfaceInfo kInfo;\n";
    for (const auto& m : i.members) h << "  virtual com::HRESULT " << SlotName(m) << "(" << Signature(m, false) << ") = 0;\n";
    h << "\nprotected:\n  ~" << i.name << "() = default;\n};\n\n";
  }
  // The bases of the node classes: node getters, and E_NOTIMPL for each member its class
  // has not built.
  for (const auto& i : lib.interfaces) {
    if (i.declaredOnly) continue;
    const std::string cls = ClassNameOf(i);
    h << "class " << cls << "Base : public NodeObject<" << i.name << "> {\npublic:\n";
    for (const auto& m : i.members) {
      if (m.node) {
        h << "  com::HRESULT " << SlotName(m) << "(" << Signature(m, true) << ") override;\n";
      } else if (i.builtHeader.empty()) {
        h << "  com::HRESULT " << SlotName(m) << "(" << Signature(m, false) << ") override { return com::E_NOTIMPL; }\n";
      }
    }
    h << "};\n";
    if (i.builtHeader.empty()) h << "class " << cls << " final : public " << cls << "Base {};\n";
    h << "\n";
  }
  h << "// Every interface of the library, in the order of the description.\n"
    << "extern const InterfaceInfo* const kAll" << lib.name << "Interfaces[];\n"
    << "inline constexpr std::size_t k" << lib.name << "InterfaceCount = " << lib.interfaces.size() << ";\n\n"
    << "}  // namespace orbel::automation\n";
}

void WriteSource(const Library& lib, const std::string& from, const std::string& include, std::ostream& c) {
  c << "// Generated from " << from << " by the type library generator; do not edit.\n"
    << "#include \"" << include << "\"\n\n";
  for (const auto& i : lib.interfaces) {
    if (!i.builtHeader.empty()) c << "#include \"" << i.builtHeader << "\"\n";
  }
  c << "\nnamespace orbel::automation {\n\nconst LibraryInfo k" << lib.name << "Info{kLibid" << lib.name << ", "
    << lib.major << ", " << lib.minor << "};\n\nnamespace {\n";
  for (const auto& i : lib.interfaces) {
    for (std::size_t n = 0; n < i.members.size(); ++n) {
      const Member& m = i.members[n];
      const std::string id = i.name + "_" + std::to_string(n);
      c << "com::HRESULT Thunk_" << id << "(com::IDispatch& self, [[maybe_unused]] Argument* a, com::Variant* r) {\n"
        << ThunkBody(i, m) << "}\n";
      if (!m.params.empty()) {
        c << "const ParamInfo kParams_" << id << "[] = {";
        for (const auto& p : m.params) {
          c << "{\"" << p.name << "\", typelib::ValueType::" << TypeName(p.type) << ", " << (p.optional ? "true" : "false")
            << ", " << p.defaultValue << "}, ";
        }
        c << "};\n";
      }
    }
    if (!i.members.empty()) {
      c << "const MemberInfo kMembers_" << i.name << "[] = {\n";
      for (std::size_t n = 0; n < i.members.size(); ++n) {
        const Member& m = i.members[n];
        const std::string id = i.name + "_" + std::to_string(n);
        c << "    {\"" << m.name << "\", " << m.dispid << ", typelib::MemberKind::"
          << (m.kind == MemberKind::Get ? "Get" : m.kind == MemberKind::Put ? "Put" : "Method")
          << ", typelib::ValueType::" << TypeName(m.value) << ", "
          << (m.params.empty() ? std::string("nullptr") : "kParams_" + id) << ", " << m.params.size() << ", &Thunk_" << id
          << "},\n";
      }
      c << "};\n";
    }
  }
  c << "}  // namespace\n\n";
  for (const auto& i : lib.interfaces) {
    c << "const InterfaceInfo " << i.name << "::kInfo{\"" << i.name << "\", " << i.name << "::kIid, "
      << (i.members.empty() ? std::string("nullptr") : "kMembers_" + i.name) << ", " << i.members.size() << ", &k"
      << lib.name << "Info, u\"" << i.progId << "\"};\n";
  }
  c << "\nconst InterfaceInfo* const kAll" << lib.name << "Interfaces[] = {\n";
  for (const auto& i : lib.interfaces) c << "    &" << i.name << "::kInfo,\n";
  c << "};\n\n";
  for (const auto& i : lib.interfaces) {
    if (i.declaredOnly) continue;
    for (const auto& m : i.members) {
      if (!m.node) continue;
      const Interface* child = lib.FindByName(m.child);
      c << "com::HRESULT " << ClassNameOf(i) << "Base::" << SlotName(m) << "(" << Signature(m, true) << ") {\n";
      if (m.check) {
        c << "  static constexpr NodeIndexCheck kCheck{" << m.check->low << ", " << m.check->high << ", "
          << m.check->number << ", \"" << m.check->message << "\"};\n";
      }
      c << "  return CreateChildNode<" << ClassNameOf(*child) << ">(" << i.name << "::kInfo, Indices(), Context(), " << m.copy
        << ", " << (m.indexed ? "&" + m.params[0].name : std::string("nullptr")) << ", "
        << (m.check ? "&kCheck" : "nullptr") << ", result);\n}\n";
    }
  }
  c << "\n}  // namespace orbel::automation\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: type_library_generator DESCRIPTION HEADER SOURCE INCLUDE\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) {
    std::cerr << argv[1] << ": cannot read\n";
    return 1;
  }
  auto parsed = ParseDescription(text.str());
  if (auto* fault = std::get_if<std::string>(&parsed)) {
    std::cerr << argv[1] << ": " << *fault << "\n";
    return 1;
  }
  const Library& lib = std::get<Library>(parsed);
  for (const auto& i : lib.interfaces) {
    for (const auto& m : i.members) {
      if (m.params.size() + 1 > kMaxInvokeArguments) {
        std::cerr << argv[1] << ": " << i.name << "." << m.name << " takes more arguments than Invoke holds\n";
        return 1;
      }
      if (m.value == ValueType::Interface && lib.FindByName(m.child)->declaredOnly) {
        std::cerr << argv[1] << ": " << i.name << "." << m.name << " returns a declared-only interface\n";
        return 1;
      }
    }
  }
  std::ostringstream header;
  std::ostringstream source;
  const std::string from = std::filesystem::path(argv[1]).filename().string();
  WriteHeader(lib, from, header);
  WriteSource(lib, from, argv[4], source);
  std::ofstream(argv[2], std::ios::binary) << header.str();
  std::ofstream(argv[3], std::ios::binary) << source.str();
  return 0;
}
