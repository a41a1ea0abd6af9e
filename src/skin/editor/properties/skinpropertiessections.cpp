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

// Each entry carries its unit number as data, because rows and numbers differ: 4 is in row 2 and 5
// in row 3. Look units up with findData(); without `withAuto`, 5 is not found and gives -1.
void SkinProperties::fillUnitCombo(QComboBox *combo, bool withAuto)
{
    // Clearing first lets the same combo box be filled again without doubling its entries.
    combo->clear();
    combo->addItem(QIcon(), tr("Pixels"), 0);
    combo->addItem(QIcon(), tr("Percent"), 1);
    combo->addItem(QIcon(), tr("CSS"), 4);
    if (withAuto)
        combo->addItem(QIcon(), tr("auto"), 5);
}
