#pragma once
// What the canvas's gestures, picking and resize handles ask of an element
// the same way: whether it or an ancestor is locked or hidden in the canvas,
// and where a walk over the elements shown starts.

#include "skinmodel2.h"

namespace SkinCanvasRules {

inline bool lockedUpwards(const SkinElementSPtr &element)
{
    for (SkinElementSPtr e = element ? element->parentElement() : SkinElementSPtr(); e; e = e->parentElement()) {
        if (e->guiLock)
            return true;
    }
    return false;
}

inline bool hiddenUpwards(const SkinElementSPtr &element)
{
    for (SkinElementSPtr e = element ? element->parentElement() : SkinElementSPtr(); e; e = e->parentElement()) {
        if (e->guiHide)
            return true;
    }
    return false;
}

inline bool locked(const SkinElementSPtr &element)
{
    return element && (element->guiLock || lockedUpwards(element));
}

inline QList<SkinElementSPtr> walkStart(const SkinModel2 &document)
{
    if (document.containerOpened && document.openedContainer())
        return document.openedContainer()->children;
    return document.root ? QList<SkinElementSPtr>{document.root} : QList<SkinElementSPtr>();
}

} // namespace SkinCanvasRules
