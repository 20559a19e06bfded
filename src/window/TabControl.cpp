/*
 * Builds the main tab control: a row of mixed widgets above a stack of pages. Every row widget
 * gets an index in items_. Tab buttons go into an exclusive button group under that same index,
 * and pageOfTab_ maps the index to the page that SetActiveTabIndex shows. Clicking a tab reaches
 * SetActiveTabIndex through the group's idClicked signal.
 */
#include "window/TabControl.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace orvane {

namespace {

// Holds the tab row at its natural width at least: in a narrow window the row runs past the
// right edge and is cut there, instead of its boxes and tabs being pushed over each other.
class RowClip : public QWidget {
 public:
  explicit RowClip(QWidget* parent) : QWidget(parent) {}
  void SetRow(QWidget* row) { row_ = row; }
  QSize sizeHint() const override { return row_->sizeHint(); }
  QSize minimumSizeHint() const override { return QSize(0, row_->minimumSizeHint().height()); }

 protected:
  void resizeEvent(QResizeEvent*) override { PlaceRow(); }
  bool event(QEvent* event) override {
    if (event->type() == QEvent::LayoutRequest) {
      // A change in the row's hints sends this event, so the clip's own hints and the row's
      // geometry follow it.
      updateGeometry();
      PlaceRow();
    }
    return QWidget::event(event);
  }

 private:
  void PlaceRow() {
    // The row never gets narrower than its minimum hint; any width beyond the clip is cut off at
    // the right.
    row_->setGeometry(0, 0, std::max(width(), row_->minimumSizeHint().width()), height());
  }
  QWidget* row_ = nullptr;
};

}  // namespace

TabControl::TabControl(QWidget* parent)
    : QWidget(parent),
      clip_(new RowClip(this)),
      row_(new QWidget(clip_)),
      rowLayout_(new QHBoxLayout(row_)),
      pages_(new QStackedWidget(this)),
      tabs_(new QButtonGroup(this)) {
  static_cast<RowClip*>(clip_)->SetRow(row_);
  // Ignored width lets the window shrink below the row's width, and the clip then cuts the row.
  clip_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  row_->setObjectName("MainTabsRow");
  rowLayout_->setContentsMargins(4, 2, 4, 2);
  rowLayout_->setSpacing(2);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(clip_);
  layout->addWidget(pages_, 1);
  tabs_->setExclusive(true);
  connect(tabs_, &QButtonGroup::idClicked, this, &TabControl::SetActiveTabIndex);
}

int TabControl::AddItem(QWidget* item) {
  rowLayout_->addWidget(item, 0, Qt::AlignVCenter);
  items_.push_back(item);
  return ItemCount() - 1;
}

int TabControl::AddSeparator(const QString& name) {
  auto* line = new QFrame(row_);
  line->setObjectName(name);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setFixedHeight(18);
  return AddItem(line);
}

int TabControl::AddSpacer(const QString& name) {
  auto* spacer = new QWidget(row_);
  spacer->setObjectName(name);
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // Added directly with stretch 1, so the spacer takes the row's spare width and pushes later
  // items to the right.
  items_.push_back(spacer);
  rowLayout_->addWidget(spacer, 1);
  return ItemCount() - 1;
}

int TabControl::AddTab(QToolButton* tab, QWidget* page) {
  tab->setCheckable(true);
  tab->setAutoRaise(true);
  tab->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  const int index = AddItem(tab);
  tabs_->addButton(tab, index);
  pages_->addWidget(page);
  // Pages are keyed by item index, not by stack position, since separators and boxes also take
  // indexes.
  pageOfTab_[index] = page;
  // The first tab added becomes active.
  if (pageOfTab_.size() == 1) SetActiveTabIndex(index);
  return index;
}

int TabControl::ActiveTabIndex() const { return tabs_->checkedId(); }

void TabControl::SetActiveTabIndex(int index) {
  const auto page = pageOfTab_.find(index);
  if (page == pageOfTab_.end()) return;
  tabs_->button(index)->setChecked(true);
  // Selecting the tab already shown checks its button but emits no change.
  if (pages_->currentWidget() == page->second) return;
  pages_->setCurrentWidget(page->second);
  emit ActiveTabChanged(index);
}

QWidget* TabControl::Item(int index) const {
  return index >= 0 && index < ItemCount() ? items_[static_cast<size_t>(index)] : nullptr;
}

}  // namespace orvane
