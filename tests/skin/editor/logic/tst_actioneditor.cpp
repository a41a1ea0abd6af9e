// The action editor dialog as a user works with it from the actions table:
// the source check, the value texts it stores for the chosen fields (undo
// step and saved skin XML), stored actions loaded back (expert mode where
// the fields cannot show them), durations, the target check and its
// warnings, the filter's working copy, and one action edited end to end.

#include "actioneditortestsupport.h"

#include "actionfiltereditor.h"
#include "fhcolorbutton.h"
#include "hlvpanoramaproject.h"
#include "skinelementlogiccondition.h"

#include <QPlainTextEdit>

using namespace ActionTest;

namespace {

// Returns the raw text between the first <tag> and the closing tag after it, or "(none)" when the
// opening tag does not occur. An empty element gives an empty string, so the two cases stay
// distinguishable. Entities are not decoded, and only the first match is read, so callers rely on
// the action under test being the first one in the skin that has the tag.
QString tagText(const QByteArray &xml, const char *tag)
{
    // The closing bracket is part of the search text, so "actionvalue" does not match
    // <actionvalue2>. An opening tag that carries attributes would not be found either.
    const QByteArray open = QByteArray("<") + tag + ">";
    const int start = xml.indexOf(open);
    if (start < 0)
        return QStringLiteral("(none)");
    // The search for the end starts at the opening tag, so an earlier closing tag cannot be picked
    // up. For <actionvalue>0</actionvalue> at position 0 the opening tag is 13 long and the end is
    // found at 14, which leaves a length of 14 - 0 - 13 = 1.
    const int end = xml.indexOf(QByteArray("</") + tag + ">", start);
    return QString::fromUtf8(xml.mid(start + open.size(), end - start - open.size()));
}

} // namespace

// Each test builds a Fixture, opens the editor on a table row through edit() and works on its
// widgets inside the lambda, then checks what reached the action, the undo stack or the saved XML.
// A failed check inside a lambda leaves just that lambda. QtTest still marks the test as failed,
// but the code after the edit() call may run on.
class TstActionEditor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LogicTest::initTables(); }
    // QtTest calls this before each test function and again before each data row. The recorded
    // messages are shared state, so without the clearing a test that expects exactly one warning
    // would also count those of earlier tests.
    void init() { FhAsker::clearRecorded(); }
    void newActionNeedsASource();
    void storedTexts_data();
    void storedTexts();
    void loadedIntoFields_data();
    void loadedIntoFields();
    void durations_data();
    void durations();
    void targetCheck_data();
    void targetCheck();
    void fixTargetMakesARegularExpression();
    void filterCancelRestoresTheStoredFilter();
    void variableSourceAndHiddenTarget();
    void setViewEndToEnd();
    void unknownSourceAndEasing();
    void valueEditor_data();
    void valueEditor();
};

// An action without a source must not be stored. Clicking OK with the source at None shows one
// warning and leaves the dialog open, and the undo list stays empty, so a refused OK leaves no
// trace in the document.
void TstActionEditor::newActionNeedsASource()
{
    Fixture f;
    QVERIFY(f.edit(0, [&](ActionEditor *e) {
        QCOMPARE(e->windowTitle(), QStringLiteral("Action Settings"));
        QCOMPARE(e->cbSource->currentText(), QStringLiteral("None"));
        QCOMPARE(e->cbAction->currentText(), QStringLiteral("None"));
        QVERIFY(e->workingFilter().isEmpty());
        // Pressing Enter in a QDialog clicks its default button, and an auto-default button takes
        // that role when it has the focus. The filter button must be neither, or Enter in a field
        // could open the filter instead of accepting the action.
        QVERIFY(!e->filterButton->isDefault() && !e->filterButton->autoDefault());
        QTest::mouseClick(e->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QVERIFY(e->isVisible());
        QCOMPARE(FhAsker::recorded().size(), 1);
        QCOMPARE(FhAsker::recorded().first().title, QStringLiteral("Warning"));
        QCOMPARE(FhAsker::recorded().first().text, QStringLiteral("You have to set a source for the action!"));
    }));
    QCOMPARE(f.undo(), QStringList());
}

// The name column selects the branch in storedTexts() that fills in the fields, so a new row needs
// a branch there as well. Without one no source gets picked and the editor refuses to store the
// action. An empty expected value means that the element is missing from the saved XML.
void TstActionEditor::storedTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("value2");

    // Only the pan is typed in. The tilt of 0 and the field of view of 70 are the defaults of the
    // fields, and "Keep Current" is stored as -1 in the second value.
    QTest::newRow("set-view") << "set-view" << "12.5/0/70" << "-1";
    QTest::newRow("next-pano-current-view") << "next-pano" << "{$(next)}" << "$(cur)";
    QTest::newRow("polygon-default-colours") << "polygon" << "" << "#400000ff/#ff0000ff";
    // The fields show percent and the stored text holds factors with four decimals: 150 becomes
    // 1.5000 and 50 becomes 0.5000.
    QTest::newRow("scale-150-50") << "scale" << "1.5000/0.5000" << "";
    QTest::newRow("default-sequence") << "sequence" << "Animation01" << "";
    // The first three parts are the untouched pan, tilt and field of view. Unlike Set View, which
    // keeps its projection in the second value, this type packs more settings in after them.
    QTest::newRow("move-to-view-fisheye-linear") << "move-to-view" << "0/0/70/12/3" << "1.0000";
    QTest::newRow("relative-position-limits") << "limits" << "4/5/100/200" << "";
    QTest::newRow("set-value-parameter") << "set-value" << "Hello" << "1";
}

// Fills in the editor as the row's name says, accepts it and compares the texts in the saved skin.
// The whole dialog must count as a single undo step, and undoing that step must remove the action
// again.
void TstActionEditor::storedTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, value2);
    // The project supplies the animation title that the "sequence" row expects. The box shows
    // "Default Sequence" for it, but the stored text is the title Animation01.
    const QString xml = QStringLiteral(
        "<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour></tour><panorama><id>master</id>"
        "<animations><animation><title>Animation01</title></animation></animations></panorama></halvoraconfig>");
    HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
    QCOMPARE(project->loadProjectXml(xml, FhProgressSPtr()), 0);
    // The external element is the target of the "set-value" row. Its kind decides which parameters
    // the editor offers once its id is entered as the target.
    Fixture f([](const SkinModel2SPtr &doc, const SkinElementSPtr &) {
        SkinDocTest::add(doc->root, SkinKind::External, QStringLiteral("frame"), 0, 0, 50, 50);
    }, project);
    QVERIFY(f.edit(0, [&](ActionEditor *e) {
        if (name == QLatin1String("set-view")) {
            pick(e, QStringLiteral("View"), QStringLiteral("Set View"));
            setNumber(e->dsbValue1, 12.5);
            QVERIFY(choose(e->cbValue5, QStringLiteral("Keep Current")));
        } else if (name == QLatin1String("next-pano")) {
            pick(e, QStringLiteral("Open Next Panorama"));
            QVERIFY(choose(e->nodes1, QStringLiteral("Next Node")));
            QVERIFY(choose(e->cbValue2, QStringLiteral("Current View")));
        } else if (name == QLatin1String("polygon")) {
            pick(e, QStringLiteral("Player Settings"), QStringLiteral("Set Polygon Color"));
        } else if (name == QLatin1String("scale")) {
            pick(e, QStringLiteral("Scale"), QStringLiteral("Set Element Scale"));
            // The X and Y scales start out linked, and a linked X is copied into Y. The link is
            // released first so that 150 and 50 can stand side by side.
            e->chbValue4->click();
            setNumber(e->dsbValue1, 150);
            setNumber(e->dsbValue1b, 50);
        } else if (name == QLatin1String("sequence")) {
            pick(e, QStringLiteral("Auto Rotate"), QStringLiteral("Play/Restart Animation"));
            QCOMPARE(e->cbValue1->currentText(), QStringLiteral("Default Sequence"));
        } else if (name == QLatin1String("move-to-view")) {
            pick(e, QStringLiteral("View"), QStringLiteral("Move to View"));
            QVERIFY(choose(e->cbValue5, QStringLiteral("Fisheye")));
            QVERIFY(choose(e->cbValue6, QStringLiteral("Linear")));
        } else if (name == QLatin1String("limits")) {
            pick(e, QStringLiteral("Position / Size"), QStringLiteral("Change Relative Position"));
            setInteger(e->sbValue1, 4);
            setInteger(e->sbValue1b, 5);
            // The limit fields are disabled until this box is ticked, so it has to be clicked
            // before 100 and 200 can be entered. The four numbers are then joined in the order X,
            // Y, limit X, limit Y.
            e->chbValue4->click();
            setInteger(e->sbValue2, 100);
            setInteger(e->sbValue2b, 200);
        } else if (name == QLatin1String("set-value")) {
            pick(e, QStringLiteral("Set Value"));
            QTest::keyClicks(e->leValue1, QStringLiteral("Hello"));
            // The target comes before the parameter because the parameter list is filled from the
            // target element. For an external element it offers two entries, and the second is
            // stored as 1.
            e->cbTarget->setEditText(QStringLiteral("frame"));
            QCOMPARE(items(e->cbParameter), (QStringList{"External URL", "Alternative Text"}));
            QVERIFY(choose(e->cbParameter, QStringLiteral("Alternative Text")));
        }
    }));
    QCOMPARE(f.undo(), QStringList{QStringLiteral("Create Action")});
    const QByteArray saved = f.session->savedXml();
    // An empty text is left out of the XML instead of being written as an empty element, so an
    // empty expectation is compared with the "(none)" of tagText().
    QCOMPARE(tagText(saved, "actionvalue"), value.isEmpty() ? QStringLiteral("(none)") : value);
    QCOMPARE(tagText(saved, "actionvalue2"), value2.isEmpty() ? QStringLiteral("(none)") : value2);
    f.session->stack()->undo();
    QVERIFY(f.button->actions.isEmpty());
}

// Each row gives a stored action, whether its texts force expert mode, and the texts after the
// dialog is accepted with nothing changed. Texts that the fields can show come back in the
// editor's own format, for example "2" as "2.0000". Texts that they cannot show must survive
// character for character.
void TstActionEditor::loadedIntoFields_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("value2");
    QTest::addColumn<bool>("expert");
    QTest::addColumn<QString>("storedValue");
    QTest::addColumn<QString>("storedValue2");

    // The short spelling $cur is understood as "Current View" and written back as $(cur), so
    // accepting an action can change its text without changing the choice.
    QTest::newRow("short-current-view-normalised") << 8 << "{n}" << "$cur" << false << "{n}" << "$(cur)";
    QTest::newRow("two-part-view-opens-expert") << 8 << "{n}" << "10/20" << true << "{n}" << "10/20";
    QTest::newRow("speed-placeholder-opens-expert") << 1 << "$(speed)" << "" << true << "$(speed)" << "";
    QTest::newRow("speed-number-form") << 2 << "2" << "" << false << "2.0000" << "";
    // A single factor applies to both axes: 1.5 fills X and Y with 150, ticks the link box and is
    // stored as two equal parts.
    QTest::newRow("scale-one-part") << 28 << "1.5" << "" << false << "1.5000/1.5000" << "";
    QTest::newRow("volume") << 54 << "0.25" << "" << false << "0.2500" << "";
    // The fields for this type hold two colours, as the default pair in storedTexts_data() shows.
    // A single colour does not fit them, so the text stays in the expert fields as it is.
    QTest::newRow("one-polygon-colour-opens-expert") << 67 << "p" << "#ff00ff00" << true << "p" << "#ff00ff00";
    QTest::newRow("auto-rotate-speed-delay") << 25 << "0.5/3" << "" << false << "0.5/3" << "";
}

// Opens the stored action and accepts it untouched. This still counts as "Modify Action", and the
// action then holds what the editor wrote, which is the normalised text in field mode and the
// original one in expert mode.
void TstActionEditor::loadedIntoFields()
{
    QFETCH(int, type);
    QFETCH(QString, value);
    QFETCH(QString, value2);
    QFETCH(bool, expert);
    QFETCH(QString, storedValue);
    QFETCH(QString, storedValue2);
    Fixture f([&](const SkinModel2SPtr &, const SkinElementSPtr &b) {
        addAction(b, 3, type, value, value2, QStringLiteral("btn"));
    });
    QVERIFY(f.edit(0, [&](ActionEditor *e) {
        QCOMPARE(e->currentType(), type);
        QCOMPARE(e->isExpert(), expert);
        QCOMPARE(e->chbExpert->isChecked(), expert);
        QCOMPARE(e->leExpertValue1->isVisible(), expert);
        if (expert)
            QCOMPARE(e->leExpertValue1->text(), value);
        // Types 28 and 54 store factors while their fields show percent, so 1.5 appears as 150 and
        // 0.25 as 25.
        if (type == 28) {
            QCOMPARE(e->dsbValue1->value(), 150.0);
            QCOMPARE(e->dsbValue1b->value(), 150.0);
            QVERIFY(e->chbValue4->isChecked());
        }
        if (type == 54)
            QCOMPARE(e->dsbValue1->value(), 25.0);
        if (type == 8 && !expert)
            QCOMPARE(e->cbValue2->currentText(), QStringLiteral("Current View"));
    }));
    QCOMPARE(f.undo(), QStringList{QStringLiteral("Modify Action")});
    QCOMPARE(f.button->actions.at(0)->actionValue, storedValue);
    QCOMPARE(f.button->actions.at(0)->actionValue2, storedValue2);
}

// Times are stored in milliseconds and shown in seconds, with fields that run from 0 to 10. A
// stored time of -1 means that none was set. The editor then shows a default that depends on the
// type, 1.0 for type 17 and 0.5 for type 29, and accepting the dialog stores that default as a
// real time.
void TstActionEditor::durations_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("storedTime");
    QTest::addColumn<int>("storedDelay");
    QTest::addColumn<double>("shownDuration");
    QTest::addColumn<double>("shownDelay");
    QTest::addColumn<double>("typedDuration"); // < 0: left alone
    QTest::addColumn<int>("committedTime");

    QTest::newRow("stored-1500-shows-1.5") << 17 << 1500 << 250 << 1.5 << 0.25 << -1.0 << 1500;
    QTest::newRow("unset-position-default-1") << 17 << -1 << 0 << 1.0 << 0.0 << -1.0 << 1000;
    QTest::newRow("unset-scale-default-half") << 29 << -1 << 0 << 0.5 << 0.0 << -1.0 << 500;
    // 20000 ms would be 20 seconds, but the field stops at 10, so accepting the dialog lowers the
    // stored time to 10000 even though nobody touched the field.
    QTest::newRow("above-range-clamps") << 23 << 20000 << 30000 << 10.0 << 10.0 << -1.0 << 10000;
    QTest::newRow("negative-clamps") << 23 << -5 << -7 << 0.0 << 0.0 << -1.0 << 0;
    // In floating point 1.005 * 1000 comes out slightly below 1005. Cutting off the fraction would
    // store 1004, so the conversion has to round.
    QTest::newRow("typed-1.005-rounds-to-1005") << 17 << 1000 << 0 << 1.0 << 0.0 << 1.005 << 1005;
}

// Loads an action with the stored times, checks the seconds shown, types a new duration if the row
// has one and checks the milliseconds in the action as well as in the saved XML. The stored delay
// is checked as shown, not after the commit.
void TstActionEditor::durations()
{
    QFETCH(int, type);
    QFETCH(int, storedTime);
    QFETCH(int, storedDelay);
    QFETCH(double, shownDuration);
    QFETCH(double, shownDelay);
    QFETCH(double, typedDuration);
    QFETCH(int, committedTime);
    Fixture f([&](const SkinModel2SPtr &, const SkinElementSPtr &b) {
        auto a = addAction(b, 3, type, type == 29 ? QStringLiteral("1/1") : QStringLiteral("1/2"), QString(),
                           QStringLiteral("panel"));
        // This type gets a single number instead of the pair of parts that the other types in the
        // table start with.
        if (type == 23)
            a->actionValue = QStringLiteral("45");
        a->actionTransitionTime = storedTime;
        a->actionTransitionDelay = storedDelay;
        // A new action has timing function 3, so finding 1 in the editor proves that the stored
        // value was loaded and not the default.
        a->actionTransitionTimingFunction = 1;
    });
    QVERIFY(f.edit(0, [&](ActionEditor *e) {
        QVERIFY(e->dsbDuration->isVisible());
        QCOMPARE(e->dsbDuration->value(), shownDuration);
        QCOMPARE(e->dsbDelay->value(), shownDelay);
        QCOMPARE(e->cbEasing->currentData().toInt(), 1);
        if (typedDuration >= 0)
            setNumber(e->dsbDuration, typedDuration);
    }));
    QCOMPARE(f.button->actions.at(0)->actionTransitionTime, committedTime);
    QCOMPARE(tagText(f.session->savedXml(), "actiontransitiontime"), QString::number(committedTime));
}

// Each row names the element whose action is edited and the target typed in. The warning depends
// on both: a target inside a cloner gives the clone text when the edited element is outside the
// cloners and the scope text when it sits in another one. Both can be fixed with a click, while an
// unknown id cannot.
void TstActionEditor::targetCheck_data()
{
    QTest::addColumn<QString>("editedElement");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("warning"); // empty: icon hidden
    QTest::addColumn<bool>("fixable");
    QTest::addColumn<QString>("highlighted");

    const QString scope = QStringLiteral(
        "The target element cannot be reached from within the scope of the current element.\nThe only way of "
        "targeting elements in other scopes is using regular expressions.\nClick the warning icon to convert the "
        "target ID to a regular expression.");
    const QString clone = QStringLiteral(
        "The target element is dynamically cloned in the browser and must be addressed using regular "
        "expressions.\nClick the warning icon to convert the target ID to a regular expression.");
    QTest::newRow("self-highlights-active") << "btn" << "_self" << "" << false << "btn";
    QTest::newRow("parent-spelling") << "btn" << "$(parent)" << "" << false << "panel";
    // A target that starts with # is taken as a regular expression. It gives no warning and
    // highlights nothing, although items with matching names exist in the skin.
    QTest::newRow("regular-expression") << "btn" << "#item.*" << "" << false << "";
    QTest::newRow("unknown-id") << "btn" << "nothing" << "The skin does not contain an element with the given ID!"
                                << false << "";
    QTest::newRow("plain-element") << "btn" << "panel" << "" << false << "panel";
    QTest::newRow("outside-into-cloner") << "btn" << "itemA" << clone << true << "itemA";
    // The highlight is independent of the warning. itemB cannot be reached from itemA by its plain
    // id, yet it is found and highlighted.
    QTest::newRow("cloner-into-other-cloner") << "itemA" << "itemB" << scope << true << "itemB";
    QTest::newRow("inside-own-cloner") << "itemA" << "itemA2" << "" << false << "itemA2";
}

// Builds two cloners with items next to the fixture's own elements and checks the icon, its
// tooltip and the highlighted element right after the target text changes.
void TstActionEditor::targetCheck()
{
    QFETCH(QString, editedElement);
    QFETCH(QString, target);
    QFETCH(QString, warning);
    QFETCH(bool, fixable);
    QFETCH(QString, highlighted);
    Fixture f([](const SkinModel2SPtr &doc, const SkinElementSPtr &) {
        auto a = SkinDocTest::add(doc->root, SkinKind::Cloner, QStringLiteral("clonerA"), 0, 0, 100, 100);
        SkinDocTest::add(a, SkinKind::Rectangle, QStringLiteral("itemA"), 0, 0, 10, 10);
        SkinDocTest::add(a, SkinKind::Rectangle, QStringLiteral("itemA2"), 0, 0, 10, 10);
        auto b = SkinDocTest::add(doc->root, SkinKind::Cloner, QStringLiteral("clonerB"), 0, 0, 100, 100);
        SkinDocTest::add(b, SkinKind::Rectangle, QStringLiteral("itemB"), 0, 0, 10, 10);
    });
    // The fixture starts on its button. The rows that edit itemA need the selection and the table
    // moved to that element before the editor opens, because the check starts from the element
    // being edited.
    const SkinElementSPtr element = f.session->element(editedElement);
    f.session->document->selectOnly(element);
    f.table->setElement(element);
    QVERIFY(f.edit(0, [&](ActionEditor *e) {
        pick(e, QStringLiteral("Visibility"), QStringLiteral("Hide Element"));
        e->cbTarget->setEditText(target);
        QCOMPARE(e->targetWarning->isVisible(), !warning.isEmpty());
        if (!warning.isEmpty()) {
            QCOMPARE(e->targetWarning->toolTip(), warning);
            QCOMPARE(e->targetWarning->isFixable(), fixable);
        }
        const SkinElementSPtr h = f.session->document->highlightedElement;
        // A missing highlight is compared as an empty id, which is what the rows without a
        // highlighted element expect.
        QCOMPARE(h ? h->id : QString(), highlighted);
    }, false));
    // Closing the editor clears the highlight.
    QVERIFY(f.session->document->highlightedElement.isNull());
}

// Clicking the warning icon puts a # in front of the id, turning itemA into #itemA. The changed
// text is checked again at once, so the icon disappears, and the new target is what gets stored.
void TstActionEditor::fixTargetMakesARegularExpression()
{
    Fixture f([](const SkinModel2SPtr &doc, const SkinElementSPtr &) {
        auto a = SkinDocTest::add(doc->root, SkinKind::Cloner, QStringLiteral("clonerA"), 0, 0, 100, 100);
        SkinDocTest::add(a, SkinKind::Rectangle, QStringLiteral("itemA"), 0, 0, 10, 10);
    });
    QVERIFY(f.edit(0, [&](ActionEditor *e) {
        pick(e, QStringLiteral("Visibility"), QStringLiteral("Show Element"));
        e->cbTarget->setEditText(QStringLiteral("itemA"));
        QVERIFY(e->targetWarning->isFixable());
        QTest::mouseClick(e->targetWarning, Qt::LeftButton);
        QCOMPARE(e->cbTarget->currentText(), QStringLiteral("#itemA"));
        QVERIFY(!e->targetWarning->isVisible());
    }));
    QCOMPARE(f.button->actions.at(0)->actionTarget, QStringLiteral("#itemA"));
    QCOMPARE(tagText(f.session->savedXml(), "actiontarget"), QStringLiteral("#itemA"));
}

// The editor changes a working copy of the filter. Cancelling the filter dialog reloads that copy
// from the stored action, which also drops a deletion accepted earlier in the same session. The
// count therefore goes from 1 to 0 and back to 1, and accepting the editor keeps the condition on
// x.
void TstActionEditor::filterCancelRestoresTheStoredFilter()
{
    Fixture f([](const SkinModel2SPtr &doc, const SkinElementSPtr &b) {
        LogicTest::addVariable(doc, QStringLiteral("x"), 1, QStringLiteral("0"));
        auto a = addAction(b, 3, 44, QString(), QString(), QStringLiteral("panel"));
        // Creating the expression with a pointer to the list does not put it in there. It has to
        // be appended below, after its condition has been added.
        auto expression = SkinElementLogicExpressionSPtr::create(&a->filterExpressions, b);
        auto condition = SkinElementLogicConditionSPtr::create(expression);
        condition->logicTrigger = 18;
        condition->variableName = QStringLiteral("x");
        expression->appendCondition(condition);
        a->filterExpressions.append(expression);
    });
    QVERIFY(f.edit(0, [&](ActionEditor *e) {
        QCOMPARE(e->workingFilter().size(), 1);
        // Deleted (which accepts), then a second edit cancelled: back to the stored filter.
        auto remove = FhTest::onNextModal([](QWidget *w) {
            auto *filter = qobject_cast<ActionFilterEditor *>(w);
            QVERIFY(filter);
            QTest::mouseClick(filter->deleteButton(), Qt::LeftButton);
            // Deleting normally closes the dialog. If it is still open, rejecting it ends the
            // modal loop, so the test fails in the checks below instead of hanging.
            if (filter->isVisible())
                filter->reject();
        });
        QTest::mouseClick(e->filterButton, Qt::LeftButton);
        QVERIFY(remove.fired());
        QCOMPARE(e->workingFilter().size(), 0);
        auto cancel = FhTest::onNextModal([](QWidget *w) {
            auto *filter = qobject_cast<ActionFilterEditor *>(w);
            QVERIFY(filter);
            QTest::mouseClick(filter->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        });
        QTest::mouseClick(e->filterButton, Qt::LeftButton);
        QVERIFY(cancel.fired());
        QCOMPARE(e->workingFilter().size(), 1);
    }));
    QCOMPARE(f.undo(), QStringList{QStringLiteral("Modify Action")});
    QCOMPARE(f.button->actions.at(0)->filterExpressions.size(), 1);
    QCOMPARE(f.button->actions.at(0)->filterExpressions.at(0)->conditions.at(0)->variableName, QStringLiteral("x"));
}

// Two variable boxes are involved. cbVariable belongs to the source and ends up in
// actionVariableName, while cbVariableName is the variable to set and ends up in actionTarget.
// That is why the ordinary target box is hidden for this type although a target is stored.
void TstActionEditor::variableSourceAndHiddenTarget()
{
    Fixture f([](const SkinModel2SPtr &doc, const SkinElementSPtr &) {
        LogicTest::addVariable(doc, QStringLiteral("x"), 1, QStringLiteral("0"));
        LogicTest::addVariable(doc, QStringLiteral("flag"), 2, QStringLiteral("false"));
    });
    QVERIFY(f.edit(0, [&](ActionEditor *e) {
        pick(e, QStringLiteral("Set Variable Value"), QString(), QStringLiteral("Variable Changed"));
        QVERIFY(e->cbVariable->isVisible());
        QVERIFY(choose(e->cbVariable, QStringLiteral("flag")));
        QVERIFY(choose(e->cbVariableName, QStringLiteral("flag")));
        QVERIFY(!e->cbTarget->isVisible());
        QVERIFY(choose(e->cbValue1, QStringLiteral("Set(=)")));
        QVERIFY(choose(e->cbValue2, QStringLiteral("false")));
    }));
    const SkinElementActionSPtr a = f.button->actions.at(0);
    QCOMPARE(a->actionVariableName, QStringLiteral("flag"));
    QCOMPARE(a->actionTarget, QStringLiteral("flag"));
    // The operation is stored as a number in text form, with 0 for Set(=). The table cell turns it
    // back into the readable name.
    QCOMPARE(a->actionValue, QStringLiteral("0"));
    QCOMPARE(a->actionValue2, QStringLiteral("false"));
    QCOMPARE(f.table->cellText(0, 0), QStringLiteral("Variable Changed / flag"));
    QCOMPARE(f.table->cellText(0, 2), QStringLiteral("Set(=) / false"));

    // Another source stores no variable name, even with one chosen before.
    QVERIFY(f.edit(0, [&](ActionEditor *e) {
        QCOMPARE(e->cbVariable->currentText(), QStringLiteral("flag"));
        QVERIFY(choose(e->cbSource, QStringLiteral("Mouse Click")));
        QVERIFY(!e->cbVariable->isVisible());
    }));
    QCOMPARE(f.button->actions.at(0)->actionVariableName, QString());
}

// Creates a Set View action, modifies it in a second session and reads it back from a file. The
// second edit changes only the tilt, so the expected 12.5/-10/80 also proves that loading and
// storing keeps the other two numbers.
void TstActionEditor::setViewEndToEnd()
{
    Fixture f;
    QVERIFY(f.edit(0, [&](ActionEditor *e) {
        pick(e, QStringLiteral("View"), QStringLiteral("Set View"));
        setNumber(e->dsbValue1, 12.5);
        setNumber(e->dsbValue3, 80);
        QVERIFY(choose(e->cbValue5, QStringLiteral("Stereographic")));
    }));
    QVERIFY(f.edit(0, [&](ActionEditor *e) {
        QCOMPARE(e->cbAction->currentText(), QStringLiteral("View"));
        QCOMPARE(e->cbType->currentText(), QStringLiteral("Set View"));
        setNumber(e->dsbValue2, -10);
        QVERIFY(!FhTest::saveScreenshot(e, QStringLiteral("actioneditor")).isEmpty());
    }));
    QCOMPARE(f.undo(), (QStringList{QStringLiteral("Create Action"), QStringLiteral("Modify Action")}));
    // Without transition rows the timing stays that of a new action.
    QCOMPARE(f.button->actions.at(0)->actionTransitionTime, -1);
    QCOMPARE(f.button->actions.at(0)->actionTransitionTimingFunction, 3);
    QCOMPARE(f.button->actions.at(0)->actionTransitionDelay, 0);

    // Saved, loaded into a new document and opened again: the same fields.
    const QString path = f.session->dir.filePath(QStringLiteral("reloaded.fhsk"));
    QCOMPARE(f.session->document->save(path, false), 0);
    QCOMPARE(tagText(LogicTest::documentOf(path), "actionvalue"), QStringLiteral("12.5/-10/80"));
    QCOMPARE(tagText(LogicTest::documentOf(path), "actionvalue2"), QStringLiteral("9"));
    const SkinModel2SPtr reloaded = SkinDocTest::newDocument();
    QCOMPARE(reloaded->load(path, false), 0);
    // The window owns the layout and the table. It is declared after the reloaded document and is
    // therefore destroyed before it, so the table does not outlive the document it shows.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *table = new ActionsTable(reloaded, &window);
    layout->addWidget(table);
    const SkinElementSPtr button = reloaded->root->findById(QStringLiteral("btn"), false);
    table->setElement(button);
    QVERIFY(LogicTest::showActive(&window));
    // The callback runs while the double click further down is still waiting for the modal editor.
    // It has to close the dialog itself, and rejecting it leaves the reloaded action as it was.
    auto watcher = FhTest::onNextModal([&](QWidget *w) {
        auto *e = qobject_cast<ActionEditor *>(w);
        QVERIFY(e);
        QCOMPARE(e->cbSource->currentText(), QStringLiteral("Mouse Click"));
        QCOMPARE(e->cbType->currentText(), QStringLiteral("Set View"));
        QCOMPARE(e->dsbValue1->value(), 12.5);
        QCOMPARE(e->dsbValue2->value(), -10.0);
        QCOMPARE(e->dsbValue3->value(), 80.0);
        QCOMPARE(e->cbValue5->currentText(), QStringLiteral("Stereographic"));
        QVERIFY(!e->isExpert());
        e->reject();
    });
    LogicTest::doubleClickCell(table, 0, 1);
    QVERIFY(watcher.fired());
}

// A source number the editor does not know appears as None and is refused on OK like a missing
// one, until another is chosen. An unknown easing leaves its box without a selection and does not
// block OK, but it is stored as 0, so 42 is lost. The value text must come through unchanged.
void TstActionEditor::unknownSourceAndEasing()
{
    Fixture f([](const SkinModel2SPtr &, const SkinElementSPtr &b) {
        addAction(b, 3, 17, QStringLiteral("1/2"), QString(), QStringLiteral("panel"));
    });
    // Values no skin file holds (the file keeps keywords), set in memory.
    f.button->actions.at(0)->actionSource = 99;
    f.button->actions.at(0)->actionTransitionTimingFunction = 42;
    QVERIFY(f.edit(0, [&](ActionEditor *e) {
        QCOMPARE(e->cbSource->currentText(), QStringLiteral("None"));
        QCOMPARE(e->cbEasing->currentIndex(), -1);
        QTest::mouseClick(e->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QVERIFY(e->isVisible());
        QCOMPARE(FhAsker::recorded().size(), 1);
        QVERIFY(choose(e->cbSource, QStringLiteral("Mouse Enter")));
    }));
    const SkinElementActionSPtr a = f.button->actions.at(0);
    QCOMPARE(a->actionSource, 8);
    QCOMPARE(a->actionTransitionTimingFunction, 0);
    QCOMPARE(a->actionValue, QStringLiteral("1/2"));
}

// The URL is edited as plain text, while the value of Set Value may carry markup. Both groups have
// no type list, so the group alone is enough for pick().
void TstActionEditor::valueEditor_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("plainOnly");
    QTest::newRow("go-to-url-plain-text-only") << "Go to URL" << true;
    QTest::newRow("set-value-with-markup") << "Set Value" << false;
}

// Opens the larger value dialog from its button, checks that it starts with the text of the line
// edit, inserts a placeholder and accepts it. The combined text must return to the line edit and
// from there reach the stored action.
void TstActionEditor::valueEditor()
{
    QFETCH(QString, group);
    QFETCH(bool, plainOnly);
    Fixture f([](const SkinModel2SPtr &doc, const SkinElementSPtr &) {
        LogicTest::addVariable(doc, QStringLiteral("count"), 1, QStringLiteral("0"));
    });
    QVERIFY(f.edit(0, [&](ActionEditor *e) {
        pick(e, group);
        QTest::keyClicks(e->leValue1, QStringLiteral("abc"));
        auto watcher = FhTest::onNextModal([&](QWidget *w) {
            auto *dialog = qobject_cast<ActionValueDialog *>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Enter Value"));
            QCOMPARE(dialog->isPlainOnly(), plainOnly);
            QCOMPARE(dialog->text(), QStringLiteral("abc"));
            // The placeholder goes in at the cursor, so the cursor is moved behind "abc" to get
            // abc$(*count).
            dialog->editor()->moveCursor(QTextCursor::End);
            // What the placeholder menu sends goes to the open value editor.
            e->slotInsertPlaceholder(QStringLiteral("$(*count)"));
            dialog->accept();
        });
        QTest::mouseClick(e->btnValue1Editor, Qt::LeftButton);
        QVERIFY(watcher.fired());
        QCOMPARE(e->leValue1->text(), QStringLiteral("abc$(*count)"));
    }));
    QCOMPARE(f.button->actions.at(0)->actionValue, QStringLiteral("abc$(*count)"));
}

// Creates the application object and runs the slots of the class. As the Q_OBJECT class is defined
// in this source file, the moc output has to be included after it.
QTEST_MAIN(TstActionEditor)
#include "tst_actioneditor.moc"
