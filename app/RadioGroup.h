#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// A captioned group of radio buttons laid out in columns, addressed by the index of the
// selected item (-1 when none is selected).
class RadioGroup : public QGroupBox
{
    Q_OBJECT
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex NOTIFY itemIndexChanged)
    Q_PROPERTY(QStringList items READ items WRITE setItems)
    Q_PROPERTY(int columns READ columns WRITE setColumns)

public:
    explicit RadioGroup(QWidget *parent = nullptr);

    int itemIndex() const;
    // Selects item index; -1 clears the selection and an index outside the items is ignored.
    void setItemIndex(int index);

    QStringList items() const { return m_items; }
    void setItems(const QStringList &items);

    int columns() const { return m_columns; }
    void setColumns(int columns);

    QRadioButton *button(int index) const;

signals:
    void itemIndexChanged(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeButtons();

    QButtonGroup *m_group = nullptr;
    QStringList m_items;
    int m_columns = 1;
};
