/*
 * Builds the controls for scaling, angle, visibility, alpha, cursor and masking, fills them from
 * the selection and sends each change as one property. Scale is a factor in the elements but a
 * percentage in the panel, so fill multiplies by 100 and dispatch divides by 100. A double click
 * on a reset label only sets the spin boxes; their valueChanged signal then makes the edit as if
 * the user had typed the value. Masking belongs to resizable elements, so it is read and sent
 * through that type and hidden when the mask of the selection lacks it.
 */
#include "skinpropertiesappearance.h"

#include "skinproperties.h"

#include "fhanchorwidget.h"
#include "fhvalueeditors.h"
#include "resetlabel.h"
#include "skinelementresizable.h"
#include "skinpropertiescontrols.h"
#include "skinvocabulary.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

using namespace SkinPropertiesControls;

SkinPropertiesAppearance::SkinPropertiesAppearance(SkinProperties *panel, QWidget *content)
    : SkinPropertiesSection(panel, content)
{
    QWidget *c = m_content;
    QGridLayout *g = gridOf(c);
    scalingLabel = new ResetLabel(tr("Scaling:"), c);
    g->addWidget(m_panel->logicLabelCell(scalingLabel, 2), 0, 0);
    g->addWidget(new QLabel(tr("X:"), c), 0, 1);
    scaleX = doubleSpin(0, 10000, 0, 1, c);
    scaleX->setSuffix(QStringLiteral("%"));
    g->addWidget(scaleX, 0, 2);
    auto *centerBox = new QHBoxLayout;
    centerBox->addWidget(new QLabel(tr("Center:"), c));
    center = new FhAnchorWidget(c);
    centerBox->addWidget(center);
    centerBox->addStretch();
    // Spans two rows, so that the anchor stands beside both the X and the Y scale.
    g->addLayout(centerBox, 0, 3, 2, 1);
    g->addWidget(new QLabel(tr("Y:"), c), 1, 1);
    scaleY = doubleSpin(0, 10000, 0, 1, c);
    scaleY->setSuffix(QStringLiteral("%"));
    g->addWidget(scaleY, 1, 2);
    angleLabel = new ResetLabel(tr("Angle:"), c);
    g->addWidget(m_panel->logicLabelCell(angleLabel, 3), 2, 0);
    angle = doubleSpin(-360, 360, 1, 5, c);
    g->addWidget(angle, 2, 2);
    g->addWidget(m_panel->logicLabelCell(new QLabel(tr("Visible:"), c), 4), 3, 0);
    visible = new QCheckBox(c);
    g->addWidget(visible, 3, 2);
    alphaLabel = new ResetLabel(tr("Alpha:"), c);
    g->addWidget(m_panel->logicLabelCell(alphaLabel, 5), 4, 0);
    alpha = doubleSpin(0, 1, 3, 0.10001, c);
    g->addWidget(alpha, 4, 2);
    g->addWidget(new QLabel(tr("Hand Cursor:"), c), 5, 0);
    handCursor = new QCheckBox(c);
    g->addWidget(handCursor, 5, 2);
    maskingLabel = new QLabel(tr("Masking:"), c);
    g->addWidget(maskingLabel, 6, 0);
    masking = new QCheckBox(tr("Enabled"), c);
    g->addWidget(masking, 6, 1, 1, 3);

    // The casts give the list one element type, the Qt base class whose valueChanged is connected.
    for (QDoubleSpinBox *s : {static_cast<QDoubleSpinBox *>(scaleX), static_cast<QDoubleSpinBox *>(scaleY),
                              static_cast<QDoubleSpinBox *>(angle), static_cast<QDoubleSpinBox *>(alpha)})
        connect(s, &QDoubleSpinBox::valueChanged, this, &SkinPropertiesAppearance::slotPropertyModified);
    for (QCheckBox *b : {visible, handCursor, masking})
        connect(b, &QCheckBox::stateChanged, this, &SkinPropertiesAppearance::slotPropertyModified);
    connect(center, &FhAnchorWidget::idChanged, this, &SkinPropertiesAppearance::slotPropertyModified);
    connect(scalingLabel, &ResetLabel::doubleClicked, this, [this] {
        // Setting X and Y makes two separate edits. The macro joins them, so that one undo takes
        // back the whole reset; begin and end must stay paired. The two resets below change one
        // value each and need no macro.
        m_panel->slotBeginUndoMacro(tr("Modify Element"));
        setSpinValueRounded(scaleX, 100);
        setSpinValueRounded(scaleY, 100);
        m_panel->slotEndUndoMacro();
    });
    connect(angleLabel, &ResetLabel::doubleClicked, this, [this] { setSpinValueRounded(angle, 0); });
    connect(alphaLabel, &ResetLabel::doubleClicked, this, [this] { setSpinValueRounded(alpha, 1); });
}
void SkinPropertiesAppearance::fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &)
{
    const SkinElement &ref = *elements.first();
    auto same = [&elements](auto get) { return allEqual<SkinElement>(elements, get); };
    // Null if the first element has no size of its own to change; the masking box is then left as
    // it is.
    auto *refSized = dynamic_cast<const SkinElementResizable *>(&ref);

    // A float factor rarely gives a whole percentage: 0.29 becomes about 28.9999992 after the
    // multiplication and has to show as 29.
    if (same([](const SkinElement &e) { return e.scaleX; }))
        setSpinValueRounded(scaleX, double(ref.scaleX) * 100.0);
    else
        mixSpin(scaleX);
    if (same([](const SkinElement &e) { return e.scaleY; }))
        setSpinValueRounded(scaleY, double(ref.scaleY) * 100.0);
    else
        mixSpin(scaleY);
    // -1 takes the place of an anchor id when the elements have different centers.
    center->setAnchorId(same([](const SkinElement &e) { return e.center; }) ? ref.center : -1);
    if (same([](const SkinElement &e) { return e.angle; }))
        setSpinValueRounded(angle, ref.angle);
    else
        mixSpin(angle);
    setCheck(visible, ref.visible, same([](const SkinElement &e) { return e.visible; }));
    if (same([](const SkinElement &e) { return e.alpha; }))
        setSpinValueRounded(alpha, ref.alpha);
    else
        mixSpin(alpha);
    setCheck(handCursor, ref.handCursor, same([](const SkinElement &e) { return e.handCursor; }));

    if (refSized) {
        // The mask flag is a member of the resizable type, so this comparison needs its own helper
        // beside the one for plain elements.
        auto sameR = [&elements](auto get) { return allEqual<SkinElementResizable>(elements, get); };
        setCheck(masking, refSized->mask, sameR([](const SkinElementResizable &e) { return e.mask; }));
    }
}

void SkinPropertiesAppearance::applyMask(quint64 mask)
{
    // Bit 6 must be set in every selected element's mask, since the panel combines them with AND:
    // 0x40 & 0x40 shows the row, 0x40 & 0x20 hides it.
    maskingLabel->setVisible(((mask >> 6) & 1u));
    masking->setVisible(((mask >> 6) & 1u));
}

void SkinPropertiesAppearance::dispatch(QObject *s, const SkinModel2SPtr &model, const SkinElementSPtr &active)
{
    auto element = [&model] { return SkinElementSPtr(new SkinElement(model)); };
    // Returned as a pointer to the base type, because sendElement takes every carrier in that
    // form.
    auto resizable = [&model] { return SkinElementSPtr(new SkinElementResizable(model)); };
    auto send = [this](const SkinElementSPtr &carrier, PropertiesElements id) { sendElement(carrier, id); };

    // X and Y have ids of their own, so changing one leaves the other alone, even where the
    // selected elements differ in it. An entry of 150 goes out as the factor 1.5.
    if (s == scaleX || s == scaleY) {
        auto c = element();
        if (s == scaleX)
            c->scaleX = float(scaleX->value() / 100.0);
        else
            c->scaleY = float(scaleY->value() / 100.0);
        send(c, s == scaleX ? ScaleX : ScaleY);
    } else if (s == center) {
        auto c = element();
        c->center = center->anchorId();
        send(c, TransformOrigin);
    } else if (s == angle) {
        auto c = element();
        c->angle = float(angle->value());
        send(c, Angle);
    } else if (s == visible) {
        auto c = element();
        c->visible = visible->isChecked();
        send(c, Visible);
    } else if (s == alpha) {
        auto c = element();
        c->alpha = float(alpha->value());
        send(c, Alpha);
    } else if (s == handCursor) {
        auto c = element();
        c->handCursor = handCursor->isChecked();
        send(c, HandCursor);
    } else if (s == masking) {
        // The active element decides for the whole edit and must not be null here. For a kind
        // other than these three nothing is sent.
        const int kind = active->kind();
        if (kind == SkinKind::Rectangle || kind == SkinKind::Container || kind == SkinKind::Cloner) {
            auto c = resizable();
            // The static cast is valid because the carrier was made by resizable() just above;
            // with one from element() it would write outside the object.
            static_cast<SkinElementResizable *>(c.data())->mask = masking->isChecked();
            send(c, Mask);
        }
    }
}
