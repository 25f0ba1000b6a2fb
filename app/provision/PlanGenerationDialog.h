#pragma once

#include "fleet/PlanWriter.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// Makes a plan to start from, as ostrel-cli plan does: how many units, the first address and the
// step between addresses, the labels' prefix, and the values every unit shares (line settings,
// channel or frequency, model). Every field is read with the engine's grammar; OK stays with the
// dialog, naming the field, while a value is none.
class PlanGenerationDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PlanGenerationDialog(QWidget *parent = nullptr);

    // The plan to make, once accepted.
    PlanGeneration generation() const { return m_generation; }

    void accept() override;

private:
    // The fields as a generation, or why they are none (in words, empty when they are one).
    QString read(PlanGeneration &generation) const;

    QSpinBox *m_units = nullptr;
    QLineEdit *m_firstAddress = nullptr;
    QSpinBox *m_step = nullptr;
    QLineEdit *m_prefix = nullptr;
    QComboBox *m_line = nullptr;
    QComboBox *m_radioKind = nullptr;
    QLineEdit *m_radio = nullptr;
    QComboBox *m_model = nullptr;
    QLabel *m_problem = nullptr;
    PlanGeneration m_generation;
};
