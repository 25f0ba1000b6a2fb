#pragma once

#include <QStyledItemDelegate>

// Combo lists show rows of a fixed height.
class FixedRowDelegate : public QStyledItemDelegate
{
public:
    static constexpr int RowHeight = 20;

    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The port list shows each port's details in a column beside its name; the name alone is the
// item, and so what a choice puts into the field.
class PortItemDelegate : public FixedRowDelegate
{
public:
    static constexpr int DetailsRole = Qt::UserRole + 1;
    static constexpr int ColumnGap = 12;

    using FixedRowDelegate::FixedRowDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    static int textMargin(const QStyleOptionViewItem &option);
    // The details line up after the widest name of the list.
    static int detailsLeft(const QStyleOptionViewItem &option, const QModelIndex &index);
};
