#pragma once
// Parsing one program message unit: its header is looked up through the hash, matched against
// the candidate patterns and its parameters parsed against the first candidate that matches.
#include <string_view>
#include <vector>

#include "scpi/parser/header_matching.h"
#include "scpi/parser/parameters.h"

namespace orbel {

struct ParsedUnit {
  CommandId id{};
  ParsedParameters parameters{};
  HeaderSuffixes suffixes{1, 1, 1};
  // Where the numbers of a list parameter are read as it is parsed (the parser's own storage,
  // reused); none: the list's reader parses its text.
  std::vector<double>* listValues = nullptr;
};

// 0 with the unit's command, or the error number (110 for an unknown header, the smallest
// parameter error of the candidates that matched). headerPath is the path of compound headers:
// emptied for an absolute unit; a matched header's nodes before its last ":" are appended to
// it, so "CALC:LIM:DATA 0;OFFS:STIM 0;AMPL 0" reaches CALC:LIM:OFFS:AMPL (a header beginning
// with "*" keeps it).
int ParseProgramUnit(std::string_view unit, bool absolute, std::string& headerPath, ParsedUnit& out);

}  // namespace orbel
