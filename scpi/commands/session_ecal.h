#pragma once
// The calibration module's front end of a connection: the one its parser's context gives, the
// same the soft keys reach through theirs. A parser composed without a context or with one that
// carries none (tools, tests) has none.
namespace orbel {

class CScpiParser;
class TECal;

// Null when there is none.
TECal* FindSessionECal(const CScpiParser& parser);
// "VoviZor Module not ready" (241) when there is none.
TECal& SessionECal(const CScpiParser& parser);

}  // namespace orbel
