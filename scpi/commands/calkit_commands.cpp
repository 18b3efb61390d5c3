// SENSe:CORRection:COLLect:CKIT: the selected kit slot, the selected kit's label,
// description and built-in reset, its standards (count, insert, remove, type, label,
// frequency range, scaled open capacitance and short inductance, offset delay, impedance and
// loss, arbitrary impedance, data table) and its class entries of the selected order. The
// channel suffix is accepted and unused: the kit library is one for every channel.
#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calkit/kits/kit_std_edits.h"
#include "calsolve/apply/calibration_inputs.h"
#include "calsolve/remote/remote_collection.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/parser/scpi_parser.h"

namespace orbel {

// Named after the file: the unity batches join the files of the folder.
namespace calkit_commands {

using Id = CommandId;

// Resolved anew on each call, so a handler works on the kit that is selected when its message
// runs. Keep no copy of the reference in a static or across messages: a later selection would not
// reach it.
TCalKit& SelectedKit() { return CurrentKitLibrary().SelectedKit(); }
// The second header suffix is the standard's number as the message gives it, counted from 1; s[0]
// is the channel's. The KitStd functions take this number as it is, while AddStd and DeleteStd
// want it less 1.
int StdNumberOf(const HeaderSuffixes& s) { return static_cast<int>(s[1]); }

// ---- fields of standard n: a setting reads its value first, a query needs the standard.

// In the units of calkit/kits/kit_std_edits.h.
template <auto Setter, auto Field, const double& Factor>
void SetStdField(CommandHandlerTable& table, CommandId setting, CommandId query) {
  // The lambda captures nothing, which lets it convert to the plain function pointer
  // CommandHandler. Setter, Field and Factor therefore come in as template arguments; a captured
  // variable in their place would not compile.
  table.Set(setting, [](CScpiParser&, const ParsedParameters& p, const HeaderSuffixes& s) {
    // Read before the standard is looked for, so when both the value and the standard number are
    // bad, the value's error is the one reported and the kit is not touched.
    const double value = ReadReal(p[0]);
    SetKitStdField<Setter, Factor>(SelectedKit(), StdNumberOf(s), value);
  });
  // Uses the same Factor as the setting, so that a value is read back in the unit in which it was
  // sent.
  table.Set(query, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    parser.WriteReal(KitStdField<Field, Factor>(SelectedKit(), StdNumberOf(s)));
  });
}

// Each call ties one setter, one field and one factor to a setting and its query. The compiler
// sees no link between the setter and the field: a crossed pair, such as SetC1 with C0, would
// still build, and the query would then answer another field than the one set.
void RegisterStandardFields(CommandHandlerTable& table) {
  // The factor is a reference template parameter, so it has to name an object of static storage
  // such as kAsStored; a literal cannot stand here.
  SetStdField<&TCalStd::SetFmin, &TCalStd::Fmin, kAsStored>(
      table, Id::SenseCorrectionCollectCkitStandardFminimum, Id::SenseCorrectionCollectCkitStandardFminimumQuery);
  SetStdField<&TCalStd::SetFmax, &TCalStd::Fmax, kAsStored>(
      table, Id::SenseCorrectionCollectCkitStandardFmaximum, Id::SenseCorrectionCollectCkitStandardFmaximumQuery);
  // Each power of the open's capacitance polynomial has its own factor, so the unit constant must
  // carry the same index as the setter and the field. The inductance rows below follow the same
  // rule.
  SetStdField<&TCalStd::SetC0, &TCalStd::C0, kC0Unit>(
      table, Id::SenseCorrectionCollectCkitStandardC0, Id::SenseCorrectionCollectCkitStandardC0Query);
  SetStdField<&TCalStd::SetC1, &TCalStd::C1, kC1Unit>(
      table, Id::SenseCorrectionCollectCkitStandardC1, Id::SenseCorrectionCollectCkitStandardC1Query);
  SetStdField<&TCalStd::SetC2, &TCalStd::C2, kC2Unit>(
      table, Id::SenseCorrectionCollectCkitStandardC2, Id::SenseCorrectionCollectCkitStandardC2Query);
  SetStdField<&TCalStd::SetC3, &TCalStd::C3, kC3Unit>(
      table, Id::SenseCorrectionCollectCkitStandardC3, Id::SenseCorrectionCollectCkitStandardC3Query);
  SetStdField<&TCalStd::SetL0, &TCalStd::L0, kL0Unit>(
      table, Id::SenseCorrectionCollectCkitStandardL0, Id::SenseCorrectionCollectCkitStandardL0Query);
  SetStdField<&TCalStd::SetL1, &TCalStd::L1, kL1Unit>(
      table, Id::SenseCorrectionCollectCkitStandardL1, Id::SenseCorrectionCollectCkitStandardL1Query);
  SetStdField<&TCalStd::SetL2, &TCalStd::L2, kL2Unit>(
      table, Id::SenseCorrectionCollectCkitStandardL2, Id::SenseCorrectionCollectCkitStandardL2Query);
  SetStdField<&TCalStd::SetL3, &TCalStd::L3, kL3Unit>(
      table, Id::SenseCorrectionCollectCkitStandardL3, Id::SenseCorrectionCollectCkitStandardL3Query);
  // The offset terms and the arbitrary impedance use kAsStored, so no unit constant of their own
  // comes in between the message and the field.
  SetStdField<&TCalStd::SetOffsetDelay, &TCalStd::OffsetDelay, kAsStored>(
      table, Id::SenseCorrectionCollectCkitStandardDelay, Id::SenseCorrectionCollectCkitStandardDelayQuery);
  SetStdField<&TCalStd::SetOffsetZ0, &TCalStd::OffsetZ0, kAsStored>(
      table, Id::SenseCorrectionCollectCkitStandardZ0, Id::SenseCorrectionCollectCkitStandardZ0Query);
  SetStdField<&TCalStd::SetOffsetLoss, &TCalStd::OffsetLoss, kAsStored>(
      table, Id::SenseCorrectionCollectCkitStandardLoss, Id::SenseCorrectionCollectCkitStandardLossQuery);
  SetStdField<&TCalStd::SetArbImpedance, &TCalStd::ArbImpedance, kAsStored>(
      table, Id::SenseCorrectionCollectCkitStandardArbitrary, Id::SenseCorrectionCollectCkitStandardArbitraryQuery);
}

// ---- class entries of the selected order: ports checked as remote ports (221), the
// standard number by the kit operation (0 none, up to 30; 222 beyond).

template <KitClassNode Node>
void SetPortClass(CommandHandlerTable& table, CommandId setting, CommandId query) {
  // Message order is port, then standard number. Both are read before the port is checked, so a
  // malformed standard number is reported ahead of a port that does not exist.
  table.Set(setting, [](CScpiParser&, const ParsedParameters& p, const HeaderSuffixes&) {
    const std::int32_t port = ReadInteger(p[0]);
    const std::int32_t number = ReadInteger(p[1]);
    // A one-port class has no second port in its message; the place of the second port is filled
    // with a fixed 0, whichever port is named.
    SetCkitOrderStd(Node, RemotePort(port), 0, number);
  });
  table.Set(query, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    parser.WriteInt(GetCkitOrderStd(Node, RemotePort(ReadInteger(p[0]))));
  });
}

// The classes between two ports: the message gives port, port, standard number, and the query
// gives the two ports alone. The ports go on in the order sent and are not sorted, so 1,2 and 2,1
// reach the kit operation as different pairs.
template <KitClassNode Node>
void SetPairClass(CommandHandlerTable& table, CommandId setting, CommandId query) {
  table.Set(setting, [](CScpiParser&, const ParsedParameters& p, const HeaderSuffixes&) {
    const std::int32_t port1 = ReadInteger(p[0]);
    const std::int32_t port2 = ReadInteger(p[1]);
    const std::int32_t number = ReadInteger(p[2]);
    // Converted in a statement of its own because C++ leaves the order in which call arguments are
    // evaluated open. With both conversions inside the call, either port could be the first to
    // fail; this way it is the first one.
    const int a = RemotePort(port1);
    SetCkitOrderStd(Node, a, RemotePort(port2), number);
  });
  table.Set(query, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    const std::int32_t port1 = ReadInteger(p[0]);
    const std::int32_t port2 = ReadInteger(p[1]);
    // Kept apart from the second conversion for the same reason as in the setting: the first port
    // is checked first.
    const int a = RemotePort(port1);
    parser.WriteInt(GetCkitOrderStd(Node, a, RemotePort(port2)));
  });
}

// The order selected here is state of the kit library that outlasts the message: the class
// handlers pass no order number, so a client selects the order first and then sets or queries its
// classes.
void RegisterClasses(CommandHandlerTable& table) {
  table.Set(Id::SenseCorrectionCollectCkitOrderSelect, [](CScpiParser&, const ParsedParameters& p, const HeaderSuffixes&) {
    const std::int32_t order = ReadInteger(p[0]);
    // Remote order numbers start at 1 and the library's at 0: order 1 is stored as 0. No range is
    // checked on this line, so an order of 0 arrives at SetSelectedOrder as -1.
    CurrentKitLibrary().SetSelectedOrder(order - 1);
  });
  table.Set(Id::SenseCorrectionCollectCkitOrderSelectQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
              parser.WriteInt(CurrentKitLibrary().SelectedOrder + 1);
            });
  // Open, Short, Load and TrlReflect are measured at one port and use the port form. The template
  // chosen has to suit the parameters of the command, since the pair form reads p[1] as a port and
  // p[2] as the number.
  SetPortClass<KitClassNode::Open>(table, Id::SenseCorrectionCollectCkitOrderOpen, Id::SenseCorrectionCollectCkitOrderOpenQuery);
  SetPortClass<KitClassNode::Short>(table, Id::SenseCorrectionCollectCkitOrderShort,
                                    Id::SenseCorrectionCollectCkitOrderShortQuery);
  SetPortClass<KitClassNode::Load>(table, Id::SenseCorrectionCollectCkitOrderLoad, Id::SenseCorrectionCollectCkitOrderLoadQuery);
  SetPortClass<KitClassNode::TrlReflect>(table, Id::SenseCorrectionCollectCkitOrderTrlreflect,
                                         Id::SenseCorrectionCollectCkitOrderTrlreflectQuery);
  SetPairClass<KitClassNode::Thru>(table, Id::SenseCorrectionCollectCkitOrderThru, Id::SenseCorrectionCollectCkitOrderThruQuery);
  SetPairClass<KitClassNode::TrlLine>(table, Id::SenseCorrectionCollectCkitOrderTrlline,
                                      Id::SenseCorrectionCollectCkitOrderTrllineQuery);
  SetPairClass<KitClassNode::TrlThru>(table, Id::SenseCorrectionCollectCkitOrderTrlthru,
                                      Id::SenseCorrectionCollectCkitOrderTrlthruQuery);
}

// Two ways of counting standards meet in these handlers: insert and remove pass a position counted
// from 0, the others the number counted from 1. Check which one a kit function expects before
// adding a handler.
void RegisterKit(CommandHandlerTable& table) {
  table.Set(Id::SenseCorrectionCollectCkitSelect, [](CScpiParser&, const ParsedParameters& p, const HeaderSuffixes&) {
    const std::int32_t slot = ReadInteger(p[0]);
    // Slot 1 of the remote interface is index 0 of the library; the query below adds the 1 again.
    CurrentKitLibrary().SetSelectedKit(slot - 1);
  });
  table.Set(Id::SenseCorrectionCollectCkitSelectQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WriteInt(CurrentKitLibrary().SelectedKitIndex + 1);
  });
  table.Set(Id::SenseCorrectionCollectCkitReset, [](CScpiParser&, const ParsedParameters&, const HeaderSuffixes&) {
    CurrentKitLibrary().ReloadSelectedKit();
  });
  table.Set(Id::SenseCorrectionCollectCkitLabel, [](CScpiParser&, const ParsedParameters& p, const HeaderSuffixes&) {
    // Read into a local first. Since C++17 the object of a member call is evaluated before its
    // arguments, so reading inside the SetLabel call would look up the kit before the parameter
    // had been read.
    const std::string label = ReadUnquotedString(p[0]);
    SelectedKit().SetLabel(label);
  });
  table.Set(Id::SenseCorrectionCollectCkitLabelQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WriteQuotedString(SelectedKit().Label);
  });
  table.Set(Id::SenseCorrectionCollectCkitDescription, [](CScpiParser&, const ParsedParameters& p, const HeaderSuffixes&) {
    const std::string text = ReadUnquotedString(p[0]);
    SelectedKit().SetDescription(text);
  });
  table.Set(Id::SenseCorrectionCollectCkitDescriptionQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
              parser.WriteQuotedString(SelectedKit().Description);
            });

  table.Set(Id::SenseCorrectionCollectCkitStandardCountQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) { parser.WriteInt(SelectedKit().StdCount()); });
  // A full kit takes no standard and a missing one is not removed: both do nothing.
  table.Set(Id::SenseCorrectionCollectCkitStandardInsert, [](CScpiParser&, const ParsedParameters&, const HeaderSuffixes& s) {
    // The suffix names a position: an insert at standard 3 passes index 2.
    SelectedKit().AddStd(StdNumberOf(s) - 1);
  });
  table.Set(Id::SenseCorrectionCollectCkitStandardRemove, [](CScpiParser&, const ParsedParameters&, const HeaderSuffixes& s) {
    SelectedKit().DeleteStd(StdNumberOf(s) - 1);
  });
  table.Set(Id::SenseCorrectionCollectCkitStandardType, [](CScpiParser&, const ParsedParameters& p, const HeaderSuffixes& s) {
    // All arguments are complete before SetKitStdType starts, so the type word has been read by
    // the time the standard is looked for.
    SetKitStdType(SelectedKit(), StdNumberOf(s), ReadCharData(p[0]));
  });
  table.Set(Id::SenseCorrectionCollectCkitStandardTypeQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              // The type is answered as a bare token, whereas the label, being free text, is
              // answered in quotes.
              parser.WriteText(KitStdForQuery(SelectedKit(), StdNumberOf(s)).GetTypeToken());
            });
  table.Set(Id::SenseCorrectionCollectCkitStandardLabel, [](CScpiParser&, const ParsedParameters& p, const HeaderSuffixes& s) {
    const std::string label = ReadUnquotedString(p[0]);
    // The label is already read at this point; as an argument of this chained call it would be
    // read only after KitStdForSetting had run.
    KitStdForSetting(SelectedKit(), StdNumberOf(s)).SetLabel(label);
  });
  table.Set(Id::SenseCorrectionCollectCkitStandardLabelQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              parser.WriteQuotedString(KitStdForQuery(SelectedKit(), StdNumberOf(s)).Label);
            });
  table.Set(Id::SenseCorrectionCollectCkitStandardData, [](CScpiParser&, const ParsedParameters& p, const HeaderSuffixes& s) {
    // The whole table is one list parameter, p[0]. It is parsed to the end before SetKitStdData is
    // entered, so a bad number in the middle leaves the standard's data as it was.
    SetKitStdData(SelectedKit(), StdNumberOf(s), ReadRealList(p[0]));
  });
  // Always ASCII, whatever the connection's data format.
  table.Set(Id::SenseCorrectionCollectCkitStandardDataQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              parser.WriteRealList(KitStdForQuery(SelectedKit(), StdNumberOf(s)).GetDataArray());
            });
}

}  // namespace calkit_commands

// The family has to be opened first, because Set throws std::logic_error without an open family.
// The three helpers open none themselves and set different ids, so their own order is free.
void RegisterCalkitCommands(CommandHandlerTable& table) {
  table.BeginFamily(CommandFamily::Calkit);
  calkit_commands::RegisterKit(table);
  calkit_commands::RegisterStandardFields(table);
  calkit_commands::RegisterClasses(table);
}

}  // namespace orbel
