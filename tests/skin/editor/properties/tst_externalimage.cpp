// The "External Image" section driven as a user does: URL typed or dropped,
// loading, scaling, clipping, alignment and alternative text.
#include "paneltestsupport.h"
#include "skinpropertiesexternal.h"

#include "fhanchorwidget.h"
#include "skinelementexternal.h"
#include "skinelementrectangle.h"

#include <QMimeData>

using namespace PanelTest;

namespace {

// The cast is unchecked, so id must name an External element. The result is a bare pointer into an
// object the document owns, which is why the tests ask again after each edit or undo instead of
// keeping it.
SkinElementExternal *ext(const Fixture &f, const char *id)
{
    return static_cast<SkinElementExternal *>(f.element(id).data());
}

} // namespace

// The tests share one skin file, written once before the first of them, and each opens it in a
// Fixture of its own. Edits therefore stay in memory and cannot reach the next test. A test that
// saves must work on a copy.
class TestExternalImage : public WindowTestCase
{
    Q_OBJECT

private:
    // The folder is deleted together with the test object, so skin files made here need no
    // cleanup.
    QTemporaryDir dir;
    QString skinFile() const { return dir.filePath("external.fhsk"); }

    SkinProperties *open(Fixture &f, std::initializer_list<const char *> ids) const
    {
        return f.selectAndOpen(SkinProperties::SectionExternalImage, ids);
    }

private slots:
    void initTestCase()
    {
        // This slot hides the base class slot of the same name and Qt Test calls just this one, so
        // the base setup has to be called by hand.
        WindowTestCase::initTestCase();
        // "e1" clips and shows a page, "e2" is new.
        writePanelSkin(skinFile(), [](const SkinModel2SPtr &doc) {
            // e1 differs from e2 in URL, clipping and scaling, so selecting both gives the panel
            // values that disagree. Scaling 2 is the entry shown as "Max" in the display rows.
            auto e1 = SkinDocTest::add<SkinElementExternal>(doc->root, SkinKind::External, QStringLiteral("e1"), 20,
                                                            300, 100, 60);
            e1->url = QStringLiteral("https://example.org/a");
            e1->externalClip = true;
            e1->externalScaling = 2;
            e1->borderWidth = 0;
            // Apart from the border, e2 keeps its defaults. The "new element" row relies on this
            // when it expects an empty URL, "None" and no clipping.
            SkinDocTest::add<SkinElementExternal>(doc->root, SkinKind::External, QStringLiteral("e2"), 150, 300, 100,
                                                  60)
                ->borderWidth = 0;
        });
    }

    void display_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("scaling");
        QTest::addColumn<int>("clip");
        QTest::addColumn<bool>("scrollbarsEnabled");
        QTest::newRow("clipping") << QStringList{"e1"} << "https://example.org/a" << "Max" << int(Qt::Checked) << true;
        QTest::newRow("new element") << QStringList{"e2"} << "" << "None" << int(Qt::Unchecked) << false;
        // With both selected the differing values show as empty text, no scaling entry and a
        // half-checked clip box. The last two rows differ just in click order: the scroll bar
        // choice follows the element clicked first, enabled for e1, which clips, and disabled for
        // e2.
        QTest::newRow("clipping first") << QStringList{"e1", "e2"} << "" << "" << int(Qt::PartiallyChecked) << true;
        QTest::newRow("clipping second") << QStringList{"e2", "e1"} << "" << "" << int(Qt::PartiallyChecked) << false;
    }
    void display()
    {
        QFETCH(QStringList, ids);
        QFETCH(QString, url);
        QFETCH(QString, scaling);
        QFETCH(int, clip);
        QFETCH(bool, scrollbarsEnabled);
        Fixture f(skinFile());
        // The first click starts a new selection and the later ones extend it, so the order of ids
        // is the order of selection.
        for (int i = 0; i < ids.size(); ++i)
            f.click(ids[i], i > 0);
        SkinProperties *p = f.panel;
        QVERIFY(f.shown(SkinProperties::SectionExternalImage));
        QCOMPARE(p->section<SkinPropertiesExternal>()->externalUrl->text(), url);
        QCOMPARE(p->section<SkinPropertiesExternal>()->externalScaling->currentText(), scaling);
        QCOMPARE(int(p->section<SkinPropertiesExternal>()->externalClip->checkState()), clip);
        QCOMPARE(p->section<SkinPropertiesExternal>()->externalScrollbars->isEnabled(), scrollbarsEnabled);
        // These two defaults are checked for the untouched element alone.
        if (ids == QStringList{"e2"}) {
            QCOMPARE(p->section<SkinPropertiesExternal>()->externalUnload->checkState(), Qt::Checked);
            QCOMPARE(p->section<SkinPropertiesExternal>()->externalEnlarge->checkState(), Qt::Checked);
        }
        // Filling the widgets from the selection must not count as an edit, so the undo stack has
        // to be empty still.
        QCOMPARE(f.stack()->count(), 0);
    }

    void everyKeystrokeOfTheUrlIsSent()
    {
        Fixture f(skinFile());
        SkinProperties *p = open(f, {"e2"});
        FhTest::saveScreenshot(p, "panel-external");
        p->section<SkinPropertiesExternal>()->externalUrl->setFocus();
        // No Enter and no change of focus follows, yet the model must already hold "ab". Both
        // keystrokes end up in a single undo step, so one undo goes from "ab" straight back to the
        // empty URL, in the element and in the field.
        QTest::keyClicks(p->section<SkinPropertiesExternal>()->externalUrl, "ab");
        QCOMPARE(ext(f, "e2")->url, QStringLiteral("ab"));
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.undoText(), QStringLiteral("Modify Element \"e2\""));
        f.stack()->undo();
        QCOMPARE(ext(f, "e2")->url, QString());
        QCOMPARE(p->section<SkinPropertiesExternal>()->externalUrl->text(), QString());
    }

    void droppedUrlIsStoredAtOnce()
    {
        Fixture f(skinFile());
        SkinProperties *p = open(f, {"e2"});
        // The drag events keep a pointer to this object without owning it, so it has to outlive
        // both of them.
        QMimeData mime;
        mime.setUrls({QUrl(QStringLiteral("https://example.org/dropped"))});
        const QPointF at = p->section<SkinPropertiesExternal>()->externalUrl->rect().center();
        // A real drag enters the widget before it drops, and the test sends the events in that
        // order. sendEvent delivers at once, so the results can be checked right after the drop.
        QDragEnterEvent enter(at.toPoint(), Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(p->section<SkinPropertiesExternal>()->externalUrl, &enter);
        QDropEvent drop(at, Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(p->section<SkinPropertiesExternal>()->externalUrl, &drop);
        QCOMPARE(p->section<SkinPropertiesExternal>()->externalUrl->text(),
                QStringLiteral("https://example.org/dropped"));
        QCOMPARE(ext(f, "e2")->url, QStringLiteral("https://example.org/dropped"));
        QCOMPARE(f.stack()->count(), 1);
        // Another selection and back keeps the dropped URL.
        f.click("e1");
        // Selecting e1 in between makes the field show another URL, so the text seen on return has
        // to come from the element and is not just left over in the widget.
        f.click("e2");
        QCOMPARE(p->section<SkinPropertiesExternal>()->externalUrl->text(),
                QStringLiteral("https://example.org/dropped"));
        // A single undo takes back the drop, which also shows that the two selection clicks put no
        // step on top of it.
        f.stack()->undo();
        QCOMPARE(ext(f, "e2")->url, QString());
    }

    void optionsAreSaved()
    {
        const QString copy = dir.filePath("options.fhsk");
        // QFile::copy refuses to overwrite, so an old copy has to go first. The result is ignored
        // because the file is normally absent.
        QFile::remove(copy);
        QVERIFY(QFile::copy(skinFile(), copy));
        {
            // The inner scope destroys this fixture before the copy is opened again, so the second
            // one starts from what was saved.
            Fixture f(copy);
            SkinProperties *p = open(f, {"e1", "e2"});
            // e1 has scaling 2 and e2 the default, so no entry is current. Choosing one then sets
            // both elements.
            QCOMPARE(p->section<SkinPropertiesExternal>()->externalScaling->currentIndex(), -1);
            // The entry is looked up by its label. If "Fill" were missing, findText would return
            // -1, nothing would change and the next comparison would fail.
            p->section<SkinPropertiesExternal>()->externalScaling->setCurrentIndex(p->section<SkinPropertiesExternal>()->externalScaling->findText("Fill"));
            QCOMPARE(ext(f, "e1")->externalScaling, 5);
            QCOMPARE(ext(f, "e2")->externalScaling, 5);
            p->section<SkinPropertiesExternal>()->externalAltText->setFocus();
            QTest::keyClicks(p->section<SkinPropertiesExternal>()->externalAltText, "map");
            QCOMPARE(ext(f, "e2")->altText, QStringLiteral("map"));
            // The click position selects the anchor. The middle of the widget gives 4, which is
            // expected in e1 now and in e2 after the reload.
            QTest::mouseClick(p->section<SkinPropertiesExternal>()->externalAlignment, Qt::LeftButton, {}, p->section<SkinPropertiesExternal>()->externalAlignment->rect().center());
            QCOMPARE(ext(f, "e1")->externalAlignment, 4);
            QCOMPARE(f.w()->views().skinModel->save(copy, true), 0);
        }
        Fixture g(copy);
        // Selecting e2 alone shows that the edits made with both selected were also stored for the
        // second element.
        SkinProperties *p = open(g, {"e2"});
        QCOMPARE(p->section<SkinPropertiesExternal>()->externalScaling->currentText(), QStringLiteral("Fill"));
        QCOMPARE(p->section<SkinPropertiesExternal>()->externalAltText->text(), QStringLiteral("map"));
        QCOMPARE(p->section<SkinPropertiesExternal>()->externalAlignment->anchorId(), 4);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its moc output
// has to be included below.
QTEST_MAIN(TestExternalImage)
#include "tst_externalimage.moc"
