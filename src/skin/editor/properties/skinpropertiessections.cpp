// The controls of the skin, sound, position, appearance, accessibility and
// advanced sections, with their connections.
#include "skinproperties.h"

#include "custompropertiestable.h"
#include "fhskincontroller.h"
#include "fhanchorwidget.h"
#include "fhiconlabels.h"
#include "fhlanguageselector.h"
#include "fhvalueeditors.h"
#include "skinpropertiescontrols.h"
#include "skinvaluewidgets.h"

#include <QAudioOutput>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

using namespace SkinPropertiesControls;

QPushButton *SkinProperties::createLogicButton()
{
    auto *b = new QPushButton(this);
    b->setIcon(QIcon(QPixmap::fromImage(QImage(QStringLiteral(":/images/logic.png")))));
    b->setCursor(Qt::PointingHandCursor);
    b->setFlat(true);
    b->setDefault(false);
    b->setAutoDefault(false);
    b->setMaximumWidth(32);
    connect(b, &QPushButton::pressed, this, &SkinProperties::slotLogic);
    return b;
}

QWidget *SkinProperties::logicLabelCell(QWidget *label, int code)
{
    auto *cell = new QWidget(this);
    auto *h = new QHBoxLayout(cell);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(label);
    h->addStretch();
    QPushButton *button = createLogicButton();
    h->addWidget(button);
    auto *warning = new FhWarningIcon(QString(), QString(), cell);
    h->addWidget(warning);
    h->addSpacing(5);
    logicButtons.insert(code, button);
    logicWarnings.insert(code, warning);
    return cell;
}

void SkinProperties::fillUnitCombo(QComboBox *combo, bool withAuto)
{
    combo->clear();
    combo->addItem(QIcon(), tr("Pixels"), 0);
    combo->addItem(QIcon(), tr("Percent"), 1);
    combo->addItem(QIcon(), tr("CSS"), 4);
    if (withAuto)
        combo->addItem(QIcon(), tr("auto"), 5);
}
