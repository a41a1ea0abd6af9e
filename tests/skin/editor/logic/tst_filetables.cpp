// The cloner tags table as the property panel will host it: the entries of
// a cloner loaded from a real skin file, edited in the table, and each
// change handed to the controller as a modified copy of the cloner.

#include "logictestsupport.h"

#include "clonertagstable.h"
#include "custompropertiestable.h"
#include "externalfilestable.h"
#include "fhedittableeditors.h"
#include "hlvconfigpanorama.h"
#include "hlvpanoramaproject.h"
#include "localfilestable.h"
#include "skinelementcloner.h"
#include "skinelementresizable.h"

#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Ties a loaded session, its cloner and the table together for one test. The table is a plain
// pointer because the session's window is its parent and deletes it. An edit runs from the table's
// signal through the controller into `cloner`, so a test can compare table, model and undo stack
// after one action.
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
        // The cloner is fetched from the session by its id rather than kept from the setup lambda,
        // so the tests watch the object that the controller modifies.
        cloner = session->element(QStringLiteral("cloner")).dynamicCast<SkinElementCloner>();
        auto *layout = new QVBoxLayout(&session->window);
        table = new ClonerTagsTable(QSharedPointer<HlvPanoramaProject>(), &session->window);
        layout->addWidget(table);
        layout->addStretch();
        // The table is filled before its signal is connected, so nothing emitted while filling can
        // reach the controller and leave an entry on the undo stack.
        table->setTableContent(cloner->clonerTableContent);
        // The panel stores every change through the controller.
        QObject::connect(table, &ClonerTagsTable::signalTableContentChanged, session->controller.data(), [this] {
            // The controller gets both the current cloner and a changed copy. Writing into
            // `cloner` directly would leave no old state to compare with or to return to on undo.
            auto modified = QSharedPointer<SkinElementCloner>::create(*cloner);
            // The new list is read from the table, not from the signal, so the table must have
            // updated `tableContent` before it emits.
            modified->clonerTableContent = table->tableContent;
            session->controller->slotModifyElement(cloner, modified, SkinPropertyIds::ClonerTitles);
        });
    }
    bool show() { return LogicTest::showActive(&session->window); }
    QStringList undo() const { return LogicTest::undoTexts(session->stack()); }
};

// The second entry has no bars on purpose: it shows a title taken from its tag, and an accepted
// edit rewrites it in the three-part form.
const QStringList twoEntries = {QStringLiteral("a|Alpha|first"), QStringLiteral("b")};

} // namespace

class TstFileTables : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LogicTest::initTables(); }
    // Qt Test runs this before each test function and each data row. Messages left in the recorder
    // would break the tests that expect exactly none or one.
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
    void externalUrlEdit_data();
    void externalUrlEdit();
    void externalTypeAddDeleteAndDrag();
    void localFilesAddedInOneStep();
    void localFileRenamed();
    void customProperties();
    void outputsMenuTables();

private:
    FhTest::IsolatedSettings settings;
};

// A missing title falls back to the tag, while a title that is present but empty stays empty: "b"
// shows b in both columns, but "||" shows three empty cells. A missing description is shown as
// empty.
void TstFileTables::entryParts_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("three-parts") << "a|Alpha|first" << QStringList{"a", "Alpha", "first"};
    QTest::newRow("no-bar") << "b" << QStringList{"b", "b", ""};
    QTest::newRow("one-bar") << "c|Gamma" << QStringList{"c", "Gamma", ""};
    QTest::newRow("empty-parts") << "||" << QStringList{"", "", ""};
}

// Only the splitting of an entry into cells is checked, so the window is never shown. A row holds
// one entry, and columns 0 to 2 are tag, title and description.
void TstFileTables::entryParts()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, cells);
    Fixture f({entry});
    QCOMPARE(f.table->cellText(0, 0), cells.at(0));
    QCOMPARE(f.table->cellText(0, 1), cells.at(1));
    QCOMPARE(f.table->cellText(0, 2), cells.at(2));
}

// Each row retypes the tag of the second entry, "b". An accepted tag also fixes the title that was
// only implied: typing c gives "c|b|", not "c". A refused one leaves the entry as the bare "b".
// Tags are compared with case, so "A" may stand beside "a".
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
    // The window must be active, because the edit is committed by a focus change further down and
    // focus only moves in an active window.
    QVERIFY(f.show());
    LogicTest::clickCell(f.table, 1, 0);
    QVERIFY(f.table->tagEditor()->isVisible());
    QCOMPARE(f.table->tagEditor()->currentText(), QStringLiteral("b"));
    // The old tag is selected first so that the typed text replaces it; otherwise "c" would be
    // added to "b".
    f.table->tagEditor()->lineEdit()->selectAll();
    QTest::keyClicks(f.table->tagEditor()->lineEdit(), typed);
    // Moving the focus to the table ends the edit without Return, which is how a user leaves the
    // field by clicking elsewhere.
    f.table->setFocus();
    QCOMPARE(f.table->tableContent.at(1), entry);
    if (refused) {
        // Exactly one message is expected. A second one would mean that the refused text was
        // committed again while the message took the focus.
        QCOMPARE(FhAsker::recorded().size(), 1);
        QCOMPARE(FhAsker::recorded().first().text, QStringLiteral("Each tag can only appear once in this list."));
        QCOMPARE(f.undo(), QStringList());
    } else {
        QCOMPARE(FhAsker::recorded().size(), 0);
        QCOMPARE(f.undo(), QStringList{QStringLiteral("Modify Element")});
        // The same cloner object carries the new entry after the change and the old list after the
        // undo, so the pointer held by the fixture stays valid through both.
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
    // Nothing is selected here because "b" has no description, so the editor starts empty. The
    // stored entry then gains its implied title as well: "b" becomes "b|b|second".
    LogicTest::clickCell(f.table, 1, 2);
    QTest::keyClicks(f.table->descriptionEditor(), QStringLiteral("second"));
    QTest::keyClick(f.table->descriptionEditor(), Qt::Key_Return);
    QCOMPARE(f.table->tableContent.at(1), QStringLiteral("b|b|second"));
    // Each committed cell is one undo step; the keystrokes in between do not add any.
    QCOMPARE(f.undo(), (QStringList{QStringLiteral("Modify Element"), QStringLiteral("Modify Element")}));
    QVERIFY(!FhTest::saveScreenshot(f.table, QStringLiteral("clonertagstable")).isEmpty());
}

void TstFileTables::addAndDelete()
{
    Fixture f(twoEntries);
    QVERIFY(f.show());
    QSignalSpy changed(f.table, &ClonerTagsTable::signalTableContentChanged);
    // With two entries in rows 0 and 1, row 2 is the one that adds. The new entry is stored as
    // "||", already in the three-part form.
    LogicTest::clickAddRow(f.table, 2);
    QCOMPARE(f.table->tableContent, (QStringList{twoEntries.at(0), twoEntries.at(1), QStringLiteral("||")}));
    QCOMPARE(changed.count(), 1);
    // The delete handle of row 0 sits where the add handle is, one row up.
    LogicTest::clickAddRow(f.table, 0);
    // Rows move up after the deletion, so the former row 1 is now row 0 and the rest of the test
    // addresses "b" there.
    QCOMPARE(f.table->tableContent, (QStringList{twoEntries.at(1), QStringLiteral("||")}));
    QCOMPARE(f.cloner->clonerTableContent, f.table->tableContent);
    // Clearing a tag is accepted although another row has an empty tag.
    LogicTest::clickCell(f.table, 0, 0);
    f.table->tagEditor()->lineEdit()->clear();
    f.table->setFocus();
    // Row 1 is "||", so both rows now have an empty tag and the duplicate check must let that
    // pass. The title b, until now implied by the tag, is kept as text when the tag goes.
    QCOMPARE(f.table->tableContent.at(0), QStringLiteral("|b|"));
    QCOMPARE(FhAsker::recorded().size(), 0);
}

void TstFileTables::dragBelowTheLastRowMovesToTheEnd()
{
    Fixture f({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    QVERIFY(f.show());
    // Header and rows are taken as 24 pixels high, so y = 24 + 12 = 36 is the middle of the first
    // entry, and x = 5 lies on the drag handle at the left edge.
    const QPoint handle(5, 24 + 12);
    QTest::mousePress(f.table, Qt::LeftButton, Qt::NoModifier, handle);
    // The move event is built by hand because `QTest::mouseMove` cannot say that a button is held.
    // Its y is 5 * 24 + 12 = 132, which is row (132 - 24) / 24 = 4, below the three entries and
    // the add row.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5 * 24 + 12), f.table->mapToGlobal(QPointF(5, 5 * 24 + 12)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.table, &move);
    QTest::mouseRelease(f.table, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5 * 24 + 12));
    QCOMPARE(f.table->tableContent, (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}));
    QCOMPARE(f.undo(), QStringList{QStringLiteral("Modify Element")});
}

namespace {

// Holds both file tables over one session. The tables point at the document's own lists, so the
// route is a circle: a table signals, the controller changes the document, and the document's
// `changed` signal makes both tables read their lists again.
struct FilesFixture {
    QScopedPointer<LogicTest::Session> session;
    ExternalFilesTable *external = nullptr;
    LocalFilesTable *local = nullptr;

    FilesFixture()
        : session(new LogicTest::Session([](const SkinModel2SPtr &doc) {
            // The second file has an empty URL so that the duplicate check can be tried with empty
            // text. Types 0 and 1 appear in the table as JavaScript and CSS.
            for (const auto &[type, url] : {std::pair{0, "js/a.js"}, std::pair{1, ""}, std::pair{1, "css/b.css"}}) {
                auto *file = new SkinExternalFile;
                file->fileType = type;
                file->url = QString::fromLatin1(url);
                doc->externalFiles.append(file);
            }
            auto *local = new SkinLocalFile;
            local->fileName = QStringLiteral("data.json");
            local->data = "{}";
            doc->localFiles.append(local);
        }))
    {
        auto *layout = new QVBoxLayout(&session->window);
        external = new ExternalFilesTable(&session->document->externalFiles, &session->window);
        local = new LocalFilesTable(session->controller, &session->document->localFiles, &session->window);
        layout->addWidget(external);
        layout->addWidget(local);
        layout->addStretch();
        // As the property panel forwards them, refreshing after each change.
        FhSkinController *c = session->controller.data();
        QObject::connect(external, &ExternalFilesTable::signalAddExternalFile, c, &FhSkinController::slotAddExternalFile);
        QObject::connect(external, &ExternalFilesTable::signalModifyExternalFile, c,
                         &FhSkinController::slotModifyExternalFile);
        QObject::connect(external, &ExternalFilesTable::signalRemoveExternalFile, c,
                         &FhSkinController::slotRemoveExternalFile);
        QObject::connect(external, &ExternalFilesTable::signalRearrangeExternalFile, c,
                         &FhSkinController::slotRearrangeExternalFile);
        QObject::connect(local, &LocalFilesTable::signalAddLocalFile, c, &FhSkinController::slotAddLocalFile);
        QObject::connect(local, &LocalFilesTable::signalModifyLocalFile, c, &FhSkinController::slotModifyLocalFile);
        QObject::connect(local, &LocalFilesTable::signalRemoveLocalFile, c, &FhSkinController::slotRemoveLocalFile);
        // Without these two connections the tables would go on showing the old rows after a change
        // or an undo, and the tests that read cells afterwards would fail.
        QObject::connect(session->document.data(), &SkinModel2::changed, external, &ExternalFilesTable::slotUpdateEditTable);
        QObject::connect(session->document.data(), &SkinModel2::changed, local, &LocalFilesTable::slotUpdateEditTable);
    }
    bool show() { return LogicTest::showActive(&session->window); }
    QStringList undo() const { return LogicTest::undoTexts(session->stack()); }
    // Reads the URLs from the document in list order, so it shows what was stored and not what a
    // table happens to display.
    QStringList urls() const
    {
        QStringList list;
        for (const SkinExternalFile *f : std::as_const(session->document->externalFiles))
            list.append(f->url);
        return list;
    }
};

// Replaces the text of an editor and commits it with Return. The Delete key matters when `text` is
// empty: `keyClicks` then types nothing, and the selected old text would stay.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

// Emptying row 2 collides with row 1, whose URL is already empty. Typing a row's own URL again
// must not count as a duplicate of itself, nor leave an undo step.
void TstFileTables::externalUrlEdit_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("refused");

    QTest::newRow("new-url") << 0 << "js/c.js" << false;
    QTest::newRow("duplicate-refused") << 0 << "css/b.css" << true;
    QTest::newRow("empty-refused-when-another-is-empty") << 2 << "" << true;
    QTest::newRow("same-url-changes-nothing") << 0 << "js/a.js" << false;
}

void TstFileTables::externalUrlEdit()
{
    QFETCH(int, row);
    QFETCH(QString, url);
    QFETCH(bool, refused);
    FilesFixture f;
    QVERIFY(f.show());
    // The URLs are kept from before the edit, both to check what the editor opens with and to
    // prove that a refusal leaves the whole list alone.
    const QStringList before = f.urls();
    LogicTest::clickCell(f.external, row, 1);
    QVERIFY(f.external->urlEditor()->isVisible());
    QCOMPARE(f.external->urlEditor()->text(), before.at(row));
    typeInto(f.external->urlEditor(), url);
    if (refused) {
        QCOMPARE(FhAsker::recorded().size(), 1);
        QCOMPARE(FhAsker::recorded().first().text, QStringLiteral("Each external file can only appear once in this table."));
        QCOMPARE(f.urls(), before);
        QCOMPARE(f.undo(), QStringList());
        return;
    }
    QCOMPARE(FhAsker::recorded().size(), 0);
    if (url == before.at(row)) {
        QCOMPARE(f.undo(), QStringList());
        return;
    }
    QCOMPARE(f.undo(), QStringList{QStringLiteral("Modify External File")});
    QCOMPARE(f.urls().at(row), url);
    // The cell is compared as well as the document, which also covers the refresh that follows the
    // document's change.
    QCOMPARE(f.external->cellText(row, 1), url);
    QVERIFY(f.session->savedXml().contains(url.toUtf8()));
}

void TstFileTables::externalTypeAddDeleteAndDrag()
{
    FilesFixture f;
    QVERIFY(f.show());
    QCOMPARE(f.external->cellText(0, 0), QStringLiteral("JavaScript"));
    LogicTest::clickCell(f.external, 0, 0);
    QCOMPARE(f.external->typeEditor()->currentText(), QStringLiteral("JavaScript"));
    // Choosing another entry in the combo box commits at once; no Return or focus change is
    // needed.
    f.external->typeEditor()->setCurrentIndex(f.external->typeEditor()->findText(QStringLiteral("CSS")));
    QCOMPARE(f.session->document->externalFiles.at(0)->fileType, 1);

    // Three files fill rows 0 to 2, so row 3 adds. The new file is of type 1 and has an empty URL,
    // although row 1 is empty too: the refusal seen when typing does not apply to adding.
    LogicTest::clickAddRow(f.external, 3);
    QCOMPARE(f.session->document->externalFiles.size(), 4);
    QCOMPARE(f.session->document->externalFiles.at(3)->fileType, 1);
    QCOMPARE(f.external->cellText(3, 0), QStringLiteral("CSS"));

    // The first row dragged below the last one: it goes last.
    const QPoint handle(5, 24 + 12);
    QTest::mousePress(f.external, Qt::LeftButton, Qt::NoModifier, handle);
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 6 * 24 + 12), f.external->mapToGlobal(QPointF(5, 6 * 24 + 12)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.external, &move);
    QTest::mouseRelease(f.external, Qt::LeftButton, Qt::NoModifier, QPoint(5, 6 * 24 + 12));
    // The list was js/a.js, empty, css/b.css, empty. Taking the first to the end moves the others
    // up by one, and y = 6 * 24 + 12 = 156 lies below the four files and the add row.
    QCOMPARE(f.urls(), (QStringList{QString(), QStringLiteral("css/b.css"), QString(), QStringLiteral("js/a.js")}));

    // The delete handle is at the right edge, here 8 pixels in, on the first row. It removes the
    // empty URL that the drag brought to the top.
    QTest::mouseClick(f.external, Qt::LeftButton, Qt::NoModifier, QPoint(f.external->width() - 8, 24 + 12));
    QCOMPARE(f.session->document->externalFiles.size(), 3);
    // The undo texts come oldest first, one for each of the four actions, which also shows that no
    // refresh of the table caused a change of its own.
    QCOMPARE(f.undo(), (QStringList{QStringLiteral("Modify External File"), QStringLiteral("Add External File"),
                                    QStringLiteral("Rearrange External File"), QStringLiteral("Remove External File")}));
    QVERIFY(!FhTest::saveScreenshot(&f.session->window, QStringLiteral("filetables")).isEmpty());
}

void TstFileTables::localFilesAddedInOneStep()
{
    FilesFixture f;
    QVERIFY(f.show());
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("one.txt"));
    const QString b = dir.filePath(QStringLiteral("two.bin"));
    for (const auto &[path, bytes] : {std::pair{a, QByteArray("first")}, std::pair{b, QByteArray("\x00\x01second")}}) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // This path is never created, so reading it must fail. It stands between the two real files to
    // show that the ones after a failure are still added.
    const QString unreadable = dir.filePath(QStringLiteral("gone.dat"));
    QString askedTitle;
    // The chooser replaces the file dialog, which would otherwise wait for a user. It captures
    // local variables by reference, so it has to be reset before this function returns.
    LocalFilesTable::setFileChooser([&](QWidget *, const QString &title, const QString &) {
        askedTitle = title;
        return QStringList{a, unreadable, b};
    });
    LogicTest::clickAddRow(f.local, 1);
    LocalFilesTable::setFileChooser({});
    QCOMPARE(askedTitle, QStringLiteral("Choose Files"));
    QCOMPARE(f.undo(), QStringList{QStringLiteral("Add Local Files")});
    // One file was there and two of the three chosen could be read, which makes 3. The unreadable
    // one is passed over without a message, and the files share a single undo step.
    QCOMPARE(f.session->document->localFiles.size(), 3);
    // The stored name is the file name alone, without the folder it was chosen from.
    QCOMPARE(f.local->cellText(1, 0), QStringLiteral("one.txt"));
    QCOMPARE(f.local->cellText(2, 0), QStringLiteral("two.bin"));
    QCOMPARE(f.session->document->localFiles.at(2)->data, QByteArray("\x00\x01second"));
    QCOMPARE(FhAsker::recorded().size(), 0);
    f.session->stack()->undo();
    QCOMPARE(f.session->document->localFiles.size(), 1);
    // One undo takes both files out again, and the cell that showed one.txt is empty.
    QCOMPARE(f.local->cellText(1, 0), QString());
}

void TstFileTables::localFileRenamed()
{
    FilesFixture f;
    QVERIFY(f.show());
    LogicTest::clickCell(f.local, 0, 0);
    QCOMPARE(f.local->nameEditor()->text(), QStringLiteral("data.json"));
    typeInto(f.local->nameEditor(), QStringLiteral("config.json"));
    QCOMPARE(f.undo(), QStringList{QStringLiteral("Modify Local File")});
    QCOMPARE(f.session->document->localFiles.at(0)->fileName, QStringLiteral("config.json"));
    // Renaming must carry the contents over: a modified file that held only the new name would
    // lose its data.
    QCOMPARE(f.session->document->localFiles.at(0)->data, QByteArray("{}"));
    QTest::mouseClick(f.local, Qt::LeftButton, Qt::NoModifier, QPoint(f.local->width() - 8, 24 + 12));
    QCOMPARE(f.undo().last(), QStringLiteral("Remove Local File"));
    QVERIFY(f.session->document->localFiles.isEmpty());
}

void TstFileTables::customProperties()
{
    const QString xml = QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour></tour>"
                                       "<panorama><id>master</id></panorama></halvoraconfig>");
    HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
    QCOMPARE(project->loadProjectXml(xml, FhProgressSPtr()), 0);
    HlvConfigPanorama *master = project->masterNode()->config();
    // Three properties are added but one row is expected: "room" is left out because the skin has
    // a variable of that name, and the second "price" gives no row, so the first one's type and
    // title are shown.
    master->addCustomProperty(QStringLiteral("price"), 1, QStringLiteral("Price"), 1, QStringLiteral("0"));
    master->addCustomProperty(QStringLiteral("room"), 0, QStringLiteral("Room name"), 0, QString());
    master->addCustomProperty(QStringLiteral("price"), 0, QStringLiteral("again"), 0, QString());
    LogicTest::Session session([](const SkinModel2SPtr &doc) {
        LogicTest::addVariable(doc, QStringLiteral("room"), 0, QString());
    });
    // The table lives on the stack although the window is its parent. It is declared after the
    // session and so destroyed first, which takes it off the window before the window deletes its
    // children.
    CustomPropertiesTable table(session.document, project, &session.window);
    QSignalSpy visibility(&table, &CustomPropertiesTable::signalChangeVisibility);
    QCOMPARE(table.visibleRowCount(), 1);
    QCOMPARE(table.cellText(0, 0), QStringLiteral("price"));
    QCOMPARE(table.cellText(0, 1), QStringLiteral("Number"));
    QCOMPARE(table.cellText(0, 2), QStringLiteral("Price"));

    // Once the last one is a skin variable the table is empty, and says so once.
    LogicTest::addVariable(session.document, QStringLiteral("price"), 1, QStringLiteral("0"));
    // The second call finds the table as empty as the first left it. The signal reports a change
    // of visibility, not each update, so the count stays at 1.
    table.slotUpdateEditTable();
    table.slotUpdateEditTable();
    QCOMPARE(table.visibleRowCount(), 0);
    QCOMPARE(visibility.count(), 1);
    QVERIFY(table.getSelectedCustomProperties().isEmpty());
}

void TstFileTables::outputsMenuTables()
{
    // Without the skin editor the outputs keep the plain table.
    FhMenuTableEditor::setFactory({});
    // The factory is static and may have been set earlier, so it is cleared first; `create` then
    // falls back to the plain table.
    QScopedPointer<FhMenuTableEditor> plain(FhMenuTableEditor::create(HlvPanoramaProjectSPtr()));
    QVERIFY(qobject_cast<FhPlainTagsTable *>(plain->editorWidget()));

    ClonerTagsTable::installForOutputs();
    QScopedPointer<FhMenuTableEditor> editor(FhMenuTableEditor::create(HlvPanoramaProjectSPtr()));
    // The factory is cleared again as soon as the editor exists, so later users of `create` are
    // not affected even if a check below fails.
    FhMenuTableEditor::setFactory({});
    auto *table = qobject_cast<ClonerTagsTable *>(editor->editorWidget());
    QVERIFY(table);
    editor->setEntries(twoEntries);
    QCOMPARE(table->cellText(0, 1), QStringLiteral("Alpha"));
    QCOMPARE(table->cellText(1, 1), QStringLiteral("b"));
    // Setting entries does not rewrite them: "b" shows the title b but comes back as "b", not as
    // "b|b|". Only an edit expands an entry.
    QCOMPARE(editor->content(), twoEntries);
}

// Supplies a `main` with a `QApplication`, which the widgets, the events and the message
// recorder's dialogs depend on.
QTEST_MAIN(TstFileTables)
#include "tst_filetables.moc"
