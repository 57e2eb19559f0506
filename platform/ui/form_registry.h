#pragma once
// One object per window for the life of the process. Each window has an
// accessor that creates it on the first touch and loads it (Form_Load runs,
// the window stays hidden); after an unload the next touch loads it again:
//
//     Form5& Form5Window() { return zl::ui::Touch<Form5>(); }
//
// Window objects are never deleted while the program runs, so a nested loop
// that holds one (a play loop inside a click) can never see it disappear.
#include <QString>
#include <vector>

#include "platform/ui/form.h"

namespace zl::ui {

// Every window created so far, in order of creation.
const std::vector<Form*>& AllForms();
// The loaded ones, in order of creation (the program unloads them at its end).
std::vector<Form*> LoadedForms();
Form* FindForm(const QString& name);

template <typename T>
T*& FormSlot() {
    static T* slot = nullptr;
    return slot;
}

// Creates the window on first use and makes sure it is loaded.
template <typename T>
T& Touch() {
    T*& slot = FormSlot<T>();
    if (!slot) slot = new T();
    slot->Load();
    return *slot;
}

// The window if it was ever created, without loading it.
template <typename T>
T* Peek() {
    return FormSlot<T>();
}

template <typename T>
bool IsLoaded() {
    T* w = FormSlot<T>();
    return w && w->Loaded();
}

}  // namespace zl::ui
