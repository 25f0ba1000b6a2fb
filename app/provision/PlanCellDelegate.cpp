/*
 * Gives a plan's cells a line editor that is checked while typing, and paints empty cells with a
 * placeholder. The checking is the model's: the editor passes its text to problemsIf() and shows
 * the answer through mark(), which also clears the look once the text is good.
 */
#include "app/provision/PlanCellDelegate.h"

#include "app/provision/PlanTableModel.h"

#include <QLineEdit>
#include <QPersistentModelIndex>

namespace {

const QString ProblemLook = QStringLiteral("background: #ffcdcd; color: black");

void mark(QLineEdit *editor, const QStringList &problems)
{
    const QString words = problems.join(u'\n');
    editor->setStyleSheet(problems.isEmpty() ? QString() : ProblemLook);
    editor->setToolTip(words);
    editor->setAccessibleDescription(words);
}

} // namespace

QWidget *PlanCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    const auto *model = qobject_cast<const PlanTableModel *>(index.model());
    // problemsIf() is there in a PlanTableModel alone, so an index of another model, a proxy's
    // included, gets the standard editor.
    if (!model)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setAccessibleName(
        model->headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString());
    // Rows can come or go while the editor is open. A persistent index follows its cell, or turns
    // invalid when the cell is gone, where a plain one would point at another row.
    const QPersistentModelIndex cell(index);
    connect(editor, &QLineEdit::textEdited, editor, [model, cell, editor](const QString &text) {
        if (cell.isValid())
            mark(editor, model->problemsIf(cell, text));
    });
    // textEdited reports typing and not text set by code, so a cell that is already wrong needs
    // this first check.
    mark(editor, model->problemsIf(index, index.data(Qt::EditRole).toString()));
    return editor;
}

void PlanCellDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QString placeholder = index.data(PlanTableModel::PlaceholderRole).toString();
    // A cell with text of its own keeps the normal look.
    if (!option->text.isEmpty() || placeholder.isEmpty())
        return;
    option->text = placeholder;
    // The base sets this flag for a cell with a value to show; without it the style would draw no
    // text.
    option->features |= QStyleOptionViewItem::HasDisplay;
    option->font.setItalic(true);
    // The metrics were those of the upright font, and text is measured and shortened with them.
    option->fontMetrics = QFontMetrics(option->font);
    // On a marked (light) background the theme's placeholder colour may be too light to read.
    option->palette.setColor(QPalette::Text,
                             option->backgroundBrush.style() == Qt::NoBrush
                                 ? option->palette.color(QPalette::PlaceholderText)
                                 : QColor(Qt::darkGray));
}
