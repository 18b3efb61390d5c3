// Data records as the in thread receives them from the module: 48-byte records, or 32-byte
// records of hardware family 1 widened to 48 bytes, read through every field accessor; and
// command bytes filtered for the control commands that survive a flush.
#include <algorithm>
#include <cstring>
#include <span>
#include <stdexcept>
#include <vector>

#include "fuzz_support.h"
#include "link/link_records.h"

namespace link_records_fuzzer {

using namespace orbel;

// A field accessor throws exactly when the field leaves the record.
template <typename Read>
void CheckField(std::size_t off, std::size_t n, Read read) {
  bool threw = false;
  try {
    read(off);
  } catch (const std::out_of_range&) {
    threw = true;
  }
  fuzz::Check(threw == (off + n > TReply::kSize), "a field outside the record is refused, one inside is read");
}

void ReadEveryField(const TReply& r, std::uint8_t probe) {
  r.PointIndex();
  r.SourcePort();
  r.ReceiverPort();
  r.IsControl();
  for (unsigned p = 0; p < 4; ++p) {
    r.TestWaveRe(p);
    r.TestWaveIm(p);
    r.RefWaveRe(p);
    r.RefWaveIm(p);
    r.VoltReading(p);
    r.GainFlag(p);
  }
  r.BigEndianTemperature(4);
  r.BigEndianTemperature(TReply::kSize - 2);
  const std::size_t off = probe % 64;
  CheckField(off, 1, [&](std::size_t o) { return r.U8(o); });
  CheckField(off, 2, [&](std::size_t o) { return r.U16(o); });
  CheckField(off, 4, [&](std::size_t o) { return r.U32(o); });
  CheckField(off, 4, [&](std::size_t o) { return r.F32(o); });
  CheckField(off, 2, [&](std::size_t o) { return r.BigEndianTemperature(o); });
}

ORBEL_FUZZ_TARGET(link_records, data, size) {
  if (size == 0) return;
  const bool family1 = data[0] & 1;
  const std::span<const std::uint8_t> wire(data + 1, size - 1);
  const std::size_t recordSize = ReplyWireSize(family1 ? 1 : 2);

  for (std::size_t off = 0; off + recordSize <= wire.size(); off += recordSize) {
    const std::uint8_t* rec = wire.data() + off;
    TReply r;
    if (family1) {
      r = WidenFamily1Record(std::span<const std::uint8_t, TReply::kFamily1Size>(rec, TReply::kFamily1Size));
      fuzz::Check(std::equal(rec, rec + 28, r.Bytes.begin()), "widening keeps the first 28 bytes");
      fuzz::Check(std::equal(rec + 20, rec + 28, r.Bytes.begin() + 28), "widening copies the reference wave");
      fuzz::Check(std::all_of(r.Bytes.begin() + 36, r.Bytes.end(), [](std::uint8_t b) { return b == 0; }),
                  "widening leaves the rest zero");
    } else {
      r = ReplyFromBytes(std::span<const std::uint8_t, TReply::kSize>(rec, TReply::kSize));
      fuzz::Check(std::equal(rec, rec + TReply::kSize, r.Bytes.begin()), "a record is read as it came");
    }
    ReadEveryField(r, rec[1]);
  }

  // The kept commands of raw bytes are those of the same bytes taken as whole records.
  TCommandList fromBytes;
  AppendKeptCommands(wire, fromBytes);
  std::vector<TCmdRequest> records(wire.size() / TCmdRequest::kSize);
  for (std::size_t i = 0; i < records.size(); ++i)
    std::memcpy(records[i].Bytes.data(), wire.data() + i * TCmdRequest::kSize, TCmdRequest::kSize);
  TCommandList fromRecords;
  AppendKeptCommands(records, fromRecords);
  fuzz::Check(fromBytes == fromRecords, "kept commands are the same from bytes and from records");
  for (const TCmdRequest& c : fromBytes) fuzz::Check(IsKeptControlCode(c.Code()), "only kept codes are kept");

  if (wire.size() >= 2) {
    const std::uint16_t sequence = wire::GetU16(wire.data());
    const TCmdRequest marker = MakeResyncMarker(sequence);
    fuzz::Check(marker.Code() == cmd::ResyncMarker && marker.U16(2) == sequence, "a marker carries its sequence");
  }
}

}  // namespace link_records_fuzzer
