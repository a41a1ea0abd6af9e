/*
 * Builds halvoraconfig XML from nested string helpers and loads it into a controller. The element
 * helpers make single items, the list wrappers put those into one container, node takes the
 * container as its extra part, and tourXml sets the node bodies into a tour. Tour::load gives the
 * text to the project and clears the undo stack, so the undo queries see just what a test did
 * afterwards. The helpers insert their text unescaped, so ids, titles and addresses have to be
 * valid XML already.
 */
#pragma once
// What the information dock tests share: a small tour read from XML into a
// real controller, the dock placed in a plain main window, element XML of
// each kind, and the undo stack's texts.

#include "fhasker.h"
#include "fhenumtables.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramanode.h"
#include "hlvpanoramaproject.h"

#include <QMainWindow>
#include <QUndoCommand>
#include <QUndoStack>

namespace DockFixture {

inline QString tourXml(const QStringList &nodeBodies, const QString &masterBody = QString())
{
    QString xml = QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour>");
    for (const QString &body : nodeBodies)
        xml += QStringLiteral("<panorama>%1</panorama>").arg(body);
    // The master node stands after the tour, not inside it, and is written even with an empty
    // masterBody.
    return xml + QStringLiteral("</tour><panorama><id>master</id>%1</panorama></halvoraconfig>").arg(masterBody);
}

inline QString node(const QString &id, const QString &more = QString())
{
    return QStringLiteral("<id>%1</id><userdata><title>%1</title></userdata>%2").arg(id, more);
}

inline QString point(const QString &id, const QString &url, const QString &linkType = QStringLiteral("node"),
                     double pan = 0)
{
    // One call fills the three strings, so marker-like text in one is not replaced by the next.
    // The pan then takes the lowest marker left, which is %4 unless a string brings a lower one.
    return QStringLiteral("<hotspot><type>point</type><id>%1</id><title>%1 title</title><url>%2</url>"
                          "<linktype>%3</linktype><position><pan>%4</pan></position></hotspot>")
        .arg(id, url, linkType)
        .arg(pan);
}

inline QString polygon(const QString &id)
{
    return QStringLiteral("<hotspot><type>poly</type><id>%1</id><title>%1 title</title><linktype>url</linktype>"
                          "<polygon><polystring>10/5|20/5|20/-5</polystring></polygon></hotspot>")
        .arg(id);
}

inline QString hotspots(const QStringList &items)
{
    return QStringLiteral("<hotspots>%1</hotspots>").arg(items.join(QString()));
}

inline QString patch(double pan, double tilt = 0)
{
    // The pan also names the file, so patch(30) refers to pics/p30.png.
    return QStringLiteral("<imagepatch><type>image</type><filename>pics/p%1.png</filename><pan>%1</pan>"
                          "<tilt>%2</tilt></imagepatch>")
        .arg(pan)
        .arg(tilt);
}

inline QString patches(const QStringList &items)
{
    return QStringLiteral("<input><patch>%1</patch></input>").arg(items.join(QString()));
}

inline QString media(const QString &id, const QString &type, double pan = 30, double tilt = 0)
{
    return QStringLiteral("<sound><id>%1</id><type>%2</type><filename>media/%1.dat</filename>"
                          "<position><pan>%3</pan><tilt>%4</tilt></position></sound>")
        .arg(id, type)
        .arg(pan)
        .arg(tilt);
}

inline QString backgroundSound()
{
    return media(QStringLiteral("_background"), QStringLiteral("audio"), -1, -1);
}

inline QString sounds(const QStringList &items)
{
    return QStringLiteral("<sounds>%1</sounds>").arg(items.join(QString()));
}

struct Tour
{
    // Declared before the window and so destroyed after it.
    QSharedPointer<FhPanoProjectController> controller{new FhPanoProjectController};
    QMainWindow window;

    Tour() { initEnumTables(); }
    HlvPanoramaProjectSPtr project() const { return controller->project(); }
    QUndoStack *undo() const { return controller->undoStack(); }

    bool load(const QString &xml)
    {
        FhAsker::clearRecorded();
        if (controller->project()->loadProjectXml(xml, FhProgressSPtr()) != 0)
            return false;
        // Reached on success alone; after a failed load the undo stack keeps its commands.
        controller->clearUndoStack();
        return true;
    }

    FhPanoramaElement *element(const QString &nodeId, int index) const
    {
        const FhPanoramaNodeSPtr n = project()->nodeById(nodeId);
        // An unknown node id or an index past the end gives null; the index must not be negative.
        return n && index < n->elements().size() ? n->elements().at(index) : nullptr;
    }

    QStringList undoTexts() const
    {
        QStringList texts;
        for (int i = 0; i < undo()->count(); ++i)
            texts << undo()->text(i);
        return texts;
    }

    // Texts of the children of the last command (a macro's steps).
    QStringList lastChildren() const
    {
        QStringList texts;
        // An empty stack asks for command -1, for which QUndoStack returns null, so the list stays
        // empty.
        if (const QUndoCommand *c = undo()->command(undo()->count() - 1))
            for (int i = 0; i < c->childCount(); ++i)
                texts << c->child(i)->text();
        return texts;
    }
};

} // namespace DockFixture
