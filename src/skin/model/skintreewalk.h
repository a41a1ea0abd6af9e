#pragma once
// Walks over the element tree that more than one part of the skin model
// needs. The walk holds shared pointers only while it runs; it owns nothing.

#include "skinelement.h"

#include <QQueue>

#include <utility>

namespace SkinTreeWalk {

// Every element below `from`, breadth first (parents before their children);
// `from` itself is not visited.
template<class Visit>
void breadthFirstBelow(const SkinElementSPtr &from, Visit visit)
{
    if (!from)
        return;
    QQueue<SkinElementSPtr> queue;
    for (const SkinElementSPtr &child : std::as_const(from->children))
        queue.enqueue(child);
    while (!queue.isEmpty()) {
        const SkinElementSPtr e = queue.dequeue();
        visit(e);
        for (const SkinElementSPtr &child : std::as_const(e->children))
            queue.enqueue(child);
    }
}

} // namespace SkinTreeWalk
