#pragma once
// A field set for the length of a scope: the guard stores the old value,
// sets the new one and puts the old one back when the scope ends, on every
// way out (an early return included). Flags such as Busy or InResize are set
// this way, so no path can leave them set; a nested guard on the same field
// gives back what the outer one set.
#include <utility>

namespace zl {

template <class T>
class ScopedValue {
public:
    ScopedValue(T& field, T value) : field_(field), old_(std::move(field)) { field_ = std::move(value); }
    ~ScopedValue() { field_ = std::move(old_); }

    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& field_;
    T old_;
};

}  // namespace zl
