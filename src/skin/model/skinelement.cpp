/*
 * Keeps the links of the skin tree consistent and gives the base, hotspot and marker elements
 * their kinds. A move goes through setParent, which updates the old child list, the weak parent
 * link and the new child list in that order; appendChild delegates to it. Both do nothing until
 * setSelfPointer has been called, because child lists hold shared pointers.
 */
#include "skinelement.h"

#include "skin.h"
#include "skinrecords.h"
#include "skinvocabulary.h"

SkinElement::SkinElement(SkinSPtr skin)
    : skin(skin)
{
}

SkinElement::SkinElement(const SkinElement &other) = default;

SkinElement::~SkinElement()
{
    // Children first, so that a deep tree is taken down from its leaves'
    // owners before the records that may still look at this element.
    children.clear();
    actions.clear();
    logicBlocks.clear();
}

void SkinElement::setSelfPointer(SkinElementSPtr pointer)
{
    self = pointer;
}

void SkinElement::setParent(SkinElementSPtr newParent, int index)
{
    // This strong reference keeps the element alive when the old parent's list, perhaps its last
    // owner, drops it.
    const SkinElementSPtr me = selfPointer();
    if (!skinPointer() || !me)
        return;
    if (const SkinElementSPtr old = parentElement())
        old->children.removeOne(me);
    parent = newParent;
    if (!newParent || newParent->children.contains(me))
        return;
    // The index counts after the removal above: moving A to 2 in A, B, C first leaves B, C and
    // ends as B, C, A.
    if (index < 0 || index > newParent->children.size())
        newParent->children.append(me);
    else
        newParent->children.insert(index, me);
}

int SkinElement::appendChild(SkinElementSPtr child)
{
    const SkinElementSPtr me = selfPointer();
    if (!skinPointer() || !me || !child)
        return 0;
    const int before = int(children.size());
    child->setParent(me, -1);
    return before;
}

bool SkinElement::isNotInHtml5() const
{
    return notInHTML5;
}

QString SkinElement::xUnitSuffix() const
{
    return m_xUnit == SkinUnit::Pixels ? QStringLiteral("px") : QStringLiteral("%");
}

QString SkinElement::yUnitSuffix() const
{
    return m_yUnit == SkinUnit::Pixels ? QStringLiteral("px") : QStringLiteral("%");
}

int SkinElement::kind() const
{
    return SkinKind::Element;
}

SkinElementHotspot::SkinElementHotspot(SkinSPtr skin)
    : SkinElement(skin)
{
}

SkinElementHotspot::~SkinElementHotspot() = default;

int SkinElementHotspot::kind() const
{
    return SkinKind::Hotspot;
}

SkinElementMarker::SkinElementMarker(SkinSPtr skin)
    : SkinElement(skin)
{
}

SkinElementMarker::~SkinElementMarker() = default;

int SkinElementMarker::kind() const
{
    return SkinKind::Mark;
}
