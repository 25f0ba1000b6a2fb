#pragma once

#include <QStyledItemDelegate>

// Edits a plan's cell in a line, checked at every key as a run would check the plan with it: a
// text that is no value (or a duplicate) turns the line red at once, and the line's tip and
// screen-reader description say why. Nothing typed is changed. An empty cell shows what it will
// take, in the placeholder's look, so that it is not read as a value typed.
class PlanCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
