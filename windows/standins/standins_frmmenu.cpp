#include "windows/standins/standins_frmmenu.h"

namespace zl {

Frmmenu::Frmmenu() : StandInForm("Frmmenu", "Menus") {}

void Frmmenu::Command1_Click() { Note("Command1_Click"); }
void Frmmenu::Command2_Click() { Note("Command2_Click"); }
void Frmmenu::Command3_Click() { Note("Command3_Click"); }
void Frmmenu::Command4_Click() { Note("Command4_Click"); }
void Frmmenu::Command5_Click() { Note("Command5_Click"); }

Frmmenu& frmmenu() { return ui::Touch<Frmmenu>(); }

}  // namespace zl
