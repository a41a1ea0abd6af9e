/*
 * Connects the hotspot's distortion switch, distance and add-image button to the model. The two
 * value controls each send a carrier element with one changed property, while the button hands the
 * active hotspot itself to the controller. fill() works the other way and shows the selection's
 * common values or a mixed state.
 */
#include "skinpropertieshotspot.h"

#include "skinproperties.h"
#include "skinpropertiescontrols.h"

#include "fhskincontroller.h"
#include "fhvalueeditors.h"
#include "skinelementhotspot.h"
#include "skinvocabulary.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The trailing stretch takes up the spare width, so the editor and the optional widget after it
// stay together at the left.
QHBoxLayout *rowWith(QWidget *editor, QWidget *after = nullptr)
{
    auto *h = new QHBoxLayout;
    h->addWidget(editor);
    if (after)
        h->addWidget(after);
    h->addStretch();
    return h;
}

// Shows that the selected elements disagree: the box keeps no number.
using SkinPropertiesControls::mixSpin;

} // namespace

SkinPropertiesHotspot::SkinPropertiesHotspot(SkinProperties *panel, QWidget *content)
    : SkinPropertiesSection(panel, content)
{
    QWidget *c = m_content;
    auto *grid = static_cast<QGridLayout *>(c->layout());
    hotspotDistort = new QCheckBox(tr("Enabled"), c);
    hotspotDistance = new FhDoubleSpinBox(c);
    // The box holds 1 to 10000 and rounds to one decimal, so 12.34 becomes 12.3.
    hotspotDistance->setRange(1, 10000);
    hotspotDistance->setDecimals(1);
    hotspotAddImage = new QPushButton(tr("Add Custom Image Element"), c);
    hotspotAddImage->setAutoDefault(false);
    grid->addWidget(new QLabel(tr("3D Distortion:"), c), 0, 0);
    grid->addLayout(rowWith(hotspotDistort), 0, 1);
    grid->addWidget(new QLabel(tr("3D Distance:"), c), 1, 0);
    grid->addLayout(rowWith(hotspotDistance, new QLabel(tr("px"), c)), 1, 1);
    grid->addLayout(rowWith(hotspotAddImage), 2, 1);

    // The active element is fetched just to confirm that an edit is allowed; the new value travels
    // in the carrier, with the id naming the one property to take from it.
    connect(hotspotDistort, &QCheckBox::stateChanged, this, [this] {
        const SkinElementSPtr active = editTarget(SkinKind::Hotspot);
        if (!active)
            return;
        auto *carrier = new SkinElementHotspot(m_model.toStrongRef());
        carrier->distort = hotspotDistort->isChecked();
        sendElement(SkinElementSPtr(carrier), HotspotDistort);
    });
    // This fires for changes made by code as well as by the user, so editTarget() has to hold back
    // those made during a fill.
    connect(hotspotDistance, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        const SkinElementSPtr active = editTarget(SkinKind::Hotspot);
        if (!active)
            return;
        auto *carrier = new SkinElementHotspot(m_model.toStrongRef());
        carrier->distortDistance = float(value);
        sendElement(SkinElementSPtr(carrier), HotspotDistortDistance);
    });
    connect(hotspotAddImage, &QPushButton::clicked, this, &SkinPropertiesHotspot::addHotspotCustImgElement);
}

void SkinPropertiesHotspot::addHotspotCustImgElement()
{
    // No carrier is involved here, so the model and controller are checked directly instead of
    // through editTarget(). The kind is tested at the click because the active element may have
    // changed since the section was filled.
    const SkinModel2SPtr model = m_model.toStrongRef();
    const QSharedPointer<FhSkinController> controller = m_controller.toStrongRef();
    if (!model || !controller)
        return;
    const SkinElementSPtr active = model->activeElement();
    if (active && active->kind() == SkinKind::Hotspot)
        controller->slotAddHotspotCustomImageElement(active);
}

void SkinPropertiesHotspot::fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &)
{
    // The first element is the reference, so the list must not be empty. If that element is not a
    // hotspot, the controls stay unchanged.
    auto *ref = dynamic_cast<const SkinElementHotspot *>(elements.first().data());
    if (!ref)
        return;
    bool distortSame = true, distanceSame = true;
    for (const SkinElementSPtr &e : elements) {
        auto *h = dynamic_cast<const SkinElementHotspot *>(e.data());
        if (!h)
            continue;
        distortSame = distortSame && h->distort == ref->distort;
        // The comparison is exact: distances of 100 and 100.04 count as different although the box
        // would show 100.0 for both.
        distanceSame = distanceSame && h->distortDistance == ref->distortDistance;
    }
    hotspotDistort->setCheckState(distortSame ? (ref->distort ? Qt::Checked : Qt::Unchecked) : Qt::PartiallyChecked);
    // mixSpin() steps the box before emptying it, which can emit valueChanged. Filling must
    // therefore happen while editTarget() gives no target, or the stepped number would go out as
    // an edit.
    if (distanceSame)
        setSpinValueRounded(hotspotDistance, ref->distortDistance);
    else
        mixSpin(hotspotDistance);
}
