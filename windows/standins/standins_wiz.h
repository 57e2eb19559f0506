#pragma once
// Stand-in for the tutorial window `Wiz`, until the real window is built.
// It keeps the class name, the accessor and the members the rest of the
// program uses: loading sets TutorialOpen and writes the missing sample
// songs, unloading clears the flag. Calls are logged.
#include "windows/standins/standins_base.h"

namespace zl {

class Wiz : public StandInForm {
public:
    Wiz();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
};

// The one tutorial window, loaded (hidden) on first touch.
Wiz& wiz();

}  // namespace zl
