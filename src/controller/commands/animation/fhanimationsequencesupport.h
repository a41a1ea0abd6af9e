#pragma once
// Small helpers shared by the files of the animation sequence commands. Nothing here
// owns anything.

#include "hlvpanoramaproject.h"
#include <QList>
#include <QPointer>
#include <QUndoCommand>
#include <QWeakPointer>
#include "fhcommandlookup.h"
#include "fhundolog.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"

namespace FhAnimationSequenceSupport {

using namespace FhCommandLookup;

inline HlvConfigPanoramaAnimation *findAnimation(const HlvPanoramaProjectSPtr &project, const QString &title)
{
    return animationByTitle(masterView(project), title);
}

// The project keeps a plain pointer to its active sequence element, so an
// element is let go there before it is deleted.
inline void deleteSequenceElement(const HlvPanoramaProjectSPtr &project, HlvConfigPanoramaAnimationSequenceElement *element)
{
    if (!element)
        return;
    if (project && project->activeAnimationSequenceClip() == element)
        project->setActiveAnimationSequenceClip(nullptr);
    delete element;
}

// An animation view that left the list is kept alive (the project may still
// point at it as its active animation) and freed with the master view.
inline void keepWithMaster(HlvConfigPanorama *master, HlvConfigPanoramaAnimation *animation)
{
    if (master && animation && !animation->parent())
        animation->setParent(master);
}

// Puts an element into the sequence at index (appended when the index is at
// or beyond the end), in the list and in the document alike; returns its index.
inline int insertAt(HlvConfigPanoramaAnimation *animation, HlvConfigPanoramaAnimationSequenceElement *element, int index)
{
    QList<HlvConfigPanoramaAnimationSequenceElement *> &list = animation->sequenceElements();
    index = qMax(0, index);
    if (index >= list.size()) {
        list.append(element);
        animation->node().appendChild(element->node());
        return int(list.size()) - 1;
    }
    animation->node().insertBefore(element->node(), list.at(index)->node());
    list.insert(index, element);
    return index;
}

} // namespace FhAnimationSequenceSupport
