#pragma once
// Shared set-up of the skin model tests: a bare skin made the way its
// document (SkinModel2, in document/) makes itself, without the editing
// state, and elements added to a parent. The returned pointers own what they
// hold; the parent owns its children.

#include "skin.h"
#include "skinelement.h"

#include <QSharedPointer>
#include <QString>
#include <QtGlobal>

namespace SkinTest {

// Sets the self reference and resets, as the creators of a skin do.
inline SkinSPtr newSkin(QSharedPointer<QObject> owner = QSharedPointer<QObject>())
{
    SkinSPtr skin(new Skin(owner));
    skin->selfRef = skin;
    skin->reset();
    return skin;
}

// A new element of the kind, named id, appended to parent. Some kinds are
// plain elements ("resizeable" among them): asking for a class the kind does
// not make stops the test, since writing through such a pointer corrupts the
// heap and crashes somewhere else later.
template<class Kind = SkinElement>
QSharedPointer<Kind> add(const SkinElementSPtr &parent, int kind, const QString &id)
{
    const SkinElementSPtr e = SkinElement::create(kind, parent->skinPointer());
    if (!e)
        qFatal("SkinTest::add: kind %d makes no element", kind);
    const QSharedPointer<Kind> typed = e.template dynamicCast<Kind>();
    if (!typed)
        qFatal("SkinTest::add: kind %d is not the class the test asked for", kind);
    e->id = id;
    parent->appendChild(e);
    return typed;
}

} // namespace SkinTest
