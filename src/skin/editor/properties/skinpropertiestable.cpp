/*
 * Ties the section ids of the panel to the classes that build them, and the element kinds to the
 * sections they show. makeKindSections walks the table once and creates each section on its
 * content widget; sectionMask is a separate lookup that needs no panel. A new element class
 * usually needs an entry in both tables.
 */
#include "skinpropertiestable.h"

#include "skinproperties.h"
#include "skinpropertiescloner.h"
#include "skinpropertiescode.h"
#include "skinpropertiescodeproperties.h"
#include "skinpropertiesexternal.h"
#include "skinpropertieshotspot.h"
#include "skinpropertiesimage.h"
#include "skinpropertieslottie.h"
#include "skinpropertiesmap.h"
#include "skinpropertiesmarker.h"
#include "skinpropertiesnodeimage.h"
#include "skinpropertiespdf.h"
#include "skinpropertiesrectangle.h"
#include "skinpropertiesscrollarea.h"
#include "skinpropertiesseekbar.h"
#include "skinpropertiessvg.h"
#include "skinpropertiestext.h"
#include "skinpropertiestimer.h"
#include "skinpropertiesvideo.h"
#include "skinvocabulary.h"

#include <QHash>

namespace {

// The address of a constructor cannot be taken, so this wrapper gives every section class the same
// function pointer type. S must derive from SkinPropertiesSection and take the panel and its
// content widget.
template <typename S>
SkinPropertiesSection *make(SkinProperties *panel, QWidget *content)
{
    return new S(panel, content);
}

// Pairs a section id with the function that builds it; the id is used to ask the panel for the
// content widget.
struct KindSection {
    int section;
    SkinPropertiesSection *(*make)(SkinProperties *panel, QWidget *content);
};

// The sections of the element classes, each made once with its controls;
// they are filled in this order.
const KindSection kindSections[] = {
    {SkinProperties::SectionHotspotTemplate, &make<SkinPropertiesHotspot>},
    {SkinProperties::SectionScrollArea, &make<SkinPropertiesScrollArea>},
    {SkinProperties::SectionNodeMarker, &make<SkinPropertiesMarker>},
    {SkinProperties::SectionTimer, &make<SkinPropertiesTimer>},
    {SkinProperties::SectionMap, &make<SkinPropertiesMap>},
    {SkinProperties::SectionSeekbar, &make<SkinPropertiesSeekbar>},
    {SkinProperties::SectionExternalImage, &make<SkinPropertiesExternal>},
    {SkinProperties::SectionPdf, &make<SkinPropertiesPdf>},
    {SkinProperties::SectionVideo, &make<SkinPropertiesVideo>},
    {SkinProperties::SectionCloner, &make<SkinPropertiesCloner>},
    {SkinProperties::SectionNodeImage, &make<SkinPropertiesNodeImage>},
    {SkinProperties::SectionRectangle, &make<SkinPropertiesRectangle>},
    {SkinProperties::SectionText, &make<SkinPropertiesText>},
    {SkinProperties::SectionImage, &make<SkinPropertiesImage>},
    {SkinProperties::SectionSvgImage, &make<SkinPropertiesSvg>},
    {SkinProperties::SectionCode, &make<SkinPropertiesCode>},
    {SkinProperties::SectionCodeCustomProperties, &make<SkinPropertiesCodeProperties>},
    {SkinProperties::SectionLottie, &make<SkinPropertiesLottie>},
};

} // namespace

namespace SkinPropertiesTable {

// The panel must already have its content widgets, as they are fetched here. Each call creates a
// new set of sections, returned in table order as plain pointers that are not kept here.
QList<SkinPropertiesSection *> makeKindSections(SkinProperties *panel)
{
    QList<SkinPropertiesSection *> sections;
    for (const KindSection &k : kindSections)
        sections << k.make(panel, panel->content(k.section));
    return sections;
}

// A kind without an entry gives 0, so no bit is set for it. The masks need 64 bits: the one for
// Code has bit 33 set. As an example, 0x2003FF for Rectangle sets bits 0 to 9 and bit 21.
quint64 sectionMask(int kind)
{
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
    return masks.value(kind, 0);
}

} // namespace SkinPropertiesTable
