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
#include "skinpropertieslogic.h"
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
    // Shifts the 64-bit mask down instead of shifting a 1 up, because bits above 31 are in use and
    // an int could not hold them.
    return (mask >> bit) & 1u;
}

} // namespace

using namespace SkinPropertiesControls;

// Gives the sections and rows for one element. The table is built once, on the first call, and a
// null element or an unlisted kind gives 0, which takes every section from a selection it is part
// of.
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

// Shows each section header for which at least one of its bits is set, then lets the sections
// handle the same mask themselves. One bit can be enough: an Image has none of bits 8, 9 and 21,
// but its bit 32 still shows the rectangle section.
void SkinProperties::applyMask(quint64 mask)
{
    auto show = [this](int section, bool on) { m_headers[section]->setVisible(on); };
    show(SectionPosition, has(mask, 0) || has(mask, 1) || has(mask, 2));
    show(SectionAppearance, has(mask, 3) || has(mask, 4) || has(mask, 5));
    show(SectionAccessibility, has(mask, 7));
    show(SectionAdvanced, has(mask, 7));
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
    // Set until the end of the method, so that changes the code makes to widgets can be told from
    // the user's edits.
    m_filling = true;

    const QList<SkinElementSPtr> selection = model->selectedElements;
    quint64 mask = 0;
    if (!selection.isEmpty()) {
        // Starts with all bits set, so the first element's mask passes unchanged and each further
        // one can only remove bits. Text (0x202007BF) with Timer (0x20000BF) leaves 0xBF:
        // position, appearance, accessibility and advanced stay, while both special sections go.
        mask = ~quint64(0);
        for (const SkinElementSPtr &e : selection)
            mask &= sectionMask(e);
    } else if (model->selectedSound && !model->containerOpened) {
        // A selected sound has no element mask; its single bit shows the sound section and, being
        // nonzero, hides the skin's sections.
        mask = quint64(1) << 18;
    }

    const bool one = selection.size() == 1;
    const bool container = selection.isEmpty() && model->containerOpened;
    m_headers[SectionActions]->setVisible(one || container);
    m_headers[SectionModifiers]->setVisible(one || container);
    m_headers[SectionNotes]->setVisible(!selection.isEmpty());

    // The headers are switched only when the mask differs from the last one. Going from no
    // selection to an element with mask 0 changes nothing here, which is why the skin sections are
    // set again below in both directions.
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

    // Sections refresh their lists and rows before fillWidgets writes values, so the values land
    // in up-to-date widgets.
    m_logic->update(model);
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
    // Keeps the caller's state. Called from slotUpdateProperties, the flag must stay set
    // afterwards, as the project properties are still to be updated there.
    const bool wasFilling = m_filling;
    m_filling = true;
    if (!model->selectedElements.isEmpty()) {
        fillElements(model->selectedElements, model);
    } else if (model->containerOpened && model->openedContainer()) {
        // With nothing selected, an opened container is filled as a selection of one, so the
        // sections need no separate path for it.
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
    // Every section gets the whole list, whatever its kind. Sections for a special type, such as
    // text or timer, look at the first element and return if it is not theirs, so the list must
    // have at least one element.
    for (SkinPropertiesSection *section : std::as_const(m_sections))
        section->fill(elements, model);
}

void SkinProperties::slotSkinChanged()
{
    for (SkinPropertiesSection *section : std::as_const(m_sections))
        section->skinOpened();
}
