// The actions and modifiers tables as the property panel hosts them: a
// button of a real skin file with its actions, in a tour project, with every
// request going to the controller. Checks the summaries and warnings the
// user sees, commits from the editor dialog, drops of elements and sounds,
// the context menu and the hover highlight.

#include "logictestsupport.h"

#include "actioneditor.h"
#include "hlvpanoramaproject.h"
#include "skinelementresizable.h"
#include "skinelementlogiccondition.h"

#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Builds a project with one tour node, node1, titled "Great Hall", beside a master panorama. The
// title matters because the table shows {node1} by it, while {nowhere} matches no id in this XML.
// A non-zero result from loadProjectXml gives a null pointer instead of a half-loaded project.
HlvPanoramaProjectSPtr tourProject()
{
    const QString xml = QStringLiteral(
        "<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour>"
        "<panorama><id>node1</id><userdata><title>Great Hall</title></userdata></panorama>"
        "</tour><panorama><id>master</id></panorama></halvoraconfig>");
    HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
    if (project->loadProjectXml(xml, FhProgressSPtr()) != 0)
        return HlvPanoramaProjectSPtr();
    return project;
}

// Fills a new action with raw stored codes and texts and appends it straight to the element's
// list. No controller takes part, so the setup leaves no undo entry and the tests can compare the
// undo list with exactly the entries they expect.
SkinElementActionSPtr addAction(const SkinElementSPtr &element, int source, int type, const QString &value,
                                const QString &value2 = QString(), const QString &target = QString())
{
    auto a = SkinElementActionSPtr::create(element);
    a->actionSource = source;
    a->actionType = type;
    a->actionValue = value;
    a->actionValue2 = value2;
    a->actionTarget = target;
    element->actions.append(a);
    return a;
}

// Row numbers of the fixture's actions, in the order of the addAction calls in Fixture; a call
// that is added or moved there needs the same change here. RowCount is the number of actions and
// so also the index of the add row that follows them.
enum Row {
    NextPanoRow = 0, UnknownNodeRow, CenterNodeRow, SetVariableRow, SetViewRow, RemovedVariableRow,
    PositionRow, VolumeRow, BadSourceVariableRow, RowCount
};

// A document with a project, the button under test and both tables in one window. The declaration
// order matters: project is initialised first because the session's constructor receives it. The
// tables are children of the session's window, so the plain pointers own nothing and become
// invalid when the session goes.
struct Fixture {
    HlvPanoramaProjectSPtr project = tourProject();
    QScopedPointer<LogicTest::Session> session;
    SkinElementSPtr button;
    ActionsTable *actions = nullptr;
    ModifiersTable *modifiers = nullptr;

    // The lambda fills the document with sounds, variables, elements and actions; the body then
    // looks the button up by its id and builds the tables on the finished document.
    Fixture()
        : session(new LogicTest::Session(
              [](const SkinModel2SPtr &doc) {
                  // x has to stay the first variable, because warnings() renames the one at index
                  // 0. The names "gone" and "nope" used below are deliberately not declared, which
                  // gives the rows that warn.
                  LogicTest::addVariable(doc, QStringLiteral("x"), 1, QStringLiteral("0"));
                  LogicTest::addVariable(doc, QStringLiteral("flag"), 2, QStringLiteral("false"));
                  auto *sound = new SkinSound(doc);
                  sound->id = QStringLiteral("click");
                  doc->sounds.append(sound);
                  // The button lies inside panel, so the target "_parent" means panel in the hover
                  // test. The label lies outside it and serves as the element that is dropped.
                  auto panel = SkinDocTest::add(doc->root, SkinKind::Container, QStringLiteral("panel"), 0, 0, 200, 200);
                  auto b = SkinDocTest::add(panel, SkinKind::Button, QStringLiteral("btn"), 10, 10, 40, 20);
                  SkinDocTest::add(doc->root, SkinKind::Text, QStringLiteral("label"), 10, 300, 80, 20);
                  // This action names x twice, as the variable that triggers it and in its filter
                  // condition. The cell "Variable Changed* / x" shows both: the asterisk for the
                  // filter, the text after the slash for the variable.
                  auto next = addAction(b, 19, 8, QStringLiteral("{node1}"));
                  next->actionVariableName = QStringLiteral("x");
                  auto expression = SkinElementLogicExpressionSPtr::create(&next->filterExpressions, b);
                  auto condition = SkinElementLogicConditionSPtr::create(expression);
                  condition->logicTrigger = 18;
                  condition->variableName = QStringLiteral("x");
                  expression->appendCondition(condition);
                  next->filterExpressions.append(expression);
                  addAction(b, 3, 8, QStringLiteral("{nowhere}"));
                  // The empty first value is shown as "Current Node", and the placeholder in the
                  // second is shown as typed.
                  addAction(b, 3, 72, QString(), QStringLiteral("$(zoom)"), QStringLiteral("map"));
                  addAction(b, 3, 62, QStringLiteral("1"), QStringLiteral("true"), QStringLiteral("flag"));
                  // 99 is chosen because it lies beyond the table of projections, so the cell has
                  // no name to show and falls back to the number.
                  addAction(b, 3, 11, QStringLiteral("1/2/3"), QStringLiteral("99"));
                  addAction(b, 3, 62, QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("gone"));
                  addAction(b, 3, 16, QStringLiteral("5/5"), QString(), QStringLiteral("_parent"));
                  addAction(b, 3, 54, QStringLiteral("0.5"), QString(), QStringLiteral("_main"));
                  auto bad = addAction(b, 19, 34, QString(), QString(), QStringLiteral("label"));
                  bad->actionVariableName = QStringLiteral("nope");
                  auto m = SkinElementModifierSPtr::create(b);
                  // These numbers are read back in modifierTexts(): type 5 as "Move X", source 1
                  // as "Pan", the factor as "1.50" and the offset as "-2.00".
                  m->modifierType = 5;
                  m->modifierSource = 1;
                  m->factor = 1.5f;
                  m->offset = -2;
                  b->modifiers.append(m);
              },
              project))
    {
        button = session->element(QStringLiteral("btn"));
        session->document->selectOnly(button);
        auto *layout = new QVBoxLayout(&session->window);
        actions = new ActionsTable(session->document, &session->window);
        modifiers = new ModifiersTable(session->document, &session->window);
        layout->addWidget(actions);
        layout->addWidget(modifiers);
        layout->addStretch();
        // The tables report edits as signals. These connections take them to the controller, which
        // changes the element and fills the undo stack; without them the commit, drop and delete
        // tests would see no change.
        session->connectTable(actions);
        session->connectTable(modifiers);
        actions->setElement(button);
        modifiers->setElement(button);
    }
    bool show() { return LogicTest::showActive(&session->window); }
    QStringList undo() const { return LogicTest::undoTexts(session->stack()); }
};

// Selects an entry by its exact visible text. A missing text returns false and leaves the box
// alone; passing the -1 on to setCurrentIndex would clear the selection instead.
bool choose(QComboBox *box, const QString &text)
{
    const int i = box->findText(text);
    if (i < 0)
        return false;
    box->setCurrentIndex(i);
    return true;
}

// QVERIFY returns from the enclosing function on failure, which is why this helper returns void.
// The return ends only the helper, not the test that called it.
void pressOk(QDialog *dialog)
{
    auto *box = dialog->findChild<QDialogButtonBox *>();
    QVERIFY(box);
    QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// A drag of a skin element or sound over a row, then the drop, as a drag
// source delivers them; returns whether the move was accepted.
bool dropOnRow(QWidget *table, int row, const char *mime, const QByteArray &payload)
{
    // The events hold just a pointer to this object. It can live on the stack because sendEvent
    // delivers synchronously.
    QMimeData data;
    data.setData(QLatin1String(mime), payload);
    // Rows are 24 pixels high and the header takes the first band, so the point is the middle of
    // the row: row 0 gives y = 36, the add row at 9 gives 252, and -1 gives 12, inside the header.
    const QPointF pos(60, (row + 1) * 24 + 12);
    QDragEnterEvent enter(pos.toPoint(), Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(table, &enter);
    QDragMoveEvent move(pos.toPoint(), Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(table, &move);
    // A refused move ends the drag here, since a drag source sends no drop to a place that refused
    // it.
    if (!move.isAccepted())
        return false;
    QDropEvent drop(pos, Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(table, &drop);
    return drop.isAccepted();
}

} // namespace

// Each data row gets a session of its own, so edits and undo entries cannot leak from one case to
// the next. An edit travels from the table as a signal to the controller and back into the
// element; the tests therefore look at several ends of that path: the button's action list, the
// undo texts, the table's row count and the saved XML.
class TstActionsTables : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LogicTest::initTables(); }
    // QtTest calls init before every test function and again for each data row, so recorded
    // questions never carry over.
    void init() { FhAsker::clearRecorded(); }
    void cellTexts_data();
    void cellTexts();
    void warnings_data();
    void warnings();
    void commitFromTheEditor_data();
    void commitFromTheEditor();
    void drops_data();
    void drops();
    void contextMenu_data();
    void contextMenu();
    void deleteAllActions();
    void hoverHighlightsTheTarget();
    void targetListsOfAClonedText();
    void modifierTexts();
};

void TstActionsTables::cellTexts_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");

    QTest::newRow("source-filter-asterisk-and-variable") << int(NextPanoRow) << 0 << "Variable Changed* / x";
    QTest::newRow("next-pano-shows-node-title") << int(NextPanoRow) << 2 << "Great Hall";
    QTest::newRow("unknown-node-keeps-braces") << int(UnknownNodeRow) << 2 << "{nowhere}";
    QTest::newRow("empty-center-node-is-current-node") << int(CenterNodeRow) << 2 << "Current Node / $(zoom)";
    // The stored "1" is the operation and is shown as "Add(+)"; the second value is shown as
    // "true" because flag is a boolean variable.
    QTest::newRow("operation-and-boolean-name") << int(SetVariableRow) << 2 << "Add(+) / true";
    QTest::newRow("projection-beyond-table-shows-number") << int(SetViewRow) << 2 << "1/2/3 / 99";
    QTest::newRow("action-type-name") << int(SetViewRow) << 1 << "Set View";
    QTest::newRow("target-of-element-type") << int(PositionRow) << 3 << "_parent";
    // Set View works on no element, so its target cell stays empty.
    QTest::newRow("no-target-for-set-view") << int(SetViewRow) << 3 << "";
    QTest::newRow("mouse-click-plain") << int(SetViewRow) << 0 << "Mouse Click";
}

void TstActionsTables::cellTexts()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    Fixture f;
    QCOMPARE(f.actions->cellText(row, column), text);
}

void TstActionsTables::warnings_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("toolTip");

    QTest::newRow("removed-variable-in-target") << int(RemovedVariableRow) << 3 << "This action uses an invalid variable.";
    QTest::newRow("unknown-changed-variable") << int(BadSourceVariableRow) << 0 << "This action uses an invalid variable.";
    QTest::newRow("valid-variable-target") << int(SetVariableRow) << 3 << "";
    QTest::newRow("parent-target-valid") << int(PositionRow) << 3 << "";
    // The same row does warn in column 3: the warning belongs to the cell that names the variable,
    // not to the whole row.
    QTest::newRow("parameters-never-warn") << int(RemovedVariableRow) << 2 << "";
}

void TstActionsTables::warnings()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, toolTip);
    Fixture f;
    int placement = 1;
    QString tip;
    const QPixmap icon = f.actions->cellPixmap(row, column, placement, tip);
    QCOMPARE(tip, toolTip);
    // Icon and tooltip must come together: an icon without a text, or a text without an icon,
    // fails.
    QCOMPARE(icon.isNull(), toolTip.isEmpty());

    // A filter naming a variable that is gone warns in the Source cell.
    f.session->document->variables.at(0)->name = QStringLiteral("renamed");
    // Emptied first, because rows that already warned hold the same text, and the check below
    // would then pass on the old value.
    tip.clear();
    // The rename went directly into the document and the table was not told, so the cell has to
    // look the name up at the moment it is asked.
    f.actions->cellPixmap(NextPanoRow, 0, placement, tip);
    QCOMPARE(tip, QStringLiteral("This action uses an invalid variable."));
}

void TstActionsTables::commitFromTheEditor_data()
{
    QTest::addColumn<bool>("addRow");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("undo");
    QTest::addColumn<int>("actionCount");

    // "None" means two things: on the add row nothing is created and no undo entry appears, while
    // on an existing row it deletes the action, so 9 rows become 8.
    QTest::newRow("none-from-add-row-changes-nothing") << true << "None" << QStringList() << int(RowCount);
    QTest::newRow("none-on-a-row-deletes-it") << false << "None" << QStringList{"Delete Action"} << int(RowCount) - 1;
    QTest::newRow("type-from-add-row-creates") << true << "Trigger Click" << QStringList{"Create Action"} << int(RowCount) + 1;
    QTest::newRow("type-on-a-row-modifies") << false << "Trigger Click" << QStringList{"Modify Action"} << int(RowCount);
}

void TstActionsTables::commitFromTheEditor()
{
    QFETCH(bool, addRow);
    QFETCH(QString, group);
    QFETCH(QStringList, undo);
    QFETCH(int, actionCount);
    Fixture f;
    QVERIFY(f.show());
    // The watcher has to be in place before the click, because the dialog is modal and the click
    // does not return until it is closed.
    auto watcher = FhTest::onNextModal([&](QWidget *w) {
        auto *editor = qobject_cast<ActionEditor *>(w);
        QVERIFY(editor);
        QVERIFY(choose(editor->cbSource, QStringLiteral("Mouse Click")));
        QVERIFY(choose(editor->cbAction, group));
        pressOk(editor);
    });
    if (addRow)
        LogicTest::clickAddRow(f.actions, RowCount);
    else
        LogicTest::doubleClickCell(f.actions, SetViewRow, 1);
    // Needed above all for "None" on the add row: that case expects no change, so it would also
    // pass if no dialog had ever opened.
    QVERIFY(watcher.fired());
    QCOMPARE(f.undo(), undo);
    // The element's list and the table's own count are compared separately, so a table that was
    // not refreshed after the commit is noticed.
    QCOMPARE(f.button->actions.size(), actionCount);
    QCOMPARE(f.actions->tableRowCount(), actionCount);
}

void TstActionsTables::drops_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("mime");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("element-on-position-action") << int(PositionRow) << QByteArray(kSkinElementMime) << true;
    QTest::newRow("sound-on-volume-action") << int(VolumeRow) << QByteArray(kSkinSoundMime) << true;
    QTest::newRow("sound-on-position-refused") << int(PositionRow) << QByteArray(kSkinSoundMime) << false;
    QTest::newRow("element-on-next-pano-refused") << int(NextPanoRow) << QByteArray(kSkinElementMime) << false;
    // RowCount addresses the add row, which has no action whose target could be set. The -1 of the
    // next case lands in the header.
    QTest::newRow("element-on-add-row-refused") << int(RowCount) << QByteArray(kSkinElementMime) << false;
    QTest::newRow("element-on-header-refused") << -1 << QByteArray(kSkinElementMime) << false;
}

void TstActionsTables::drops()
{
    QFETCH(int, row);
    QFETCH(QByteArray, mime);
    QFETCH(bool, accepted);
    Fixture f;
    QVERIFY(f.show());
    QSignalSpy modify(f.actions, &ActionsTable::signalModifyAction);
    // The payload is the id of an object the fixture created: the sound "click" or the text
    // element "label".
    const QByteArray id = mime == kSkinSoundMime ? QByteArray("click") : QByteArray("label");
    QCOMPARE(dropOnRow(f.actions, row, mime.constData(), id), accepted);
    QCOMPARE(modify.count(), accepted ? 1 : 0);
    if (!accepted) {
        QCOMPARE(f.undo(), QStringList());
        return;
    }
    // The third argument of the signal is the row, which shows that the drop was assigned to the
    // action under the pointer.
    QCOMPARE(modify.first().at(2).toInt(), row);
    QCOMPARE(f.undo(), QStringList{QStringLiteral("Modify Action")});
    QCOMPARE(f.button->actions.at(row)->actionTarget, QString::fromUtf8(id));
    QVERIFY(f.session->savedXml().contains("<actiontarget>" + id + "</actiontarget>"));
    f.session->stack()->undo();
    // The old targets were "_parent" and "_main". Both differ from the dropped id, so one
    // inequality serves both accepted cases.
    QVERIFY(f.button->actions.at(row)->actionTarget != QString::fromUtf8(id));
}

void TstActionsTables::contextMenu_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("onAddRow");
    QTest::addColumn<QStringList>("actionsMenu");
    QTest::addColumn<QStringList>("modifiersMenu");

    // The root element of the clipboard text decides which paste entry appears. An actions text
    // brings "Paste" only in the actions table, a modifiers text only in the modifiers table, and
    // a logic block only "Paste Action Filter" on an existing action. An empty list in the columns
    // means that no menu may open.
    const QString modifiersXml = QStringLiteral("<modifiers><modifier/></modifiers>");
    const QString actionsXml = QStringLiteral("<actions><action/></actions>");
    const QString filterXml = QStringLiteral("<logicblock/>");
    QTest::newRow("add-row-modifiers-clipboard") << modifiersXml << true << QStringList() << QStringList{"Paste"};
    QTest::newRow("add-row-actions-clipboard") << actionsXml << true << QStringList{"Paste"} << QStringList();
    QTest::newRow("row-filter-clipboard")
        << filterXml << false << QStringList{"Copy", "Cut", "Paste Action Filter", "Delete All Actions"}
        << QStringList{"Copy", "Cut", "Delete All Modifiers"};
    QTest::newRow("row-no-xml") << QStringLiteral("plain text") << false << QStringList{"Copy", "Cut", "Delete All Actions"}
                                << QStringList{"Copy", "Cut", "Delete All Modifiers"};
}

void TstActionsTables::contextMenu()
{
    QFETCH(QString, clipboard);
    QFETCH(bool, onAddRow);
    QFETCH(QStringList, actionsMenu);
    QFETCH(QStringList, modifiersMenu);
    Fixture f;
    QVERIFY(f.show());
    // Set before any menu is requested, since the entries depend on the clipboard content.
    QApplication::clipboard()->setText(clipboard);
    for (EditTable *table : std::initializer_list<EditTable *>{f.actions, f.modifiers}) {
        const QStringList expected = table == f.actions ? actionsMenu : modifiersMenu;
        QStringList seen;
        // None of the expected menus has an entry called "(none)", so the helper only collects the
        // entries into seen and no command runs that would alter the second table's case.
        auto watcher = LogicTest::chooseInNextMenu(QStringLiteral("(none)"), &seen);
        const int row = onAddRow ? table->tableRowCount() : 0;
        LogicTest::requestContextMenu(table, LogicTest::cellCenter(table, row, 1));
        if (expected.isEmpty()) {
            // No menu is expected here, so the watcher is stopped before the loop goes on;
            // otherwise it could catch the next table's menu.
            watcher.stop();
            QVERIFY(!watcher.fired());
        } else {
            QVERIFY(watcher.fired());
            QCOMPARE(seen, expected);
        }
    }
    // Below the add row there is no menu at all.
    auto none = LogicTest::chooseInNextMenu(QStringLiteral("(none)"));
    // The bands are the header, nine actions and the add row, numbered 0 to 10. RowCount + 2 is
    // band 11, the first one below them, at y = 276.
    LogicTest::requestContextMenu(f.actions, QPoint(40, (RowCount + 2) * 24 + 12));
    none.stop();
    QVERIFY(!none.fired());
}

void TstActionsTables::deleteAllActions()
{
    Fixture f;
    QVERIFY(f.show());
    // Clears text left by earlier tests, so no paste entry depends on the order in which they run.
    QApplication::clipboard()->clear();
    auto watcher = LogicTest::chooseInNextMenu(QStringLiteral("Delete All Actions"));
    LogicTest::requestContextMenu(f.actions, LogicTest::cellCenter(f.actions, 0, 1));
    QVERIFY(watcher.fired());
    QCOMPARE(f.undo(), QStringList{QStringLiteral("Delete All Actions")});
    QVERIFY(f.button->actions.isEmpty());
    // tableRowCount leaves out the add row, so an empty list counts as 0.
    QCOMPARE(f.actions->tableRowCount(), 0);
    QVERIFY(!f.session->savedXml().contains("<actiontype>"));
    f.session->stack()->undo();
    // All nine actions must return with one undo, which shows the deletion is a single step and
    // not one per action.
    QCOMPARE(f.actions->tableRowCount(), int(RowCount));
    // Taken after the undo so that the picture shows filled tables. An empty result counts as a
    // failed save.
    QVERIFY(!FhTest::saveScreenshot(&f.session->window, QStringLiteral("actionstables")).isEmpty());
}

void TstActionsTables::hoverHighlightsTheTarget()
{
    Fixture f;
    QVERIFY(f.show());
    // Column 3 is the target cell. Its "_parent" has to be resolved from the button to the panel
    // before it can be highlighted.
    QTest::mouseMove(f.actions, LogicTest::cellCenter(f.actions, PositionRow, 3));
    QCOMPARE(f.session->document->highlightedElement, f.session->element(QStringLiteral("panel")));
    QTest::mouseMove(f.actions, LogicTest::cellCenter(f.actions, PositionRow, 1));
    QVERIFY(f.session->document->highlightedElement.isNull());
    // Sets the highlight again, because the move to column 1 cleared it and the leave event would
    // otherwise have nothing to remove.
    QTest::mouseMove(f.actions, LogicTest::cellCenter(f.actions, PositionRow, 3));
    QVERIFY(!f.session->document->highlightedElement.isNull());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.actions, &leave);
    QVERIFY(f.session->document->highlightedElement.isNull());
}

// Uses a session of its own, because the fixture has neither a cloner nor a map. The caption
// inside the cloner is the element whose target lists are read.
void TstActionsTables::targetListsOfAClonedText()
{
    LogicTest::Session session([](const SkinModel2SPtr &doc) {
        auto cloner = SkinDocTest::add(doc->root, SkinKind::Cloner, QStringLiteral("cloner"), 0, 0, 100, 100);
        SkinDocTest::add(cloner, SkinKind::Text, QStringLiteral("caption"), 0, 0, 50, 20);
        SkinDocTest::add(doc->root, SkinKind::Map, QStringLiteral("map"), 0, 0, 50, 50);
    });
    const SkinElementSPtr caption = session.element(QStringLiteral("caption"));
    session.document->setActiveElement(caption);
    // The table is on the stack but has the session's window as parent. It must be declared after
    // session, so that it is destroyed first and removes itself from the window; in the other
    // order the window would delete a stack object.
    ActionsTable table(session.document, &session.window);
    table.setElement(caption);
    // Only the two leading entries are fixed by position; the map is looked for anywhere in the
    // list.
    QCOMPARE(table.valueElementIds().mid(0, 2), (QStringList{QStringLiteral("_self"), QStringLiteral("_parent")}));
    QVERIFY(table.valueElementIds().contains(QStringLiteral("map")));
    QCOMPARE(table.elementIds().mid(0, 2), (QStringList{QStringLiteral("_self"), QStringLiteral("_parent")}));
    // This document has no sounds of its own, so the list holds just the three fixed targets.
    QCOMPARE(table.soundIds(), (QStringList{QStringLiteral("_main"), QStringLiteral("_background"),
                                          QStringLiteral("_videopanorama")}));
    QCOMPARE(table.mapElementIds(), QStringList{QStringLiteral("map")});
}

void TstActionsTables::modifierTexts()
{
    Fixture f;
    QCOMPARE(f.modifiers->cellText(0, 0), QStringLiteral("Move X"));
    QCOMPARE(f.modifiers->cellText(0, 1), QStringLiteral("Pan"));
    QCOMPARE(f.modifiers->cellText(0, 2), QStringLiteral("1.50"));
    QCOMPARE(f.modifiers->cellText(0, 3), QStringLiteral("-2.00"));
    // Row 1 lies past the only modifier, and a cell without a modifier gives an empty text.
    QCOMPARE(f.modifiers->cellText(1, 0), QString());
}

// Widgets need the full QApplication that QTEST_MAIN creates. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstActionsTables)
#include "tst_actionstables.moc"
