// Showing the selection: section masks, the refresh and the fill with the
// mixed display of values the selected elements disagree on.
#include "skinproperties.h"

#include "custompropertiestable.h"
#include "fhanchorwidget.h"
#include "fhasker.h"
#include "fhcollapseheader.h"
#include "fhiconlabels.h"
#include "fhlanguageselector.h"
#include "fhskincontroller.h"
#include "fhvalueeditors.h"
#include "skinelementimage.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinrecords.h"
#include "skinvaluewidgets.h"
#include "skinvocabulary.h"
#include "skinpropertiescontrols.h"
#include "skinpropertiessection.h"
#include "skinpropertiesskin.h"
#include "skinpropertiessound.h"
#include "skinpropertiesvariables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

namespace {

bool has(quint64 mask, int bit)
{
    return (mask >> bit) & 1u;
}

void fillUnit(QComboBox *combo, QDoubleSpinBox *spin, int unit, bool unitSame, bool css, bool cssSame)
{
    if (unitSame) {
        combo->setCurrentIndex(combo->findData(unit));
        setDecimalsIfChanged(spin, unit == 0 ? 0 : 2);
    } else {
        combo->setCurrentIndex(-1);
    }
    if (cssSame && css)
        combo->setCurrentIndex(combo->findData(4));
}

} // namespace

using namespace SkinPropertiesControls;

quint64 SkinProperties::sectionMask(const SkinElementSPtr &element)
{
    if (!element)
        return 0;
    // The sections and rows each class of element shows, one bit each.
    static const QHash<int, quint64> masks{
        {SkinKind::Cloner, 0x10000FFull},     {SkinKind::Container, 0xFFull},
        {SkinKind::Scrollarea, 0x201003BFull}, {SkinKind::Text, 0x202007BFull},
        {SkinKind::External, 0x1202083BFull}, {SkinKind::Seekbar, 0x102003BFull},
        {SkinKind::NodeImage, 0x1208060BFull}, {SkinKind::Map, 0x242002BFull},
        {SkinKind::Lottie, 0x800000BFull},    {SkinKind::Pdf, 0x400003BFull},
        {SkinKind::Rectangle, 0x2003FFull},   {SkinKind::Button, 0x1204078BFull},
        {SkinKind::Video, 0x280000BFull},     {SkinKind::Image, 0x1204068BFull},
        {SkinKind::Svg, 0x1204800BFull},      {SkinKind::Hotspot, 0x100BBull},
        {SkinKind::Mark, 0x200BBull},         {SkinKind::Timer, 0x20000BFull},
        {SkinKind::Code, 0x2000000BFull},
    };
    return masks.value(element->kind(), 0);
}

void SkinProperties::applyMask(quint64 mask)
{
    auto show = [this](int section, bool on) { m_headers[section]->setVisible(on); };
    show(SectionPosition, has(mask, 0) || has(mask, 1) || has(mask, 2));
    const bool sized = has(mask, 2);
    for (QWidget *w : std::as_const(sizeRowWidgets))
        w->setVisible(sized);
    // The CSS texts of the size rows follow the active element, shown by the fill.
    if (!sized) {
        widthCss->hide();
        heightCss->hide();
    }
    sizeSpacer->changeSize(sized ? 8 : 0, sized ? 8 : 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    positionGrid->invalidate();
    resetSize->setVisible(has(mask, 22));
    resetSizeHalf->setVisible(has(mask, 22));
    show(SectionAppearance, has(mask, 3) || has(mask, 4) || has(mask, 5));
    maskingLabel->setVisible(has(mask, 6));
    masking->setVisible(has(mask, 6));
    show(SectionAccessibility, has(mask, 7));
    show(SectionAdvanced, has(mask, 7));
    cssStylesInnerLabel->setVisible(has(mask, 29));
    cssStylesInner->setVisible(has(mask, 29));
    cssStylesInnerEdit->setVisible(has(mask, 29));
    show(SectionRectangle, has(mask, 8) || has(mask, 9) || has(mask, 21) || has(mask, 32));
    show(SectionText, has(mask, 10));
    show(SectionImage, has(mask, 11) || has(mask, 12) || has(mask, 13) || has(mask, 14));
    show(SectionExternalImage, has(mask, 15));
    show(SectionHotspotTemplate, has(mask, 16));
    show(SectionNodeMarker, has(mask, 17));
    show(SectionSound, has(mask, 18));
    show(SectionSvgImage, has(mask, 19));
    show(SectionScrollArea, has(mask, 20));
    show(SectionNodeImage, has(mask, 23));
    show(SectionCloner, has(mask, 24));
    show(SectionTimer, has(mask, 25));
    show(SectionMap, has(mask, 26));
    show(SectionVideo, has(mask, 27));
    show(SectionSeekbar, has(mask, 28));
    show(SectionPdf, has(mask, 30));
    show(SectionLottie, has(mask, 31));
    show(SectionCode, has(mask, 33));
    show(SectionCodeCustomProperties, has(mask, 33));
    for (SkinPropertiesSection *section : std::as_const(m_sections))
        section->applyMask(mask);
    const bool skin = mask == 0;
    for (int s : {SectionSkinSettings, SectionMargins, SectionVariables, SectionExternalFiles, SectionSkinNotes})
        show(s, skin);
}

void SkinProperties::slotUpdateProperties()
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model)
        return;
    m_filling = true;

    const QList<SkinElementSPtr> selection = model->selectedElements;
    quint64 mask = 0;
    if (!selection.isEmpty()) {
        mask = ~quint64(0);
        for (const SkinElementSPtr &e : selection)
            mask &= sectionMask(e);
    } else if (model->selectedSound && !model->containerOpened) {
        mask = quint64(1) << 18;
    }

    const bool one = selection.size() == 1;
    const bool container = selection.isEmpty() && model->containerOpened;
    m_headers[SectionActions]->setVisible(one || container);
    m_headers[SectionModifiers]->setVisible(one || container);
    m_headers[SectionNotes]->setVisible(!selection.isEmpty());

    if (mask != m_lastMask) {
        m_lastMask = mask;
        applyMask(mask);
    }
    // A selection whose mask is 0 shows no skin section either.
    if (mask == 0 && !selection.isEmpty()) {
        for (int s : {SectionSkinSettings, SectionMargins, SectionVariables, SectionExternalFiles, SectionSkinNotes})
            m_headers[s]->setVisible(false);
    } else if (mask == 0) {
        for (int s : {SectionSkinSettings, SectionMargins, SectionVariables, SectionExternalFiles, SectionSkinNotes})
            m_headers[s]->setVisible(true);
    }

    updateLogic(model);
    for (SkinPropertiesSection *section : std::as_const(m_sections))
        section->refresh(model);
    adjustSize();
    fillWidgets();

    m_variables->updateProjectProperties(model);
    m_filling = false;
}

void SkinProperties::fillWidgets()
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model)
        return;
    const bool wasFilling = m_filling;
    m_filling = true;
    if (!model->selectedElements.isEmpty()) {
        fillElements(model->selectedElements, model);
    } else if (model->containerOpened && model->openedContainer()) {
        fillElements({model->openedContainer()}, model);
    } else if (model->selectedSound) {
        m_sound->showSound(model->selectedSound);
    } else {
        m_skin->showSkin(model);
    }
    m_filling = wasFilling;
}

void SkinProperties::fillElements(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model)
{
    const SkinElement &ref = *elements.first();
    auto same = [&elements](auto get) { return allEqual<SkinElement>(elements, get); };
    auto *refSized = dynamic_cast<const SkinElementResizable *>(&ref);

    // Position.
    const bool idSame = same([](const SkinElement &e) { return e.id; });
    elementId->setEnabled(idSame);
    if (idSame)
        setTextIfDiffers(elementId, ref.id);
    else
        elementId->clear();
    const SkinElementSPtr active = model->activeElement();
    idWarning->setVisible(idSame && active && model->elementWarnings.value(active).contains(0));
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

    const bool anchorSame = same([](const SkinElement &e) { return e.anchor; });
    const bool colSame = same([](const SkinElement &e) { return e.anchor % 3; });
    const bool rowSame = same([](const SkinElement &e) { return e.anchor / 3; });
    // An axis the first element places by CSS has no centre to anchor to.
    anchor->setHorizontalCenterAllowed(!ref.useXPosCSS);
    anchor->setVerticalCenterAllowed(!ref.useYPosCSS);
    anchor->setAnchorId(anchorSame ? ref.anchor : -1);
    auto axisIcon = [](FhClickLabel *label, bool sameAxis, int cell, bool css, const char *a, const char *b,
                       const char *c) {
        QString file;
        if (sameAxis)
            file = QString::fromLatin1(cell == 0 ? a : cell == 1 ? (css ? a : b) : c);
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
        setCheck(masking, refSized->mask, sameR([](const SkinElementResizable &e) { return e.mask; }));
    }
    setVisibilityPositionDimensionFields();

    // Appearance.
    if (same([](const SkinElement &e) { return e.scaleX; }))
        setSpinValueRounded(scaleX, double(ref.scaleX) * 100.0);
    else
        mixSpin(scaleX);
    if (same([](const SkinElement &e) { return e.scaleY; }))
        setSpinValueRounded(scaleY, double(ref.scaleY) * 100.0);
    else
        mixSpin(scaleY);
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

    // Accessibility.
    if (same([](const SkinElement &e) { return e.tabIndex; }))
        tabIndex->setValue(ref.tabIndex);
    else
        mixSpin(tabIndex);
    ariaLabel->setText(same([](const SkinElement &e) { return e.ariaLabel; }) ? ref.ariaLabel : QString());
    ariaDescription->setText(same([](const SkinElement &e) { return e.ariaDescription; }) ? ref.ariaDescription
                                                                                           : QString());
    ariaDetails->setText(same([](const SkinElement &e) { return e.ariaDetails; }) ? ref.ariaDetails : QString());
    const QString role = same([](const SkinElement &e) { return e.ariaRole; }) ? ref.ariaRole : QString();
    if (ariaRole->currentText() != role)
        ariaRole->setEditText(role);
    setCheck(ariaHidden, ref.ariaHidden, same([](const SkinElement &e) { return e.ariaHidden; }));

    // Advanced.
    if (same([](const SkinElement &e) { return e.zIndex; })) {
        zIndexDefault->setChecked(ref.zIndex == -10000);
        zIndex->setEnabled(ref.zIndex != -10000);
        zIndex->setValue(ref.zIndex);
    } else {
        mixSpin(zIndex);
    }
    setCheck(permeable, ref.permeable, same([](const SkinElement &e) { return e.permeable; }));
    setCheck(noTranslation, ref.noTranslation, same([](const SkinElement &e) { return e.noTranslation; }));
    auto text = [&](QLineEdit *edit, auto get) {
        if (same(get))
            setTextIfDiffers(edit, get(ref));
        else
            edit->clear();
    };
    text(hotspotProxy, [](const SkinElement &e) { return e.hotspotProxy; });
    text(cssClasses, [](const SkinElement &e) { return e.cssClasses; });
    text(cssStyles, [](const SkinElement &e) { return e.cssStyles; });
    text(cssStylesInner, [](const SkinElement &e) { return e.cssStylesInner; });
    keyCode->setKeyCode(same([](const SkinElement &e) { return e.keyCode; }) ? ref.keyCode : -1, false);

    // Notes.
    notes->setText(same([](const SkinElement &e) { return e.notes; }) ? ref.notes : QString());

    for (SkinPropertiesSection *section : std::as_const(m_sections))
        section->fill(elements, model);
}

void SkinProperties::setVisibilityPositionDimensionFields()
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
    if (sized && has(m_lastMask, 2)) {
        width->setVisible(!sized->useWidthCSS);
        widthCss->setVisible(sized->useWidthCSS);
        height->setVisible(!sized->useHeightCSS);
        heightCss->setVisible(sized->useHeightCSS);
    }
}

void SkinProperties::slotSkinChanged()
{
    for (SkinPropertiesSection *section : std::as_const(m_sections))
        section->skinOpened();
}
