// The radio group: builds one radio button per item and lays them out in equal columns.
#include "RadioGroup.h"

#include "ControlAccessibility.h"

#include <QKeyEvent>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace quorvel {

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent)
{
    InstallControlAccessibility();
}

void TRadioGroup::setItems(const QStringList& items)
{
    if (items == items_) {
        return;
    }
    items_ = items;
    RebuildButtons();
}

void TRadioGroup::setColumns(int columns)
{
    columns = qMax(1, columns);
    if (columns == columns_) {
        return;
    }
    columns_ = columns;
    ArrangeButtons();
}

QRadioButton* TRadioGroup::button(int index) const
{
    return index >= 0 && index < buttons_.size() ? buttons_.at(index) : nullptr;
}

void TRadioGroup::setItemIndex(int index)
{
    index = qBound(-1, index, static_cast<int>(buttons_.size()) - 1);
    if (index == itemIndex_) {
        return;
    }
    const bool hadFocus = isAncestorOf(focusWidget()) && focusWidget()->hasFocus();
    itemIndex_ = index;
    for (int i = 0; i < buttons_.size(); ++i) {
        buttons_.at(i)->setChecked(i == index);
    }
    UpdateTabStop();
    if (hadFocus && button(index) != nullptr) {
        button(index)->setFocus(Qt::OtherFocusReason);
    }
    emit itemIndexChanged(index);
}

void TRadioGroup::RebuildButtons()
{
    qDeleteAll(buttons_);
    buttons_.clear();
    for (int i = 0; i < items_.size(); ++i) {
        auto* radio = new QRadioButton(items_.at(i), this);
        // The group keeps the selection itself, so that "none" stays possible.
        radio->setAutoExclusive(false);
        radio->installEventFilter(this);
        connect(radio, &QRadioButton::clicked, this, [this, i] {
            // A click on the selected item leaves it selected.
            button(i)->setChecked(true);
            setItemIndex(i);
        });
        radio->show();
        buttons_.append(radio);
    }
    const int kept = itemIndex_;
    itemIndex_ = -1;
    setItemIndex(kept);
    UpdateTabStop();
    ArrangeButtons();
}

void TRadioGroup::ArrangeButtons()
{
    if (buttons_.isEmpty()) {
        return;
    }
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect inner =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this);
    const int rows = (static_cast<int>(buttons_.size()) + columns_ - 1) / columns_;
    const int columnWidth = inner.width() / columns_;
    const int rowHeight = inner.height() / rows;
    for (int i = 0; i < buttons_.size(); ++i) {
        const int column = i / rows;
        const int row = i % rows;
        QRadioButton* radio = buttons_.at(i);
        const int height = qMin(rowHeight, radio->sizeHint().height());
        radio->setGeometry(inner.left() + column * columnWidth + 4,
                           inner.top() + row * rowHeight + (rowHeight - height) / 2, columnWidth - 4, height);
    }
}

void TRadioGroup::UpdateTabStop()
{
    const int stop = itemIndex_ >= 0 ? itemIndex_ : 0;
    for (int i = 0; i < buttons_.size(); ++i) {
        buttons_.at(i)->setFocusPolicy(i == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void TRadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    ArrangeButtons();
}

bool TRadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && !buttons_.isEmpty()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        int step = 0;
        if (key == Qt::Key_Right || key == Qt::Key_Down) {
            step = 1;
        } else if (key == Qt::Key_Left || key == Qt::Key_Up) {
            step = -1;
        }
        if (step != 0) {
            const int count = static_cast<int>(buttons_.size());
            const int from = itemIndex_ >= 0 ? itemIndex_ : 0;
            setItemIndex((from + step + count) % count);
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace quorvel
