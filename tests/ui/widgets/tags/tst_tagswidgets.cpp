// The tag list editors as a user drives them: tags typed into the combo box
// and split at separators and focus changes, picked from the list, removed,
// renamed, sorted and read-only; the combo box filled from the project; the
// automatic tags widget's relays; and the flow layout's passes.

#include "fhasker.h"
#include "fhdialog.h"
#include "fhflowlayout.h"
#include "fhtagswidget.h"
#include "tagtestproject.h"
#include "textanswers.h"
#include "uitestsupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

using TagTestProject::clickAt;

namespace {

// Reads the chips from the layout, so it gives the order shown on screen, while tags() gives the
// order of the data. The item that holds the combo box fails the cast and is skipped.
QStringList chipOrder(FhTagsWidget &widget)
{
    QStringList order;
    for (int i = 0; i < widget.flowLayout()->count(); ++i) {
        if (auto *chip = qobject_cast<FhTagLabel *>(widget.flowLayout()->itemAt(i)->widget()))
            order << chip->text();
    }
    return order;
}

// Writes each entry as text=data. A separator has no text and becomes "|"; an entry without data
// ends in "=", such as "A=".
QStringList comboEntries(QComboBox *combo)
{
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << (combo->itemText(i).isEmpty() ? QStringLiteral("|") : combo->itemText(i) + "=" + combo->itemData(i).toString());
    return entries;
}

} // namespace

// Widgets and projects are built inside the tests, so only the settings and the recorded messages
// need a reset between them.
class tst_TagsWidgets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void typingSplitsAtSeparators();
    void newTagsOffAddsOnlyOffered();
    void duplicatesAndCase();
    void sortedOrder();
    void removeIcon();
    void rename_data();
    void rename();
    void setTagsSignals();
    void readOnly();
    void fillFromProject();
    void pickAutoTagAddsKey();
    void availableTags();
    void autoTagsWidget();
    void dialogBinding();
    void flowLayout();

private:
    FhTest::IsolatedSettings m_settings;
};

void tst_TagsWidgets::initTestCase()
{
    TagTestProject::initTables();
}

void tst_TagsWidgets::init()
{
    m_settings.clear();
    FhAsker::clearRecorded();
}

void tst_TagsWidgets::typingSplitsAtSeparators()
{
    QWidget window;
    auto *tags = new FhTagsWidget(true, true, false, false, &window);
    auto *other = new QLineEdit(&window);
    other->move(0, 200);
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy changed(tags, &FhTagsWidget::tagsChanged);
    QLineEdit *edit = tags->comboBox()->lineEdit();
    tags->comboBox()->setFocus();
    // The blank ends the first word, which becomes a chip, and "b" stays in the field as
    // unfinished text.
    QTest::keyClicks(tags->comboBox(), "a b");
    QCOMPARE(tags->tags(), QStringList{"a"});
    QCOMPARE(edit->text(), "b");
    // Leaving the field takes the rest, and the field keeps the focus for more.
    other->setFocus();
    QCOMPARE(tags->tags(), (QStringList{"a", "b"}));
    QCOMPARE(edit->text(), QString());
    // Comma, semicolon, colon and blank each end a tag. The hyphen and the equals sign stay inside
    // "f-g=h", and the exclamation mark does not reach the tag.
    QTest::keyClicks(tags->comboBox(), "c,d;e:f-g=h! ");
    QCOMPARE(tags->tags(), (QStringList{"a", "b", "c", "d", "e", "f-g=h"}));
    // One signal for each of the six tags, the last one carrying the complete list.
    QCOMPARE(changed.count(), 6);
    QCOMPARE(changed.last().first().toStringList(), tags->tags());
    QCOMPARE(tags->tagsText(), "a|b|c|d|e|f-g=h");
    // Text left in the field when the window closes makes no chip under it.
    QTest::keyClicks(tags->comboBox(), "pending");
    window.close();
    QCOMPARE(tags->tags().size(), 6);
}

void tst_TagsWidgets::newTagsOffAddsOnlyOffered()
{
    // With the first argument false, a typed word becomes a tag only if the combo box offers it.
    // The tests that pass true accept words from an empty list.
    FhTagsWidget tags(false, false, false, false);
    tags.show();
    tags.comboBox()->addItem("hall", "hall");
    QTest::keyClicks(tags.comboBox(), "unknown,");
    QCOMPARE(tags.tags(), QStringList());
    QTest::keyClicks(tags.comboBox(), "hall");
    QTest::keyClick(tags.comboBox(), Qt::Key_Return);
    QCOMPARE(tags.tags(), QStringList{"hall"});
}

void tst_TagsWidgets::duplicatesAndCase()
{
    FhTagsWidget tags(true, false, false, false);
    tags.show();
    QSignalSpy changed(&tags, &FhTagsWidget::tagsChanged);
    // The second "hall" is an exact duplicate and is dropped without a signal. "Hall" differs in
    // case and counts as a tag of its own, which gives two signals for three words.
    QTest::keyClicks(tags.comboBox(), "hall hall Hall ");
    QCOMPARE(tags.tags(), (QStringList{"hall", "Hall"}));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(chipOrder(tags), (QStringList{"hall", "Hall"}));
}

void tst_TagsWidgets::sortedOrder()
{
    FhTagsWidget tags(true, false, false, false);
    // Set before anything is typed, so each new tag goes straight to its sorted place.
    tags.sorted = true;
    tags.show();
    QTest::keyClicks(tags.comboBox(), "b D a ");
    // Sorting ignores case: a plain character comparison would put "D" before "a".
    QCOMPARE(tags.tags(), (QStringList{"a", "b", "D"}));
    QCOMPARE(chipOrder(tags), (QStringList{"a", "b", "D"}));
    // The combo box stays the last item of the flow.
    QCOMPARE(tags.flowLayout()->itemAt(tags.flowLayout()->count() - 1)->widget(), tags.comboBox()->parentWidget());
}

void tst_TagsWidgets::removeIcon()
{
    FhTagsWidget tags(true, false, false, false);
    tags.resize(400, 80);
    // Filled before the spy exists, so that only the removal is counted.
    tags.setTags({"hall", "kitchen"});
    tags.show();
    QSignalSpy changed(&tags, &FhTagsWidget::tagsChanged);
    FhTagLabel *hall = tags.chips().first();
    clickAt(hall, hall->removeIconX() + 6);
    QCOMPARE(tags.tags(), QStringList{"kitchen"});
    QCOMPARE(chipOrder(tags), QStringList{"kitchen"});
    QCOMPARE(changed.count(), 1);
    // Removing a tag the widget doesn't have must not report a change.
    tags.tagRemoved("nothere");
    QCOMPARE(changed.count(), 1);
}

void tst_TagsWidgets::rename_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result"); // empty: nothing happens
    QTest::addColumn<bool>("warned");
    // Renaming is stricter than typing into the combo box, where a hyphen is kept.
    QTest::newRow("hyphen-dropped") << "my-tag" << "mytag" << false;
    QTest::newRow("blanks-dropped") << "my tag" << "mytag" << false;
    // Nothing is left once these characters are dropped. That counts as no rename and brings no
    // warning.
    QTest::newRow("only-removed-characters-nothing") << "-=!" << "" << false;
    QTest::newRow("name-in-use-warns") << "kitchen" << "" << true;
}

void tst_TagsWidgets::rename()
{
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QFETCH(bool, warned);
    FhTagsWidget tags(true, true, false, false);
    tags.setTags({"hall", "kitchen"});
    tags.show();
    QSignalSpy renamed(&tags, &FhTagsWidget::tagRenamed);
    // This and the menu handler below must be ready before the signal is emitted, because the menu
    // and the name prompt both run inside that emit.
    FhTest::TextAnswers typedIn({typed});
    auto menu = FhTest::onNextModal([&](QWidget *modal) {
        auto *m = qobject_cast<QMenu *>(modal);
        // Picks by position, so "Rename" has to stay the first action of the menu.
        m->setActiveAction(m->actions().first()); // "Rename"
        QTest::keyClick(m, Qt::Key_Return);
    });
    emit tags.chips().first()->customContextMenuRequested(QPoint(2, 2));
    QCOMPARE(typedIn.requests.size(), 1);
    // The prompt starts with the current name.
    QCOMPARE(typedIn.requests.first().text, QStringLiteral("hall"));
    if (result.isEmpty()) {
        QCOMPARE(renamed.count(), 0);
        QCOMPARE(tags.tags(), (QStringList{"hall", "kitchen"}));
    } else {
        QCOMPARE(renamed.count(), 1);
        QCOMPARE(renamed.first(), (QVariantList{"hall", result}));
        // The renamed tag keeps its place in the list; it is not moved to the end.
        QCOMPARE(tags.tags(), (QStringList{result, "kitchen"}));
        QCOMPARE(tags.chips().first()->text(), result);
    }
    QCOMPARE(FhAsker::recorded().size(), warned ? 1 : 0);
    if (warned)
        QCOMPARE(FhAsker::recorded().first().text, "The tag name 'kitchen' is already used!");
}

void tst_TagsWidgets::setTagsSignals()
{
    FhTagsWidget tags(true, false, false, false);
    QSignalSpy changed(&tags, &FhTagsWidget::tagsChanged);
    tags.setTags({"a", "b", "c"});
    // Setting tags from code emits as well, once for each tag added.
    QCOMPARE(changed.count(), 3);
    tags.setTags({"a", "b", "c"});
    // An equal list in equal order is recognised and emits nothing.
    QCOMPARE(changed.count(), 3);
    tags.setTags({"c", "a"});
    // Going from a, b, c to c, a emits two more signals, 3 + 2 = 5. The chips must also take the
    // new order, not just lose "b".
    QCOMPARE(changed.count(), 5);
    QCOMPARE(chipOrder(tags), (QStringList{"c", "a"}));
}

void tst_TagsWidgets::readOnly()
{
    FhTagsWidget tags(true, false, false, true);
    tags.setTags({"hall"});
    tags.show();
    tags.setReadOnly(true);
    QVERIFY(!tags.comboBox()->isVisible());
    QVERIFY(tags.chips().first()->isReadOnly());
    // A read-only chip reports a position far to the right for its remove icon, so a click on the
    // chip doesn't reach it.
    QCOMPARE(tags.chips().first()->removeIconX(), 10000);
    // Chips added later are read-only too.
    tags.tagAdded("new");
    QVERIFY(tags.chips().last()->isReadOnly());
    tags.setReadOnly(false);
    QVERIFY(tags.comboBox()->isVisible());
    QVERIFY(!tags.chips().first()->isReadOnly());
}

void tst_TagsWidgets::fillFromProject()
{
    HlvPanoramaProjectSPtr project = TagTestProject::tour();
    QVERIFY(project);
    // Muted before the combo box is filled, so that the automatic tag is left out of the entries
    // checked below.
    TagTestProject::masterUserdata(project)->setMutedTags("#noTitle");
    FhTagsWidget tags(true, false, false, false);
    tags.setProject(project);
    tags.setTags({"hall", "gone"});
    fillTagItems(&tags, project, false);
    // A chip of a tag the project no longer has goes.
    QCOMPARE(tags.tags(), QStringList{"hall"});
    // "hall" stays on offer although it already has a chip, and "hall" and "Hall" are separate
    // entries.
    QCOMPARE(comboEntries(tags.comboBox()),
             (QStringList{"garden=garden", "hall=hall", "Hall=Hall", "kitchen=kitchen", "upstairs=upstairs"}));
    fillTagItems(&tags, project, true);
    const QStringList entries = comboEntries(tags.comboBox());
    // The five plain tags take indexes 0 to 4, so the separator before the automatic tags is at 5.
    QCOMPARE(entries.at(5), "|");
    QVERIFY(entries.contains("GPS=#hasGps"));
    QVERIFY(!entries.contains("No Title=#noTitle"));
    // Without a project every plain chip goes.
    fillTagItems(&tags, HlvPanoramaProjectSPtr(), true);
    QCOMPARE(tags.tags(), QStringList());
    QCOMPARE(tags.comboBox()->count(), 0);
}

void tst_TagsWidgets::pickAutoTagAddsKey()
{
    HlvPanoramaProjectSPtr project = TagTestProject::tour();
    FhTagsWidget tags(false, false, false, false);
    tags.setProject(project);
    fillTagItems(&tags, project, true);
    tags.show();
    const int gps = tags.comboBox()->findText("GPS");
    // findText() gives -1 for no match, and index 0 belongs to a plain tag.
    QVERIFY(gps > 0);
    tags.comboBox()->setCurrentIndex(gps);
    // setCurrentIndex() doesn't emit textActivated(), which Qt sends only for a user's choice, so
    // the test emits it itself.
    emit tags.comboBox()->textActivated("GPS");
    // The tag list holds the key "#hasGps", while the chip shows the title "GPS".
    QCOMPARE(tags.tags(), QStringList{"#hasGps"});
    QCOMPARE(tags.chips().first()->tagType(), FhTagLabel::TagTypeAutoTag);
    QCOMPARE(tags.chips().first()->text(), "GPS");
    QCOMPARE(tags.comboBox()->lineEdit()->text(), QString());
}

void tst_TagsWidgets::availableTags()
{
    FhTagsWidget tags(false, false, false, false);
    // The second "b" is dropped and the rest is sorted without regard to case. No entry is
    // preselected, so the current index is -1.
    tags.setAvailableTags({"b", "A", "b", "c"});
    QCOMPARE(comboEntries(tags.comboBox()), (QStringList{"A=", "b=", "c="}));
    QCOMPARE(tags.comboBox()->currentIndex(), -1);
    // Picking an entry without data takes its text.
    tags.comboBox()->setCurrentIndex(1);
    emit tags.comboBox()->textActivated("b");
    QCOMPARE(tags.tags(), QStringList{"b"});
}

void tst_TagsWidgets::autoTagsWidget()
{
    HlvPanoramaProjectSPtr project = TagTestProject::tour();
    FhAutoTagsWidget autoTags;
    autoTags.setProject(project);
    autoTags.setTags({"#noTitle", "#hasGps", "#noTitle"});
    autoTags.show();
    // The duplicate is dropped and the given order is kept, without sorting.
    QCOMPARE(autoTags.tags(), (QStringList{"#noTitle", "#hasGps"}));
    FhTagLabel *chip = autoTags.chips().first();
    QVERIFY(chip->isReadOnly());
    QSignalSpy muted(&autoTags, &FhAutoTagsWidget::tagMuted);
    QSignalSpy exported(&autoTags, &FhAutoTagsWidget::autoTagExported);
    auto mute = FhTest::clickInNextModal("Mute Tag");
    // The chip is read-only, yet its context menu still has to offer muting.
    emit chip->customContextMenuRequested(QPoint(2, 2));
    QVERIFY(mute.fired());
    QCOMPARE(muted.count(), 1);
    QCOMPARE(muted.first(), (QVariantList{"#noTitle", true}));
    // The widget passes on the tag named in the signal, not the one of the sending chip. The flag
    // is true for muting and false for unmuting.
    emit chip->tagUnmuted("#hasGps");
    QCOMPARE(muted.last(), (QVariantList{"#hasGps", false}));
    // The export title shows as soon as the project holds it.
    const int before = chip->width();
    TagTestProject::masterUserdata(project)->setExportAutoTags({{"#noTitle", "untitled"}});
    // Emitted after the project has stored the title, since the chip takes it from there. The
    // wider chip shows that the title was added.
    emit chip->autoTagExported("#noTitle", "untitled");
    QCOMPARE(exported.count(), 1);
    QVERIFY(chip->width() > before);
}

void tst_TagsWidgets::dialogBinding()
{
    // Declared before the dialog and therefore destroyed after it, so the bound object outlives
    // the binding.
    QObject record;
    record.setObjectName("b|a");
    FhDialog dialog;
    auto *tags = new FhTagsWidget(true, false, false, false, &dialog);
    // The bound property is one string with "|" between the tags: "b|a" is split into two chips,
    // and writing back after "c" was added gives "b|a|c".
    dialog.addBinding(tags, &record, "objectName");
    dialog.updateDataToUI();
    QCOMPARE(tags->tags(), (QStringList{"b", "a"}));
    tags->tagAdded("c");
    dialog.updateUIToData();
    QCOMPARE(record.objectName(), "b|a|c");
}

void tst_TagsWidgets::flowLayout()
{
    QWidget host;
    auto *flow = new FhFlowLayout(&host, 4, 5, 6);
    // With no items only the margins count: 4 + 4 = 8 both ways.
    QCOMPARE(flow->doLayout(QRect(0, 0, 100, 0), true), QSize(8, 8));
    QCOMPARE(flow->heightForWidth(100), 8);
    QList<QLabel *> boxes;
    for (int i = 0; i < 3; ++i) {
        auto *box = new QLabel;
        box->setFixedSize(40, 20);
        flow->addWidget(box);
        boxes << box;
    }
    // Two fit on a line of 100 (4 + 40 + 5 + 40 = 89); the third wraps.
    host.resize(100, 80);
    host.show();
    // Called directly, so the positions don't depend on when the host lays itself out.
    flow->setGeometry(QRect(0, 0, 100, 80));
    QCOMPARE(boxes[0]->geometry(), QRect(4, 4, 40, 20));
    // The second box starts at 4 + 40 + 5 = 49. The third would end at 134, past the width of 100,
    // and goes to the next line at 4 + 20 + 6 = 30.
    QCOMPARE(boxes[1]->geometry(), QRect(49, 4, 40, 20));
    QCOMPARE(boxes[2]->geometry(), QRect(4, 30, 40, 20));
    // The widest line end counts the spacing after its last item.
    QCOMPARE(flow->minimumSize(), QSize(98, 54));
    QCOMPARE(flow->sizeHint(), flow->minimumSize());
    // At 300 all three boxes fit on one line, which leaves 4 + 20 + 4 = 28.
    QCOMPARE(flow->heightForWidth(300), 28);
    // Valid indexes are 0 to 2. QLayout expects null, not a failure, beyond them, as its callers
    // iterate until they get it.
    QVERIFY(!flow->itemAt(3));
    QVERIFY(!flow->takeAt(-1));
    QCOMPARE(flow->expandingDirections(), Qt::Orientations());
}

QTEST_MAIN(tst_TagsWidgets)
#include "tst_tagswidgets.moc"
