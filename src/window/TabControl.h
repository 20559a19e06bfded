// MainTabs: a tab control whose tab row also carries the search controls. Every item of the
// row has an index (tabs, labels, boxes, separators, the spacer), and the active tab is
// reported by its item index.
#pragma once

#include <QWidget>
#include <map>
#include <vector>

class QButtonGroup;
class QHBoxLayout;
class QStackedWidget;
class QToolButton;

namespace orvane {

class TabControl : public QWidget {
  Q_OBJECT
 public:
  explicit TabControl(QWidget* parent = nullptr);

  // Each returns the new item's index.
  int AddItem(QWidget* item);
  int AddSeparator(const QString& name);
  int AddSpacer(const QString& name);
  // A checkable tab button showing page when it is the active tab.
  int AddTab(QToolButton* tab, QWidget* page);

  int ActiveTabIndex() const;
  // Indexes that are not tabs are ignored.
  void SetActiveTabIndex(int index);
  QWidget* Item(int index) const;
  int ItemCount() const { return static_cast<int>(items_.size()); }

 signals:
  void ActiveTabChanged(int index);

 private:
  QWidget* clip_;
  QWidget* row_;
  QHBoxLayout* rowLayout_;
  QStackedWidget* pages_;
  QButtonGroup* tabs_;
  std::vector<QWidget*> items_;
  std::map<int, QWidget*> pageOfTab_;
};

}  // namespace orvane
