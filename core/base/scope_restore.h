#pragma once
// A flag that a procedure sets for its own duration (Busy, the scroll bar's
// "the player moves me" flag ...) must be put back on every way out, an early
// return included:
//
//     ScopedValue<int16_t> quiet(m.SuppressScrollRedraw, -1);
//
// sets the field now and gives it back the value it had when the scope ends.
#include <utility>

namespace zl {

template <typename T>
class ScopedValue {
public:
    ScopedValue(T& field, T value) : field_(field), saved_(std::exchange(field, std::move(value))) {}
    ~ScopedValue() { field_ = std::move(saved_); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& field_;
    T saved_;
};

}  // namespace zl
