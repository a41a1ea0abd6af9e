/*
 * Fills a small form from one table row and, on Ok, turns the form into a new modifier that leaves
 * by signal. The constructor loads the stored values first and only then connects the change
 * signals that set the touched flags. accept() uses those flags to choose, field by field, between
 * the stored value and the shown one. The element itself is not changed here; that is left to the
 * receiver of the signal.
 */
#include "modifiereditor.h"

#include "modifierstable.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

ModifierEditor::ModifierEditor(int row, ModifiersTable *table)
    : QDialog(table)
    , m_element(table->element())
    , m_target(new QComboBox)
    , m_source(new QComboBox)
    , m_factor(new QDoubleSpinBox)
    , m_offset(new QDoubleSpinBox)
{
    setWindowTitle(tr("Modifier Settings"));
    auto *outer = new QVBoxLayout(this);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto *group = new QGroupBox(tr("Modifier"));
    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(tr("Target:")), 0, 0);
    grid->addWidget(m_target, 0, 1);
    grid->addWidget(new QLabel(tr("Source:")), 1, 0);
    grid->addWidget(m_source, 1, 1);
    grid->addWidget(new QLabel(tr("Factor:")), 2, 0);
    grid->addWidget(m_factor, 2, 1);
    grid->addWidget(new QLabel(tr("Offset:")), 3, 0);
    grid->addWidget(m_offset, 3, 1);
    grid->setRowStretch(4, 1);
    outer->addWidget(group);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &ModifierEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(buttons);

    // The list order differs from the ids, so each item carries its id as data: position 1 holds
    // id 5, "Move X". Read a choice through currentData(), not through the index.
    for (int id : {0, 5, 6, 2, 3, 4, 1})
        m_target->addItem(modifierTargetName(id), id);
    for (int id : {0, 1, 2, 4, 6, 8, 3, 5, 7, 9, 10, 11})
        m_source->addItem(modifierSourceName(id), id);
    m_factor->setRange(-999, 999);
    m_factor->setDecimals(3);
    m_factor->setValue(1);
    m_offset->setRange(-9999, 9999);
    m_offset->setDecimals(1);
    m_offset->setValue(0);

    // A row outside the list, such as the index just past its end, leaves m_stored null; accept()
    // then takes all four fields from the form.
    if (m_element && row >= 0 && row < m_element->modifiers.size()) {
        m_stored = m_element->modifiers.at(row);
        // findData() gives -1 for an id that is not listed, and qMax() turns that into entry 0,
        // "None". A stored type of 9 shows as "None" but is still kept on Ok while the list is
        // untouched.
        m_target->setCurrentIndex(qMax(0, m_target->findData(m_stored->modifierType)));
        m_source->setCurrentIndex(qMax(0, m_source->findData(m_stored->modifierSource)));
        m_factor->setValue(double(m_stored->factor));
        m_offset->setValue(double(m_stored->offset));
    }
    // Connected after the fill, so that loading a row does not count as a user change. A flag
    // stays set: 0.12345 is shown as 0.123, and changing it and going back stores 0.123.
    connect(m_target, &QComboBox::currentIndexChanged, this, [this] { m_targetTouched = true; });
    connect(m_source, &QComboBox::currentIndexChanged, this, [this] { m_sourceTouched = true; });
    connect(m_factor, &QDoubleSpinBox::valueChanged, this, [this] { m_factorTouched = true; });
    connect(m_offset, &QDoubleSpinBox::valueChanged, this, [this] { m_offsetTouched = true; });
}

void ModifierEditor::accept()
{
    auto modifier = SkinElementModifierSPtr::create(m_element);
    // The fields round and clamp what they show; what the user did not
    // change is stored as it was.
    modifier->modifierType = m_stored && !m_targetTouched ? m_stored->modifierType : m_target->currentData().toInt();
    modifier->modifierSource = m_stored && !m_sourceTouched ? m_stored->modifierSource : m_source->currentData().toInt();
    modifier->factor = m_stored && !m_factorTouched ? m_stored->factor : float(m_factor->value());
    modifier->offset = m_stored && !m_offsetTouched ? m_stored->offset : float(m_offset->value());
    emit signalCommitModifier(modifier);
    QDialog::accept();
}
