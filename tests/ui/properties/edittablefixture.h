#pragma once
// What the edit table tests share: a small tour with one HTML5 output and
// one web map read into a real controller, the cell geometry of the tables
// (a 24-pixel header, 24-pixel rows) and typing into a cell editor.

#include "fhasker.h"
#include "fhenumtables.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramanode.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvpanoramaproject.h"

#include <QLineEdit>
#include <QTest>
#include <QUndoStack>

namespace EditTableFixture {

struct Tour
{
    QSharedPointer<FhPanoProjectController> controller{new FhPanoProjectController};

    Tour() { initEnumTables(); }

    bool load(const QString &outputBody, const QString &mapBody = QString())
    {
        FhAsker::clearRecorded();
        const QString xml = QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour>"
                                           "<panorama><id>n1</id></panorama><panorama><id>n2</id></panorama>"
                                           "</tour><panorama><id>master</id><output><htmlcss><filename>out/"
                                           "index.html</filename>%1</htmlcss></output><floorplans><floorplan>"
                                           "<id>map1</id><type>web</type>%2</floorplan></floorplans></panorama>"
                                           "</halvoraconfig>")
                                .arg(outputBody, mapBody);
        if (controller->project()->loadProjectXml(xml, FhProgressSPtr()) != 0)
            return false;
        controller->clearUndoStack();
        return true;
    }

    HlvConfigPanoramaOutputHtmlCss *output() const
    {
        return qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(
            controller->project()->masterNode()->config()->output()->items().value(0));
    }
    HlvConfigPanoramaFloorplanItem *map() const { return controller->project()->floorplanById(QStringLiteral("map1")); }
    QUndoStack *undo() const { return controller->undoStack(); }
};

inline QPoint cell(int x, int row)
{
    return QPoint(x, (row + 1) * 24 + 12);
}

// Replaces the editor's text as a user types it, then presses Return.
inline void typeInto(QWidget *editor, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->selectAll();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

} // namespace EditTableFixture
