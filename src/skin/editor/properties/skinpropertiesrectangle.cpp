/*
 * Lays out the background, border and image border rows, shows the selection in them and sends
 * edits to the model. Background fields hold one value, while width, radius and colour of the
 * borders use split widgets that hold either a single value or separate ones. Their edits all end
 * in dispatch, which hands split widgets to the edit template of SkinPropertiesSplit, with fill as
 * its counterpart. The reset slots bypass dispatch and send their changes directly. applyMask only
 * decides which of the six rows are visible.
 */
#include "skinpropertiesrectangle.h"

#include "skinproperties.h"

#include "fhcollapseheader.h"
#include "fhcolorbutton.h"
#include "fhskincontroller.h"
#include "resetlabel.h"
#include "skinelementabstractrectangle.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinpropertiessplit.h"
#include "splitvalueswidget.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

namespace {

// The mask has to stay 64 bits wide, since applyMask also asks for bit 32.
bool hasBit(quint64 mask, int bit)
{
    return (mask >> bit) & 1u;
}

} // namespace

// The content widget must already have a QGridLayout, because the static_cast below does not check
// it. Row numbers in the grid match the indexes of rectangleRows.
SkinPropertiesRectangle::SkinPropertiesRectangle(SkinProperties *panel, QWidget *content)
    : SkinPropertiesSection(panel, content)
{
    QWidget *c = m_content;
    auto *g = static_cast<QGridLayout *>(c->layout());

    backgroundLabel = new QLabel(tr("Background:"), c);
    backgroundEnabledLabel = new QLabel(tr("Enabled:"), c);
    backgroundEnabled = new QCheckBox(c);
    g->addWidget(backgroundLabel, 0, 0);
    g->addWidget(backgroundEnabledLabel, 0, 1);
    g->addWidget(backgroundEnabled, 0, 2, 1, 2);
    connect(backgroundEnabled, &QCheckBox::stateChanged, this, &SkinPropertiesRectangle::slotPropertyModified);
    // The second connection updates the colour label's enabled look; the first one passes the edit
    // on.
    connect(backgroundEnabled, &QCheckBox::stateChanged, this, &SkinPropertiesRectangle::slotBackgroundEnabled);

    backgroundColorLabel = new QLabel(tr("Color:"), c);
    QWidget *bgCell = m_panel->logicLabelCell(backgroundColorLabel, 6);
    // Created without a parent; adding it to the grid gives it to the content widget.
    backgroundColor = new FhColorButton;
    backgroundColor->setAlphaEnabled(true);
    g->addWidget(bgCell, 1, 1, Qt::AlignTop);
    g->addWidget(backgroundColor, 1, 2, 1, 2, Qt::AlignLeft);
    connect(backgroundColor, &FhColorButton::signalColorChanged, this, &SkinPropertiesRectangle::slotPropertyModified);

    borderLabel = new QLabel(tr("Border:"), c);
    borderWidthLabel = new ResetLabel(tr("Width:"), c);
    borderWidthSplit = new SplitValuesWidget(0, 0, c);
    borderWidthSplit->setRange(0, 20);
    g->addWidget(borderLabel, 2, 0);
    g->addWidget(borderWidthLabel, 2, 1);
    g->addWidget(borderWidthSplit, 2, 2, 1, 2);
    // Double-clicking the label resets the value. The image border radius further down has a plain
    // QLabel and so no such reset.
    connect(borderWidthLabel, &ResetLabel::doubleClicked, this, &SkinPropertiesRectangle::slotResetBorderWidth);

    borderRadiusLabel = new ResetLabel(tr("Radius:"), c);
    QWidget *radiusCell = m_panel->logicLabelCell(borderRadiusLabel, 8);
    borderRadiusSplit = new SplitValuesWidget(0, 1, c);
    borderRadiusSplit->setRange(0, 999);
    g->addWidget(radiusCell, 3, 1, Qt::AlignTop);
    g->addWidget(borderRadiusSplit, 3, 2, 1, 2);
    connect(borderRadiusLabel, &ResetLabel::doubleClicked, this, &SkinPropertiesRectangle::slotResetBorderRadius);

    borderColorLabel = new ResetLabel(tr("Color:"), c);
    QWidget *colorCell = m_panel->logicLabelCell(borderColorLabel, 7);
    borderColorSplit = new SplitValuesWidget(1, 0, c);
    g->addWidget(colorCell, 4, 1, Qt::AlignTop);
    g->addWidget(borderColorSplit, 4, 2, 1, 2);
    connect(borderColorLabel, &ResetLabel::doubleClicked, this, &SkinPropertiesRectangle::slotResetBorderColor);

    imageBorderLabel = new QLabel(tr("Image Border:"), c);
    imageBorderRadiusLabel = new QLabel(tr("Radius:"), c);
    QWidget *imageCell = m_panel->logicLabelCell(imageBorderRadiusLabel, 9);
    imageBorderRadiusSplit = new SplitValuesWidget(0, 1, c);
    imageBorderRadiusSplit->setRange(0, 999);
    g->addWidget(imageBorderLabel, 5, 0);
    g->addWidget(imageCell, 5, 1);
    g->addWidget(imageBorderRadiusSplit, 5, 2, 1, 2);

    // Switching between single and split, editing the single value and editing one of the split
    // values arrive as three signals. All lead to the same slot, and dispatch tells the widgets
    // apart.
    for (SplitValuesWidget *w : {borderWidthSplit, borderRadiusSplit, borderColorSplit, imageBorderRadiusSplit}) {
        connect(w, &SplitValuesWidget::valueModeChanged, this, &SkinPropertiesRectangle::slotPropertyModified);
        connect(w, &SplitValuesWidget::singleValueChanged, this, &SkinPropertiesRectangle::slotPropertyModified);
        connect(w, &SplitValuesWidget::splitValueChanged, this, &SkinPropertiesRectangle::slotPropertyModified);
    }

    // Lists the cells returned by logicLabelCell, not the labels passed in, so that a whole cell
    // is hidden with its row. A widget added to the grid but missing here would stay visible for
    // every selection.
    rectangleRows[0] = {backgroundLabel, backgroundEnabledLabel, backgroundEnabled};
    rectangleRows[1] = {bgCell, backgroundColor};
    rectangleRows[2] = {borderLabel, borderWidthLabel, borderWidthSplit};
    rectangleRows[3] = {radiusCell, borderRadiusSplit};
    rectangleRows[4] = {colorCell, borderColorSplit};
    rectangleRows[5] = {imageBorderLabel, imageCell, imageBorderRadiusSplit};
}

void SkinPropertiesRectangle::applyMask(quint64 mask)
{
    // One mask bit per row, in the order of rectangleRows. Both background rows share bit 8, and
    // border width and colour share bit 9, while the radius has its own bit 21. A mask with only
    // bits 8 and 9 therefore shows rows 0, 1, 2 and 4 and hides 3 and 5.
    const int bits[6] = {8, 8, 9, 21, 9, 32};
    for (int row = 0; row < 6; ++row) {
        for (QWidget *w : std::as_const(rectangleRows[row]))
            w->setVisible(hasBit(mask, bits[row]));
    }
}

// Greys the colour label unless the box is fully checked, so a mixed selection greys it too. The
// colour button itself stays usable.
void SkinPropertiesRectangle::slotBackgroundEnabled()
{
    backgroundColorLabel->setEnabled(backgroundEnabled->checkState() == Qt::Checked);
}

// The border colour is enabled only if the border width widget holds something other than 0. It
// reads the widget and not the model, so the width has to be filled first.
void SkinPropertiesRectangle::slotRectangleBorder()
{
    const bool border = borderWidthSplit->differsFrom(0);
    borderColorLabel->setEnabled(border);
    borderColorSplit->setEnabled(border);
}

// Returns to one width of 1 for all sides. Two carriers are needed because each is sent with the
// id of a single property: the first turns split mode off, the second sets the value. The macro
// makes them one undo step.
void SkinPropertiesRectangle::slotResetBorderWidth()
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model)
        return;
    m_panel->slotBeginUndoMacro(tr("Modify Element"));
    auto *split = new SkinElementAbstractRectangle(model);
    split->splitBorderWidth = false;
    // The shared pointer takes ownership of the raw carrier here, so it must not be deleted by
    // hand.
    sendElement(SkinElementSPtr(split), SplitBorderWidth);
    auto *single = new SkinElementAbstractRectangle(model);
    single->borderWidth = 1;
    sendElement(SkinElementSPtr(single), BorderWidth);
    m_panel->slotEndUndoMacro();
}

// Works like the width reset, with split mode off and then opaque black.
void SkinPropertiesRectangle::slotResetBorderColor()
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model)
        return;
    m_panel->slotBeginUndoMacro(tr("Modify Element"));
    auto *split = new SkinElementAbstractRectangle(model);
    split->splitBorderColor = false;
    sendElement(SkinElementSPtr(split), SplitBorderColor);
    auto *single = new SkinElementAbstractRectangle(model);
    single->borderColor = QColor(0, 0, 0);
    sendElement(SkinElementSPtr(single), BorderColor);
    m_panel->slotEndUndoMacro();
}

void SkinPropertiesRectangle::slotResetBorderRadius()
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model)
        return;
    m_panel->slotBeginUndoMacro(tr("Modify Element"));
    // The radius fields are reached through SkinElementRectangle, as in dispatch and fill, so this
    // reset uses another carrier type than the two above. The value it sets is 0, meaning square
    // corners.
    auto *split = new SkinElementRectangle(model);
    split->splitBorderRadius = false;
    sendElement(SkinElementSPtr(split), SplitBorderRadius);
    auto *single = new SkinElementRectangle(model);
    single->borderRadius = 0;
    sendElement(SkinElementSPtr(single), BorderRadius);
    m_panel->slotEndUndoMacro();
}

// Sends the edit of the widget s. The background fields get a carrier with one value. For the
// split widgets, edit receives pointers to the single value, the split flag and the split values,
// each with its matching property id; the two groups must keep the same order.
void SkinPropertiesRectangle::dispatch(QObject *s, const SkinModel2SPtr &model, const SkinElementSPtr &active)
{
    using namespace SkinPropertiesSplit;
    // The split helper passes property ids as plain int, so they are cast back to the enum here.
    const std::function<void(const SkinElementSPtr &, int)> send = [this](const SkinElementSPtr &c, int id) {
        sendElement(c, PropertiesElements(id));
    };
    using R = SkinElementAbstractRectangle;
    if (s == backgroundEnabled || s == backgroundColor) {
        // Both branches below wrap c in a shared pointer, so it is released on either path.
        auto *c = new R(model);
        if (s == backgroundEnabled) {
            c->backgroundEnabled = backgroundEnabled->isChecked();
            send(SkinElementSPtr(c), BackgroundEnabled);
        } else {
            c->backgroundColor = backgroundColor->color();
            send(SkinElementSPtr(c), BackgroundColor);
        }
    } else if (s == borderWidthSplit) {
        edit<R, int>(borderWidthSplit, active, model, &R::borderWidth, &R::splitBorderWidth,
                     &R::borderWidthSplitValues, BorderWidth, SplitBorderWidth, BorderWidthSplitValues, send);
    } else if (s == borderColorSplit) {
        edit<R, QColor>(borderColorSplit, active, model, &R::borderColor, &R::splitBorderColor,
                        &R::borderColorSplitValues, BorderColor, SplitBorderColor, BorderColorSplitValues, send);
    } else if (s == borderRadiusSplit) {
        using K = SkinElementRectangle;
        edit<K, int>(borderRadiusSplit, active, model, &K::borderRadius, &K::splitBorderRadius,
                     &K::borderRadiusSplitValues, BorderRadius, SplitBorderRadius, BorderRadiusSplitValues, send);
    } else if (s == imageBorderRadiusSplit) {
        using K = SkinElementResizable;
        edit<K, int>(imageBorderRadiusSplit, active, model, &K::imageBorderRadius, &K::splitImageBorderRadius,
                     &K::imageBorderRadiusSplitValues, ImageBorderRadius, SplitImageBorderRadius,
                     ImageBorderRadiusSplitValues, send);
    }
}

// Shows the selection, which must not be empty. If the first element is not an abstract rectangle,
// the background fields keep their previous contents.
void SkinPropertiesRectangle::fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &)
{
    // The split widgets' fill, not this one.
    using SkinPropertiesSplit::fill;
    using R = SkinElementAbstractRectangle;
    const auto *first = dynamic_cast<const R *>(elements.first().data());
    if (first) {
        bool enabledSame = true, colorSame = true;
        for (const SkinElementSPtr &e : elements) {
            // Elements of other types are skipped and do not make a value count as mixed.
            if (const auto *r = dynamic_cast<const R *>(e.data())) {
                enabledSame = enabledSame && r->backgroundEnabled == first->backgroundEnabled;
                colorSame = colorSame && r->backgroundColor == first->backgroundColor;
            }
        }
        // Elements with the background on, on and off give a partially checked box. If all agree,
        // the box shows their common state.
        backgroundEnabled->setCheckState(enabledSame ? (first->backgroundEnabled ? Qt::Checked : Qt::Unchecked)
                                                     : Qt::PartiallyChecked);
        // Called explicitly because stateChanged stays silent when the state is the same as
        // before.
        slotBackgroundEnabled();
        // Mixed colours are passed as an invalid QColor with the second argument set to true.
        backgroundColor->setColor(colorSame ? first->backgroundColor : QColor(), !colorSame);
    }
    fill<R, int>(borderWidthSplit, elements, &R::borderWidth, &R::splitBorderWidth, &R::borderWidthSplitValues);
    // Has to follow the width fill above, whose values it reads.
    slotRectangleBorder();
    using K = SkinElementRectangle;
    fill<K, int>(borderRadiusSplit, elements, &K::borderRadius, &K::splitBorderRadius, &K::borderRadiusSplitValues);
    fill<R, QColor>(borderColorSplit, elements, &R::borderColor, &R::splitBorderColor, &R::borderColorSplitValues);
    using Z = SkinElementResizable;
    fill<Z, int>(imageBorderRadiusSplit, elements, &Z::imageBorderRadius, &Z::splitImageBorderRadius,
                 &Z::imageBorderRadiusSplitValues);
}
