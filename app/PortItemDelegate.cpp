#include "app/PortItemDelegate.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

QSize FixedRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(), RowHeight};
}

QSize PortItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = FixedRowDelegate::sizeHint(option, index);
    const QString details = index.data(DetailsRole).toString();
    // A row without details keeps the base width. With a margin of 3, a widest name of 60 and a
    // gap of 12, details start at 75, and their own width plus one more margin is added.
    if (!details.isEmpty())
        size.setWidth(detailsLeft(option, index) + option.fontMetrics.horizontalAdvance(details)
                      + textMargin(option));
    return size;
}

void PortItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    FixedRowDelegate::paint(painter, option, index);
    const QString details = index.data(DetailsRole).toString();
    if (details.isEmpty())
        return;
    QRect column = option.rect;
    column.setLeft(option.rect.left() + detailsLeft(option, index));
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // The view's painter goes on to other rows, so the font and pen set here must not outlast this
    // one.
    painter->save();
    painter->setFont(option.font);
    painter->setPen(
        option.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
    painter->drawText(column, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                      option.fontMetrics.elidedText(details, Qt::ElideRight, column.width()));
    painter->restore();
}

int PortItemDelegate::textMargin(const QStyleOptionViewItem &option)
{
    // An option may come without a widget; the application's style then gives the margin.
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
}

int PortItemDelegate::detailsLeft(const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Walks every row under the same parent on each call, so the column moves when a longer name
    // joins the list.
    int widest = 0;
    const QAbstractItemModel *model = index.model();
    for (int row = 0; row < model->rowCount(index.parent()); ++row)
        widest = std::max(widest,
                          option.fontMetrics.horizontalAdvance(
                              model->index(row, 0, index.parent()).data().toString()));
    return textMargin(option) + widest + ColumnGap;
}
