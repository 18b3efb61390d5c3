/*
 * Keeps a kit's standards as ordered children and its class tables as indexes into that order,
 * with -1 for none. Inserting, deleting or exchanging standards therefore also rewrites the table
 * entries, so that each role keeps naming the same standard. Reads pass through ValidOrNone, which
 * turns an index without a standard into -1, while the setters store the index unchecked. Edits
 * end in Changed, which sets Modified and fires OnChange, and a change in a child standard arrives
 * there through StdChanged.
 */
#include "calkit/kits/cal_kit.h"

#include "foundation/errors.h"
#include "foundation/localisation/translate_hook.h"

#include <algorithm>

namespace orbel {

namespace {

// With two ports per kit, 0 and 1 pass; the subclass check below likewise accepts 0 to 7.
void CheckPort(int port) {
  if (port < 0 || port >= kKitPorts) throw InvalidPortIndex();
}
void CheckSubclass(int subclass) {
  if (subclass < 0 || subclass >= kKitSubclasses) throw DataOutOfRange();
}
// Ports of a pair that must differ (setters and most counts).
void CheckDistinctPair(int port1, int port2) {
  CheckPort(port1);
  CheckPort(port2);
  if (port1 == port2) throw InvalidPortIndex();
}

// The argument must not be negative: -1 would turn into the largest index.
std::size_t At(int i) { return static_cast<std::size_t>(i); }

}  // namespace

// The tables start zero-filled, and 0 would name the first standard, so each entry is set to -1
// before use, without an event.
TCalKit::TCalKit(TObject* owner) : TFContainer(owner) { ClearClasses(false); }

// Modified is set before the event, so a listener already sees the kit as modified.
void TCalKit::Changed() {
  Modified = true;
  if (OnChange) OnChange(*this);
}

void TCalKit::StdChanged(TCalStd&) { Changed(); }

// Appends a standard with the event attached at once and touches neither number, label nor class
// entries. The load and copy paths use it; AddStd creates its own because it needs another order.
TCalStd& TCalKit::CreateStd() {
  TCalStd& s = CreateChild<TCalStd>(*this);
  s.OnChange = [this](TCalStd& changed) { StdChanged(changed); };
  return s;
}

// ---- standards

TCalStd& TCalKit::GetStd(int index) const {
  if (index < 0 || index >= StdCount()) throw InvalidStandardIndex();
  // The cast relies on the kit's children being created as TCalStd, as CreateStd and AddStd do.
  return *static_cast<TCalStd*>(Child(At(index)));
}

TCalStd& TCalKit::GetOrAddStd(int index) {
  if (index < 0) throw InvalidStandardIndex();
  // Index 5 in a kit of three adds standards 3, 4 and 5, each with its own change event. AddStd
  // returns null once 30 are reached, which ends the loop with the error.
  while (index >= StdCount())
    if (!AddStd(StdCount())) throw InvalidStandardIndex();
  return GetStd(index);
}

TCalStd* TCalKit::AddStd(int position) {
  const int count = StdCount();
  if (count >= kMaxKitStds) return nullptr;
  position = std::clamp(position, 0, count);
  // Looks only at the standards present before the new one is created, since count was taken
  // earlier.
  auto taken = [&](int no) {
    for (int i = 0; i < count; ++i)
      if (GetStd(i).No == no) return true;
    return false;
  };
  // Numbers 1, 2 and 4 in use give 3. With at most 29 standards present the search ends at 30 or
  // below.
  int no = 1;
  while (taken(no)) ++no;
  TCalStd& s = CreateChild<TCalStd>(*this);
  // The number is given before the change event is attached: a new standard is no edit of
  // the kit yet, so an unmodified empty kit can still take the label "User".
  s.No = std::clamp(no, 1, 99);
  s.OnChange = [this](TCalStd& changed) { StdChanged(changed); };
  if (!Modified && StdCount() == 1) Label = TranslateText("User");
  // The new standard starts at the end and is swapped down to its place, so the others keep their
  // order. With four standards including the new one and position 1, it goes from 3 to 2 to 1.
  for (int k = StdCount() - 1; k > position; --k) Swap(At(k), At(k - 1));
  for (int row = 0; row < kClassRowCount; ++row)
    for (int sub = 0; sub < kKitSubclasses; ++sub) {
      // Entries at or after the position follow their standards up by one: inserting at 1 into a
      // kit of three turns entries 0, 1, 2 into 0, 2, 3. Entries outside the old count named no
      // standard and stay as they are.
      std::int32_t& e = *ClassRowEntry(row, sub);
      if (e >= 0 && e < count && e >= position) ++e;
    }
  Changed();
  return &s;
}

TCalStd* TCalKit::InsertStdCopy(const TCalStd& source, int position) {
  TCalStd* s = AddStd(position);
  if (!s) return nullptr;
  // The number AddStd picked is kept over Assign, so the copy does not take over the source's
  // number.
  const std::int32_t no = s->No;
  s->Assign(source);
  s->No = no;
  Changed();
  return s;
}

void TCalKit::DeleteStd(int index) {
  const int count = StdCount();
  if (index < 0 || index >= count) return;
  // The entries are rewritten while count still includes the standard to go. Deleting index 1 of
  // four turns entries 0, 1, 2, 3 into 0, -1, 1, 2.
  for (int row = 0; row < kClassRowCount; ++row)
    for (int sub = 0; sub < kKitSubclasses; ++sub) {
      std::int32_t& e = *ClassRowEntry(row, sub);
      if (e < 0 || e >= count) continue;  // names no standard
      if (e == index) e = -1;
      else if (e > index) --e;
    }
  DestroyFObject(Child(At(index)));
  Changed();
}

// Leaves the class entries alone; the getters report them as -1 while no standard has that index.
void TCalKit::ClearStds(bool notify) {
  const bool had = StdCount() > 0;
  Clear();
  if (notify && had) Changed();
}

// Fires nothing itself, so the move methods call Changed once after it. Invalid or equal indexes
// are ignored.
void TCalKit::ExchangeStds(int a, int b) {
  const int count = StdCount();
  if (a < 0 || b < 0 || a >= count || b >= count || a == b) return;
  Swap(At(a), At(b));
  // Exchanging 2 and 1 turns entry 2 into 1 and entry 1 into 2, so each class keeps its standard.
  for (int row = 0; row < kClassRowCount; ++row)
    for (int sub = 0; sub < kKitSubclasses; ++sub) {
      std::int32_t& e = *ClassRowEntry(row, sub);
      if (e == a) e = b;
      else if (e == b) e = a;
    }
}

void TCalKit::MoveStdUp(int index) {
  if (index < 1 || index >= StdCount()) return;
  ExchangeStds(index, index - 1);
  Changed();
}

void TCalKit::MoveStdDown(int index) {
  if (index < 0 || index >= StdCount() - 1) return;
  ExchangeStds(index, index + 1);
  Changed();
}

bool TCalKit::IsWaveguideKit() const {
  // An empty kit is no waveguide kit, though the loop below would find nothing against it.
  if (StdCount() == 0) return false;
  for (int i = 0; i < StdCount(); ++i)
    if (GetStd(i).StdMedia != kMediaWaveguide) return false;
  return true;
}

// ---- kit properties

void TCalKit::SetLabel(const std::string& value) {
  if (Label == value) return;
  Label = value;
  Changed();
}

void TCalKit::SetDescription(const std::string& value) {
  if (Description == value) return;
  Description = value;
  Changed();
}

void TCalKit::SetOffsetUnit(std::int32_t value) {
  if (OffsetUnit == value) return;
  OffsetUnit = value;
  Changed();
}

void TCalKit::SetOffsetEpsilon(double value) {
  // Clamped before the comparison, so 0.5 on a kit that already holds 1.0 changes nothing and
  // fires nothing.
  value = std::clamp(value, 1.0, 1e6);
  if (OffsetEpsilon == value) return;
  OffsetEpsilon = value;
  Changed();
}

void TCalKit::SetSameStdsOnAllPorts(bool value) {
  if (SameStdsOnAllPorts == value) return;
  SameStdsOnAllPorts = value;
  // Fires the event without setting Modified; SaveToStore does not write this switch. Entries
  // already assigned are not aligned here, only later assignments are.
  if (OnChange) OnChange(*this);
}

// ---- class assignments

int TCalKit::ValidOrNone(std::int32_t entry) const { return entry >= 0 && entry < StdCount() ? entry : -1; }

// Gives access to the raw entry, without ValidOrNone, so that callers can renumber it. The
// subclass is not checked, and an unknown row gives null, so callers that dereference the result
// must stay below kClassRowCount.
std::int32_t* TCalKit::ClassRowEntry(int row, int subclass) {
  const std::size_t s = At(subclass);
  switch (row) {
    case kRowOpen0: return &Open[0][s];
    case kRowOpen1: return &Open[1][s];
    case kRowShort0: return &Short[0][s];
    case kRowShort1: return &Short[1][s];
    case kRowLoad0: return &Load[0][s];
    case kRowLoad1: return &Load[1][s];
    case kRowThru: return &Thru[0][s];
    case kRowTRLThru: return &TRLThru[0][s];
    case kRowTRLRefl0: return &TRLRefl[0][s];
    case kRowTRLRefl1: return &TRLRefl[1][s];
    case kRowTRLLine: return &TRLLine[0][s];
    default: return nullptr;
  }
}

int TCalKit::PortEntry(const PortClassTable& table, int port, int subclass) const {
  CheckPort(port);
  CheckSubclass(subclass);
  return ValidOrNone(table[At(port)][At(subclass)]);
}

int TCalKit::GetOpenStd(int port, int subclass) const { return PortEntry(Open, port, subclass); }
int TCalKit::GetShortStd(int port, int subclass) const { return PortEntry(Short, port, subclass); }
int TCalKit::GetLoadStd(int port, int subclass) const { return PortEntry(Load, port, subclass); }
int TCalKit::GetTRLReflStd(int port, int subclass) const { return PortEntry(TRLRefl, port, subclass); }

namespace {
// Pair getters test the second port first; equal ports name pair 0.
void CheckPairGetter(int port1, int port2, int subclass) {
  CheckPort(port2);
  CheckPort(port1);
  CheckSubclass(subclass);
}
}  // namespace

int TCalKit::GetThruStd(int port1, int port2, int subclass) const {
  CheckPairGetter(port1, port2, subclass);
  return ValidOrNone(Thru[0][At(subclass)]);
}
int TCalKit::GetTRLThruStd(int port1, int port2, int subclass) const {
  CheckPairGetter(port1, port2, subclass);
  return ValidOrNone(TRLThru[0][At(subclass)]);
}
int TCalKit::GetTRLLineStd(int port1, int port2, int subclass) const {
  CheckPairGetter(port1, port2, subclass);
  return ValidOrNone(TRLLine[0][At(subclass)]);
}

void TCalKit::SetPortEntry(PortClassTable& table, int port, int subclass, int index) {
  CheckPort(port);
  CheckSubclass(subclass);
  bool changed = false;
  // With SameStdsOnAllPorts the entry is written for both ports, otherwise for the given one.
  // However many ports change, Changed runs once.
  for (int p = 0; p < kKitPorts; ++p) {
    if (p != port && !SameStdsOnAllPorts) continue;
    std::int32_t& e = table[At(p)][At(subclass)];
    if (e != index) {
      e = index;
      changed = true;
    }
  }
  if (changed) Changed();
}

void TCalKit::SetPairEntry(PairClassTable& table, int port1, int port2, int subclass, int index) {
  CheckDistinctPair(port1, port2);
  CheckSubclass(subclass);
  // There is a single pair, so ports (0, 1) and (1, 0) reach the same entry.
  std::int32_t& e = table[0][At(subclass)];
  if (e == index) return;
  e = index;
  Changed();
}

void TCalKit::SetOpenStd(int port, int subclass, int index) { SetPortEntry(Open, port, subclass, index); }
void TCalKit::SetShortStd(int port, int subclass, int index) { SetPortEntry(Short, port, subclass, index); }
void TCalKit::SetLoadStd(int port, int subclass, int index) { SetPortEntry(Load, port, subclass, index); }
void TCalKit::SetTRLReflStd(int port, int subclass, int index) { SetPortEntry(TRLRefl, port, subclass, index); }
void TCalKit::SetThruStd(int port1, int port2, int subclass, int index) {
  SetPairEntry(Thru, port1, port2, subclass, index);
}
void TCalKit::SetTRLThruStd(int port1, int port2, int subclass, int index) {
  SetPairEntry(TRLThru, port1, port2, subclass, index);
}
void TCalKit::SetTRLLineStd(int port1, int port2, int subclass, int index) {
  SetPairEntry(TRLLine, port1, port2, subclass, index);
}

void TCalKit::ClearClasses(bool notify) {
  bool changed = false;
  for (int row = 0; row < kClassRowCount; ++row)
    for (int sub = 0; sub < kKitSubclasses; ++sub) {
      std::int32_t& e = *ClassRowEntry(row, sub);
      // Compares raw entries, so even one that names no standard, such as -2, counts as a change.
      if (e != -1) changed = true;
      e = -1;
    }
  if (notify && changed) Changed();
}

int TCalKit::GetClassRowStd(int row, int subclass) const {
  // Checked ahead of the row, so a bad subclass raises even for an unknown row, which otherwise
  // gives -1.
  CheckSubclass(subclass);
  switch (row) {
    // The distance from the first row of a class is the port: kRowShort1 (3) minus kRowShort0 (2)
    // is port 1.
    case kRowOpen0: case kRowOpen1: return GetOpenStd(row - kRowOpen0, subclass);
    case kRowShort0: case kRowShort1: return GetShortStd(row - kRowShort0, subclass);
    case kRowLoad0: case kRowLoad1: return GetLoadStd(row - kRowLoad0, subclass);
    case kRowTRLRefl0: case kRowTRLRefl1: return GetTRLReflStd(row - kRowTRLRefl0, subclass);
    case kRowThru: return ValidOrNone(Thru[0][At(subclass)]);
    case kRowTRLThru: return ValidOrNone(TRLThru[0][At(subclass)]);
    case kRowTRLLine: return ValidOrNone(TRLLine[0][At(subclass)]);
    default: return -1;
  }
}

void TCalKit::SetClassRowStd(int row, int subclass, int index) {
  CheckSubclass(subclass);
  // A pair row carries no port numbers, so the entry is written directly instead of through
  // SetPairEntry, with the same rule that an equal value fires nothing.
  auto setPair = [&](PairClassTable& table) {
    std::int32_t& e = table[0][At(subclass)];
    if (e == index) return;
    e = index;
    Changed();
  };
  switch (row) {
    // Port rows go through the setters, so with SameStdsOnAllPorts a write to kRowOpen0 also
    // changes kRowOpen1.
    case kRowOpen0: case kRowOpen1: SetOpenStd(row - kRowOpen0, subclass, index); break;
    case kRowShort0: case kRowShort1: SetShortStd(row - kRowShort0, subclass, index); break;
    case kRowLoad0: case kRowLoad1: SetLoadStd(row - kRowLoad0, subclass, index); break;
    case kRowTRLRefl0: case kRowTRLRefl1: SetTRLReflStd(row - kRowTRLRefl0, subclass, index); break;
    case kRowThru: setPair(Thru); break;
    case kRowTRLThru: setPair(TRLThru); break;
    case kRowTRLLine: setPair(TRLLine); break;
    default: break;
  }
}

// ---- counts

int TCalKit::CountPort(const PortClassTable& table, int port) const {
  CheckPort(port);
  // Counts subclasses, not different standards: one standard assigned to two subclasses counts
  // twice.
  return static_cast<int>(std::count_if(table[At(port)].begin(), table[At(port)].end(),
                                        [this](std::int32_t e) { return ValidOrNone(e) >= 0; }));
}

int TCalKit::CountPair(const PairClassTable& table) const {
  return static_cast<int>(
      std::count_if(table[0].begin(), table[0].end(), [this](std::int32_t e) { return ValidOrNone(e) >= 0; }));
}

int TCalKit::GetOpenCount(int port) const { return CountPort(Open, port); }
int TCalKit::GetShortCount(int port) const { return CountPort(Short, port); }
int TCalKit::GetLoadCount(int port) const { return CountPort(Load, port); }
int TCalKit::GetTRLReflCount(int port) const { return CountPort(TRLRefl, port); }

int TCalKit::GetThruCount(int port1, int port2) const {
  CheckDistinctPair(port1, port2);
  return CountPair(Thru);
}
int TCalKit::GetTRLThruCount(int port1, int port2) const {
  CheckDistinctPair(port1, port2);
  return CountPair(TRLThru);
}
int TCalKit::GetKnownThruCount(int port1, int port2) const {
  CheckDistinctPair(port1, port2);
  return static_cast<int>(std::count_if(Thru[0].begin(), Thru[0].end(), [this](std::int32_t e) {
    // Resolved first because GetStd raises for an index without a standard. Only thru and
    // data-based standards count here, so the result can be lower than GetThruCount.
    const int i = ValidOrNone(e);
    return i >= 0 && (GetStd(i).StdType == kStdThru || GetStd(i).StdType == kStdDataBased);
  }));
}
// Unlike the other pair counts, this one accepts equal ports.
int TCalKit::GetTRLLineCount(int port1, int port2) const {
  CheckPort(port1);
  CheckPort(port2);
  return CountPair(TRLLine);
}

}  // namespace orbel
