// The "Node Marker" section driven as a user does: the node or tag and the
// two clone templates with their warnings.
#include "paneltestsupport.h"
#include "skinpropertiesmarker.h"

#include "fhiconlabels.h"
#include "fhtournodescombobox.h"
#include "skinelementmarker.h"

using namespace PanelTest;

namespace {

// The cast is unchecked, so the id must name an element that was created as a SkinElementMarker.
// The tests look the element up again for every comparison instead of keeping the pointer across
// edits and undo.
SkinElementMarker *marker(const Fixture &f, const char *id)
{
    return static_cast<SkinElementMarker *>(f.element(id).data());
}

// Replaces the combo's text through real key events. The combo must be editable, because
// lineEdit() is null otherwise. No Enter is sent, so the checks that follow a call rely on the
// panel reacting to the typing itself.
void typeText(QComboBox *combo, const QString &text)
{
    combo->setFocus();
    // Without the selection the keys would be inserted into the old text, such as "blue", instead
    // of replacing it.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), text);
}

} // namespace

// Drives the marker section through a real window. The skin is written once in initTestCase and
// then shared, so a test that saves must work on its own copy, or the start values "blue" and
// "red" would change for the tests after it.
class TestMarker : public WindowTestCase
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString skinFile() const { return dir.filePath("marker.fhsk"); }

private slots:
    void initTestCase()
    {
        // This slot stands in for the base class's slot of the same name, so the base set-up has
        // to be called explicitly, before the skin is written.
        WindowTestCase::initTestCase();
        // "mark" looks like "blue", "mark2" like "red"; "Map1" is a map.
        writePanelSkin(skinFile(), [](const SkinModel2SPtr &doc) {
            SkinDocTest::add(doc->root, SkinKind::Map, QStringLiteral("Map1"), 20, 420, 100, 50);
            SkinDocTest::add<SkinElementMarker>(doc->root, SkinKind::Mark, QStringLiteral("mark2"), 560, 300)
                ->normalCloneId = QStringLiteral("red");
            // "mark" is already among the root's children when this callback runs, so it is found
            // by id rather than added. Neither marker gets an active clone, which later checks see
            // as an empty combo.
            for (const SkinElementSPtr &e : doc->root->children) {
                if (e->id == QLatin1String("mark"))
                    static_cast<SkinElementMarker *>(e.data())->normalCloneId = QStringLiteral("blue");
            }
        });
    }

    void cloneCombosListNoMapsOrMarkers()
    {
        Fixture f(skinFile());
        f.click("mark");
        SkinProperties *p = f.panel;
        QVERIFY(f.shown(SkinProperties::SectionNodeMarker));
        p->openPropertiesHeader(p->header(SkinProperties::SectionNodeMarker));
        // The comparison covers order and count as well: the ids are sorted, and "Map1", "mark"
        // and "mark2" must be absent although they are in the same skin.
        const QStringList expected{"blue", "box", "pic", "red", "text"};
        for (QComboBox *combo : {p->section<SkinPropertiesMarker>()->markerNormalClone, p->section<SkinPropertiesMarker>()->markerActiveClone}) {
            QStringList items;
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            QCOMPARE(items, expected);
        }
        QCOMPARE(p->section<SkinPropertiesMarker>()->markerNormalClone->currentText(), QStringLiteral("blue"));
        // isVisibleTo(p) asks whether the label would show if the panel did, so the result does
        // not depend on the panel itself being on screen.
        QVERIFY(!p->section<SkinPropertiesMarker>()->markerNormalWarning->isVisibleTo(p));
        FhTest::saveScreenshot(p, "panel-marker");
    }

    void unknownCloneIdIsSentAndWarned()
    {
        Fixture f(skinFile());
        f.click("mark");
        SkinProperties *p = f.panel;
        p->openPropertiesHeader(p->header(SkinProperties::SectionNodeMarker));
        typeText(p->section<SkinPropertiesMarker>()->markerNormalClone, "nosuch");
        QCOMPARE(marker(f, "mark")->normalCloneId, QStringLiteral("nosuch"));
        // Six keystrokes must end up as one undo step. That is why the single undo below goes
        // straight back to "blue" and not to "nosuc".
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.undoText(), QStringLiteral("Modify Element \"mark\""));
        QVERIFY(p->section<SkinPropertiesMarker>()->markerNormalWarning->isVisibleTo(p));
        QCOMPARE(p->section<SkinPropertiesMarker>()->markerNormalClone->currentText(), QStringLiteral("nosuch"));
        f.stack()->undo();
        QCOMPARE(marker(f, "mark")->normalCloneId, QStringLiteral("blue"));
        QVERIFY(!p->section<SkinPropertiesMarker>()->markerNormalWarning->isVisibleTo(p));
    }

    void differingMarkersGetTheTypedId()
    {
        const QString copy = dir.filePath("two.fhsk");
        // QFile::copy refuses to overwrite, so a leftover target has to go first. A missing file
        // is the normal case, so the result is ignored.
        QFile::remove(copy);
        QVERIFY(QFile::copy(skinFile(), copy));
        {
            Fixture f(copy);
            f.click("mark");
            // Extends the selection instead of replacing it; the edits below must reach both
            // markers.
            f.click("mark2", true);
            SkinProperties *p = f.panel;
            p->openPropertiesHeader(p->header(SkinProperties::SectionNodeMarker));
            // "blue" and "red" differ, so the combo shows nothing, and that blank must not raise
            // the unknown-id warning.
            QCOMPARE(p->section<SkinPropertiesMarker>()->markerNormalClone->currentText(), QString());
            QVERIFY(!p->section<SkinPropertiesMarker>()->markerNormalWarning->isVisibleTo(p));
            // Empty for another reason: neither marker has an active clone.
            QCOMPARE(p->section<SkinPropertiesMarker>()->markerActiveClone->currentText(), QString());
            // Choosing from the list.
            p->section<SkinPropertiesMarker>()->markerActiveClone->setCurrentIndex(p->section<SkinPropertiesMarker>()->markerActiveClone->findText("pic"));
            QCOMPARE(marker(f, "mark")->activeCloneId, QStringLiteral("pic"));
            QCOMPARE(marker(f, "mark2")->activeCloneId, QStringLiteral("pic"));
            typeText(p->section<SkinPropertiesMarker>()->markerNormalClone, "text");
            QCOMPARE(marker(f, "mark")->normalCloneId, QStringLiteral("text"));
            QCOMPARE(marker(f, "mark2")->normalCloneId, QStringLiteral("text"));
            QCOMPARE(f.w()->views().skinModel->save(copy, true), 0);
        }
        // The first window is gone by now, so these values come from the saved file. "mark2"
        // started with "red", which shows that the typed id reached the second marker too.
        Fixture g(copy);
        g.click("mark2");
        QCOMPARE(g.panel->section<SkinPropertiesMarker>()->markerNormalClone->currentText(), QStringLiteral("text"));
        QCOMPARE(g.panel->section<SkinPropertiesMarker>()->markerActiveClone->currentText(), QStringLiteral("pic"));
    }

    void nodeOrTagOfTheTour()
    {
        const QString xml = QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour>"
                                           "<panorama><id>node1</id></panorama><panorama><id>node2</id></panorama>"
                                           "</tour><panorama><id>master</id></panorama></halvoraconfig>");
        HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
        QCOMPARE(project->loadProjectXml(xml, FhProgressSPtr()), 0);
        QPointer<DialogSkin2> w(new DialogSkin2(nullptr, project, false, false));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.data()));
        CanvasTest::openAt100(w.data(), skinFile(), false, false);
        QUndoStack *stack = w->views().skinController->undoStack();
        // Deselecting first and clicking without a modifier leaves just this element selected. The
        // geometry is read anew on each call.
        auto click = [&](const char *id) {
            w->deselect();
            const QRect r = CanvasTest::geometry(CanvasTest::element(w.data(), id));
            CanvasTest::click(w->views().canvas, r.center(), Qt::NoModifier);
        };
        auto nodeOf = [&](const char *id) {
            return static_cast<SkinElementMarker *>(CanvasTest::element(w.data(), id).data())->nodeId;
        };
        click("mark");
        SkinProperties *p = w->views().properties;
        p->openPropertiesHeader(p->header(SkinProperties::SectionNodeMarker));
        const int node = p->section<SkinPropertiesMarker>()->markerNode->findData(QStringLiteral("{node2}"));
        // Entry 0 is the free entry and findData gives -1 for no match, so a tour node must lie
        // above 0. The id "node2" is stored in braces, as "{node2}".
        QVERIFY(node > 0);
        p->section<SkinPropertiesMarker>()->markerNode->setCurrentIndex(node);
        QCOMPARE(nodeOf("mark"), QStringLiteral("{node2}"));
        QCOMPARE(stack->count(), 1);
        // Going to the other marker and back shows that the combo follows the selected element and
        // does not keep the last choice.
        click("mark2");
        QCOMPARE(p->section<SkinPropertiesMarker>()->markerNode->currentValue(), QString());
        click("mark");
        QCOMPARE(p->section<SkinPropertiesMarker>()->markerNode->currentValue(), QStringLiteral("{node2}"));

        // A tag typed into the free entry.
        p->section<SkinPropertiesMarker>()->markerNode->setCurrentIndex(0);
        // The free entry must make the combo editable; typeText would otherwise use a null line
        // edit.
        QVERIFY(p->section<SkinPropertiesMarker>()->markerNode->lineEdit());
        typeText(p->section<SkinPropertiesMarker>()->markerNode, "floor1");
        QCOMPARE(nodeOf("mark"), QStringLiteral("floor1"));
        stack->setClean();
        // The dialog has no parent and a QPointer does not own its target, so it is deleted by
        // hand.
        delete w.data();
    }
};

// The test slots are found through the meta-object. Since the Q_OBJECT class is declared in a
// source file, its generated code has to be included here.
QTEST_MAIN(TestMarker)
#include "tst_marker.moc"
