// Every file dialog of the window goes through here, so a test can answer the next ones in
// advance instead of running a modal loop.
#pragma once

#include <QFileDialog>
#include <QString>
#include <deque>
#include <functional>
#include <optional>

namespace orvane {

// Qt's own (non-native) file dialog, whose confirmation the owner may refuse (the dialog then
// stays open) and which tells its owner when it is shown and when it goes away, however that
// happens: confirmed, cancelled, closed or destroyed.
class CheckedFileDialog : public QFileDialog {
 public:
  CheckedFileDialog(QWidget* parent, const QString& caption);
  ~CheckedFileDialog() override;

  std::function<bool(const QString& path)> canClose;  // asked before a confirmation closes
  std::function<void()> shown;                        // once, as the dialog first shows
  std::function<void()> closing;                      // once, before the dialog goes away

  // The file-name box's text.
  QString FileNameText() const;
  QString ChosenPath() const;

  void accept() override;
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void NotifyClosing();

  bool shownOnce_ = false;
  bool closed_ = false;
};

class FileDialogs {
 public:
  using Step = std::function<void(CheckedFileDialog& dialog)>;

  // The next dialog is confirmed with this path, through its close check as a click would.
  void setNextFileName(const QString& path);
  // The next dialog is cancelled.
  void setNextCancel();
  // A step of the test's own, acting on the open dialog (shown, but not modal). A dialog's
  // run ends as soon as it closes; when the queued steps run out first, it is cancelled.
  void addNextStep(Step step);
  bool hasQueuedSteps() const { return !steps_.empty(); }

  // Runs the dialog: modal, or through the queued steps when there are any. The chosen path,
  // or nothing when the dialog was cancelled.
  std::optional<QString> Run(CheckedFileDialog& dialog);

  // Which dialog ran last (its object name), and the file-name box's first text.
  QString lastDialogName() const { return lastDialogName_; }
  QString lastProposedName() const { return lastProposedName_; }
  int shownCount() const { return count_; }

 private:
  std::optional<QString> RunSteps(CheckedFileDialog& dialog);

  std::deque<Step> steps_;
  QString lastDialogName_;
  QString lastProposedName_;
  int count_ = 0;
};

}  // namespace orvane
