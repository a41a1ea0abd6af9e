#pragma once
// Building blocks of the skin views' child lists, shared by their sources.

#include "fhconfignode.h"

#include <QDomDocument>
#include <QDomElement>
#include <QList>

namespace HlvConfigSkinChildren {

// Calls `visit(element)` for each direct child element, in document order.
template<class Visit>
void forEachChildElement(const QDomNode &node, Visit visit)
{
    for (QDomElement e = node.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        visit(e);
}

// Appends a new element with `tag` to the view's element, wraps it in a new
// view and lists it; `qparent` also becomes the view's QObject parent.
template<class View>
View *append(FhConfigNode *owner, const char *tag, QList<View *> &list, QObject *qparent = nullptr)
{
    QDomNode node = owner->node();
    QDomElement element = node.ownerDocument().createElement(QString::fromLatin1(tag));
    node.appendChild(element);
    auto *view = new View(element);
    if (qparent)
        view->setParent(qparent);
    list.append(view);
    return view;
}

// Deletes the views of a list and empties it.
template<class View>
void clear(QList<View *> &list)
{
    qDeleteAll(list);
    list.clear();
}

} // namespace HlvConfigSkinChildren
