// The cloner tags table as the property panel will host it: the entries of
// a cloner loaded from a real skin file, edited in the table, and each
// change handed to the controller as a modified copy of the cloner.

#include "logictestsupport.h"

#include "clonertagstable.h"
#include "fhedittableeditors.h"
#include "skinelementresizable.h"

#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

struct Fixture {
    QScopedPointer<LogicTest::Session> session;
    QSharedPointer<SkinElementCloner> cloner;
    ClonerTagsTable *table = nullptr;

    explicit Fixture(const QStringList &entries)
        : session(new LogicTest::Session([entries](const SkinModel2SPtr &doc) {
            auto c = SkinDocTest::add<SkinElementCloner>(doc->root, SkinKind::Cloner, QStringLiteral("cloner"));
            c->clonerSource = 1;
            c->clonerTableContent = entries;
        }))
    {
        cloner = session->element(QStringLiteral("cloner")).dynamicCast<SkinElementCloner>();
        auto *layout = new QVBoxLayout(&session->window);
        table = new ClonerTagsTable(QSharedPointer<HlvPanoramaProject>(), &session->window);
        layout->addWidget(table);
        layout->addStretch();
        table->setTableContent(cloner->clonerTableContent);
        // The panel stores every change through the controller.
        QObject::connect(table, &ClonerTagsTable::signalTableContentChanged, session->controller.data(), [this] {
            auto modified = QSharedPointer<SkinElementCloner>::create(*cloner);
            modified->clonerTableContent = table->tableContent;
            session->controller->slotModifyElement(cloner, modified, SkinPropertyIds::ClonerTitles);
        });
    }
    bool show() { return LogicTest::showActive(&session->window); }
    QStringList undo() const { return LogicTest::undoTexts(session->stack()); }
};

const QStringList twoEntries = {QStringLiteral("a|Alpha|first"), QStringLiteral("b")};

} // namespace

class TstFileTables : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LogicTest::initTables(); }
    void init()
    {
        settings.clear();
        FhAsker::clearRecorded();
    }
    void entryParts_data();
    void entryParts();
    void tagEdit_data();
    void tagEdit();
    void titleAndDescription();
    void addAndDelete();
    void dragBelowTheLastRowMovesToTheEnd();

private:
    FhTest::IsolatedSettings settings;
};

void TstFileTables::entryParts_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("three-parts") << "a|Alpha|first" << QStringList{"a", "Alpha", "first"};
    QTest::newRow("no-bar") << "b" << QStringList{"b", "b", ""};
    QTest::newRow("one-bar") << "c|Gamma" << QStringList{"c", "Gamma", ""};
    QTest::newRow("empty-parts") << "||" << QStringList{"", "", ""};
}

void TstFileTables::entryParts()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, cells);
    Fixture f({entry});
    QCOMPARE(f.table->cellText(0, 0), cells.at(0));
    QCOMPARE(f.table->cellText(0, 1), cells.at(1));
    QCOMPARE(f.table->cellText(0, 2), cells.at(2));
}

void TstFileTables::tagEdit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("refused");
    QTest::newRow("new-tag") << "c" << "c|b|" << false;
    QTest::newRow("duplicate-refused") << "a" << "b" << true;
    QTest::newRow("other-case-accepted") << "A" << "A|b|" << false;
}

void TstFileTables::tagEdit()
{
    QFETCH(QString, typed);
    QFETCH(QString, entry);
    QFETCH(bool, refused);
    Fixture f(twoEntries);
    QVERIFY(f.show());
    LogicTest::clickCell(f.table, 1, 0);
    QVERIFY(f.table->tagEditor()->isVisible());
    QCOMPARE(f.table->tagEditor()->currentText(), QStringLiteral("b"));
    f.table->tagEditor()->lineEdit()->selectAll();
    QTest::keyClicks(f.table->tagEditor()->lineEdit(), typed);
    f.table->setFocus();
    QCOMPARE(f.table->tableContent.at(1), entry);
    if (refused) {
        QCOMPARE(FhAsker::recorded().size(), 1);
        QCOMPARE(FhAsker::recorded().first().text, QStringLiteral("Each tag can only appear once in this list."));
        QCOMPARE(f.undo(), QStringList());
    } else {
        QCOMPARE(FhAsker::recorded().size(), 0);
        QCOMPARE(f.undo(), QStringList{QStringLiteral("Modify Element")});
        QCOMPARE(f.cloner->clonerTableContent.at(1), entry);
        QVERIFY(f.session->savedXml().contains(entry.toUtf8()));
        f.session->stack()->undo();
        QCOMPARE(f.cloner->clonerTableContent, twoEntries);
    }
}

void TstFileTables::titleAndDescription()
{
    Fixture f(twoEntries);
    QVERIFY(f.show());
    LogicTest::clickCell(f.table, 0, 1);
    QVERIFY(f.table->titleEditor()->isVisible());
    QCOMPARE(f.table->titleEditor()->text(), QStringLiteral("Alpha"));
    f.table->titleEditor()->selectAll();
    QTest::keyClicks(f.table->titleEditor(), QStringLiteral("A|lpha"));
    QTest::keyClick(f.table->titleEditor(), Qt::Key_Return);
    // Texts are stored as typed.
    QCOMPARE(f.table->tableContent.at(0), QStringLiteral("a|A|lpha|first"));
    LogicTest::clickCell(f.table, 1, 2);
    QTest::keyClicks(f.table->descriptionEditor(), QStringLiteral("second"));
    QTest::keyClick(f.table->descriptionEditor(), Qt::Key_Return);
    QCOMPARE(f.table->tableContent.at(1), QStringLiteral("b|b|second"));
    QCOMPARE(f.undo(), (QStringList{QStringLiteral("Modify Element"), QStringLiteral("Modify Element")}));
    QVERIFY(!FhTest::saveScreenshot(f.table, QStringLiteral("clonertagstable")).isEmpty());
}

void TstFileTables::addAndDelete()
{
    Fixture f(twoEntries);
    QVERIFY(f.show());
    QSignalSpy changed(f.table, &ClonerTagsTable::signalTableContentChanged);
    LogicTest::clickAddRow(f.table, 2);
    QCOMPARE(f.table->tableContent, (QStringList{twoEntries.at(0), twoEntries.at(1), QStringLiteral("||")}));
    QCOMPARE(changed.count(), 1);
    // The delete handle of row 0 sits where the add handle is, one row up.
    LogicTest::clickAddRow(f.table, 0);
    QCOMPARE(f.table->tableContent, (QStringList{twoEntries.at(1), QStringLiteral("||")}));
    QCOMPARE(f.cloner->clonerTableContent, f.table->tableContent);
    // Clearing a tag is accepted although another row has an empty tag.
    LogicTest::clickCell(f.table, 0, 0);
    f.table->tagEditor()->lineEdit()->clear();
    f.table->setFocus();
    QCOMPARE(f.table->tableContent.at(0), QStringLiteral("|b|"));
    QCOMPARE(FhAsker::recorded().size(), 0);
}

void TstFileTables::dragBelowTheLastRowMovesToTheEnd()
{
    Fixture f({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    QVERIFY(f.show());
    const QPoint handle(5, 24 + 12);
    QTest::mousePress(f.table, Qt::LeftButton, Qt::NoModifier, handle);
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5 * 24 + 12), f.table->mapToGlobal(QPointF(5, 5 * 24 + 12)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.table, &move);
    QTest::mouseRelease(f.table, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5 * 24 + 12));
    QCOMPARE(f.table->tableContent, (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}));
    QCOMPARE(f.undo(), QStringList{QStringLiteral("Modify Element")});
}

QTEST_MAIN(TstFileTables)
#include "tst_filetables.moc"
