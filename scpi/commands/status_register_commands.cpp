// The STATus commands: the global registers' event, condition, enable and transition
// filters, and STATus:PRESet.
#include "scpi/commands/command_handlers.h"
#include "scpi/status/gpib.h"
#include "scpi/parser/scpi_parser.h"

namespace orbel {

namespace {

std::uint16_t WordOf(const ParsedParameter& p) { return LowWord(ReadInteger(p)); }

using RegisterOf = StatusRegister& (*)(const HeaderSuffixes&);

StatusRegister& Operation(const HeaderSuffixes&) { return GlobalStatusRegisters().Operation(); }
StatusRegister& Questionable(const HeaderSuffixes&) { return GlobalStatusRegisters().Questionable(); }
StatusRegister& Limit(const HeaderSuffixes&) { return GlobalStatusRegisters().QuestionableLimit(); }
StatusRegister& RippleLimit(const HeaderSuffixes&) { return GlobalStatusRegisters().QuestionableRippleLimit(); }
StatusRegister& LimitChannel(const HeaderSuffixes& s) {
  return GlobalStatusRegisters().GetLimitChannelRegister(static_cast<int>(s[0]) - 1);
}
StatusRegister& RippleLimitChannel(const HeaderSuffixes& s) {
  return GlobalStatusRegisters().GetRippleLimitChannelRegister(static_cast<int>(s[0]) - 1);
}

// The eight ids of one register, in the table's order.
struct RegisterCommands {
  CommandId event, condition, enable, enableQuery, negative, negativeQuery, positive, positiveQuery;
};

// Each register's commands differ only in which register they reach: one template per
// command form, instantiated per register.
template <RegisterOf R>
void Fill(CommandHandlerTable& table, const RegisterCommands& ids) {
  table.Set(ids.event, [](CScpiParser& p, const ParsedParameters&, const HeaderSuffixes& s) {
    p.WriteUInt16(R(s).Event());  // reading does not clear
  });
  table.Set(ids.condition, [](CScpiParser& p, const ParsedParameters&, const HeaderSuffixes& s) {
    p.WriteUInt16(R(s).Condition());
  });
  table.Set(ids.enable, [](CScpiParser&, const ParsedParameters& v, const HeaderSuffixes& s) {
    R(s).SetEnable(WordOf(v[0]));
  });
  table.Set(ids.enableQuery, [](CScpiParser& p, const ParsedParameters&, const HeaderSuffixes& s) {
    p.WriteUInt16(R(s).Enable());
  });
  table.Set(ids.negative, [](CScpiParser&, const ParsedParameters& v, const HeaderSuffixes& s) {
    R(s).SetNegativeFilter(WordOf(v[0]));
  });
  table.Set(ids.negativeQuery, [](CScpiParser& p, const ParsedParameters&, const HeaderSuffixes& s) {
    p.WriteUInt16(R(s).NegativeFilter());
  });
  table.Set(ids.positive, [](CScpiParser&, const ParsedParameters& v, const HeaderSuffixes& s) {
    R(s).SetPositiveFilter(WordOf(v[0]));
  });
  table.Set(ids.positiveQuery, [](CScpiParser& p, const ParsedParameters&, const HeaderSuffixes& s) {
    p.WriteUInt16(R(s).PositiveFilter());
  });
}

#define ORBEL_REGISTER_COMMANDS(prefix)                                                                  \
  RegisterCommands {                                                                                     \
    CommandId::prefix##EventQuery, CommandId::prefix##ConditionQuery, CommandId::prefix##Enable,         \
        CommandId::prefix##EnableQuery, CommandId::prefix##Ntransition, CommandId::prefix##NtransitionQuery, \
        CommandId::prefix##Ptransition, CommandId::prefix##PtransitionQuery                              \
  }

}  // namespace

void RegisterStatusRegisterCommands(CommandHandlerTable& table) {
  table.BeginFamily(CommandFamily::StatusRegisters);
  Fill<Operation>(table, ORBEL_REGISTER_COMMANDS(StatusOperation));
  Fill<Questionable>(table, ORBEL_REGISTER_COMMANDS(StatusQuestionable));
  Fill<Limit>(table, ORBEL_REGISTER_COMMANDS(StatusQuestionableLimit));
  Fill<RippleLimit>(table, ORBEL_REGISTER_COMMANDS(StatusQuestionableRlimit));
  Fill<LimitChannel>(table, ORBEL_REGISTER_COMMANDS(StatusQuestionableLimitChannel));
  Fill<RippleLimitChannel>(table, ORBEL_REGISTER_COMMANDS(StatusQuestionableRlimitChannel));
  table.Set(CommandId::StatusPreset,
            [](CScpiParser&, const ParsedParameters&, const HeaderSuffixes&) { GlobalStatusRegisters().Preset(); });
}

}  // namespace orbel
