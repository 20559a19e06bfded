// The program's entry: the application, the default theme, the main window, the message loop.
#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "window/Themes.h"
#include "window/Unit1.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Orvane");
  // Lets the desktop (Wayland included) match the window to its menu entry.
  QGuiApplication::setDesktopFileName("test.kellbrook.Orvane");
  QApplication::setApplicationDisplayName("Orvane");
  try {
    orvane::ThemeKit::Apply(orvane::ThemeKit::DefaultName());
    orvane::TForm1 form;
    form.show();
    return QApplication::exec();
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, "Orvane", QString::fromUtf8(error.what()));
  } catch (...) {
    QMessageBox::critical(nullptr, "Orvane", QString());
  }
  return 0;
}
