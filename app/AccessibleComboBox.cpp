/*
 * Answers accessibility queries for combo boxes, keeping a field's name apart from its value.
 * install() hands Qt a factory, and the factory wraps a combo in the interface that Qt then asks
 * for texts and actions. What the interface does not answer itself goes on to QAccessibleWidget.
 */
#include "app/AccessibleComboBox.h"

#include <QComboBox>

namespace {

QAccessibleInterface *namedComboBoxes(const QString &className, QObject *object)
{
    auto *box = qobject_cast<QComboBox *>(object);
    // Qt offers an object's class names from its own class up through its bases, so a subclass of
    // QComboBox is served under this name too.
    if (className != QLatin1String("QComboBox") || !box)
        return nullptr;
    return new AccessibleComboBox(box);
}

} // namespace

AccessibleComboBox::AccessibleComboBox(QWidget *box)
    : QAccessibleWidget(box, QAccessible::ComboBox)
{ }

QComboBox *AccessibleComboBox::comboBox() const
{
    return static_cast<QComboBox *>(widget());
}

QString AccessibleComboBox::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        // A combo nobody named is still heard by its text.
        if (!comboBox()->accessibleName().isEmpty())
            return comboBox()->accessibleName();
        return comboBox()->currentText();
    case QAccessible::Value:
        return comboBox()->currentText();
    default:
        return QAccessibleWidget::text(t);
    }
}

QStringList AccessibleComboBox::actionNames() const
{
    return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
}

void AccessibleComboBox::doAction(const QString &actionName)
{
    if (actionName == showMenuAction())
        comboBox()->showPopup();
    else
        QAccessibleWidget::doAction(actionName);
}

void AccessibleComboBox::install()
{
    // A local static is initialised once, so repeated calls register the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(namedComboBoxes);
        return true;
    }();
    Q_UNUSED(installed);
}
