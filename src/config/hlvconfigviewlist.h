#pragma once
// Shared steps of the node and element views for fixed children and lists of
// repeated children, so every view builds, adds, finds and detaches them the
// same way. Fixed children get the owner as QObject parent and the tag as
// object name; views collected from the document get no parent; views created
// by an add operation get the list owner as parent.

#include "fhconfignode.h"

#include <QDomElement>
#include <QList>
#include <QString>

#include <utility>

namespace HlvConfigViewList {

// The text of a tag literal, made once per literal: every view and element
// of a list made with it shares that text instead of a copy each.
QString tagText(const char *tag);
// The direct child elements named tag, in document order.
QList<QDomElement> childElements(const QDomNode &parent, const char *tag);
// A new empty element named tag in the owner's document, not yet in the tree
// (null when the owner wraps nothing).
QDomElement newElement(const FhConfigNode *owner, const char *tag);
// Appends an element built by newElement as the last child of the owner's element.
void appendElement(FhConfigNode *owner, const QDomNode &element);
// Removes the element from the owner's element when it is a direct child there.
void detachElement(FhConfigNode *owner, const QDomNode &element);

// A fixed child over the get-or-create element of tag.
template<class T>
T *fixedChild(FhConfigNode *owner, const char *tag)
{
    // The literal itself, not a copy: the tag it reads is then remembered by
    // its address, and the element made for it shares that tag's text.
    T *view = new T(owner->child(QByteArray::fromRawData(tag, qsizetype(qstrlen(tag)))));
    view->setParent(owner);
    view->setObjectName(tagText(tag));
    return view;
}

// A fixed child over the element of tag when the owner has one, else none:
// for a child only older files hold, which a view must not add to every file.
template<class T>
T *optionalChild(FhConfigNode *owner, const char *tag)
{
    const QDomElement existing = owner->existingChild(QByteArray::fromRawData(tag, qsizetype(qstrlen(tag))));
    if (existing.isNull())
        return nullptr;
    T *view = new T(existing);
    view->setParent(owner);
    view->setObjectName(tagText(tag));
    return view;
}

// Appends one view without parent per direct child element named tag.
template<class T>
void collect(const FhConfigNode *owner, const char *tag, QList<T *> &list)
{
    const QList<QDomElement> elements = childElements(owner->node(), tag);
    for (const QDomElement &e : elements)
        list.append(new T(e));
}

// First step of an add operation: a new view (with its own fixed children)
// over a new element, parented to the owner. The caller writes its texts and
// then calls enter().
template<class T>
T *create(FhConfigNode *owner, const char *tag)
{
    T *view = new T(newElement(owner, tag));
    view->setParent(owner);
    return view;
}

// Last step of an add operation: the view joins the end of the list and its
// element becomes the owner's last child.
template<class T>
T *enter(FhConfigNode *owner, QList<T *> &list, T *view)
{
    list.append(view);
    appendElement(owner, view->node());
    return view;
}

template<class T>
T *add(FhConfigNode *owner, const char *tag, QList<T *> &list)
{
    return enter(owner, list, create<T>(owner, tag));
}

// Detaches the view's element and drops the view from the list; the view
// stays alive and is the caller's to free or to put back.
template<class T>
void remove(FhConfigNode *owner, QList<T *> &list, T *view)
{
    if (!view)
        return;
    detachElement(owner, view->node());
    list.removeOne(view);
}

// Detaches every element and empties the list; the views are not deleted.
// Nobody gets them back, so views without a parent are handed to the owner,
// which frees them at the latest with itself.
template<class T>
void detachAll(FhConfigNode *owner, QList<T *> &list)
{
    while (!list.isEmpty()) {
        T *view = list.takeFirst();
        detachElement(owner, view->node());
        if (!view->parent())
            view->setParent(owner);
    }
}

// Detaches every element and deletes the views.
template<class T>
void deleteAll(FhConfigNode *owner, QList<T *> &list)
{
    for (T *view : std::as_const(list)) {
        detachElement(owner, view->node());
        delete view;
    }
    list.clear();
}

// The first item whose text of key (def when missing) equals value exactly.
template<class T>
T *findByText(const QList<T *> &list, const char *key, const QString &def, const QString &value)
{
    const QByteArray k(key);
    for (T *view : list) {
        if (view->getString(k, def) == value)
            return view;
    }
    return nullptr;
}

} // namespace HlvConfigViewList
