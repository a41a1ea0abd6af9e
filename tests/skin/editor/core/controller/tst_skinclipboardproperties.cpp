// The clipboard's text form carries what was copied: generated elements of
// every kind, with ids and texts over all of Unicode, copied in one editor
// and pasted from the text alone (as another program hands it over) into
// another, arrive as the writer holds them.

#include "generatedskins.h"
#include "windowtestsupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtTest>

using ControllerTest::WindowEditor;

class tst_SkinClipboardProperties : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { skinVocabularyTables(); }

    void copiedTextPastesAsHeld()
    {
        const bool held = PropertyCheck::check("copied text pastes as held", 60, [] {
            GeneratedSkins::SkinPlan plan = *GeneratedSkins::anySkin();
            plan.variables.clear();
            WindowEditor source;
            GeneratedSkins::fill(*source.document, plan);
            source.select(source.document->root->children);
            source.controller->slotCutCopy(false);
            const QString text = QGuiApplication::clipboard()->text();
            RC_ASSERT(!text.isEmpty());
            // The text alone, as another program hands it over: not this
            // process's own copy, which a paste here would take instead.
            QGuiApplication::clipboard()->setText(text + QLatin1Char('\n'));
            WindowEditor target;
            target.controller->slotPaste();
            int counter = 0;
            // Each element as the writer holds it; the order of elements
            // pasted side by side is the paste's, not the text's.
            QStringList pasted = GeneratedSkins::outline(target.document->root);
            QStringList promised = GeneratedSkins::promisedOutline(plan.elements, counter);
            RC_ASSERT(pasted.size() == promised.size());
            pasted.sort();
            promised.sort();
            RC_ASSERT(pasted == promised);
        });
        QVERIFY(held);
    }
};

QTEST_MAIN(tst_SkinClipboardProperties)
#include "tst_skinclipboardproperties.moc"
