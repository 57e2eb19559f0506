#pragma once
// The on-screen message box behind zl::ui::MessageBox.

namespace zl::ui {

// Makes every MessageBox without a test hook show a modal QMessageBox with
// the style's icon, buttons and default button. Closing the box activates
// the window it was opened from (the owner, else the active one) at once.
void InstallMessageBoxDialog();

}  // namespace zl::ui
