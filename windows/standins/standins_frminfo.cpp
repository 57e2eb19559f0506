#include "windows/standins/standins_frminfo.h"

namespace zl {

FrmInfo::FrmInfo() : StandInForm("frminfo", "Info") {}

FrmInfo& frminfo() { return ui::Touch<FrmInfo>(); }

void CloseInfoPopup() {
    if (ui::IsLoaded<FrmInfo>()) ui::Peek<FrmInfo>()->Unload();
}

}  // namespace zl
