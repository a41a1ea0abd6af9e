// The "Cloner" section driven as a user does: direction and repeat, the
// transition, the source with its filter rows, tags and the description.
#include "paneltestsupport.h"
#include "skinpropertiescloner.h"

#include "clonertagstable.h"
#include "fhtagswidget.h"
#include "skinelementcloner.h"
#include "skinelementresizable.h"
#include "skinelementhotspot.h"

#include <QLabel>
#include <QPushButton>

using namespace PanelTest;

namespace {

// The cast is not checked at run time, so the id must name a cloner, here "c1" or "c2". The
// pointer is borrowed from the skin, and the tests fetch it again for each check instead of
// keeping it across edits.
SkinElementCloner *cloner(const Fixture &f, const char *id)
{
    return static_cast<SkinElementCloner *>(f.element(id).data());
}

// Lists the entries in the order shown, empty ones included, so that a test can compare the whole
// list at once.
QStringList items(QComboBox *combo)
{
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
    return list;
}

} // namespace

// Tests select "c1" or "c2" on the canvas, work the section's widgets and compare both sides: the
// value stored in the skin's element and what the panel shows after it. The two cloners are set up
// differently on purpose, so that selecting both gives mixed values. The skin file is written once
// and shared. The one test that saves works on a copy, which keeps the others independent of it.
class TestCloner : public WindowTestCase
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString skinFile() const { return dir.filePath("cloner.fhsk"); }

    // The first id is selected alone and the others are added to it. The panel returned belongs to
    // the fixture's window and must not be used after the fixture is gone.
    SkinProperties *open(Fixture &f, std::initializer_list<const char *> ids) const
    {
        return f.selectAndOpen(SkinProperties::SectionCloner, ids);
    }

private slots:
    void initTestCase()
    {
        WindowTestCase::initTestCase();
        // "c1" horizontal over nodes; "c2" single column over the table with
        // a transition but no auto size; a hotspot template "ht_node".
        writePanelSkin(skinFile(), [](const SkinModel2SPtr &doc) {
            SkinDocTest::add<SkinElementCloner>(doc->root, SkinKind::Cloner, QStringLiteral("c1"), 20, 300, 100, 60);
            auto c2 = SkinDocTest::add<SkinElementCloner>(doc->root, SkinKind::Cloner, QStringLiteral("c2"), 150,
                                                          300, 100, 60);
            // The panel shows this value as "Single Column", as the row for "c2" in
            // repeatRowByDirection expects.
            c2->clonerDirection = 3;
            c2->clonerRepeatUnit = 3;
            c2->clonerSource = 1;
            // Set without auto size, the combination that transitionNeedsAutoSize starts from.
            c2->clonerTransition = true;
            // One table row with its fields parted by bars. descriptionDropsBackslashes compares
            // it word for word, so a change here has to be made there too.
            c2->clonerTableContent = QStringList{"a|A|first"};
            // This id is also among the built-in ones, while "ht_mine" is not.
            // skinIdsStartWithTheBuiltInOnes needs one of each.
            SkinDocTest::add<SkinElementHotspot>(doc->root, SkinKind::Hotspot, QStringLiteral("ht_node"), 300, 420);
            SkinDocTest::add<SkinElementHotspot>(doc->root, SkinKind::Hotspot, QStringLiteral("ht_mine"), 400, 420);
        });
    }

    void repeatRowByDirection_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<bool>("repeatEnabled");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("firstUnit");
        QTest::addColumn<bool>("centerEnabled");
        QTest::newRow("horizontal") << QStringList{"c1"} << "Horizontal" << true << "Vertical:" << "Rows" << false;
        QTest::newRow("single column") << QStringList{"c2"} << "Single Column" << false << "Horizontal:"
                                       << "Columns" << true;
        // The directions differ, so the box shows no text. The repeat widgets and centering are
        // off, and the label and units are those of the horizontal case, although "c2" alone would
        // show "Horizontal:" and "Columns".
        QTest::newRow("both") << QStringList{"c1", "c2"} << "" << false << "Vertical:" << "Rows" << false;
    }
    void repeatRowByDirection()
    {
        QFETCH(QStringList, ids);
        QFETCH(QString, direction);
        QFETCH(bool, repeatEnabled);
        QFETCH(QString, label);
        QFETCH(QString, firstUnit);
        QFETCH(bool, centerEnabled);
        Fixture f(skinFile());
        // Clicks directly instead of using open(), so the section has to appear through the
        // selection alone.
        for (int i = 0; i < ids.size(); ++i)
            f.click(ids[i], i > 0);
        SkinProperties *p = f.panel;
        QVERIFY(f.shown(SkinProperties::SectionCloner));
        QCOMPARE(p->section<SkinPropertiesCloner>()->clonerDirection->currentText(), direction);
        QCOMPARE(p->section<SkinPropertiesCloner>()->clonerRepeat->isEnabled(), repeatEnabled);
        QCOMPARE(p->section<SkinPropertiesCloner>()->clonerRepeatUnit->isEnabled(), repeatEnabled);
        QCOMPARE(p->section<SkinPropertiesCloner>()->clonerRepeatLogic->isEnabled(), repeatEnabled);
        QCOMPARE(p->section<SkinPropertiesCloner>()->clonerRepeatLabel->text(), label);
        QCOMPARE(p->section<SkinPropertiesCloner>()->clonerRepeatUnit->itemText(0), firstUnit);
        QCOMPARE(p->section<SkinPropertiesCloner>()->clonerCenter->isEnabled(), centerEnabled);
        // Filling the widgets for a selection must not be taken for an edit, or selecting a cloner
        // would already mark the skin modified.
        QCOMPARE(f.stack()->count(), 0);
    }

    void rowsBySource_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("filter");
        QTest::addColumn<bool>("tags");
        QTest::addColumn<bool>("skinId");
        QTest::addColumn<bool>("table");
        QTest::addColumn<bool>("nodeRows");
        QTest::newRow("nodes") << "Nodes" << true << true << false << false << true;
        QTest::newRow("table") << "Table" << true << true << false << true << true;
        QTest::newRow("hotspots") << "Hotspots" << true << false << true << false << false;
        QTest::newRow("translations") << "Translations" << false << false << false << false << false;
        QTest::newRow("floor plans") << "Floor Plans" << false << false << false << false << false;
    }
    void rowsBySource()
    {
        QFETCH(QString, source);
        QFETCH(bool, filter);
        QFETCH(bool, tags);
        QFETCH(bool, skinId);
        QFETCH(bool, table);
        QFETCH(bool, nodeRows);
        Fixture f(skinFile());
        SkinProperties *p = open(f, {"c1"});
        const int index = p->section<SkinPropertiesCloner>()->clonerSource->findText(source);
        // "c1" starts on "Nodes". Setting the same index again sends no signal, so that row has no
        // step to check and goes straight to the visible rows.
        if (index != p->section<SkinPropertiesCloner>()->clonerSource->currentIndex()) {
            p->section<SkinPropertiesCloner>()->clonerSource->setCurrentIndex(index);
            // What reaches the skin is the data behind the entry, not its position in the list, so
            // the two may differ.
            QCOMPARE(cloner(f, "c1")->clonerSource,
                    p->section<SkinPropertiesCloner>()->clonerSource->itemData(index).toInt());
            QCOMPARE(f.stack()->count(), 1);
        }
        // isVisibleTo asks whether the widget would show inside the panel, so the answer does not
        // depend on the window itself being on screen.
        QCOMPARE(p->section<SkinPropertiesCloner>()->clonerFilterLabel->isVisibleTo(p), filter);
        QCOMPARE(p->section<SkinPropertiesCloner>()->clonerTags->isVisibleTo(p), tags);
        QCOMPARE(p->section<SkinPropertiesCloner>()->clonerSkinId->isVisibleTo(p), skinId);
        // The kind label has a meaning only while the filter row shows. It reads "Tags:" for nodes
        // and the table and "Skin ID:" for hotspots.
        if (filter)
            QCOMPARE(p->section<SkinPropertiesCloner>()->clonerFilterKindLabel->text(),
                    tags ? QStringLiteral("Tags:") : QStringLiteral("Skin ID:"));
        QCOMPARE(p->section<SkinPropertiesCloner>()->clonerTable->isVisibleTo(p), table);
        QCOMPARE(p->section<SkinPropertiesCloner>()->clonerExpose->isVisibleTo(p), table);
        QCOMPARE(p->section<SkinPropertiesCloner>()->clonerSkipEmpty->isVisibleTo(p), table);
        QCOMPARE(p->section<SkinPropertiesCloner>()->clonerInheritTags->isVisibleTo(p), nodeRows);
        QCOMPARE(p->section<SkinPropertiesCloner>()->clonerScrollToView->isVisibleTo(p), nodeRows);
        // Gives every row a picture of its own. Spaces become dashes, so "floor plans" is saved as
        // panel-cloner-floor-plans.
        FhTest::saveScreenshot(p, QStringLiteral("panel-cloner-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
    }

    void skinIdsStartWithTheBuiltInOnes()
    {
        Fixture f(skinFile());
        SkinProperties *p = open(f, {"c1"});
        // An empty entry comes first, then six built-in ids, then the ids of the skin's own
        // hotspots. "ht_node" is both built in and in the skin, yet it is listed once and keeps
        // its built-in place.
        QCOMPARE(items(p->section<SkinPropertiesCloner>()->clonerSkinId),
                 (QStringList{"", "ht_url", "ht_node", "ht_info", "ht_image", "ht_video", "ht_pdf", "ht_mine"}));
        // Switches to hotspots first, since rowsBySource shows the skin ID box for that source
        // alone.
        p->section<SkinPropertiesCloner>()->clonerSource->setCurrentIndex(p->section<SkinPropertiesCloner>()->clonerSource->findText("Hotspots"));
        p->section<SkinPropertiesCloner>()->clonerSkinId->setCurrentIndex(p->section<SkinPropertiesCloner>()->clonerSkinId->findText("ht_mine"));
        QCOMPARE(cloner(f, "c1")->clonerFilterHsSkinId, QStringLiteral("ht_mine"));
        // The commit makes the panel show the element again, and the choice has to survive that.
        QCOMPARE(p->section<SkinPropertiesCloner>()->clonerSkinId->currentText(), QStringLiteral("ht_mine"));
    }

    void percentUnitShowsDecimals()
    {
        Fixture f(skinFile());
        SkinProperties *p = open(f, {"c1"});
        QCOMPARE(p->section<SkinPropertiesCloner>()->clonerRepeat->text(), QStringLiteral("1"));
        p->section<SkinPropertiesCloner>()->clonerRepeatUnit->setCurrentIndex(p->section<SkinPropertiesCloner>()->clonerRepeatUnit->findText("Percent"));
        QCOMPARE(cloner(f, "c1")->clonerRepeatUnit, 1);
        // The value is still 1 and only its display gains decimals.
        QCOMPARE(p->section<SkinPropertiesCloner>()->clonerRepeat->text(), QStringLiteral("1.00"));
        QCOMPARE(f.undoText(), QStringLiteral("Modify Element \"c1\""));
    }

    void transitionNeedsAutoSize()
    {
        Fixture f(skinFile());
        SkinProperties *p = open(f, {"c2"});
        // The box is ticked although it cannot be used: the panel shows the stored setting and
        // does not clear it while auto size is off.
        QCOMPARE(p->section<SkinPropertiesCloner>()->clonerTransition->checkState(), Qt::Checked);
        QVERIFY(!p->section<SkinPropertiesCloner>()->clonerTransition->isEnabled());
        QVERIFY(!p->section<SkinPropertiesCloner>()->clonerTransitionTime->isEnabled());
        // Clicks 7 pixels from the left at half height, where the tick mark is. A click in the
        // middle of a wide check box could miss its active area.
        QTest::mouseClick(p->section<SkinPropertiesCloner>()->clonerAutoSize, Qt::LeftButton, {}, QPoint(7, p->section<SkinPropertiesCloner>()->clonerAutoSize->height() / 2));
        QVERIFY(cloner(f, "c2")->clonerAutoSize);
        QVERIFY(p->section<SkinPropertiesCloner>()->clonerTransitionTime->isEnabled());
        // typeInto ends with Return, which commits the typed number before the skin is checked.
        typeInto(p->section<SkinPropertiesCloner>()->clonerTransitionTime, "2.5");
        QCOMPARE(cloner(f, "c2")->clonerTransitionTime, 2.5);
    }

    void descriptionDropsBackslashes()
    {
        Fixture f(skinFile());
        SkinProperties *p = open(f, {"c2"});
        // The description can be edited only once the expose box is ticked, so the click below has
        // to come before the typing.
        QVERIFY(!p->section<SkinPropertiesCloner>()->clonerDescription->isEnabled());
        QTest::mouseClick(p->section<SkinPropertiesCloner>()->clonerExpose, Qt::LeftButton, {}, QPoint(7, p->section<SkinPropertiesCloner>()->clonerExpose->height() / 2));
        QVERIFY(cloner(f, "c2")->clonerExpose);
        QVERIFY(p->section<SkinPropertiesCloner>()->clonerDescription->isEnabled());
        p->section<SkinPropertiesCloner>()->clonerDescription->setFocus();
        // The literal is three characters: a, one backslash and b. There is no Return afterwards,
        // so the text has to reach the skin while it is being typed, with "ab" left on both sides.
        QTest::keyClicks(p->section<SkinPropertiesCloner>()->clonerDescription, "a\\b");
        QCOMPARE(cloner(f, "c2")->clonerExposeDescription, QStringLiteral("ab"));
        QCOMPARE(p->section<SkinPropertiesCloner>()->clonerDescription->text(), QStringLiteral("ab"));
        // Neither the tick nor the description may disturb the table row set up in initTestCase.
        QCOMPARE(p->section<SkinPropertiesCloner>()->clonerTable->tableContent, QStringList{"a|A|first"});
    }

    void nodesWithATagAreSavedAndReloaded()
    {
        const QString copy = dir.filePath("tags.fhsk");
        // QFile::copy does not overwrite, so a copy that is already there has to go first.
        QFile::remove(copy);
        QVERIFY(QFile::copy(skinFile(), copy));
        {
            Fixture f(copy);
            SkinProperties *p = open(f, {"c2"});
            // "c2" starts on the table, so moving it to nodes also gives the saved file a changed
            // source to prove.
            p->section<SkinPropertiesCloner>()->clonerSource->setCurrentIndex(p->section<SkinPropertiesCloner>()->clonerSource->findText("Nodes"));
            QCOMPARE(cloner(f, "c2")->clonerSource, 0);
            QComboBox *entry = p->section<SkinPropertiesCloner>()->clonerTags->comboBox();
            entry->setFocus();
            QTest::keyClicks(entry, "floor1");
            // Return turns the typed text into a tag, which is then expected in the element's
            // filter.
            QTest::keyClick(entry, Qt::Key_Return);
            QCOMPARE(cloner(f, "c2")->clonerFilterTags, QStringList{"floor1"});
            QCOMPARE(f.w()->views().skinModel->save(copy, true), 0);
        }
        // A second window reads the saved copy after the first has closed, so the source and the
        // tag can only come from the file.
        Fixture g(copy);
        SkinProperties *p = open(g, {"c2"});
        QCOMPARE(p->section<SkinPropertiesCloner>()->clonerSource->currentText(), QStringLiteral("Nodes"));
        QCOMPARE(p->section<SkinPropertiesCloner>()->clonerTags->tags(), QStringList{"floor1"});
    }
};

QTEST_MAIN(TestCloner)
#include "tst_cloner.moc"
