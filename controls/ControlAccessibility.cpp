// Accessible interfaces of the hyperlink label and of the radio group's items.
#include "ControlAccessibility.h"

#include "ASLink.h"
#include "RadioGroup.h"

#include <QAccessibleWidget>
#include <QRadioButton>

namespace quorvel {
namespace {

// A drawn label that opens an address: a link named by its text, described by its address, pressable.
class TASLinkAccessible : public QAccessibleWidget
{
public:
    explicit TASLinkAccessible(TASLink* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override
    {
        const TASLink* link = static_cast<const TASLink*>(widget());
        switch (kind) {
        case QAccessible::Name:
            if (!link->accessibleName().isEmpty())
                return link->accessibleName();
            return QString(link->caption()).remove(QLatin1Char('&'));
        case QAccessible::Description:
        case QAccessible::Value:
            if (kind == QAccessible::Description && !link->accessibleDescription().isEmpty())
                return link->accessibleDescription();
            return link->BuildAddress();
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override
    {
        if (action == pressAction() && widget()->isEnabled())
            static_cast<TASLink*>(widget())->Press();
    }
};

// The group keeps its items free of Qt's auto-exclusion so that "none" stays possible; Qt would then
// announce them as check boxes. They are radio items of one group.
class TRadioItemAccessible : public QAccessibleWidget
{
public:
    explicit TRadioItemAccessible(QRadioButton* item) : QAccessibleWidget(item, QAccessible::RadioButton) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const QRadioButton*>(widget())->text().remove(QLatin1Char('&'));
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = static_cast<const QRadioButton*>(widget())->isChecked();
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override
    {
        if (action == pressAction() && widget()->isEnabled())
            static_cast<QRadioButton*>(widget())->click();
    }
};

QAccessibleInterface* ControlAccessibilityFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("quorvel::TASLink"))
        return new TASLinkAccessible(static_cast<TASLink*>(object));
    if (className == QLatin1String("QRadioButton") && qobject_cast<TRadioGroup*>(object->parent()) != nullptr)
        return new TRadioItemAccessible(static_cast<QRadioButton*>(object));
    return nullptr;
}

} // namespace

void InstallControlAccessibility()
{
    // Installing the same factory again is a no-op.
    QAccessible::installFactory(&ControlAccessibilityFactory);
}

} // namespace quorvel
