/*
 * Builds one row per cube face in which a checkbox switches an override on and a spin box and
 * slider edit the same number. The constructor first puts the default quality in each row, then
 * loads the caller's array over it. From then on the widgets hold the state, and the array is
 * written back when OK leads to saveAndClose(). Toggling a checkbox sends the unchecked rows back
 * to the default, so a disabled row shows the quality that applies without an override.
 */
#include "dialogcubefacequality.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>

DialogCubefaceQuality::DialogCubefaceQuality(QWidget *parent, int defaultQuality, int *faceValues)
    : QDialog(parent), m_defaultQuality(defaultQuality), m_faceValues(faceValues)
{
    auto *grid = new QGridLayout(this);
    grid->setColumnStretch(1, 0);
    grid->setColumnStretch(3, 1);
    for (int i = 0; i < FaceCount; ++i) {
        Row &row = m_rows[size_t(i)];
        row.check = new QCheckBox(this);
        row.spin = new QSpinBox(this);
        // The range starts at 1 because 0 in the face array means no override; a checked face
        // therefore cannot be saved as 0.
        row.spin->setRange(1, 100);
        row.low = new QLabel(this);
        row.slider = new QSlider(Qt::Horizontal, this);
        row.slider->setRange(1, 100);
        row.high = new QLabel(this);
        grid->addWidget(row.check, i, 0);
        grid->addWidget(row.spin, i, 1);
        grid->addWidget(row.low, i, 2);
        grid->addWidget(row.slider, i, 3);
        grid->addWidget(row.high, i, 4);
        // The two connections form a loop that ends by itself: setValue() with an unchanged value
        // emits no valueChanged.
        connect(row.slider, &QSlider::valueChanged, row.spin, &QSpinBox::setValue);
        connect(row.spin, qOverload<int>(&QSpinBox::valueChanged), row.slider, &QSlider::setValue);
        connect(row.check, &QCheckBox::toggled, row.spin, &QWidget::setEnabled);
        connect(row.check, &QCheckBox::toggled, row.slider, &QWidget::setEnabled);
        // Checked once and unchecked again, so both start disabled.
        row.check->setChecked(true);
        // A new checkbox is already unchecked, so this call alone would emit no toggled signal and
        // leave spin box and slider enabled.
        row.check->setChecked(false);
        // Connected after the two setChecked() calls because the slot walks all rows, and the
        // later ones still hold null pointers during this loop.
        connect(row.check, &QCheckBox::toggled, this, &DialogCubefaceQuality::setEnableQuality);
    }
    setEnableQuality();

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    grid->addWidget(m_buttons, FaceCount, 0, 1, 5);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &DialogCubefaceQuality::saveAndClose);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    retranslate();

    if (m_faceValues) {
        for (int i = 0; i < FaceCount; ++i) {
            Row &row = m_rows[size_t(i)];
            const int value = m_faceValues[i];
            row.check->setChecked(value != 0);
            // With a default of 90, a stored 75 gives a checked row at 75 and a stored 0 an
            // unchecked, disabled row at 90.
            row.spin->setValue(value != 0 ? value : m_defaultQuality);
        }
    }
}

DialogCubefaceQuality::~DialogCubefaceQuality() = default;

QString DialogCubefaceQuality::faceName(int face)
{
    static const char *const names[FaceCount] = {QT_TRANSLATE_NOOP("Cubeface", "Front"),
                                                 QT_TRANSLATE_NOOP("Cubeface", "Right"),
                                                 QT_TRANSLATE_NOOP("Cubeface", "Back"),
                                                 QT_TRANSLATE_NOOP("Cubeface", "Left"),
                                                 QT_TRANSLATE_NOOP("Cubeface", "Up"),
                                                 QT_TRANSLATE_NOOP("Cubeface", "Down")};
    if (face < 0 || face >= FaceCount)
        return QString();
    // The table holds the untranslated source texts and the lookup happens on each call, so
    // retranslate() gets names in the current language.
    return QCoreApplication::translate("Cubeface", names[face]);
}

void DialogCubefaceQuality::saveAndClose()
{
    if (m_faceValues) {
        for (int i = 0; i < FaceCount; ++i) {
            const Row &row = m_rows[size_t(i)];
            // An unchecked row still shows the default in its spin box, so the checkbox decides
            // what is stored.
            m_faceValues[i] = row.check->isChecked() ? row.spin->value() : 0;
        }
    }
    accept();
}

void DialogCubefaceQuality::setEnableQuality()
{
    // Unchecking a face drops its number: an override of 60 returns to a default of 90 and starts
    // from 90 when checked again. The slider follows through the spin box's signal.
    for (Row &row : m_rows) {
        if (!row.check->isChecked())
            row.spin->setValue(m_defaultQuality);
    }
}

void DialogCubefaceQuality::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void DialogCubefaceQuality::retranslate()
{
    for (int i = 0; i < FaceCount; ++i) {
        Row &row = m_rows[size_t(i)];
        row.check->setText(faceName(i));
        row.low->setText(tr("low"));
        row.high->setText(tr("high"));
    }
    setWindowTitle(tr("Cube Face Quality"));
}
