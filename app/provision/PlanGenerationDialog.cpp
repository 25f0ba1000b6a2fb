/*
 * Asks for the few values a new plan is generated from and turns them into a PlanGeneration. The
 * constructor builds the fields; OK calls accept(), which has read() parse and check them and
 * either shows the first problem in the dialog or stores the result and closes. The combo boxes
 * keep their values as item data, so that read() does not depend on the translated texts.
 */
#include "app/provision/PlanGenerationDialog.h"

#include "fleet/PlanReader.h"
#include "link/EngineText.h"
#include "link/ValueText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The values are the positions of the items in m_radioKind, so the items must be added in this
// order.
enum RadioKind { KeepRadio, Channel, Frequency };

} // namespace

PlanGenerationDialog::PlanGenerationDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgPlanGeneration"));
    setWindowTitle(tr("New plan"));

    m_units = new QSpinBox(this);
    m_units->setObjectName(QStringLiteral("spUnits"));
    // The ranges of the two spin boxes keep the count and the step within bounds on their own,
    // which leaves the text fields as the ones that can hold something unreadable.
    m_units->setRange(1, PlanReader::MaxUnits);
    m_units->setValue(10);
    m_firstAddress = new QLineEdit(QStringLiteral("1"), this);
    m_firstAddress->setObjectName(QStringLiteral("edFirstAddress"));
    m_step = new QSpinBox(this);
    m_step->setObjectName(QStringLiteral("spStep"));
    m_step->setRange(1, DeviceModel::MaxAddress);
    m_step->setValue(PlanGeneration::DefaultStep);
    // Taken from a default PlanGeneration, so that the dialog and the generator start from the
    // same prefix.
    m_prefix = new QLineEdit(PlanGeneration().unitPrefix, this);
    m_prefix->setObjectName(QStringLiteral("edPrefix"));
    m_line = new QComboBox(this);
    m_line->setObjectName(QStringLiteral("cbPlanLine"));
    m_line->addItem(tr("Each unit keeps its own"));
    // Each item carries the settings as a plan's text, which read() parses back. The item before
    // these has no data and stands for no change.
    for (const DeviceModel::LineSettings &line : DeviceModel::scanOrder())
        m_line->addItem(line.toString(), PlanWriter::lineText(line));
    m_radioKind = new QComboBox(this);
    m_radioKind->setObjectName(QStringLiteral("cbRadioKind"));
    m_radioKind->addItem(tr("Each unit keeps its own"));
    m_radioKind->addItem(tr("Channel (0 to 31)"));
    m_radioKind->addItem(tr("Frequency in MHz"));
    m_radio = new QLineEdit(this);
    m_radio->setObjectName(QStringLiteral("edRadio"));
    // Matches the first kind, which needs no value. The signal that switches the field is
    // connected later and tells of changes, not of the starting choice.
    m_radio->setEnabled(false);
    m_model = new QComboBox(this);
    m_model->setObjectName(QStringLiteral("cbPlanModel"));
    // The model travels as an int in the item's data, and read() casts it back.
    for (const DeviceModel::Model model :
         {DeviceModel::Model::Kelvo433, DeviceModel::Model::Kelvo915})
        m_model->addItem(DeviceModel::modelName(model), int(model));
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("lbGenerationProblem"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #b00000"));
    m_problem->hide();

    auto *form = new QFormLayout;
    // Adds a field with its label, accessible name and tip in one go. The form layout makes the
    // label the field's buddy, so the letter after & moves the focus to the field.
    const auto row = [&](const QString &label, QWidget *field, const QString &tip) {
        form->addRow(label, field);
        // The label without its mnemonic names the field for screen readers.
        field->setAccessibleName(QString(label).remove(u'&').remove(u':'));
        field->setToolTip(tip);
    };
    row(tr("&Units:"), m_units, tr("How many units the plan holds, one row each."));
    row(tr("&First address:"), m_firstAddress,
        tr("The first unit's address: 0 to 65535, in decimal or hexadecimal after $ or 0x."));
    row(tr("Address &step:"), m_step, tr("How far each unit's address is from the one before."));
    row(tr("Label &prefix:"), m_prefix,
        tr("The labels are this prefix and the unit's number from 1, with at least three "
           "digits (U-001)."));
    row(tr("&Line settings:"), m_line, tr("The line settings every unit is to get."));
    row(tr("&Radio:"), m_radioKind,
        tr("Whether every unit gets a channel, a frequency, or keeps its own."));
    row(tr("Channel or fre&quency:"), m_radio,
        tr("The channel (0 to 31) or the frequency in whole MHz of the model's band."));
    row(tr("&Model:"), m_model, tr("The units' model, whose band the frequency is in."));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("bbGeneration"));
    buttons->button(QDialogButtonBox::Ok)->setAccessibleName(tr("Make the plan"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(tr("Cancel"));
    // Bound to the override below, so OK checks the fields first and may leave the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &PlanGenerationDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PlanGenerationDialog::reject);
    connect(m_radioKind, &QComboBox::currentIndexChanged, this,
            [this](int kind) { m_radio->setEnabled(kind != KeepRadio); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);
}

// Fills generation field by field and stops at the first problem, so after a non-empty answer it
// is only partly filled and not to be used.
QString PlanGenerationDialog::read(PlanGeneration &generation) const
{
    generation.units = m_units->value();
    const ValueText::Reading<int> first = ValueText::address(m_firstAddress->text());
    if (!first)
        return tr("The first address \"%1\" is not an address: 0 to 65535, in decimal or "
                  "hexadecimal after $ or 0x.")
            .arg(m_firstAddress->text());
    generation.firstAddress = *first.value;
    generation.addressStep = m_step->value();
    generation.unitPrefix = m_prefix->text();
    const auto model = DeviceModel::Model(m_model->currentData().toInt());
    generation.values.model = model;
    // Item 0 is the choice to keep the unit's own settings, and leaves the line as it was.
    if (m_line->currentIndex() > 0)
        generation.values.line = ValueText::line(m_line->currentData().toString()).value;
    // The band comes from the model, so the model has to be read before a frequency can be.
    const DeviceModel::Band band = DeviceModel::bandOf(model);
    switch (m_radioKind->currentIndex()) {
    case Channel: {
        const ValueText::Reading<int> channel = ValueText::channel(m_radio->text());
        if (!channel)
            return tr("The channel \"%1\" is not a channel: 0 to 31.").arg(m_radio->text());
        generation.values.channel = channel.value;
        break;
    }
    case Frequency: {
        // The reading is the channel that the frequency falls on in this band, not the MHz. It is
        // turned back into MHz below, so the plan holds a frequency that belongs to a channel.
        const ValueText::Reading<int> channel = ValueText::frequency(m_radio->text(), band);
        if (!channel)
            return tr("The frequency \"%1\" is not a whole MHz from %2.")
                .arg(m_radio->text(), EngineText::bandRange(band));
        generation.values.frequencyMhz = band.frequencyOf(*channel.value);
        break;
    }
    // Keeping the radio sets neither a channel nor a frequency, and the disabled field's text is
    // not looked at.
    default:
        break;
    }
    // Each field is readable by now; this checks what they make together.
    switch (generation.problem()) {
    case PlanGeneration::Problem::None:
        return {};
    case PlanGeneration::Problem::UnitCount:
        return tr("A plan holds 1 to %1 units.").arg(PlanReader::MaxUnits);
    case PlanGeneration::Problem::FirstAddress:
        return tr("The first address is not an address: 0 to 65535.");
    case PlanGeneration::Problem::AddressStep:
        return tr("The address step is 1 to %1.").arg(DeviceModel::MaxAddress);
    case PlanGeneration::Problem::PastLastAddress:
        // For example, 10 units from address 65530 with a step of 1 would end at 65530 + 9 =
        // 65539, past 65535, though each of the three values is fine alone.
        return tr("%1 units from address %2 with a step of %3 reach address %4, past %5; make "
                  "fewer units or a smaller step.")
            .arg(generation.units)
            .arg(generation.firstAddress)
            .arg(generation.addressStep)
            .arg(generation.lastAddress())
            .arg(DeviceModel::MaxAddress);
    case PlanGeneration::Problem::UnusableLabel:
        // Shows the last unit's label, whose number is the longest. Labels count from 1 and the
        // index from 0, so with 10 units and the prefix U- index 9 gives U-010.
        return tr("The prefix \"%1\" makes labels such as \"%2\", which cannot be units' labels: "
                  "at most %3 characters, no control characters, no blanks at the start, and "
                  "not beginning with = + - or @.")
            .arg(generation.unitPrefix, generation.label(generation.units - 1))
            .arg(PlanText::MaxUnitLength);
    }
    return {};
}

void PlanGenerationDialog::accept()
{
    PlanGeneration generation;
    const QString problem = read(generation);
    // Set on each try, so an empty answer also clears the words of the try before.
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
    if (!problem.isEmpty())
        return;
    // Stored once everything has passed; a refused try leaves the earlier generation alone.
    m_generation = generation;
    QDialog::accept();
}
