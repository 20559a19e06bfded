/*
 * Runs file dialogs. CheckedFileDialog is a widget-based dialog that lets a canClose check veto
 * acceptance, reports its first show, and calls closing once. FileDialogs normally runs it
 * modally; when steps are queued, it shows the dialog non-modally and applies those steps to it
 * instead.
 */
#include "window/FileDialogs.h"

#include <QLineEdit>

namespace orvane {

CheckedFileDialog::CheckedFileDialog(QWidget* parent, const QString& caption)
    : QFileDialog(parent, caption) {
  // The widget-based dialog is the one that can carry a panel of the program's own.
  setOption(QFileDialog::DontUseNativeDialog);
}

// A panel borrowed from the owner is handed back while it is still alive: the base class
// destructor deletes every child.
CheckedFileDialog::~CheckedFileDialog() { NotifyClosing(); }

QString CheckedFileDialog::FileNameText() const {
  // The widget-based dialog's own name box, found by its object name; gives an empty string if
  // absent.
  const auto* box = findChild<QLineEdit*>("fileNameEdit");
  return box != nullptr ? box->text() : QString();
}

// value(0) yields an empty string when nothing is selected.
QString CheckedFileDialog::ChosenPath() const { return selectedFiles().value(0); }

void CheckedFileDialog::accept() {
  // A refusal leaves the dialog open.
  if (canClose && !canClose(ChosenPath())) return;
  QFileDialog::accept();
}

void CheckedFileDialog::done(int result) {
  NotifyClosing();
  QFileDialog::done(result);
}

void CheckedFileDialog::showEvent(QShowEvent* event) {
  QFileDialog::showEvent(event);
  // The flag keeps shown to the first show only, not later re-shows.
  if (shownOnce_) return;
  shownOnce_ = true;
  if (shown) shown();
}

void CheckedFileDialog::NotifyClosing() {
  // Both done and the destructor call this, so the flag keeps closing to one call.
  if (closed_) return;
  closed_ = true;
  if (closing) closing();
}

void FileDialogs::setNextFileName(const QString& path) {
  steps_.push_back([path](CheckedFileDialog& dialog) {
    dialog.selectFile(path);
    dialog.accept();
  });
}

void FileDialogs::setNextCancel() {
  steps_.push_back([](CheckedFileDialog& dialog) { dialog.reject(); });
}

void FileDialogs::addNextStep(Step step) { steps_.push_back(std::move(step)); }

std::optional<QString> FileDialogs::Run(CheckedFileDialog& dialog) {
  ++count_;
  lastDialogName_ = dialog.objectName();
  lastProposedName_ = dialog.FileNameText();
  // The count and names are recorded for scripted runs too.
  if (!steps_.empty()) return RunSteps(dialog);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.ChosenPath();
}

std::optional<QString> FileDialogs::RunSteps(CheckedFileDialog& dialog) {
  bool finished = false;
  int result = QDialog::Rejected;
  const auto connection =
      QObject::connect(&dialog, &QDialog::finished, [&finished, &result](int code) {
        finished = true;
        result = code;
      });
  dialog.show();
  // Steps left over once the dialog finishes stay queued for the next Run.
  while (!finished && !steps_.empty()) {
    const Step step = std::move(steps_.front());
    steps_.pop_front();
    step(dialog);
  }
  // A dialog the steps left open is closed and treated as rejected.
  if (!finished) dialog.reject();
  // The lambda holds references to locals of this call, so it must not outlive it.
  QObject::disconnect(connection);
  if (result != QDialog::Accepted) return std::nullopt;
  return dialog.ChosenPath();
}

}  // namespace orvane
