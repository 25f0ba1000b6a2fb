#pragma once

#include <QAccessibleWidget>

class QComboBox;

// A combo box as a screen reader sees it: named by its accessible name (what the field is) and
// valued by its text, so that two combos showing the same value do not sound alike. Qt's own
// interface names a combo by its current text on this platform.
class AccessibleComboBox : public QAccessibleWidget
{
public:
    explicit AccessibleComboBox(QWidget *box);

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    // Serves every combo box; installed once, before the first combo is made.
    static void install();

private:
    QComboBox *comboBox() const;
};
