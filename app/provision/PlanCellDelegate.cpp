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
    if (!model)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setAccessibleName(
        model->headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString());
    const QPersistentModelIndex cell(index);
    connect(editor, &QLineEdit::textEdited, editor, [model, cell, editor](const QString &text) {
        if (cell.isValid())
            mark(editor, model->problemsIf(cell, text));
    });
    mark(editor, model->problemsIf(index, index.data(Qt::EditRole).toString()));
    return editor;
}
