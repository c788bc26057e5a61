// TRadioGroup: a captioned box of radio items in columns, with one selected item or none.
#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QRadioButton;

namespace quorvel {

// The box is a single stop in the Tab chain (the selected item, or the first when none is selected);
// the arrow keys move the selection, as in a native radio group.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    QStringList items() const { return items_; }
    void setItems(const QStringList& items);
    int columns() const { return columns_; }
    void setColumns(int columns);

    int itemIndex() const { return itemIndex_; }
    // Below -1 means none, past the end means the last item.
    void setItemIndex(int index);
    QRadioButton* button(int index) const;

signals:
    // After every change of the selection, by a click or by setItemIndex.
    void itemIndexChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RebuildButtons();
    void ArrangeButtons();
    void UpdateTabStop();

    QStringList items_;
    QList<QRadioButton*> buttons_;
    int columns_ = 1;
    int itemIndex_ = -1;
};

} // namespace quorvel
