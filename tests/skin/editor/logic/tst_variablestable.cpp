// The variables table as the property panel will host it: on a skin loaded
// from its file, its requests forwarded unchanged to the real controller.
// Typing names, types and values, the expose box, the source chooser, the
// logic block dialog of a variable, the context menu, and a whole session
// that is saved and loaded back.

#include "logictestsupport.h"
#include "textanswers.h"

#include "defaultvaluespinbox.h"
#include "expressionblock.h"
#include "fhedittableeditors.h"
#include "imagelabel.h"
#include "keycodelineedit.h"
#include "logicedittable.h"
#include "resetlabel.h"
#include "splitvalueswidget.h"
#include "urldroplineedit.h"

#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// One window holding one table that works on the session's document. The layout makes the table a
// child of the session's window, so the table goes when the session goes, and the plain pointer
// here owns nothing.
struct Fixture {
    QScopedPointer<LogicTest::Session> session;
    VariablesTable *table = nullptr;

    explicit Fixture(const std::function<void(const SkinModel2SPtr &)> &build)
        : session(new LogicTest::Session(build))
    {
        auto *layout = new QVBoxLayout(&session->window);
        // The table gets only a weak reference, so the session's own pointer has to keep the
        // document alive for the whole test.
        table = new VariablesTable(session->document.toWeakRef(), &session->window, &session->window);
        layout->addWidget(table);
        layout->addStretch();
        // This has to happen before any input is sent. The undo texts and document changes that
        // the tests check depend on the table's requests reaching the session.
        session->connectTable(table);
    }
    bool show() { return LogicTest::showActive(&session->window); }
    // Uses value(), so a row past the end, such as the add row, gives a null pointer instead of an
    // assertion. Tests that dereference the result must first be sure that the row exists.
    SkinVariable *variable(int row) const { return session->document->variables.value(row); }
    QStringList undo() const { return LogicTest::undoTexts(session->stack()); }
};

// The names and types are picked for the tests below. The gap between var1 and var3 makes var2 the
// first free name, and "other" serves as a name already taken. The type numbers are 1 for Number,
// 0 for Text and 2 for True/False, as the type change test confirms for var1.
void threeVariables(const SkinModel2SPtr &doc)
{
    LogicTest::addVariable(doc, QStringLiteral("var1"), 1, QStringLiteral("5"));
    LogicTest::addVariable(doc, QStringLiteral("var3"), 0, QStringLiteral("hello"));
    LogicTest::addVariable(doc, QStringLiteral("other"), 2, QStringLiteral("true"));
}

// The values are handed to the table as column indexes, counted from 0 for Name to 5 for Source,
// so their order has to follow the order of the table's columns.
enum Column { Name = 0, Type, Init, Expose, Description, Source };

} // namespace

// Each test builds its own Fixture with a fresh document and undo stack, so the tests don't depend
// on the order in which they run.
class TstVariablesTable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LogicTest::initTables(); }
    // Qt Test calls this before each test function and again before each data row. The exact
    // counts of recorded warnings in rename() need an empty list, and the clipboard has to be
    // emptied because contextMenu() puts text there that decides what the menu offers.
    void init()
    {
        settings.clear();
        FhAsker::clearRecorded();
        QApplication::clipboard()->clear();
    }
    void rename_data();
    void rename();
    void addMakesTheFirstFreeName();
    void typeChangeResetsValue_data();
    void typeChangeResetsValue();
    void numberValue_data();
    void numberValue();
    void exposeDoubleClickCreatesNothing();
    void sourceChooser();
    void hotspotVariable();
    void logicBlockOfAVariable();
    void contextMenu();
    void endToEnd();

private:
    FhTest::IsolatedSettings settings;
};

// A row whose stored name is still "var1" stands for an input that changes nothing. The warning
// column is empty when no message may appear, which covers both an accepted name and an emptied
// editor.
void TstVariablesTable::rename_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("warning");
    // The space is dropped without a message, so "my var" becomes "myvar", whereas the hyphen in
    // the next row makes the whole name fail and leaves "var1".
    QTest::newRow("space-removed") << "my var" << "myvar" << QString();
    QTest::newRow("hyphen-refused") << "my-var" << "var1"
                                    << "Variable names may only contain letters, digits and _.";
    QTest::newRow("taken-refused") << "other" << "var1" << "Variable names must be unique!";
    QTest::newRow("cleared-nothing") << "" << "var1" << QString();
}

void TstVariablesTable::rename()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, warning);
    Fixture f(threeVariables);
    QVERIFY(f.show());
    LogicTest::clickCell(f.table, 0, Name);
    QVERIFY(f.table->nameEditor()->isVisible());
    QCOMPARE(f.table->nameEditor()->text(), QStringLiteral("var1"));
    f.table->nameEditor()->selectAll();
    // Deletes the old name explicitly, because in the row with an empty input keyClicks() sends no
    // key at all and "var1" would otherwise stay in the editor.
    QTest::keyClick(f.table->nameEditor(), Qt::Key_Backspace);
    QTest::keyClicks(f.table->nameEditor(), typed);
    QTest::keyClick(f.table->nameEditor(), Qt::Key_Return);
    QCOMPARE(f.variable(0)->name, stored);
    if (warning.isEmpty()) {
        QCOMPARE(FhAsker::recorded().size(), 0);
    } else {
        QCOMPARE(FhAsker::recorded().size(), 1);
        QCOMPARE(FhAsker::recorded().first().title, QStringLiteral("Warning"));
        QCOMPARE(FhAsker::recorded().first().text, warning);
    }
    // Tells an accepted rename from a refused one by the stored name alone. A refused or empty
    // name must not leave an undo command behind, so the expected list is then empty.
    const bool changed = stored != QLatin1String("var1");
    QCOMPARE(f.undo(), changed ? QStringList{QStringLiteral("Modify Variable")} : QStringList());
    QCOMPARE(f.table->cellText(0, Name), stored);
    if (changed) {
        // The expected XML is fixed to "myvar", the one changed name among the data rows. Another
        // row with an accepted name would need its own text here.
        QVERIFY(f.session->savedXml().contains("<name>myvar</name>"));
        f.session->stack()->undo();
        QCOMPARE(f.variable(0)->name, QStringLiteral("var1"));
    }
}

void TstVariablesTable::addMakesTheFirstFreeName()
{
    Fixture f(threeVariables);
    QVERIFY(f.show());
    // var1 and var3 are in use, so the search for a free number stops at 2 and doesn't continue
    // after the highest one.
    QCOMPARE(f.table->newVariableName(), QStringLiteral("var2"));
    QList<QList<int>> selections;
    // Records the selected rows at every signal, not just the final state, so a second or an
    // intermediate selection change would show up as an extra entry.
    connect(f.table, &FhEditTable::selectionChanged, this, [&] { selections.append(f.table->selectedRows()); });
    // Row 3 is the add row, since it follows the variables in rows 0 to 2. After the click the
    // same index belongs to the new variable.
    LogicTest::clickAddRow(f.table, 3);
    QCOMPARE(f.session->document->variables.size(), 4);
    SkinVariable *v = f.variable(3);
    QCOMPARE(v->name, QStringLiteral("var2"));
    QCOMPARE(v->variableType, 1);
    QCOMPARE(v->initValue, QStringLiteral("0"));
    // Source number 3 is the one the source chooser calls "Skin", as sourceChooser() shows.
    QCOMPARE(v->propertyType, 3);
    QCOMPARE(f.undo(), QStringList{QStringLiteral("Create Variable")});
    // The new row is selected as the name editor opens on it.
    QCOMPARE(selections, QList<QList<int>>{QList<int>{3}});
    QVERIFY(f.table->nameEditor()->isVisible());
    // The whole generated name has to be selected, or the typed "speed" would be added to "var2"
    // instead of replacing it.
    QCOMPARE(f.table->nameEditor()->selectedText(), QStringLiteral("var2"));
    // Typing goes straight into the name.
    QTest::keyClicks(f.table->nameEditor(), QStringLiteral("speed"));
    QTest::keyClick(f.table->nameEditor(), Qt::Key_Return);
    QCOMPARE(f.variable(3)->name, QStringLiteral("speed"));
    // Creating and naming are two separate commands, so a single undo takes back the name but
    // keeps the variable.
    QCOMPARE(f.undo(), (QStringList{QStringLiteral("Create Variable"), QStringLiteral("Modify Variable")}));
}

void TstVariablesTable::typeChangeResetsValue_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QString>("value");
    // The old value "5" is not converted. The variable takes the start value of its new type,
    // "false" here and an empty string for Text.
    QTest::newRow("to-true-false") << "True/False" << 2 << "false";
    QTest::newRow("to-text") << "Text" << 0 << "";
}

void TstVariablesTable::typeChangeResetsValue()
{
    QFETCH(QString, type);
    QFETCH(int, typeId);
    QFETCH(QString, value);
    Fixture f(threeVariables);
    QVERIFY(f.show());
    LogicTest::clickCell(f.table, 0, Type);
    QComboBox *types = f.table->typeEditor();
    QVERIFY(types->isVisible());
    QCOMPARE(types->currentText(), QStringLiteral("Number"));
    // QComboBox emits currentIndexChanged for an index set by code, but not activated, so this
    // step only works while the table reacts to the former.
    types->setCurrentIndex(types->findText(type));
    QCOMPARE(f.variable(0)->variableType, typeId);
    QCOMPARE(f.variable(0)->initValue, value);
    // The new type and the reset value share one command, so one undo is enough to bring back
    // both.
    QCOMPARE(f.undo(), QStringList{QStringLiteral("Modify Variable")});
}

void TstVariablesTable::numberValue_data()
{
    // Separates what is stored from what the cell shows. The stored text has two decimals, while
    // the cell leaves them out for a whole number: 2 is stored as "2.00" and shown as "2", but 2.5
    // is "2.50" in both places.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("whole") << "2" << "2.00" << "2";
    QTest::newRow("fraction") << "2.5" << "2.50" << "2.50";
}

void TstVariablesTable::numberValue()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    Fixture f(threeVariables);
    QVERIFY(f.show());
    LogicTest::clickCell(f.table, 0, Init);
    QDoubleSpinBox *spin = f.table->numberEditor();
    QVERIFY(spin->isVisible());
    QCOMPARE(spin->value(), 5.0);
    spin->selectAll();
    QTest::keyClicks(spin, typed);
    // No Return is sent and the focus isn't moved, so the value has to reach the document while it
    // is being typed.
    QCOMPARE(f.variable(0)->initValue, stored);
    QCOMPARE(f.table->cellText(0, Init), shown);
}

void TstVariablesTable::exposeDoubleClickCreatesNothing()
{
    Fixture f(threeVariables);
    QVERIFY(f.show());
    // The check state is 0 for an empty box and 1 for a ticked one. sourceChooser() also meets -1,
    // for a cell without a box.
    QCOMPARE(f.table->cellCheckState(0, Expose), 0);
    LogicTest::clickCell(f.table, 0, Expose);
    QVERIFY(f.variable(0)->expose);
    QCOMPARE(f.table->cellCheckState(0, Expose), 1);
    QCOMPARE(f.undo(), QStringList{QStringLiteral("Modify Variable")});
    LogicTest::doubleClickCell(f.table, 0, Expose);
    QCOMPARE(f.session->document->variables.size(), 3);
    // Only the absence of a create command is checked, not the exact list, because the clicks
    // within the double click may add modify commands of their own. The final state of the box
    // isn't checked either.
    QVERIFY(!f.undo().contains(QStringLiteral("Create Variable")));
    QVERIFY(!f.table->nameEditor()->isVisible());
}

void TstVariablesTable::sourceChooser()
{
    // The last argument sets the source to 0, which the table shows as "User Data".
    Fixture f([](const SkinModel2SPtr &doc) {
        LogicTest::addVariable(doc, QStringLiteral("author"), 0, QString(), 0);
    });
    QVERIFY(f.show());
    // A variable fed from user data has no expose box at all, which is different from an empty
    // one.
    QCOMPARE(f.table->cellCheckState(0, Expose), -1);
    // cellPixmap() fills in both variables, so the tip may only be read after the call.
    int placement = 0;
    QString tip;
    QVERIFY(!f.table->cellPixmap(0, Source, placement, tip).isNull());
    QCOMPARE(tip, QStringLiteral("User Data"));
    // The answer must be in place before the click, because the click itself raises the prompt and
    // the change is checked straight afterwards.
    FhTest::TextAnswers prompt({QStringLiteral("Skin")});
    LogicTest::clickCell(f.table, 0, Source);
    QCOMPARE(prompt.requests.size(), 1);
    const FhAsker::TextRequest &asked = prompt.requests.first();
    QCOMPARE(asked.title, QStringLiteral("Variable Source"));
    QCOMPARE(asked.label, QStringLiteral("Source"));
    QCOMPARE(asked.items, (QStringList{QStringLiteral("Skin"), QStringLiteral("User Data"), QStringLiteral("Hotspots"),
                                       QStringLiteral("Animation")}));
    // The variable's own source is picked at first.
    QCOMPARE(FhAsker::defaultText(asked), QStringLiteral("User Data"));
    QCOMPARE(f.variable(0)->propertyType, 3);
    // Moving the variable from "User Data" to "Skin" makes the box appear, so the state goes from
    // -1 to 0 and the variable starts out not exposed.
    QCOMPARE(f.table->cellCheckState(0, Expose), 0);
    QCOMPARE(f.undo(), QStringList{QStringLiteral("Modify Variable")});
}

// Type 3 can be displayed but not chosen. The value cell opens none of the three editors, and the
// type list has no matching entry, hence index -1, though the cell still reads "Hotspot".
void TstVariablesTable::hotspotVariable()
{
    Fixture f([](const SkinModel2SPtr &doc) {
        LogicTest::addVariable(doc, QStringLiteral("spot"), 3, QString());
    });
    QVERIFY(f.show());
    LogicTest::clickCell(f.table, 0, Init);
    QVERIFY(!f.table->numberEditor()->isVisible());
    QVERIFY(!f.table->textEditor()->isVisible());
    QVERIFY(!f.table->trueFalseEditor()->isVisible());
    LogicTest::clickCell(f.table, 0, Type);
    QCOMPARE(f.table->typeEditor()->currentIndex(), -1);
    QCOMPARE(f.table->cellText(0, Type), QStringLiteral("Hotspot"));
}

void TstVariablesTable::logicBlockOfAVariable()
{
    Fixture f(threeVariables);
    QVERIFY(f.show());
    int placement = 0;
    QString tip;
    // Keeps the icon of a variable without a logic block. It supplies the width for the click
    // position and is compared with the icon shown once a block exists.
    const QPixmap plain = f.table->cellPixmap(0, Init, placement, tip);
    QCOMPARE(tip, QStringLiteral("Edit Logic Block"));
    QCOMPARE(placement, int(Qt::AlignRight));
    // The watcher is set up before the click because the modal dialog is handled while that click
    // is still being processed. Everything done inside the dialog has to happen in this function,
    // ending with OK so that the dialog closes.
    FhTest::ModalWatcher w = FhTest::onNextModal([](QWidget *modal) {
        auto *editor = qobject_cast<LogicEditor *>(modal);
        QVERIFY(editor);
        // A variable's block has no transition settings. isHidden() asks whether the group itself
        // was hidden, whatever the state of its parents.
        QVERIFY(editor->transitionGroup()->isHidden());
        ExpressionBlock *b = editor->expressionBlocks().first();
        LogicTest::clickAddRow(b->conditionTable(), 0);
        b->singleSpinBox()->setValue(7);
        QVERIFY(!FhTest::saveScreenshot(editor, QStringLiteral("logiceditor-variable")).isEmpty());
        QVERIFY(FhTest::clickButton(editor, QStringLiteral("OK")));
    });
    // The icon sits at the right edge of the Init Value cell.
    const int x = f.table->columnX(Init) + f.table->columnWidth(Init) - 5 - plain.width() / 2;
    // The position is the middle of the icon, which ends 5 pixels before the cell's right edge.
    // With a column starting at 200, a width of 100 and an icon of 16, x is 200 + 100 - 5 - 8 =
    // 287. The y value of 36 falls into row 0.
    QTest::mouseClick(f.table, Qt::LeftButton, Qt::NoModifier, QPoint(x, 24 + 12));
    // Without this check the test could go on although the dialog never opened and none of the
    // checks in the function above had run.
    QVERIFY(w.fired());
    QCOMPARE(f.undo(), QStringList{QStringLiteral("Create Logic Block for Variable")});
    const SkinElementLogicBlockSPtr block = f.variable(0)->logicBlock;
    QVERIFY(block);
    // The block points back to its variable, so the link has to be right in both directions.
    QCOMPARE(block->variable, f.variable(0));
    QCOMPARE(block->expressions.first()->newValue, QStringLiteral("7"));
    // The icon tells whether a block exists, so it has to look different now. The images are
    // compared by their pixels.
    QVERIFY(f.table->cellPixmap(0, Init, placement, tip).toImage() != plain.toImage());
    f.session->stack()->undo();
    QVERIFY(!f.variable(0)->logicBlock);
}

void TstVariablesTable::contextMenu()
{
    Fixture f(threeVariables);
    QVERIFY(f.show());
    QSignalSpy find(f.table, &VariablesTable::signalFindVariable);
    QSignalSpy cutCopy(f.table, &VariablesTable::signalCutCopy);
    QStringList offered;
    {
        // Each menu gets its own scope, so that one watcher is gone before the next is set up. The
        // entries offered are collected in the list as well.
        FhTest::ModalWatcher w = LogicTest::chooseInNextMenu(QStringLiteral("Rename"), &offered);
        LogicTest::requestContextMenu(f.table, LogicTest::cellCenter(f.table, 1, Name));
        QVERIFY(w.fired());
    }
    QCOMPARE(offered, (QStringList{QStringLiteral("Copy"), QStringLiteral("Cut"), QStringLiteral("Delete All Variables"),
                                   QStringLiteral("Find Usage"), QStringLiteral("Rename")}));
    QCOMPARE(find.count(), 1);
    QCOMPARE(find.last().at(0).value<SkinVariable *>(), f.variable(1));
    // Rename goes out through the same signal as a search for the variable, with the second
    // argument set to true.
    QCOMPARE(find.last().at(1).toBool(), true);

    // Copy and cut act on the selected rows, which the panel fetches.
    {
        FhTest::ModalWatcher w = LogicTest::chooseInNextMenu(QStringLiteral("Copy"));
        LogicTest::requestContextMenu(f.table, LogicTest::cellCenter(f.table, 1, Name));
        QVERIFY(w.fired());
    }
    // The argument is false for Copy. The signal carries no variables, so a receiver has to ask
    // getSelectedVariables() for them.
    QCOMPARE(cutCopy.last().first().toBool(), false);
    QCOMPARE(f.table->getSelectedVariables(), QList<SkinVariable *>{f.variable(1)});
    // Sets the clipboard by hand, so that the Paste check below doesn't depend on what the Copy
    // entry left there.
    QApplication::clipboard()->setText(QStringLiteral("<variables><variable/></variables>"));

    // On the add row only Paste, and only for a "variables" document.
    {
        // No entry is called "none", so nothing is chosen and only the list of offered entries is
        // of interest.
        FhTest::ModalWatcher w = LogicTest::chooseInNextMenu(QStringLiteral("none"), &offered);
        LogicTest::requestContextMenu(f.table, LogicTest::cellCenter(f.table, 3, Name));
        QVERIFY(w.fired());
    }
    QCOMPARE(offered, QStringList{QStringLiteral("Paste")});

    {
        FhTest::ModalWatcher w = LogicTest::chooseInNextMenu(QStringLiteral("Delete All Variables"));
        LogicTest::requestContextMenu(f.table, LogicTest::cellCenter(f.table, 0, Name));
        QVERIFY(w.fired());
    }
    QCOMPARE(f.session->document->variables.size(), 0);
    // The delete is the only command on the stack, which also shows that Rename and Copy changed
    // nothing. It covers all three variables, so the one undo below restores them together.
    QCOMPARE(f.undo(), QStringList{QStringLiteral("Delete Variables")});
    QCOMPARE(f.table->variableRowCount(), 0);
    f.session->stack()->undo();
    QCOMPARE(f.session->document->variables.size(), 3);
}

void TstVariablesTable::endToEnd()
{
    // The skin has an element but no variables, so the add row is row 0.
    Fixture f([](const SkinModel2SPtr &doc) { SkinDocTest::add(doc->root, SkinKind::Text, QStringLiteral("t")); });
    QVERIFY(f.show());
    LogicTest::clickAddRow(f.table, 0);
    QTest::keyClicks(f.table->nameEditor(), QStringLiteral("room count"));
    QTest::keyClick(f.table->nameEditor(), Qt::Key_Return);
    QCOMPARE(f.variable(0)->name, QStringLiteral("roomcount"));
    FhTest::ModalWatcher w = FhTest::onNextModal([](QWidget *modal) {
        auto *editor = qobject_cast<LogicEditor *>(modal);
        QVERIFY(editor);
        ExpressionBlock *b = editor->expressionBlocks().first();
        LogicEditTable *table = b->conditionTable();
        LogicTest::clickAddRow(table, 0);
        LogicTest::clickCell(table, 0, 0);
        // Triggering an action by code doesn't close the menu that holds it, so the menu has to be
        // hidden by hand before the test continues in the dialog.
        LogicTest::actionNamed(table->triggerMenu(), QStringLiteral("Pan"))->trigger();
        table->triggerMenu()->hide();
        b->singleSpinBox()->setValue(4);
        QVERIFY(FhTest::clickButton(editor, QStringLiteral("OK")));
    });
    int placement = 0;
    QString tip;
    const int iconWidth = f.table->cellPixmap(0, Init, placement, tip).width();
    QTest::mouseClick(f.table, Qt::LeftButton, Qt::NoModifier,
                      QPoint(f.table->columnX(Init) + f.table->columnWidth(Init) - 5 - iconWidth / 2, 36));
    QVERIFY(w.fired());
    QCOMPARE(f.undo(), (QStringList{QStringLiteral("Create Variable"), QStringLiteral("Modify Variable"),
                                    QStringLiteral("Create Logic Block for Variable")}));
    QVERIFY(!FhTest::saveScreenshot(f.table, QStringLiteral("variablestable")).isEmpty());

    const QString path = f.session->dir.filePath(QStringLiteral("session.fhsk"));
    // A result of 0 means success, for save() as well as for load() below.
    QCOMPARE(f.session->document->save(path, false), 0);
    const QByteArray xml = LogicTest::documentOf(path);
    QVERIFY(xml.contains("<name>roomcount</name>"));
    QVERIFY(xml.contains("<logictrigger>pan</logictrigger>"));
    QVERIFY(xml.contains("<newvalue>4</newvalue>"));
    // Loading into a new document makes sure that what is compared comes from the file and not
    // from objects still in memory.
    const SkinModel2SPtr reloaded = SkinDocTest::newDocument();
    QCOMPARE(reloaded->load(path, false), 0);
    QCOMPARE(reloaded->variables.size(), 1);
    SkinVariable *v = reloaded->variables.first();
    QCOMPARE(v->name, QStringLiteral("roomcount"));
    QVERIFY(v->logicBlock);
    // Compares the contents of the blocks. The pointers are bound to differ, since each document
    // holds its own object.
    QVERIFY(*v->logicBlock == *f.variable(0)->logicBlock);
}

QTEST_MAIN(TstVariablesTable)
#include "tst_variablestable.moc"
