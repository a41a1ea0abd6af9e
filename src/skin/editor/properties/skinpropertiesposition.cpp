/*
 * Lays out the rows for id, position, anchor and size in one grid, shows the selection in them and
 * turns edits into model changes. For a new selection applyMask has to run before fill, because
 * fill uses the stored mask when it chooses between number and CSS fields. Edits of plain fields
 * end in dispatch, which puts the new value into a fresh element, the carrier, and sends it with
 * the id of the changed property. Unit changes go through unitChanged instead, since one choice
 * can need several changes. In the unit combos 0 means pixels and 4 means CSS, which is a flag
 * kept beside the stored unit.
 */
#include "skinpropertiesposition.h"

#include "fhfocusframe.h"

#include "skinproperties.h"

#include "fhanchorwidget.h"
#include "fhiconlabels.h"
#include "fhskincontroller.h"
#include "fhvalueeditors.h"
#include "resetlabel.h"
#include "skinelementresizable.h"
#include "skinpropertiescontrols.h"
#include "skinvocabulary.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <algorithm>
#include <cmath>

namespace {

// Tests one bit of the 64-bit property mask; bit must be 0 to 63. Here bit 2 stands for the size
// rows and bit 22 for the reset buttons, so a mask of 4 shows the size rows without the buttons.
bool hasProperty(quint64 mask, int bit)
{
    return (mask >> bit) & 1u;
}

// "%1px" / "%1%": general notation, 6 significant digits, a dot.
QString cssNumber(double value)
{
    // The 'g' format drops trailing zeros, so 50.0 becomes "50" and 33.33 stays "33.33".
    // QString::number ignores the user's locale, which keeps a decimal comma out of the CSS text.
    return QString::number(value, 'g', 6);
}

// Selects the combo entry for one axis: the shared unit first, then the CSS entry on top if every
// element uses CSS. With mixed units and no shared CSS flag the combo ends up with no selection.
void fillUnit(QComboBox *combo, QDoubleSpinBox *spin, int unit, bool unitSame, bool css, bool cssSame)
{
    // Pixels are shown without decimals, the other units with two. With mixed units the decimals
    // stay as they were.
    if (unitSame) {
        combo->setCurrentIndex(combo->findData(unit));
        setDecimalsIfChanged(spin, unit == 0 ? 0 : 2);
    } else {
        combo->setCurrentIndex(-1);
    }
    // Runs last because CSS outranks the stored unit: with unit 0 shared and CSS on for all, the
    // combo goes to 0 and then to 4.
    if (cssSame && css)
        combo->setCurrentIndex(combo->findData(4));
}

} // namespace

using namespace SkinPropertiesControls;

// Grid rows: 0 id, 1 X, 2 Y, 3 hotspot note, 4 anchor, 5 spacer, 6 width, 7 height, 8 reset
// buttons. Column 0 holds the group labels, column 1 the axis labels and column 2, which
// stretches, the values.
SkinPropertiesPosition::SkinPropertiesPosition(SkinProperties *panel, QWidget *content)
    : SkinPropertiesSection(panel, content)
{
    QWidget *c = m_content;
    QGridLayout *g = gridOf(c);
    positionGrid = g;
    g->setColumnStretch(2, 2);

    g->addWidget(new QLabel(tr("ID:"), c), 0, 0);
    elementId = new QLineEdit(c);
    idWarning = new FhWarningIcon(tr("This ID is not unique!"), tr("(Click the warning icon to generate a unique ID.)"),
                                  c);
    idWarning->hide();
    auto *idRow = new QHBoxLayout;
    idRow->addWidget(elementId);
    idRow->addWidget(idWarning);
    g->addLayout(idRow, 0, 1, 1, 2);
    // textChanged also fires when code sets the text, unlike the textEdited used for the CSS
    // fields below, so a fill raises this signal too.
    connect(elementId, &QLineEdit::textChanged, this, &SkinPropertiesPosition::slotPropertyModified);
    connect(idWarning, &FhWarningIcon::fixMe, this, &SkinPropertiesPosition::generateUniqueId);

    positionLabel = new ResetLabel(tr("Position:"), c);
    positionLabel->setToolTip(tr("Double-click to set position to 0/0."));
    g->addWidget(m_panel->logicLabelCell(positionLabel, 0), 1, 0);

    // A number with its unit, or the CSS text that stands in for both.
    auto valueRow = [&](int r, double min, FhDoubleSpinBox *&spin, QLineEdit *&css, QComboBox *&unit) {
        // The spin box, CSS field and unit combo are passed as references to member pointers, so
        // the members are set here. Spin box and CSS field share one row, and only one of the two
        // is meant to be visible at a time; the CSS field starts hidden.
        auto *value = new QHBoxLayout;
        spin = doubleSpin(min, 10000, 0, 1, c);
        css = new QLineEdit(c);
        css->hide();
        unit = new QComboBox(c);
        m_panel->fillUnitCombo(unit, false);
        value->addWidget(spin);
        value->addWidget(css, 2);
        value->addWidget(unit);
        g->addLayout(value, r, 2);
        connect(spin, &QDoubleSpinBox::valueChanged, this, &SkinPropertiesPosition::slotPropertyModified);
        connect(css, &QLineEdit::textEdited, this, &SkinPropertiesPosition::slotPropertyModified);
        // The combos go to slotUnitChanged, not to slotPropertyModified, which is why dispatch has
        // no branch for them.
        connect(unit, &QComboBox::currentIndexChanged, this, &SkinPropertiesPosition::slotUnitChanged);
        return value;
    };
    auto axisRow = [&](int r, const QString &text, const QString &icon, const QString &tip, FhClickLabel *&label,
                       FhDoubleSpinBox *&spin, QLineEdit *&css, QComboBox *&unit, double min) {
        // Adds the clickable icon in column 1 in front of the value row. The icon passed here is
        // only the starting one; fill replaces it to match the anchor.
        auto *sub = new QHBoxLayout;
        sub->addWidget(new QLabel(text, c));
        label = new FhClickLabel(c);
        label->setPixmap(QPixmap(icon).scaled(16, 16));
        label->setToolTip(tip);
        label->setCursor(Qt::PointingHandCursor);
        sub->addWidget(label);
        g->addLayout(sub, r, 1);
        return valueRow(r, min, spin, css, unit);
    };
    // Positions may be negative, down to -10000, whereas width and height below start at 1.
    axisRow(1, tr("X:"), QStringLiteral(":/images/posX_fromLeft.png"), tr("Double-click to set X position to 0."),
            xLabel, posX, posXCss, xUnit, -10000);
    axisRow(2, tr("Y:"), QStringLiteral(":/images/posY_fromTop.png"), tr("Double-click to set Y position to 0."),
            yLabel, posY, posYCss, yUnit, -10000);
    g->addItem(new QSpacerItem(5, 5, QSizePolicy::Fixed, QSizePolicy::Fixed), 3, 0);
    // A template is drawn at each hotspot of the tour, not where it sits on the canvas.
    hotspotPositionNote = new QLabel(tr("The position of a hotspot template is an offset from the hotspot's point "
                                        "in the tour; 0/0 draws it at the point."),
                                     c);
    hotspotPositionNote->setWordWrap(true);
    hotspotPositionNote->hide();
    g->addWidget(hotspotPositionNote, 3, 1, 1, 2);
    g->addWidget(new QLabel(tr("Anchor:"), c), 4, 1);
    anchor = new FhAnchorWidget(c);
    g->addWidget(anchor, 4, 2, Qt::AlignLeft);
    connect(anchor, &FhAnchorWidget::idChanged, this, &SkinPropertiesPosition::slotPropertyModified);
    sizeSpacer = new QSpacerItem(8, 8, QSizePolicy::Fixed, QSizePolicy::Fixed);
    g->addItem(sizeSpacer, 5, 0);

    auto *sizeLabel = new QLabel(tr("Size:"), c);
    QWidget *sizeCell = m_panel->logicLabelCell(sizeLabel, 1);
    g->addWidget(sizeCell, 6, 0);
    auto *widthLabel = new QLabel(tr("Width:"), c);
    auto *heightLabel = new QLabel(tr("Height:"), c);
    g->addWidget(widthLabel, 6, 1);
    g->addWidget(heightLabel, 7, 1);
    // The returned layout is kept so that the lock button can be appended to the end of the width
    // row.
    QHBoxLayout *wrow = valueRow(6, 1, width, widthCss, widthUnit);
    valueRow(7, 1, height, heightCss, heightUnit);
    lockAspect = plainButton(QString(), c);
    fhShowFocusWhenFlat(lockAspect);
    lockAspect->setIcon(QIcon(QStringLiteral(":/images/link_disabled.png")));
    lockAspect->setToolTip(tr("Lock Aspect Ratio"));
    lockAspect->setCursor(Qt::PointingHandCursor);
    wrow->addWidget(lockAspect);
    connect(lockAspect, &QPushButton::clicked, this, &SkinPropertiesPosition::slotLockAspectRatio);
    // The two CSS fields are left out on purpose of this list: applyMask shows everything in it,
    // while the CSS fields may only appear when the active element uses CSS for that side.
    sizeRowWidgets = {sizeCell, widthLabel, heightLabel, width, height, widthUnit, heightUnit, lockAspect};

    resetSize = plainButton(tr("Reset Size"), c);
    resetSizeHalf = plainButton(tr("Reset Size / 2"), c);
    resetSizeHalf->setToolTip(tr("This will give you the best quality images for HiDPI displays."));
    auto *rrow = new QHBoxLayout;
    rrow->addWidget(resetSize);
    rrow->addWidget(resetSizeHalf);
    rrow->addStretch();
    g->addLayout(rrow, 8, 1, 1, 2);
    // Both buttons share one slot, which tells them apart by the sender.
    connect(resetSize, &QPushButton::pressed, this, &SkinPropertiesPosition::resetImageSize);
    connect(resetSizeHalf, &QPushButton::pressed, this, &SkinPropertiesPosition::resetImageSize);

    // Resetting both axes changes two spin boxes, so the macro groups the changes into one undo
    // step. The X and Y icons below reset a single axis and need no macro.
    connect(positionLabel, &ResetLabel::doubleClicked, this, [this] {
        m_panel->slotBeginUndoMacro(tr("Modify Element"));
        setSpinValueRounded(posX, 0);
        setSpinValueRounded(posY, 0);
        m_panel->slotEndUndoMacro();
    });
    connect(xLabel, &FhClickLabel::mouseDoubleClick, this, [this] { setSpinValueRounded(posX, 0); });
    connect(yLabel, &FhClickLabel::mouseDoubleClick, this, [this] { setSpinValueRounded(posY, 0); });
}
// Shows the selection, which must not be empty, since the first element serves as the reference. A
// value appears only if all elements share it; otherwise the field is cleared or marked as mixed.
// Size fields are filled only if the first element is resizable, and keep their old contents if it
// is not.
void SkinPropertiesPosition::fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model)
{
    const SkinElement &ref = *elements.first();
    auto same = [&elements](auto get) { return allEqual<SkinElement>(elements, get); };
    auto *refSized = dynamic_cast<const SkinElementResizable *>(&ref);

    const bool idSame = same([](const SkinElement &e) { return e.id; });
    elementId->setEnabled(idSame);
    if (idSame)
        setTextIfDiffers(elementId, ref.id);
    else
        elementId->clear();
    const SkinElementSPtr active = model->activeElement();
    // The warning belongs to the active element and shows only while the whole selection shares
    // one id, because the fix uses the text in the id field as its base. An element without an
    // entry in elementWarnings yields an empty default and so no icon.
    idWarning->setVisible(idSame && active && model->elementWarnings.value(active).contains(0));
    // One element of another kind in the selection is enough to hide the note.
    hotspotPositionNote->setVisible(
        std::all_of(elements.cbegin(), elements.cend(), [](const SkinElementSPtr &e) { return e->kind() == SkinKind::Hotspot; }));

    if (same([](const SkinElement &e) { return e.x; }))
        setSpinValueRounded(posX, ref.x);
    else
        mixSpin(posX);
    if (same([](const SkinElement &e) { return e.y; }))
        setSpinValueRounded(posY, ref.y);
    else
        mixSpin(posY);
    // The CSS texts are filled even when the axis uses a number; visibility is settled separately
    // at the end.
    if (same([](const SkinElement &e) { return e.xPosCSS; }))
        setTextIfDiffers(posXCss, ref.xPosCSS);
    else
        posXCss->clear();
    if (same([](const SkinElement &e) { return e.yPosCSS; }))
        setTextIfDiffers(posYCss, ref.yPosCSS);
    else
        posYCss->clear();
    fillUnit(xUnit, posX, ref.xUnit(), same([](const SkinElement &e) { return e.xUnit(); }), ref.useXPosCSS,
             same([](const SkinElement &e) { return e.useXPosCSS; }));
    fillUnit(yUnit, posY, ref.yUnit(), same([](const SkinElement &e) { return e.yUnit(); }), ref.useYPosCSS,
             same([](const SkinElement &e) { return e.useYPosCSS; }));

    // The anchor is a cell of a 3 by 3 grid counted row by row: anchor % 3 is the column and
    // anchor / 3 the row. Anchor 5 is column 2, row 1, meaning right and vertically centred.
    // Anchors 0 and 3 differ but share column 0, so the X icon still shows "from left" while the Y
    // icon goes blank.
    const bool anchorSame = same([](const SkinElement &e) { return e.anchor; });
    const bool colSame = same([](const SkinElement &e) { return e.anchor % 3; });
    const bool rowSame = same([](const SkinElement &e) { return e.anchor / 3; });
    // An axis the first element places by CSS has no centre to anchor to.
    anchor->setHorizontalCenterAllowed(!ref.useXPosCSS);
    // The anchor widget receives its limits before its id. An id of -1 stands for a mixed
    // selection.
    anchor->setVerticalCenterAllowed(!ref.useYPosCSS);
    anchor->setAnchorId(anchorSame ? ref.anchor : -1);
    // Picks the icon for cell 0, 1 or 2 of an axis. A centred cell on a CSS axis gets the left or
    // top icon, as centring is not offered there. A mixed axis leaves the file name empty, and the
    // empty pixmap then clears the label.
    auto axisIcon = [](FhClickLabel *label, bool sameAxis, int cell, bool css, const char *a, const char *b,
                       const char *c) {
        QString file;
        if (sameAxis)
            file = QString::fromLatin1(cell == 0 ? a : cell == 1 ? (css ? a : b) : c);
        // Scales to physical pixels and then tags the pixmap with the ratio, so the icon stays 16
        // logical pixels wide: at a ratio of 2 it is 32 pixels across. Without the tag it would be
        // drawn twice as large.
        const qreal dpr = label->devicePixelRatioF();
        QPixmap pm;
        if (!file.isEmpty()) {
            pm = QPixmap(file).scaled(QSize(16, 16) * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            pm.setDevicePixelRatio(dpr);
        }
        label->setPixmap(pm);
    };
    axisIcon(xLabel, colSame, ref.anchor % 3, ref.useXPosCSS, ":/images/posX_fromLeft.png",
             ":/images/posX_fromCenter.png", ":/images/posX_fromRight.png");
    axisIcon(yLabel, rowSame, ref.anchor / 3, ref.useYPosCSS, ":/images/posY_fromTop.png",
             ":/images/posY_fromCenter.png", ":/images/posY_fromBottom.png");

    if (refSized) {
        auto sameR = [&elements](auto get) { return allEqual<SkinElementResizable>(elements, get); };
        if (sameR([](const SkinElementResizable &e) { return e.width; }))
            setSpinValueRounded(width, refSized->width);
        else
            mixSpin(width);
        if (sameR([](const SkinElementResizable &e) { return e.height; }))
            setSpinValueRounded(height, refSized->height);
        else
            mixSpin(height);
        if (sameR([](const SkinElementResizable &e) { return e.widthCSS; }))
            setTextIfDiffers(widthCss, refSized->widthCSS);
        else
            widthCss->clear();
        if (sameR([](const SkinElementResizable &e) { return e.heightCSS; }))
            setTextIfDiffers(heightCss, refSized->heightCSS);
        else
            heightCss->clear();
        fillUnit(widthUnit, width, refSized->widthUnit, sameR([](const SkinElementResizable &e) { return e.widthUnit; }),
                 refSized->useWidthCSS, sameR([](const SkinElementResizable &e) { return e.useWidthCSS; }));
        fillUnit(heightUnit, height, refSized->heightUnit,
                 sameR([](const SkinElementResizable &e) { return e.heightUnit; }), refSized->useHeightCSS,
                 sameR([](const SkinElementResizable &e) { return e.useHeightCSS; }));
    }
    // Runs for every fill, as the choice between number and CSS fields can change even when the
    // mask does not.
    setVisibilityPositionDimensionFields();
}

// Swaps each number field with its CSS field according to the active element, which need not be
// the first element that fill uses as its reference. Without an active element the fields stay as
// they are.
void SkinPropertiesPosition::setVisibilityPositionDimensionFields()
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    const SkinElementSPtr active = model ? model->activeElement() : SkinElementSPtr();
    if (!active)
        return;
    posX->setVisible(!active->useXPosCSS);
    posXCss->setVisible(active->useXPosCSS);
    posY->setVisible(!active->useYPosCSS);
    posYCss->setVisible(active->useYPosCSS);
    auto *sized = dynamic_cast<SkinElementResizable *>(active.data());
    // The mask test keeps size fields hidden when applyMask has hidden their rows; calling
    // setVisible here without it would bring single fields back.
    if (sized && (m_mask >> 2) & 1u) {
        width->setVisible(!sized->useWidthCSS);
        widthCss->setVisible(sized->useWidthCSS);
        height->setVisible(!sized->useHeightCSS);
        heightCss->setVisible(sized->useHeightCSS);
    }
}
// Stores the mask for later fills and shows or hides the size rows. It shows the width and height
// spin boxes even for an element that uses CSS; the fill that follows hides them again, so the
// order of the two calls matters.
void SkinPropertiesPosition::applyMask(quint64 mask)
{
    m_mask = mask;
    const bool sized = hasProperty(mask, 2);
    for (QWidget *w : std::as_const(sizeRowWidgets))
        w->setVisible(sized);
    // The CSS texts of the size rows follow the active element, shown by the fill.
    if (!sized) {
        widthCss->hide();
        heightCss->hide();
    }
    // Hidden widgets take no room in the grid but a spacer does, so it is shrunk to zero by hand.
    // A layout does not notice changeSize on an item it already holds, hence the invalidate.
    sizeSpacer->changeSize(sized ? 8 : 0, sized ? 8 : 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    positionGrid->invalidate();
    resetSize->setVisible(hasProperty(mask, 22));
    resetSizeHalf->setVisible(hasProperty(mask, 22));
}

// Finds the edited widget by comparing s with the members and sends a carrier holding just that
// value. The id passed along tells which field of the carrier counts. A widget that matches no
// branch sends nothing.
void SkinPropertiesPosition::dispatch(QObject *s, const SkinModel2SPtr &model, const SkinElementSPtr &active)
{
    Q_UNUSED(active)
    auto element = [&model] { return SkinElementSPtr(new SkinElement(model)); };
    // Size fields live in SkinElementResizable, so those branches need this carrier type for their
    // static_cast to be valid.
    auto resizable = [&model] { return SkinElementSPtr(new SkinElementResizable(model)); };
    auto send = [this](const SkinElementSPtr &carrier, PropertiesElements id) { sendElement(carrier, id); };

    if (s == elementId) {
        auto c = element();
        c->id = elementId->text();
        send(c, ElementId);
    } else if (s == posX) {
        auto c = element();
        c->x = posX->value();
        c->setCachedX(float(posX->value()));
        send(c, PositionX);
    } else if (s == posY) {
        auto c = element();
        c->y = posY->value();
        c->setCachedY(float(posY->value()));
        send(c, PositionY);
    } else if (s == posXCss) {
        auto c = element();
        c->xPosCSS = posXCss->text();
        send(c, PositionXCss);
    } else if (s == posYCss) {
        auto c = element();
        c->yPosCSS = posYCss->text();
        send(c, PositionYCss);
    } else if (s == anchor) {
        auto c = element();
        c->anchor = anchor->anchorId();
        send(c, Anchor);
    } else if (s == width || s == height) {
        auto c = resizable();
        auto *r = static_cast<SkinElementResizable *>(c.data());
        if (s == width)
            r->setWidth(float(width->value()), true);
        else
            r->setHeight(float(height->value()), true);
        // A fresh carrier does not know the ratio of the edited element, so it is copied over
        // before the carrier is sent.
        setAspectRatioForModElement(r);
        send(c, s == width ? Width : Height);
    } else if (s == widthCss || s == heightCss) {
        auto c = resizable();
        auto *r = static_cast<SkinElementResizable *>(c.data());
        if (s == widthCss)
            r->widthCSS = widthCss->text();
        else
            r->heightCSS = heightCss->text();
        send(c, s == widthCss ? WidthCss : HeightCss);
    }
}

// Leaves the carrier's ratio alone if the model is gone or the active element is not resizable.
void SkinPropertiesPosition::setAspectRatioForModElement(SkinElementResizable *modifiedElement)
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model || !modifiedElement)
        return;
    if (auto *active = dynamic_cast<SkinElementResizable *>(model->activeElement().data()))
        modifiedElement->aspectRatio = active->aspectRatio;
}

void SkinPropertiesPosition::slotLockAspectRatio()
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model)
        return;
    // The lock is a state of the model, and the button merely mirrors it through its icon.
    model->aspectRatioLocked = !model->aspectRatioLocked;
    lockAspect->setIcon(QIcon(model->aspectRatioLocked ? QStringLiteral(":/images/link.png")
                                                       : QStringLiteral(":/images/link_disabled.png")));
    // Locking records the current ratio of the active element, taken from pixel sizes so that
    // percent units do not distort it: 200 by 100 gives 2. A height of 0 would divide by zero, so
    // the old ratio is kept then. Unlocking leaves the ratio untouched.
    if (model->aspectRatioLocked) {
        if (auto *active = dynamic_cast<SkinElementResizable *>(model->activeElement().data())) {
            if (active->pixelHeight() != 0)
                active->aspectRatio = active->pixelWidth() / active->pixelHeight();
        }
    }
}

// Gives each selected element its own id derived from the text in the id field. It calls the
// controller per element instead of sendElement, because each element needs a different value.
void SkinPropertiesPosition::generateUniqueId()
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    const QSharedPointer<FhSkinController> controller = m_controller.toStrongRef();
    if (!model || !controller)
        return;
    const QString base = elementId->text();
    // A copy of the list, so the loop is not disturbed if a modification changes the selection.
    const QList<SkinElementSPtr> selection = model->selectedElements;
    controller->slotBeginUndoMacro(selection.size() < 2 ? tr("Make element ID unique")
                                                        : tr("Make element IDs unique"));
    for (const SkinElementSPtr &e : selection) {
        auto carrier = SkinElementSPtr(new SkinElement(model));
        // Asked for inside the loop so that ids handed out in earlier passes can be taken into
        // account.
        carrier->id = model->uniqueElementId(base, QLatin1Char('_'));
        controller->slotModifyElement(e, carrier, ElementId);
    }
    controller->slotEndUndoMacro();
}

// currentIndexChanged also fires when fill sets the combos; without the filling check, merely
// showing a selection would modify it.
void SkinPropertiesPosition::slotUnitChanged()
{
    auto *combo = qobject_cast<QComboBox *>(sender());
    if (filling() || !combo)
        return;
    unitChanged(combo);
}

// Applies a unit choice as up to two changes in one undo step. Choosing CSS sends the flag, plus a
// starting text if none exists. Leaving CSS clears the flag and sends the unit only if it differs
// from the stored one: with stored unit 0, going from CSS to 0 sends just the flag. Between two
// plain units only the unit is sent.
void SkinPropertiesPosition::unitChanged(QComboBox *combo)
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model)
        return;
    const SkinElementSPtr active = model->activeElement();
    if (!active)
        return;
    const int newUnit = combo->currentData().toInt();
    // A combo without a selection has no data and toInt gives 0, the same as pixels, so the index
    // has to decide.
    if (combo->currentIndex() < 0)
        return;
    auto *sized = dynamic_cast<SkinElementResizable *>(active.data());
    const bool sizeAxis = combo == widthUnit || combo == heightUnit;
    if (sizeAxis && !sized)
        return;

    // Each early return lies above this point, so the macro begun here is always ended below.
    const QList<SkinElementSPtr> &sel = model->selectedElements;
    m_panel->slotBeginUndoMacro(sel.size() == 1 ? tr("Modify Element \"%1\"").arg(sel.first()->id) : tr("Modify Elements"));

    // State of the active element, copied before anything is sent, because sending may change that
    // element.
    int stored = 0;
    bool useCss = false;
    QString css;
    double value = 0;
    PropertiesElements flagId, cssId, unitId;
    if (combo == xUnit) {
        stored = active->xUnit();
        useCss = active->useXPosCSS;
        css = active->xPosCSS;
        // Pixel values are taken as they are, others rounded to the two decimals the spin box
        // shows: 33.3333 becomes 3333 after scaling and rounding, then 33.33.
        value = stored == 0 ? active->x : std::round(double(active->x) * 100.0) / 100.0;
        flagId = UsePositionXCss, cssId = PositionXCss, unitId = PositionXUnit;
    } else if (combo == yUnit) {
        stored = active->yUnit();
        useCss = active->useYPosCSS;
        css = active->yPosCSS;
        value = stored == 0 ? active->y : std::round(double(active->y) * 100.0) / 100.0;
        flagId = UsePositionYCss, cssId = PositionYCss, unitId = PositionYUnit;
    } else if (combo == widthUnit) {
        stored = sized->widthUnit;
        useCss = sized->useWidthCSS;
        css = sized->widthCSS;
        value = stored == 0 ? sized->pixelWidth() : sized->percentWidth();
        flagId = UseWidthCss, cssId = WidthCss, unitId = WidthUnit;
    } else {
        stored = sized->heightUnit;
        useCss = sized->useHeightCSS;
        css = sized->heightCSS;
        value = stored == 0 ? sized->pixelHeight() : sized->percentHeight();
        flagId = UseHeightCss, cssId = HeightCss, unitId = HeightUnit;
    }
    // The effective choice before the change: the CSS flag outranks the stored unit.
    const int old = useCss ? 4 : stored;
    auto carrier = [&]() -> SkinElementSPtr {
        if (sizeAxis)
            return SkinElementSPtr(new SkinElementResizable(model));
        return SkinElementSPtr(new SkinElement(model));
    };
    bool done = false;
    // The flag needs sending only when CSS is entered or left.
    if (newUnit == 4 || old == 4) {
        auto c = carrier();
        const bool on = newUnit == 4;
        if (combo == xUnit)
            c->useXPosCSS = on;
        else if (combo == yUnit)
            c->useYPosCSS = on;
        else if (combo == widthUnit)
            static_cast<SkinElementResizable *>(c.data())->useWidthCSS = on;
        else
            static_cast<SkinElementResizable *>(c.data())->useHeightCSS = on;
        sendElement(c, flagId);
        if (on) {
            // An existing CSS text is kept, so switching back to CSS brings it back. An empty one
            // starts from the current value: 120 with unit 0 becomes "120px".
            if (css.isEmpty()) {
                const QString text = cssNumber(value) + (old == 0 ? QStringLiteral("px") : QStringLiteral("%"));
                auto t = carrier();
                if (combo == xUnit)
                    t->xPosCSS = text;
                else if (combo == yUnit)
                    t->yPosCSS = text;
                else if (combo == widthUnit)
                    static_cast<SkinElementResizable *>(t.data())->widthCSS = text;
                else
                    static_cast<SkinElementResizable *>(t.data())->heightCSS = text;
                sendElement(t, cssId);
            }
            done = true;
        }
    }
    // Reached for plain units, also after the flag was cleared above. No converted number is
    // computed here, only the unit goes out.
    if (!done && newUnit != 4 && stored != newUnit) {
        auto c = carrier();
        if (combo == xUnit)
            c->setXUnit(newUnit);
        else if (combo == yUnit)
            c->setYUnit(newUnit);
        else if (combo == widthUnit)
            static_cast<SkinElementResizable *>(c.data())->widthUnit = newUnit;
        else
            static_cast<SkinElementResizable *>(c.data())->heightUnit = newUnit;
        sendElement(c, unitId);
    }
    m_panel->slotEndUndoMacro();
}
// The argument is true for the half-size button. sender() is valid only during a signal, so this
// must be called through the two connections.
void SkinPropertiesPosition::resetImageSize()
{
    if (auto controller = m_controller.toStrongRef())
        controller->slotResetImageSize(sender() != resetSize);
}
