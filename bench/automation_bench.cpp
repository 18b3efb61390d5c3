// The automation frame's two hot paths, each beside its floor in the same run:
// - Invoke of a trivial property get by DISPID (argument checks, the member table, the thunk,
//   the result value) beside a direct virtual call of the same member; target: at least
//   1 million Invoke gets a second;
// - VariantToDoubleVector of a 400002-element R8 array beside a plain copy of the same bytes
//   into a reused vector; target: within 3x of the copy.
// Medians over repetitions, real time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "automation/root_object.h"
#include "automation/type_library.h"
#include "automation/variant_to_double_vector.h"
#include "bench/median_collector.h"
#include "platform/com/safe_array.h"
#include "platform/com/type_library_lookup.h"

namespace {

using namespace orbel;
using namespace orbel::automation;

// A node whose member does nothing but answer: what is measured is the way to it.
class TrivialPowerNode final : public TSCPI_SOURce_POWerImplBase {
public:
  com::HRESULT get_CENTer(double* value) override {
    if (!value) return com::E_POINTER;
    *value = center;
    return com::S_OK;
  }
  // The other members are not measured.
  com::HRESULT put_CENTer(double) override { return com::E_NOTIMPL; }
  com::HRESULT get_SPAN(double*) override { return com::E_NOTIMPL; }
  com::HRESULT put_SPAN(double) override { return com::E_NOTIMPL; }
  com::HRESULT get_STARt(double*) override { return com::E_NOTIMPL; }
  com::HRESULT put_STARt(double) override { return com::E_NOTIMPL; }
  com::HRESULT get_STOP(double*) override { return com::E_NOTIMPL; }
  com::HRESULT put_STOP(double) override { return com::E_NOTIMPL; }
  double center = 1.5;
};

com::ComPtr<ISCPI_SOURce_POWer> NewTrivialNode() {
  auto node = std::make_unique<TrivialPowerNode>();
  void* object = nullptr;
  node->QueryInterface(ISCPI_SOURce_POWer::kIid, &object);
  node.release();
  return com::ComPtr<ISCPI_SOURce_POWer>::Adopt(static_cast<ISCPI_SOURce_POWer*>(object));
}

void RegisterLibrary() {
  static const bool registered = [] {
    com::RegisterTypeLibrary(kLibidOrbelLib, 1, 0, std::string(ORBEL_SOURCE_DIR) + "/automation/TYPELIB.txt");
    return true;
  }();
  (void)registered;
}

void InvokeGetByDispId(benchmark::State& state) {
  RegisterLibrary();
  const auto node = NewTrivialNode();
  com::DispParams none;
  com::Variant result;
  for (auto _ : state) {
    const com::HRESULT hr = node->Invoke(1, com::kNullGuid, 0, com::kDispatchPropertyGet, &none, &result, nullptr, nullptr);
    benchmark::DoNotOptimize(hr);
    benchmark::DoNotOptimize(result);
  }
  if (result.R8Value() != 1.5) state.SkipWithError("Invoke did not reach the member");
}
BENCHMARK(InvokeGetByDispId)->UseRealTime();

void DirectVirtualGet(benchmark::State& state) {
  const auto node = NewTrivialNode();
  ISCPI_SOURce_POWer* volatile target = node.Get();  // the call stays virtual
  double value = 0;
  for (auto _ : state) {
    const com::HRESULT hr = target->get_CENTer(&value);
    benchmark::DoNotOptimize(hr);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(DirectVirtualGet)->UseRealTime();

constexpr std::size_t kElements = 400002;

const com::Variant& LargeArray() {
  static const com::Variant array = [] {
    std::vector<double> values(kElements);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = 0.5 * static_cast<double>(i);
    return com::Variant::Array(std::make_shared<const com::SafeArray>(com::SafeArray::OfDoubles(values)));
  }();
  return array;
}

void ConvertLargeArray(benchmark::State& state) {
  const com::Variant& array = LargeArray();
  std::vector<double> out;
  for (auto _ : state) {
    VariantToDoubleVector(array, out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  if (out.size() != kElements) state.SkipWithError("wrong element count");
}
BENCHMARK(ConvertLargeArray)->UseRealTime();

void CopyLargeArray(benchmark::State& state) {
  const com::SafeArray& array = *LargeArray().ArrayValue();
  std::vector<double> out;
  for (auto _ : state) {
    out.resize(kElements);
    array.CopyDoubles(0, out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(CopyLargeArray)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const orbel::bench::RowTimes ns = orbel::bench::RunForMedians(argc, argv, "9");
  const auto at = [&](const char* name) {
    const auto it = ns.find(std::string(name) + "/real_time");
    return it == ns.end() ? 0.0 : it->second;
  };
  const double invoke = at("InvokeGetByDispId");
  const double direct = at("DirectVirtualGet");
  const double convert = at("ConvertLargeArray");
  const double copy = at("CopyLargeArray");
  std::printf("\n%-34s %14s %14s %10s\n", "path", "median", "floor", "ratio");
  if (invoke > 0 && direct > 0) {
    std::printf("%-34s %11.1f ns %11.1f ns %10.1f   %.2f M gets/s (target >= 1)\n", "Invoke get by DISPID", invoke,
                direct, invoke / direct, 1e3 / invoke);
  }
  if (convert > 0 && copy > 0) {
    std::printf("%-34s %11.0f us %11.0f us %10.2f   (target <= 3)\n", "VariantToDoubleVector 400002 R8",
                convert / 1e3, copy / 1e3, convert / copy);
  }
  return orbel::bench::ExitStatus(ns);
}
