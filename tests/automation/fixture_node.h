/*
 * Implements an automation node whose state is a few public fields, so that a test can set or
 * inspect them directly beside the calls it makes. The getters test the out pointer first and
 * return E_POINTER without writing, and the puts store their value and return S_OK. Work that can
 * throw runs inside Guard.
 */
#pragma once
// The class behind the test library's node interface: plain fields in place of a model, a
// member that fails on request, and a child getter from the generated base.
#include <string>
#include <vector>

#include "automation/com_text.h"
#include "automation/variant_to_double_vector.h"
#include "fixture_library.h"

namespace orbel::automation {

class TTestNodeImpl final : public TTestNodeImplBase {
public:
  com::HRESULT get_Level(double* value) override {
    if (!value) return com::E_POINTER;
    *value = level;
    return com::S_OK;
  }
  com::HRESULT put_Level(double value) override {
    level = value;
    return com::S_OK;
  }
  // Reads the second stored index, so the node must have been reached through a getter that stored
  // at least two.
  com::HRESULT get_Count(std::int32_t* value) override {
    if (!value) return com::E_POINTER;
    *value = static_cast<std::int32_t>(Indices()[1]);  // the index the Child getter stored
    return com::S_OK;
  }
  // Gives 1 for true, not the usual -1 of an automation boolean.
  com::HRESULT get_Enabled(std::int16_t* value) override {
    if (!value) return com::E_POINTER;
    *value = enabled ? 1 : 0;
    return com::S_OK;
  }
  // Any value but 0 counts as true, so -1 is stored as true and reads back as 1.
  com::HRESULT put_Enabled(std::int16_t value) override {
    enabled = value != 0;
    return com::S_OK;
  }
  com::HRESULT Fail(std::int32_t number, const com::Bstr& message) override {
    return Guard([&]() -> com::HRESULT { throw EAbort(BstrToUtf8(message), number); });
  }
  com::HRESULT get_Scaled(std::int32_t factor, double* value) override {
    if (!value) return com::E_POINTER;
    *value = level * factor;
    return com::S_OK;
  }
  com::HRESULT get_Label(com::Bstr* value) override {
    if (!value) return com::E_POINTER;
    *value = label;
    return com::S_OK;
  }
  com::HRESULT put_Label(const com::Bstr& value) override {
    label = value;
    return com::S_OK;
  }
  com::HRESULT Store(const com::Variant& values) override {
    return Guard([&] {
      VariantToDoubleVector(values, stored);
      return com::S_OK;
    });
  }
  // a is converted to double before the addition, so a large a cannot overflow an integer.
  com::HRESULT get_Sum(std::int32_t a, double b, double* value) override {
    if (!value) return com::E_POINTER;
    *value = a + b;
    return com::S_OK;
  }

  double level = 0.0;
  bool enabled = false;
  com::Bstr label;
  std::vector<double> stored;
};

}  // namespace orbel::automation
