// The file-manager verb "Search for subtitles..." as the Options tab switches it on and off.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "desktop/ShellIntegration.h"
#include "platform/XdgPaths.h"
#include "window/Unit1.h"
#include "window/Utf8.h"

namespace orvane {

// Writes the verb again even when nothing changed, so that a program moved to another folder
// is found again. Whatever fails stays unreported: the verb is a convenience.
void TForm1::CheckAddShellintegrationClick() {
  const bool add = CheckAddShellintegration->isChecked();
  LblIntegration1->setEnabled(add);
  LblIntegration2->setEnabled(add);
  ApplyShellIntegration(Bytes(EditShellFileTypes->text()), !add, ProgramPath());
}

void TForm1::ConnectShellHandlers() {
  connect(CheckAddShellintegration, &QCheckBox::clicked, this,
          &TForm1::CheckAddShellintegrationClick);
}

}  // namespace orvane
