// Turns ividriver/functions.txt into the exported prototypes (included by zelna.h), the version
// script of libzelna.so, the test tables of null arguments and of calls on a given session, and
// the argument and result types of every fixed-argument function for Python's ctypes.
// Usage: function_table_generator functions.txt prototypes.h version.map null_cases.h ctypes.py
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "table_text.h"

namespace {

using orbel::zelna::tools::split;
using orbel::zelna::tools::trim;

struct Parameter {
  std::string type;  // "ViInt16*", "ViChar[]", "...", "va_list"
  std::string name;
};

struct NullCheck {
  std::string parameter, status, description;
};

struct Function {
  std::string name;
  std::vector<Parameter> parameters;
  std::vector<NullCheck> nulls;
  std::vector<std::pair<std::string, std::string>> values;  // arguments the null checks need
  int line = 0;
};

bool parseParameter(const std::string& text, Parameter& p) {
  if (text == "...") {
    p = {"...", ""};
    return true;
  }
  const auto space = text.find_last_of(" *");
  if (space == std::string::npos) return false;
  p.type = trim(text.substr(0, space + 1));
  p.name = trim(text.substr(space + 1));
  if (p.name.size() > 2 && p.name.compare(p.name.size() - 2, 2, "[]") == 0) {
    p.name.resize(p.name.size() - 2);
    p.type += "[]";
  }
  return !p.type.empty() && !p.name.empty();
}

std::string declaration(const Parameter& p) {
  if (p.type == "...") return "...";
  if (p.type.size() > 2 && p.type.compare(p.type.size() - 2, 2, "[]") == 0)
    return p.type.substr(0, p.type.size() - 2) + " " + p.name + "[]";
  return p.type + " " + p.name;
}

bool fail(const std::string& why, int line) {
  std::cerr << "functions.txt:" << line << ": " << why << "\n";
  return false;
}

bool read(const char* path, std::vector<Function>& out) {
  std::ifstream in(path);
  if (!in) return fail("cannot be read", 0);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (trim(line).empty() || trim(line)[0] == '#') continue;
    const auto columns = split(line, '|');
    if (columns.size() != 3 && columns.size() != 4) return fail("three or four columns separated by | are needed", number);
    Function f;
    f.line = number;
    f.name = columns[0];
    if (f.name.rfind("ZelNA_", 0) != 0) return fail("a name begins with ZelNA_", number);
    for (const auto& text : split(columns[1], ',')) {
      Parameter p;
      if (!parseParameter(text, p)) return fail("bad parameter: " + text, number);
      f.parameters.push_back(p);
    }
    if (!columns[2].empty())
      for (const auto& check : split(columns[2], ';')) {
        const auto eq = check.find('='), colon = check.find(':');
        if (eq == std::string::npos || colon == std::string::npos || colon < eq) return fail("bad null check: " + check, number);
        NullCheck n{check.substr(0, eq), check.substr(eq + 1, colon - eq - 1), check.substr(colon + 1)};
        bool known = false;
        for (const auto& p : f.parameters)
          known = known || (p.name == n.parameter && (p.type.back() == '*' || p.type.back() == ']' ||
                                                      p.type == "ViConstString" || p.type == "ViString"));
        if (!known) return fail("no pointer parameter " + n.parameter, number);
        f.nulls.push_back(n);
      }
    if (columns.size() == 4)
      for (const auto& value : split(columns[3], ';')) {
        const auto eq = value.find('=');
        if (eq == std::string::npos) return fail("bad argument value: " + value, number);
        const std::string name = trim(value.substr(0, eq));
        bool known = false;
        for (const auto& p : f.parameters) known = known || (p.name == name && p.type.find_first_of("*[") == std::string::npos);
        if (!known) return fail("no value parameter " + name, number);
        f.values.emplace_back(name, trim(value.substr(eq + 1)));
      }
    for (const auto& other : out)
      if (other.name == f.name) return fail("a second row of " + f.name, number);
    out.push_back(f);
  }
  return true;
}

// An argument for a call that reaches the named null check: the session, the row's values, sizes
// of 16, a text that names every repeated capability, buffers of 1024 elements.
std::string argument(const Function& f, const Parameter& p, int index, const std::string& nullName,
                     std::string& locals) {
  if (p.name == nullName) return "nullptr";
  for (const auto& [name, value] : f.values)
    if (name == p.name) return value;
  const std::string local = "a" + std::to_string(index);
  if (p.type == "ViSession") return "vi";
  if (p.type == "ViInt32" || p.type == "ViInt16" || p.type == "ViUInt32") return "16";
  if (p.type == "ViStatus" || p.type == "ViAttr") return "0";
  if (p.type == "ViBoolean") return "0";
  if (p.type == "ViReal64") return "1.0";
  if (p.type == "ViRsrc" || p.type == "ViConstString" || p.type == "ViString") {
    locals += "ViChar " + local + "[] = \"Channel1Trace1Marker1Standard1Port1\"; ";
    return local;
  }
  if (p.type.size() > 2 && p.type.compare(p.type.size() - 2, 2, "[]") == 0) {
    locals += p.type.substr(0, p.type.size() - 2) + " " + local + "[1024] = {}; ";
    return local;
  }
  if (p.type.back() == '*') {
    locals += p.type.substr(0, p.type.size() - 1) + " " + local + " = {}; ";
    return "&" + local;
  }
  return "{}";
}

// The ctypes type of a parameter's C type; empty for one the table does not know.
std::string ctypesType(std::string type) {
  if (type.rfind("const ", 0) == 0) type = type.substr(6);
  const bool pointer = !type.empty() && (type.back() == '*' || type.back() == ']');
  if (pointer) type = type.substr(0, type.find_first_of("*["));
  if (type == "ViChar") return pointer ? "ctypes.POINTER(ctypes.c_char)" : "";
  if (type == "ViRsrc" || type == "ViConstString" || type == "ViString") return pointer ? "" : "ctypes.c_char_p";
  static const std::pair<const char*, const char*> kScalars[] = {
      {"ViStatus", "ctypes.c_int32"},  {"ViSession", "ctypes.c_uint32"}, {"ViInt32", "ctypes.c_int32"},
      {"ViInt16", "ctypes.c_int16"},   {"ViUInt32", "ctypes.c_uint32"},  {"ViBoolean", "ctypes.c_uint16"},
      {"ViReal64", "ctypes.c_double"}, {"ViAttr", "ctypes.c_uint32"}};
  for (const auto& [c, py] : kScalars)
    if (type == c) return pointer ? "ctypes.POINTER(" + std::string(py) + ")" : py;
  return "";
}

bool writeCtypes(const std::vector<Function>& functions, std::ostream& out) {
  out << "\"\"\"Generated from ividriver/functions.txt: the argument types of the driver library's functions\n"
         "for ctypes (those with a variable argument list are left to the caller).\"\"\"\n"
         "import ctypes\n\nARGTYPES = {\n";
  for (const auto& f : functions) {
    std::string types;
    bool fixed = true;
    for (const auto& p : f.parameters) {
      const std::string t = p.type == "..." || p.type == "va_list" ? "" : ctypesType(p.type);
      if (p.type == "..." || p.type == "va_list") fixed = false;
      else if (t.empty()) return fail("no ctypes type for " + p.type, f.line);
      types += (types.empty() ? "" : ", ") + t;
    }
    if (fixed) out << "    \"" << f.name << "\": [" << types << "],\n";
  }
  out << "}\n\n\ndef bind(library):\n"
         "    \"\"\"Sets every listed function's argument types on the loaded library; its result is ViStatus.\"\"\"\n"
         "    for name, types in ARGTYPES.items():\n"
         "        function = getattr(library, name)\n"
         "        function.argtypes = types\n"
         "        function.restype = ctypes.c_int32\n"
         "    return library\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: function_table_generator functions.txt prototypes.h version.map null_cases.h ctypes.py\n";
    return 2;
  }
  std::vector<Function> functions;
  if (!read(argv[1], functions)) return 1;

  std::ofstream header(argv[2]);
  header << "/* Generated from ividriver/functions.txt: the exported functions. */\n";
  for (const auto& f : functions) {
    header << "ViStatus " << f.name << "(";
    for (std::size_t i = 0; i < f.parameters.size(); ++i) header << (i ? ", " : "") << declaration(f.parameters[i]);
    header << ");\n";
  }

  std::ofstream map(argv[3]);
  map << "/* Generated from ividriver/functions.txt: only the driver's functions are exported. */\n{\n  global:\n";
  for (const auto& f : functions) map << "    " << f.name << ";\n";
  map << "  local:\n    *;\n};\n";

  std::ofstream cases(argv[4]);
  cases << "// Generated from ividriver/functions.txt: each null pointer argument checked before\n"
           "// anything is sent, with the status and description it gives.\n#pragma once\n"
           "#include \"ividriver/zelna.h\"\n\n#include <cstdint>\n\nnamespace orbel::test {\n\n"
           "struct NullArgumentCase {\n  const char* function;\n  const char* parameter;\n  std::uint32_t status;\n"
           "  const char* description;\n  ViStatus (*call)(ViSession vi);\n};\n\n"
           "inline constexpr const char* kExportedFunctions[] = {\n";
  for (const auto& f : functions) cases << "    \"" << f.name << "\",\n";
  cases << "};\n\ninline const NullArgumentCase kNullArgumentCases[] = {\n";
  for (const auto& f : functions)
    for (const auto& n : f.nulls) {
      std::string locals, call;
      for (std::size_t i = 0; i < f.parameters.size(); ++i) {
        const auto& p = f.parameters[i];
        if (p.type == "...") continue;
        call += (call.empty() ? "" : ", ") + argument(f, p, static_cast<int>(i), n.parameter, locals);
      }
      cases << "    {\"" << f.name << "\", \"" << n.parameter << "\", " << n.status << "u, \"" << n.description
            << "\", [](ViSession vi) -> ViStatus { (void)vi; " << locals << "return " << f.name << "(" << call
            << "); }},\n";
    }
  cases << "};\n\n"
           "// Every export that takes a session first (not through an argument list), called with the\n"
           "// given one and arguments that pass every null check.\n"
           "struct SessionCall {\n  const char* function;\n  ViStatus (*call)(ViSession vi);\n};\n\n"
           "inline const SessionCall kSessionCalls[] = {\n";
  for (const auto& f : functions) {
    if (f.parameters.empty() || f.parameters.front().type != "ViSession") continue;
    bool listed = false;
    for (const auto& p : f.parameters) listed = listed || p.type == "va_list";
    if (listed) continue;
    std::string locals, call;
    for (std::size_t i = 0; i < f.parameters.size(); ++i) {
      const auto& p = f.parameters[i];
      if (p.type == "...") continue;
      call += (call.empty() ? "" : ", ") + argument(f, p, static_cast<int>(i), {}, locals);
    }
    cases << "    {\"" << f.name << "\", [](ViSession vi) -> ViStatus { " << locals << "return " << f.name << "(" << call
          << "); }},\n";
  }
  cases << "};\n\n}  // namespace orbel::test\n";

  std::ofstream python(argv[5]);
  if (!writeCtypes(functions, python)) return 1;
  return header && map && cases && python ? 0 : 1;
}
