// The tour node picker and the hotspot target picker on a real tour: values
// set by a panel, choices, typing and drops as the user makes them.

#include "../../mainwindow/docktestfixture.h"
#include "fhtournodescombobox.h"
#include "fhtourtargetcombobox.h"
#include "uitestsupport.h"

#include <QAbstractItemView>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

// Runs the node picker and the target picker as a user would, on a tour of three nodes that init()
// builds anew for every case. The node picker cases follow a value from setCurrentValue(), typing,
// a key or a drop to what the editor shows, what storedText() and currentValue() return, and which
// signals report it. A value is a node reference in braces such as {n2}, an extra entry or free
// text, and the combo is editable for free text. The target picker case uses no tour and checks
// that a value survives being set, read and refilled.
class TstFhTourNodesCombobox : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void listsTheNodesUnderAHeading();
    void dashIsShownButStoredEmpty();
    void deletedNodeBecomesFreeText();
    void drops_data();
    void drops();
    void choosingANodeReportsIt();
    void extraEntriesAreUnique();
    void targetPicker_data();
    void targetPicker();

private:
    // Replaced by init() before each case. The combos are locals, or children of a local host, so
    // they are gone before the project they were given.
    std::unique_ptr<DockFixture::Tour> m_tour;
};

void TstFhTourNodesCombobox::init()
{
    using namespace DockFixture;
    m_tour = std::make_unique<Tour>();
    // A failed check in init() makes Qt Test skip the case, so none runs on a tour that did not
    // load.
    QVERIFY(m_tour->load(tourXml({node(QStringLiteral("n1")), node(QStringLiteral("n2")),
                                  node(QStringLiteral("n3"))})));
}

void TstFhTourNodesCombobox::listsTheNodesUnderAHeading()
{
    // The second argument is the free entry switch that drops() varies; with it on, the list
    // starts with the URL entry.
    FhTourNodesCombobox combo(m_tour->project(), true);
    // Row 0 is the URL entry, 1 a separator, 2 the heading and 3 to 5 the nodes n1 to n3.
    QCOMPARE(combo.count(), 6);
    QCOMPARE(combo.itemData(0, Qt::AccessibleDescriptionRole).toString(), QStringLiteral("emptyedit"));
    QCOMPARE(combo.itemData(0, Qt::AccessibleTextRole).toString(), QStringLiteral("Enter URL"));
    // Qt's own combo box delegate knows a separator by this string in this role, so the role tells
    // the kinds of row apart.
    QCOMPARE(combo.itemData(1, Qt::AccessibleDescriptionRole).toString(), QStringLiteral("separator"));
    QCOMPARE(combo.itemText(2), QStringLiteral("Tour Panoramas"));
    // The shown name ends in four spaces while the item data holds the bare id in braces. A search
    // by text has to include the spaces.
    QCOMPARE(combo.itemText(3), QStringLiteral("n1    "));
    QCOMPARE(combo.itemData(3).toString(), QStringLiteral("{n1}"));
    QCOMPARE(combo.maximumWidth(), 250);
    combo.show();
    combo.showPopup();
    // The popup is a window of its own, so a grab of the combo would not show the list.
    FhTest::saveScreenshot(combo.view()->window(), QStringLiteral("fhtournodescombobox-popup"));
    combo.hidePopup();
}

void TstFhTourNodesCombobox::dashIsShownButStoredEmpty()
{
    QWidget host;
    auto *combo = new FhTourNodesCombobox(m_tour->project(), true, &host);
    // A second widget that takes the focus is needed, as the edit ends when the combo loses it.
    auto *other = new QLineEdit(&host);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    combo->setCurrentValue(QStringLiteral("-"));
    QCOMPARE(combo->lineEdit()->text(), QStringLiteral("-"));
    // A dash set by a panel is on view only; it counts as empty until the user has been in the
    // field.
    QCOMPARE(combo->storedText(), QString());
    QSignalSpy finished(combo, &FhTourNodesCombobox::editingFinished);
    combo->setFocus();
    other->setFocus();
    // Entering and leaving without typing is already one finished edit, and it turns the dash into
    // a stored value.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(combo->storedText(), QStringLiteral("-"));
    // Typing a URL and leaving is one more edit.
    combo->setFocus();
    // Without the selection the URL would be added to the dash instead of replacing it.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("https://example.org"));
    other->setFocus();
    // The spy is not cleared in between, so 2 is the dash edit plus this one.
    QCOMPARE(finished.count(), 2);
    QCOMPARE(combo->currentValue(), QStringLiteral("https://example.org"));
    QVERIFY(!combo->isNodeSelected());
}

void TstFhTourNodesCombobox::deletedNodeBecomesFreeText()
{
    FhTourNodesCombobox combo(m_tour->project(), true);
    combo.setCurrentValue(QStringLiteral("{n2}"));
    QVERIFY(combo.isNodeSelected());
    // A value that matches a node selects its row, and the text can then not be edited.
    QVERIFY(!combo.isEditable());
    QCOMPARE(combo.currentValue(), QStringLiteral("{n2}"));
    m_tour->project()->removeNode(m_tour->project()->nodeById(QStringLiteral("n2")), true);
    // The list is declared out of date before the value is set again. The count of 5 below,
    // against 6 for three nodes, shows that the row of n2 is gone.
    combo.setComboboxDirty();
    combo.setCurrentValue(QStringLiteral("{n2}"));
    QCOMPARE(combo.count(), 5);
    QVERIFY(combo.isEditable());
    QVERIFY(!combo.isNodeSelected());
    // The reference is not dropped with its node: it stays as text, so a panel that writes the
    // value back keeps it.
    QCOMPARE(combo.currentValue(), QStringLiteral("{n2}"));
    QCOMPARE(combo.storedText(), QStringLiteral("{n2}"));
}

void TstFhTourNodesCombobox::drops_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("payload");
    // freeEntry goes to the constructor, reportedNode is the argument expected in the last
    // panoSelected, and value is what currentValue() must return.
    QTest::addColumn<bool>("freeEntry");
    QTest::addColumn<bool>("reportedNode");
    QTest::addColumn<QString>("value");
    QTest::newRow("node from the tour browser") << "halvora/node" << "{n3}" << false << true << "{n3}";
    // The payload equals that of the row above; the format alone decides whether a node is
    // reported.
    QTest::newRow("plain text id") << "text/plain" << "{n3}" << true << false << "{n3}";
    QTest::newRow("tag becomes free text") << "halvora/tag" << "garden" << true << false << "garden";
    // The drop is still accepted and still ends in one editingFinished, but the value stays empty.
    QTest::newRow("tag without free entry changes nothing") << "halvora/tag" << "garden" << false << false << "";
}

void TstFhTourNodesCombobox::drops()
{
    QFETCH(QString, format);
    QFETCH(QString, payload);
    QFETCH(bool, freeEntry);
    QFETCH(bool, reportedNode);
    QFETCH(QString, value);
    FhTourNodesCombobox combo(m_tour->project(), freeEntry);
    combo.show();
    QSignalSpy selected(&combo, &FhTourNodesCombobox::panoSelected);
    QSignalSpy finished(&combo, &FhTourNodesCombobox::editingFinished);
    QMimeData mime;
    mime.setData(format, payload.toUtf8());
    const QPoint at = combo.rect().center();
    // Copy and move are both offered, and the combo has to settle on copy.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&combo, &enter);
    QVERIFY(enter.isAccepted());
    QCOMPARE(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&combo, &drop);
    QVERIFY(!selected.isEmpty());
    // One drop may report more than once, so the last report counts, while editingFinished has to
    // come exactly once.
    QCOMPARE(selected.last().at(0).toBool(), reportedNode);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(combo.currentValue(), value);
}

void TstFhTourNodesCombobox::choosingANodeReportsIt()
{
    FhTourNodesCombobox combo(m_tour->project(), true);
    combo.show();
    QSignalSpy selected(&combo, &FhTourNodesCombobox::panoSelected);
    QSignalSpy finished(&combo, &FhTourNodesCombobox::editingFinished);
    combo.setFocus();
    combo.setCurrentValue(QStringLiteral("{n1}"));
    // Drops any report caused by setting n1. The other spy is left alone, so its total of 1 also
    // shows that setting a value from code finishes no edit.
    selected.clear();
    // Down from n1 to n2 by keyboard is a user choice.
    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(combo.currentValue(), QStringLiteral("{n2}"));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toBool(), true);
    QCOMPARE(finished.count(), 1);
}

void TstFhTourNodesCombobox::extraEntriesAreUnique()
{
    FhTourNodesCombobox combo(m_tour->project(), false);
    combo.addExtraValue(QStringLiteral("Start node"), QStringLiteral("$start"));
    // Same text, other data: no second row appears, and $start, the data given first, can still be
    // selected below.
    combo.addExtraValue(QStringLiteral("Start node"), QStringLiteral("$other"));
    QCOMPARE(combo.findText(QStringLiteral("Start node")), 0);
    // One extra entry, two rows that are neither extra nor node, and three nodes. The URL entry is
    // missing, as free entry is off.
    QCOMPARE(combo.count(), 1 + 1 + 1 + 3);
    combo.setCurrentValue(QStringLiteral("$start"));
    QCOMPARE(combo.currentValue(), QStringLiteral("$start"));
    QVERIFY(!combo.isNodeSelected());
    // Unknown values leave a picker without free entry as it was.
    combo.setCurrentValue(QStringLiteral("https://example.org"));
    QCOMPARE(combo.currentValue(), QStringLiteral("$start"));
}

void TstFhTourNodesCombobox::targetPicker_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("value");
    // An index of -1 means that no row matches and the value lives in the edit text, which is why
    // those rows expect an editable combo.
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("editable");
    QTest::newRow("node link, no target") << 1 << "" << -1 << true;
    QTest::newRow("node link, backward") << 1 << "$bwd" << 2 << false;
    QTest::newRow("window stays edit text") << 0 << "_self" << -1 << true;
}

void TstFhTourNodesCombobox::targetPicker()
{
    QFETCH(int, mode);
    QFETCH(QString, value);
    QFETCH(int, index);
    QFETCH(bool, editable);
    FhTourTargetCombobox combo;
    FhTourTargetCombobox::fillTargets(&combo, mode);
    // Looks for a row with this data first: $bwd is found at row 2. A value without a row, such as
    // _self in mode 0, becomes edit text.
    setComboCurrentDataOrText(&combo, value);
    QCOMPARE(combo.currentIndex(), index);
    QCOMPARE(combo.isEditable(), editable);
    // Reading has to mirror setting, whether the value came from a row or from the text.
    QCOMPARE(comboCurrentDataOrText(&combo), value);
    // A refill for the same mode keeps the value.
    FhTourTargetCombobox::fillTargets(&combo, mode);
    QCOMPARE(comboCurrentDataOrText(&combo), value);
}

// Supplies main() with a QApplication. The moc include after it is needed because the Q_OBJECT
// class is declared in a source file.
QTEST_MAIN(TstFhTourNodesCombobox)
#include "tst_fhtournodescombobox.moc"
