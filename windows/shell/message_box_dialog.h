#pragma once
// The on-screen message box behind zl::ui::MessageBox.

namespace zl::ui {

// Makes every MessageBox without a test hook show a modal QMessageBox with
// the style's icon, buttons and default button.
void InstallMessageBoxDialog();

}  // namespace zl::ui
