#pragma once
// Shared set-up of the skin model tests: a bare skin made the way its
// document (SkinModel2, in document/) makes itself, without the editing
// state, elements added to a parent, and a skin file from a newer version. The
// returned pointers own what they hold; the parent owns its children.

#include "skin.h"
#include "skinelement.h"
#include "skinfiletexts.h"
#include "skinvocabulary.h"
#include "skinziparchive.h"

#include <QByteArray>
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

// Writes at path a skin file as a newer version would: a container of a kind
// this one does not know ("hologram", id "holo") holding a text element
// ("inner label"). Returns the archive's write result (0 when written).
inline int writeSkinOfAnUnknownKind(const QString &path)
{
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr box = add(skin->root, SkinKind::Container, QStringLiteral("holo"));
    add(box, SkinKind::Text, QStringLiteral("inner label"));
    QByteArray xml = skin->toXml(nullptr);
    if (!xml.contains("<type>container</type>"))
        qFatal("SkinTest::writeSkinOfAnUnknownKind: the container's kind is written otherwise");
    xml.replace("<type>container</type>", "<type>hologram</type>");
    SkinZipArchive archive;
    archive.addFile(xml, QString::fromLatin1(SkinFileTexts::documentEntry));
    return archive.write(path);
}

} // namespace SkinTest
