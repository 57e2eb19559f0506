#pragma once
// An indexed set of controls of one kind, as the windows declare them
// (`Cmd2` 1..15, `Resizer` 0..7). Members may be missing: lookups of a missing
// index give nullptr, and the loops skip it silently, as the handlers expect
// ("for i = 1 to 17 ... missing members skipped").
#include <QString>
#include <map>
#include <vector>

#include "platform/ui/control.h"

namespace zl::ui {

class Form;

class ControlArrayBase {
public:
    virtual ~ControlArrayBase() = default;
    virtual Control* ControlAt(int index) const = 0;
    virtual std::vector<int> Indexes() const = 0;
    const QString& Name() const { return name_; }

protected:
    ControlArrayBase() = default;
    // Makes the array findable by name on its window (see Form::NamedArray).
    ControlArrayBase(Form* owner, const QString& name);
    QString name_;
};

template <typename T>
class ControlArray : public ControlArrayBase {
public:
    ControlArray() = default;
    ControlArray(Form* owner, const QString& name) : ControlArrayBase(owner, name) {}

    // The member at `index`, or nullptr when there is none.
    T* operator()(int index) const {
        const auto it = members_.find(index);
        return it == members_.end() ? nullptr : it->second;
    }
    Control* ControlAt(int index) const override { return (*this)(index); }
    bool Exists(int index) const { return members_.count(index) != 0; }
    int Count() const { return static_cast<int>(members_.size()); }
    // Lowest and highest index; 0 and -1 for an empty array.
    int LBound() const { return members_.empty() ? 0 : members_.begin()->first; }
    int UBound() const { return members_.empty() ? -1 : members_.rbegin()->first; }
    std::vector<int> Indexes() const override {
        std::vector<int> out;
        for (const auto& [i, c] : members_) out.push_back(i);
        return out;
    }

    // Puts `control` at `index` (replacing a member there) and tells the
    // control its index.
    T* Add(int index, T* control) {
        if (!control) return nullptr;
        control->SetIndex(index);
        if (!name_.isEmpty()) control->SetName(name_);
        members_[index] = control;
        return control;
    }
    // Forgets the member (the control itself stays with its window).
    void Remove(int index) { members_.erase(index); }

    // Calls f(index, control) for every present member with first <= index
    // <= last, in index order.
    template <typename F>
    void ForRange(int first, int last, F f) const {
        for (auto it = members_.lower_bound(first); it != members_.end() && it->first <= last; ++it)
            f(it->first, *it->second);
    }
    template <typename F>
    void ForEach(F f) const {
        for (const auto& [i, c] : members_) f(i, *c);
    }

    auto begin() const { return members_.begin(); }
    auto end() const { return members_.end(); }

private:
    std::map<int, T*> members_;
};

}  // namespace zl::ui
