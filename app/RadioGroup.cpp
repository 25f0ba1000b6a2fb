/*
 * Shows a list of texts as radio buttons in an exclusive button group whose ids are the item
 * indexes, so the group itself holds the selection. A choice made by a click or by setItemIndex()
 * comes back through the group's toggle signal and is announced from there, while clearing and
 * replacing the items announce -1 themselves. New items, a new column count and a resize all end
 * in placeButtons(), which sets the geometry without a layout.
 */
#include "app/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>

RadioGroup::RadioGroup(QWidget *parent)
    : QGroupBox(parent)
    , m_group(new QButtonGroup(this))
{
    // Moving from item 0 to item 2 toggles both buttons; only the one now checked is passed on, as
    // a single 2.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            emit itemIndexChanged(id);
    });
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    // With nothing checked, -1 equals itemIndex() and returns here, so checkedButton() below is
    // not null.
    if (index < -1 || index >= m_items.size() || index == itemIndex())
        return;
    if (index == -1) {
        // An exclusive group refuses to uncheck its last button.
        QAbstractButton *checked = m_group->checkedButton();
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
        // The constructor's handler passes over unchecking, hence this signal.
        emit itemIndexChanged(-1);
        return;
    }
    m_group->button(index)->setChecked(true);
}

void RadioGroup::setItems(const QStringList &items)
{
    const int previous = itemIndex();
    qDeleteAll(m_group->buttons());
    m_items = items;
    for (int i = 0; i < m_items.size(); ++i) {
        auto *radio = new QRadioButton(m_items[i], this);
        radio->setObjectName(QStringLiteral("%1_item%2").arg(objectName()).arg(i));
        m_group->addButton(radio, i);
        radio->show();
    }
    placeButtons();
    if (previous != -1)
        emit itemIndexChanged(-1);
}

void RadioGroup::setColumns(int columns)
{
    m_columns = std::max(1, columns);
    placeButtons();
}

QRadioButton *RadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton *>(m_group->button(index));
}

void RadioGroup::resizeEvent(QResizeEvent *event)
{
    QGroupBox::resizeEvent(event);
    placeButtons();
}

void RadioGroup::placeButtons()
{
    // Without items rows would be 0, and the height is divided by it.
    if (m_items.isEmpty())
        return;
    // The items share the area under the caption in equal cells, filled column by column.
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect area
        = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this);
    // Rounded up: 5 items in 2 columns take (5 + 2 - 1) / 2 = 3 rows, and item 3 lands in column
    // 1, row 0.
    const int rows = int((m_items.size() + m_columns - 1) / m_columns);
    const int cellWidth = area.width() / m_columns;
    const int cellHeight = area.height() / rows;
    for (int i = 0; i < m_items.size(); ++i) {
        const int column = i / rows;
        const int row = i % rows;
        QAbstractButton *radio = m_group->button(i);
        const int height = std::min(cellHeight, radio->sizeHint().height());
        radio->setGeometry(area.left() + column * cellWidth + 8,
                           area.top() + row * cellHeight + (cellHeight - height) / 2, cellWidth - 8,
                           height);
    }
}
