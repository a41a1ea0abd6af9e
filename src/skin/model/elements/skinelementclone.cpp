#include "skinelement.h"

#include "skin.h"
#include "skinelementaction.h"
#include "skinelementbutton.h"
#include "skinelementcloner.h"
#include "skinelementcode.h"
#include "skinelementcontainer.h"
#include "skinelementexternal.h"
#include "skinelementhotspot.h"
#include "skinelementimage.h"
#include "skinelementlogicblock.h"
#include "skinelementlogicexpression.h"
#include "skinelementlottie.h"
#include "skinelementmap.h"
#include "skinelementmarker.h"
#include "skinelementmodifier.h"
#include "skinelementnodeimage.h"
#include "skinelementpdf.h"
#include "skinelementrectangle.h"
#include "skinelementscrollarea.h"
#include "skinelementseekbar.h"
#include "skinelementsvg.h"
#include "skinelementtext.h"
#include "skinelementtimer.h"
#include "skinelementvideo.h"

#include <typeinfo>

// Copies of element trees for the clipboard, in place of writing them to
// XML and reading them back. Each class is copied by its own (compiler
// written or listed) copy constructor; what the reader changes on the way
// is repeated here, next to the copier, so both stay in one place.

namespace {

// Action types from this value on are modifiers of old files: the reader
// turns them into modifiers.
constexpr int firstModifierAction = 1000;
constexpr int pressedSource = 5;
constexpr int clickSource = 3;
// The reader converts values of documents older than this (cloner masks,
// scroll area sizes, text padding, node image views, toggle positions).
constexpr int unconvertedVersion = 4;

template<class Kind>
SkinElement *copyAs(const SkinElement &e)
{
    return new Kind(static_cast<const Kind &>(e));
}

// The element alone, as its own class; null for a class without a row (its
// copy would be cut to a base class). Every class the factory makes has one.
SkinElement *copyOfClass(const SkinElement &e)
{
    using Copier = SkinElement *(*)(const SkinElement &);
    struct Row {
        const std::type_info &type;
        Copier copy;
    };
    static const Row rows[] = {
        {typeid(SkinElement), &copyAs<SkinElement>},
        {typeid(SkinElementImage), &copyAs<SkinElementImage>},
        {typeid(SkinElementButton), &copyAs<SkinElementButton>},
        {typeid(SkinElementNodeImage), &copyAs<SkinElementNodeImage>},
        {typeid(SkinElementMap), &copyAs<SkinElementMap>},
        {typeid(SkinElementRectangle), &copyAs<SkinElementRectangle>},
        {typeid(SkinElementText), &copyAs<SkinElementText>},
        {typeid(SkinElementContainer), &copyAs<SkinElementContainer>},
        {typeid(SkinElementScrollarea), &copyAs<SkinElementScrollarea>},
        {typeid(SkinElementTimer), &copyAs<SkinElementTimer>},
        {typeid(SkinElementHotspot), &copyAs<SkinElementHotspot>},
        {typeid(SkinElementSvg), &copyAs<SkinElementSvg>},
        {typeid(SkinElementExternal), &copyAs<SkinElementExternal>},
        {typeid(SkinElementMarker), &copyAs<SkinElementMarker>},
        {typeid(SkinElementCloner), &copyAs<SkinElementCloner>},
        {typeid(SkinElementVideo), &copyAs<SkinElementVideo>},
        {typeid(SkinElementSeekbar), &copyAs<SkinElementSeekbar>},
        {typeid(SkinElementPdf), &copyAs<SkinElementPdf>},
        {typeid(SkinElementLottie), &copyAs<SkinElementLottie>},
        {typeid(SkinElementCode), &copyAs<SkinElementCode>},
    };
    const std::type_info &type = typeid(e);
    for (const Row &row : rows) {
        if (row.type == type)
            return row.copy(e);
    }
    return nullptr;
}

SkinElementSPtr cloneTree(const SkinElement &source, const SkinSPtr &skin, SkinElement::CloneMode mode)
{
    const bool asRead = mode == SkinElement::CloneMode::AsRead;
    SkinElement *raw = copyOfClass(source);
    if (!raw)
        return {};
    const SkinElementSPtr copy(raw);
    copy->setSelfPointer(copy);
    copy->skin = skin;
    copy->parent.clear();
    // Transient state the reader leaves at its start.
    copy->fileBaseName.clear();
    copy->codeName.clear();
    copy->marked = false;
    copy->treeDepth = 0;
    copy->setCachedX(0);
    copy->setCachedY(0);
    if (asRead)
        copy->notInHTML5 = source.isNotInHtml5();

    copy->actions.clear();
    copy->modifiers.clear();
    copy->logicBlocks.clear();
    copy->children.clear();
    for (const SkinElementActionSPtr &a : source.actions) {
        if (asRead && a->actionType >= firstModifierAction)
            return {};
        if (asRead && a->actionType == 0)
            continue; // never stored
        auto action = SkinElementActionSPtr::create(*a);
        action->element = copy;
        for (const SkinElementLogicExpressionSPtr &f : std::as_const(action->filterExpressions)) {
            f->filterList = &action->filterExpressions;
            f->block = nullptr;
            f->element = copy;
        }
        if (asRead && action->actionSource == 0)
            action->actionSource = action->actionType >= 1 && action->actionType <= 6 ? pressedSource : clickSource;
        copy->actions.append(action);
    }
    for (const SkinElementModifierSPtr &m : source.modifiers) {
        if (asRead && (m->modifierType == 0 || m->modifierSource == 0))
            continue; // never stored
        auto modifier = SkinElementModifierSPtr::create(*m);
        modifier->element = copy;
        copy->modifiers.append(modifier);
    }
    for (const SkinElementLogicBlockSPtr &b : source.logicBlocks) {
        auto block = SkinElementLogicBlockSPtr::create(*b);
        block->element = copy;
        // The reader gives element blocks' expressions no element of their own.
        for (const SkinElementLogicExpressionSPtr &expression : std::as_const(block->expressions)) {
            expression->block = block.data();
            expression->filterList = nullptr;
            expression->element.clear();
        }
        copy->logicBlocks.append(block);
    }
    for (const SkinElementSPtr &child : source.children) {
        const SkinElementSPtr c = cloneTree(*child, skin, mode);
        if (!c)
            return {};
        c->parent = copy;
        copy->children.append(c);
    }
    if (asRead) {
        if (auto *nodeImage = dynamic_cast<SkinElementNodeImage *>(copy.data())) {
            // The stamp as stored (whole seconds), the preview as the target
            // skin's project renders it.
            if (nodeImage->timestamp.isValid())
                nodeImage->timestamp = QDateTime::fromString(nodeImage->timestamp.toString(Qt::ISODate), Qt::ISODate);
            nodeImage->updatePreview();
        }
    }
    return copy;
}

} // namespace

SkinElementSPtr SkinElement::clone(const SkinSPtr &skin, CloneMode mode) const
{
    if (!skin || (mode == CloneMode::AsRead && skin->version < unconvertedVersion))
        return {};
    return cloneTree(*this, skin, mode);
}
