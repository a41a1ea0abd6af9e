// The skin's warnings as output generation meets them: id scopes, action
// targets and variables, clone templates and media files, variable logic,
// the texts, and a saved skin checked, mended and checked again.

#include "skindocumenttestsupport.h"

#include "skinelementaction.h"
#include "skinelementimage.h"
#include "skinelementlogicblock.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinelementmap.h"
#include "skinelementmarker.h"
#include "skinelementnodeimage.h"
#include "skinelementpdf.h"
#include "skinelementrectangle.h"
#include "skinelementvideo.h"
#include "skinvariable.h"
#include "skinvocabulary.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using SkinDocTest::add;
using SkinDocTest::newDocument;

namespace {

using Build = void (*)(SkinModel2 &);
// (trigger, variable name) of one condition each.
using Conditions = QList<QPair<int, QString>>;

// The trigger whose condition names a skin variable. The checks look up the variable name for this
// trigger; the rows with triggers 0 and 3 show that a name under those is ignored.
constexpr int TriggerVariable = 18;

// A file that exists for the whole run, for the media rows.
QString g_existingFile;

// The element under test in the rows below carries the id "subject".
SkinElementSPtr subject(const SkinModel2 &d)
{
    // When two elements carry the id, as in the last row of elementWarnings, this has to return
    // the one added first, since that is the one given the actions.
    return d.root->findById(QStringLiteral("subject"), false);
}

// What the target means depends on the type: an element id or pattern, a variable name, or free
// text such as a URL. The action is returned so that a filter can be attached or the target
// changed afterwards.
SkinElementActionSPtr addAction(const SkinElementSPtr &e, int type, const QString &target,
                                const QString &variable = QString())
{
    SkinElementActionSPtr action(new SkinElementAction(e));
    action->actionType = type;
    action->actionTarget = target;
    action->actionVariableName = variable;
    e->actions.append(action);
    return action;
}

// A condition set with one condition per (trigger, variable) pair.
void addConditions(const SkinElementLogicExpressionSPtr &expression, const Conditions &tests)
{
    for (const auto &[trigger, name] : tests) {
        // The condition is built with the expression it belongs to and then also appended to it;
        // both steps are needed to link the two.
        SkinElementLogicConditionSPtr condition(new SkinElementLogicCondition(expression));
        condition->logicTrigger = trigger;
        condition->variableName = name;
        expression->appendCondition(condition);
    }
}

void addFilter(const SkinElementActionSPtr &action, const SkinElementSPtr &e, const Conditions &tests)
{
    // The expression is given the address of the very list that will hold it, which lives inside
    // the action, together with the element the action sits on.
    SkinElementLogicExpressionSPtr expression(new SkinElementLogicExpression(&action->filterExpressions, e));
    addConditions(expression, tests);
    action->filterExpressions.append(expression);
}

// Block and expression are built for the same property. That property is what logicBlockWarnings
// lists when one of the conditions names an unknown variable.
void addLogicBlock(const SkinElementSPtr &e, int property, const Conditions &tests)
{
    SkinElementLogicBlockSPtr block(new SkinElementLogicBlock(e, property));
    SkinElementLogicExpressionSPtr expression(new SkinElementLogicExpression(block.data(), property));
    addConditions(expression, tests);
    block->appendExpression(expression);
    e->logicBlocks.append(block);
}

// Returned so that a test can give the variable a logic block or look up its warnings by pointer.
SkinVariable *addVariable(SkinModel2 &d, const QString &name)
{
    auto *v = new SkinVariable;
    v->name = name;
    d.variables.append(v);
    return v;
}

// Labels (kept in the notes) of the elements that carry a code.
QStringList labelsWithCode(const SkinModel2 &d, int code)
{
    // The notes serve as labels because the ids are what clashes in these tests and could not tell
    // the elements apart.
    QStringList labels;
    for (auto it = d.elementWarnings.cbegin(); it != d.elementWarnings.cend(); ++it) {
        if (it.value().contains(code))
            labels << it.key()->notes;
    }
    // The map is keyed by element pointers, so its order says nothing about the tree. Sorting
    // makes the list comparable with the expected one.
    labels.sort();
    return labels;
}

SkinElementSPtr labelled(const SkinElementSPtr &parent, int kind, const QString &id, const QString &label)
{
    const SkinElementSPtr e = add(parent, kind, id);
    e->notes = label;
    return e;
}

} // namespace

// Lets Build travel through QVariant in the data rows. Conditions needs no such line, because Qt
// registers QList and QPair of known types by itself.
Q_DECLARE_METATYPE(Build)

class tst_SkinWarnings : public QObject
{
    Q_OBJECT
private:
    // Lives as long as the test object and is deleted with it. The tests share the folder, so each
    // file written there needs a name of its own.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        skinVocabularyTables();
        QVERIFY(m_dir.isValid());
        // Kept in a global because the row builders are plain function pointers: their lambdas
        // cannot capture, and so cannot reach m_dir.
        g_existingFile = m_dir.filePath(QStringLiteral("present.mp4"));
        QFile file(g_existingFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

    // The rows pair equal ids in different places. The top level clashes with every kind of place
    // tried here, while separate hotspot templates, separate top-level cloners, and a cloner and a
    // template may repeat an id. The labels a and b mark the two elements in question.
    void idScopes_data()
    {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QStringList>("clashing");
        QTest::newRow("top-level-pair-clashes") << Build([](SkinModel2 &d) {
            labelled(d.root, SkinKind::Text, "x", "a");
            labelled(d.root, SkinKind::Text, "x", "b");
        }) << QStringList{"a", "b"};
        // Each hotspot template at the top level is a scope of its own, so both may contain an
        // "x".
        QTest::newRow("different-hotspot-templates-share") << Build([](SkinModel2 &d) {
            labelled(labelled(d.root, SkinKind::Hotspot, "h1", "h1"), SkinKind::Text, "x", "a");
            labelled(labelled(d.root, SkinKind::Hotspot, "h2", "h2"), SkinKind::Text, "x", "b");
        }) << QStringList{};
        // A plain container opens no new scope: the second "x" sits one level deeper but still
        // belongs to the same template.
        QTest::newRow("same-hotspot-template-clashes") << Build([](SkinModel2 &d) {
            const SkinElementSPtr h = labelled(d.root, SkinKind::Hotspot, "h1", "h1");
            labelled(h, SkinKind::Text, "x", "a");
            labelled(labelled(h, SkinKind::Container, "box", "box"), SkinKind::Text, "x", "b");
        }) << QStringList{"a", "b"};
        QTest::newRow("top-level-against-template-clashes") << Build([](SkinModel2 &d) {
            labelled(d.root, SkinKind::Text, "x", "a");
            labelled(labelled(d.root, SkinKind::Hotspot, "h1", "h1"), SkinKind::Text, "x", "b");
        }) << QStringList{"a", "b"};
        QTest::newRow("one-cloner-clashes") << Build([](SkinModel2 &d) {
            const SkinElementSPtr c = labelled(d.root, SkinKind::Cloner, "c1", "c1");
            labelled(c, SkinKind::Text, "x", "a");
            labelled(c, SkinKind::Text, "x", "b");
        }) << QStringList{"a", "b"};
        // Cloners directly under the root are separate scopes, in the same way as hotspot
        // templates.
        QTest::newRow("two-top-level-cloners-share") << Build([](SkinModel2 &d) {
            labelled(labelled(d.root, SkinKind::Cloner, "c1", "c1"), SkinKind::Text, "x", "a");
            labelled(labelled(d.root, SkinKind::Cloner, "c2", "c2"), SkinKind::Text, "x", "b");
        }) << QStringList{};
        // The inner cloners do not separate their content as two top-level ones would, because
        // both lie inside the same outer cloner.
        QTest::newRow("nested-cloners-are-one-scope") << Build([](SkinModel2 &d) {
            const SkinElementSPtr outer = labelled(d.root, SkinKind::Cloner, "outer", "outer");
            labelled(labelled(outer, SkinKind::Cloner, "c1", "c1"), SkinKind::Text, "x", "a");
            labelled(labelled(outer, SkinKind::Cloner, "c2", "c2"), SkinKind::Text, "x", "b");
        }) << QStringList{"a", "b"};
        QTest::newRow("cloner-against-template-share") << Build([](SkinModel2 &d) {
            labelled(labelled(d.root, SkinKind::Cloner, "c1", "c1"), SkinKind::Text, "x", "a");
            labelled(labelled(d.root, SkinKind::Hotspot, "h1", "h1"), SkinKind::Text, "x", "b");
        }) << QStringList{};
        // Being inside a cloner protects an id from other cloners and from templates, but not from
        // an element outside them.
        QTest::newRow("top-level-against-cloner-clashes") << Build([](SkinModel2 &d) {
            labelled(d.root, SkinKind::Text, "x", "a");
            labelled(labelled(d.root, SkinKind::Cloner, "c1", "c1"), SkinKind::Text, "x", "b");
        }) << QStringList{"a", "b"};
        // An empty id is treated as a value like any other, so two elements without an id are
        // reported.
        QTest::newRow("empty-ids-clash") << Build([](SkinModel2 &d) {
            labelled(d.root, SkinKind::Text, "", "a");
            labelled(d.root, SkinKind::Text, "", "b");
        }) << QStringList{"a", "b"};
        QTest::newRow("ids-are-case-sensitive") << Build([](SkinModel2 &d) {
            labelled(d.root, SkinKind::Text, "x", "a");
            labelled(d.root, SkinKind::Text, "X", "b");
        }) << QStringList{};
    }

    void idScopes()
    {
        QFETCH(Build, build);
        QFETCH(QStringList, clashing);
        const SkinModel2SPtr d = newDocument();
        build(*d);
        d->updateElementWarnings();
        // Code 0 stands for an id that is not unique. Both elements of a pair get it, not just the
        // later one.
        QCOMPARE(labelsWithCode(*d, 0), clashing);
        // The single question agrees with the whole-skin update.
        QStringList single;
        // A std::function rather than auto, because the lambda has to call itself by name. It
        // starts with the children, so the root is not asked about.
        std::function<void(const SkinElementSPtr &)> visit = [&](const SkinElementSPtr &e) {
            for (const SkinElementSPtr &child : e->children) {
                if (!d->isElementIdUnique(child))
                    single << child->notes;
                visit(child);
            }
        };
        visit(d->root);
        // The walk collects labels in tree order, while the expected lists are sorted.
        single.sort();
        QCOMPARE(single, clashing);
    }

    void elementWarnings_data()
    {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QList<int>>("codes");
        // Filled in the rows with code 5: the properties whose logic blocks name an unknown
        // variable.
        QTest::addColumn<QList<int>>("logicProperties");
        // A typed list, because each value streamed into a row must have exactly the type of its
        // column.
        const QList<int> none;

        // "$parent" is a reserved target, accepted although no element has that id.
        QTest::newRow("show-parent-is-valid") << Build([](SkinModel2 &d) {
            addAction(add(d.root, SkinKind::Text, "subject"), 35, "$parent");
        }) << none << none;
        // All five spellings go onto one element, so a single one that is not recognised would add
        // code 1 and fail the row.
        QTest::newRow("self-forms-are-valid") << Build([](SkinModel2 &d) {
            const SkinElementSPtr e = add(d.root, SkinKind::Text, "subject");
            for (const char *t : {"$self", "$(self)", "_self", "$(parent)", "_parent"})
                addAction(e, 34, QString::fromLatin1(t));
        }) << none << none;
        QTest::newRow("existing-id-is-valid") << Build([](SkinModel2 &d) {
            add(d.root, SkinKind::Container, "menu");
            addAction(add(d.root, SkinKind::Text, "subject"), 35, "menu");
        }) << none << none;
        QTest::newRow("hash-pattern-matching-an-id") << Build([](SkinModel2 &d) {
            add(d.root, SkinKind::Container, "menuBar");
            addAction(add(d.root, SkinKind::Text, "subject"), 35, "#^menu");
        }) << none << none;
        // The anchor asks for ids that begin with "menu". "theMenu" does not, so the target counts
        // as unknown and gets code 1.
        QTest::newRow("hash-pattern-matching-nothing") << Build([](SkinModel2 &d) {
            add(d.root, SkinKind::Container, "theMenu");
            addAction(add(d.root, SkinKind::Text, "subject"), 35, "#^menu");
        }) << QList<int>{1} << none;
        QTest::newRow("unknown-id") << Build([](SkinModel2 &d) {
            addAction(add(d.root, SkinKind::Text, "subject"), 35, "nothere");
        }) << QList<int>{1} << none;
        // For type 62 the target is the name of a variable, so an unknown one gives code 2 and not
        // code 1.
        QTest::newRow("set-variable-value-missing-variable") << Build([](SkinModel2 &d) {
            addAction(add(d.root, SkinKind::Text, "subject"), 62, "speed");
        }) << QList<int>{2} << none;
        QTest::newRow("set-variable-value-existing-variable") << Build([](SkinModel2 &d) {
            addVariable(d, "speed");
            addAction(add(d.root, SkinKind::Text, "subject"), 62, "speed");
        }) << none << none;
        // An element with the id "subject" exists, but for this type the target is looked up among
        // the variables alone.
        QTest::newRow("set-variable-value-ignores-element-ids") << Build([](SkinModel2 &d) {
            addAction(add(d.root, SkinKind::Text, "subject"), 62, "subject");
        }) << QList<int>{2} << none;
        // Types 46 and 63 accept a target that matches no element id, so neither action gives code
        // 1.
        QTest::newRow("play-media-takes-anything") << Build([](SkinModel2 &d) {
            const SkinElementSPtr e = add(d.root, SkinKind::Text, "subject");
            addAction(e, 46, "tourVideo");
            addAction(e, 63, "tourVideo");
        }) << none << none;
        // The target of type 7 is not an element id and is not looked up.
        QTest::newRow("action-without-element-target") << Build([](SkinModel2 &d) {
            addAction(add(d.root, SkinKind::Text, "subject"), 7, "https://example.org");
        }) << none << none;
        // An empty target means that nothing is set, so it is not reported as unknown.
        QTest::newRow("empty-target-and-variable") << Build([](SkinModel2 &d) {
            addAction(add(d.root, SkinKind::Text, "subject"), 35, "");
        }) << none << none;
        // The variable attached to an action is checked apart from its target and has its own
        // code, 3, whatever the action's type.
        QTest::newRow("action-variable-missing") << Build([](SkinModel2 &d) {
            addAction(add(d.root, SkinKind::Text, "subject"), 7, "", "ghost");
        }) << QList<int>{3} << none;
        QTest::newRow("action-variable-present") << Build([](SkinModel2 &d) {
            addVariable(d, "ghost");
            addAction(add(d.root, SkinKind::Text, "subject"), 7, "", "ghost");
        }) << none << none;
        // Two unknown variables in one filter still give code 4 a single time.
        QTest::newRow("filter-variable-missing") << Build([](SkinModel2 &d) {
            const SkinElementSPtr e = add(d.root, SkinKind::Text, "subject");
            addFilter(addAction(e, 7, ""), e, {{TriggerVariable, "ghost"}, {TriggerVariable, "ghost2"}});
        }) << QList<int>{4} << none;
        // Neither condition counts: the first has a trigger that is not about variables, the
        // second names no variable.
        QTest::newRow("filter-other-trigger-not-checked") << Build([](SkinModel2 &d) {
            const SkinElementSPtr e = add(d.root, SkinKind::Text, "subject");
            addFilter(addAction(e, 7, ""), e, {{0, "ghost"}, {TriggerVariable, ""}});
        }) << none << none;
        // Both conditions are bad, but the code and the property are recorded once each.
        QTest::newRow("logic-block-two-bad-conditions-once") << Build([](SkinModel2 &d) {
            const SkinElementSPtr e = add(d.root, SkinKind::Text, "subject");
            addLogicBlock(e, SkinLogicProperty::Visible, {{TriggerVariable, "a"}, {TriggerVariable, "b"}});
        }) << QList<int>{5} << QList<int>{SkinLogicProperty::Visible};
        // Code 5 appears once for the element, while the properties tell which blocks are
        // affected. Angle is left out because its variable exists, and Text is listed because one
        // bad condition among good ones is enough.
        QTest::newRow("logic-blocks-list-each-property") << Build([](SkinModel2 &d) {
            const SkinElementSPtr e = add(d.root, SkinKind::Text, "subject");
            addVariable(d, "ok");
            addLogicBlock(e, SkinLogicProperty::Alpha, {{TriggerVariable, "gone"}});
            addLogicBlock(e, SkinLogicProperty::Angle, {{TriggerVariable, "ok"}});
            addLogicBlock(e, SkinLogicProperty::Text, {{TriggerVariable, "ok"}, {TriggerVariable, "gone"}});
        }) << QList<int>{5} << QList<int>{SkinLogicProperty::Alpha, SkinLogicProperty::Text};
        // Clone ids are compared literally. Read as a pattern, "#x" would find the container "x";
        // here it must give code 6 instead.
        QTest::newRow("marker-clone-hash-id-not-a-pattern") << Build([](SkinModel2 &d) {
            add(d.root, SkinKind::Container, "x");
            add<SkinElementMarker>(d.root, SkinKind::Mark, "subject")->normalCloneId = "#x";
        }) << QList<int>{6} << none;
        QTest::newRow("marker-clone-hash-id-exact") << Build([](SkinModel2 &d) {
            add(d.root, SkinKind::Container, "#x");
            add<SkinElementMarker>(d.root, SkinKind::Mark, "subject")->normalCloneId = "#x";
        }) << none << none;
        // The normal clone exists, so code 6 stays away and the active clone alone is reported,
        // with code 7.
        QTest::newRow("marker-active-clone-missing") << Build([](SkinModel2 &d) {
            const auto marker = add<SkinElementMarker>(d.root, SkinKind::Mark, "subject");
            add(d.root, SkinKind::Container, "normal");
            marker->normalCloneId = "normal";
            marker->activeCloneId = "active";
        }) << QList<int>{7} << none;
        QTest::newRow("map-marker-clone-missing") << Build([](SkinModel2 &d) {
            add<SkinElementMap>(d.root, SkinKind::Map, "subject")->mapMarkerCloneId = "pin";
        }) << QList<int>{8} << none;
        // File and poster are checked separately, the file first, which fixes the order of 9 and
        // 10 in the list.
        QTest::newRow("video-file-and-poster-missing") << Build([](SkinModel2 &d) {
            const auto video = add<SkinElementVideo>(d.root, SkinKind::Video, "subject");
            video->fileOrUrl = "/no/such/folder/clip.mp4";
            video->posterFile = "/no/such/folder/poster.jpg";
        }) << QList<int>{9, 10} << none;
        QTest::newRow("video-files-present") << Build([](SkinModel2 &d) {
            const auto video = add<SkinElementVideo>(d.root, SkinKind::Video, "subject");
            video->fileOrUrl = g_existingFile;
            video->posterFile = g_existingFile;
        }) << none << none;
        // The same path as in the row that expects code 9. With videoType 1 it is taken as a URL
        // and the disk is not consulted.
        QTest::newRow("video-url-with-missing-file") << Build([](SkinModel2 &d) {
            const auto video = add<SkinElementVideo>(d.root, SkinKind::Video, "subject");
            video->videoType = 1;
            video->fileOrUrl = "/no/such/folder/clip.mp4";
        }) << none << none;
        // Without a file the tour asked for its media folder.
        QTest::newRow("video-file-empty-path") << Build([](SkinModel2 &d) {
            // The path keeps its initial empty value, which has a code of its own: 12 for no file
            // set, as against 9 for a file that is not there.
            add<SkinElementVideo>(d.root, SkinKind::Video, "subject");
        }) << QList<int>{12} << none;
        QTest::newRow("video-url-empty-not-checked") << Build([](SkinModel2 &d) {
            add<SkinElementVideo>(d.root, SkinKind::Video, "subject")->videoType = 1;
        }) << none << none;
        // With no node id and no cloner or template around it, the image has no node to show,
        // which gives code 13.
        QTest::newRow("node-image-without-node") << Build([](SkinModel2 &d) {
            add<SkinElementNodeImage>(d.root, SkinKind::NodeImage, "subject");
        }) << QList<int>{13} << none;
        QTest::newRow("node-image-with-node") << Build([](SkinModel2 &d) {
            add<SkinElementNodeImage>(d.root, SkinKind::NodeImage, "subject")->nodeImageNodeId = "{n1}";
        }) << none << none;
        // Inside a cloner the node comes from the clone, so an empty node id is fine there. The
        // next row shows the same for a hotspot template.
        QTest::newRow("node-image-in-cloner-takes-the-cloned-node") << Build([](SkinModel2 &d) {
            add<SkinElementNodeImage>(add(d.root, SkinKind::Cloner, "menu"), SkinKind::NodeImage, "subject");
        }) << none << none;
        QTest::newRow("node-image-in-hotspot-template") << Build([](SkinModel2 &d) {
            add<SkinElementNodeImage>(add(d.root, SkinKind::Hotspot, "ht_node"), SkinKind::NodeImage, "subject");
        }) << none << none;
        QTest::newRow("pdf-missing") << Build([](SkinModel2 &d) {
            add<SkinElementPdf>(d.root, SkinKind::Pdf, "subject")->pdfFile = "/no/such/folder/doc.pdf";
        }) << QList<int>{11} << none;
        // The second "subject" causes code 0, found before the actions are looked at. The first
        // action adds 3 for its variable and the second adds 1 for its target. The third has both
        // faults, but both codes are already listed.
        QTest::newRow("codes-in-found-order-once-each") << Build([](SkinModel2 &d) {
            const SkinElementSPtr e = add(d.root, SkinKind::Text, "subject");
            add(d.root, SkinKind::Text, "subject");
            addAction(e, 7, "", "ghost");
            addAction(e, 35, "nothere");
            addAction(e, 36, "nothere2", "ghost");
        }) << QList<int>{0, 3, 1} << none;
    }

    void elementWarnings()
    {
        QFETCH(Build, build);
        QFETCH(QList<int>, codes);
        QFETCH(QList<int>, logicProperties);
        const SkinModel2SPtr d = newDocument();
        build(*d);
        // The builders alone record nothing; the maps are filled by this call.
        d->updateElementWarnings();
        const SkinElementSPtr e = subject(*d);
        QVERIFY(e);
        // value() gives an empty list both for a missing entry and for an empty one, so the
        // contains() checks further down are needed to tell the two apart.
        QCOMPARE(d->elementWarnings.value(e), codes);
        QCOMPARE(d->logicBlockWarnings.value(e), logicProperties);
        // An element without problems has no entry at all.
        QCOMPARE(d->elementWarnings.contains(e), !codes.isEmpty());
        QCOMPARE(d->logicBlockWarnings.contains(e), !logicProperties.isEmpty());
    }

    void singleTargetQuestions()
    {
        const SkinModel2SPtr d = newDocument();
        const SkinElementSPtr e = add(d->root, SkinKind::Text, "btnPlay");
        // The pattern finds the id of the very element that carries the action, "btnPlay", so the
        // target is valid without another element.
        const SkinElementActionSPtr show = addAction(e, 35, "#^btn");
        const SkinElementActionSPtr url = addAction(e, 7, "somewhere");
        QCOMPARE(SkinModel2::actionTargetId(show.data()), QStringLiteral("#^btn"));
        // An action whose target is not an element gives an empty id, and isActionTargetValid
        // accepts it for that reason.
        QCOMPARE(SkinModel2::actionTargetId(url.data()), QString());
        QVERIFY(d->isActionTargetValid(show.data()));
        QVERIFY(d->isActionTargetValid(url.data()));
        // Changed in place with no update in between: the question is answered from the current
        // target and not from recorded warnings.
        show->actionTarget = QStringLiteral("#^menu");
        QVERIFY(!d->isActionTargetValid(show.data()));
        // A null element is answered with true, so callers need no check of their own.
        QVERIFY(d->isElementIdUnique(SkinElementSPtr()));
    }

    void variableWarnings_data()
    {
        QTest::addColumn<Conditions>("conditions");
        QTest::addColumn<bool>("warned");
        QTest::newRow("missing-variable") << Conditions{{TriggerVariable, "ghost"}} << true;
        // "other" is the plain variable that the test adds, so the name can be resolved.
        QTest::newRow("existing-variable") << Conditions{{TriggerVariable, "other"}} << false;
        QTest::newRow("empty-name") << Conditions{{TriggerVariable, ""}} << false;
        QTest::newRow("other-trigger") << Conditions{{3, "ghost"}} << false;
        QTest::newRow("two-bad-conditions-once")
            << Conditions{{TriggerVariable, "ghost"}, {TriggerVariable, "ghost2"}} << true;
    }

    void variableWarnings()
    {
        QFETCH(Conditions, conditions);
        QFETCH(bool, warned);
        const SkinModel2SPtr d = newDocument();
        // Has no logic block, so it must not get an entry even when the other variable is
        // reported.
        SkinVariable *plain = addVariable(*d, "other");
        SkinVariable *v = addVariable(*d, "computed");
        // The block must exist before the expression, which is built from its pointer. It is made
        // for the variable itself and takes no property, unlike the block of an element.
        v->logicBlock.reset(new SkinElementLogicBlock(v));
        SkinElementLogicExpressionSPtr expression(
            new SkinElementLogicExpression(v->logicBlock.data(), SkinLogicProperty::Variable));
        addConditions(expression, conditions);
        v->logicBlock->appendExpression(expression);

        d->updateVariableWarnings();
        // Variables use the same number, 5, as elements do for a bad logic block, but in a map of
        // their own.
        QCOMPARE(d->variableWarnings.value(v), warned ? QList<int>{5} : QList<int>{});
        QVERIFY(!d->variableWarnings.contains(plain));
        // In this document only a variable can be at fault, so the result shows that hasWarnings
        // takes the variable map into account.
        QCOMPARE(d->hasWarnings(), warned);
        // Element warnings are a separate update.
        QVERIFY(d->elementWarnings.isEmpty());
    }

    void warningTexts_data()
    {
        QTest::addColumn<bool>("variable");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("element-0") << false << 0 << "The ID of this element is not unique.";
        // The texts do not tell 2, an unknown variable as target, from 3, an unknown variable
        // attached to the action. The codes stay separate all the same.
        QTest::newRow("element-2-and-3-share-a-text") << false << 2 << "This element contains actions with invalid variables.";
        QTest::newRow("element-3") << false << 3 << "This element contains actions with invalid variables.";
        QTest::newRow("element-11") << false << 11 << "The PDF file does not exist.";
        QTest::newRow("element-12") << false << 12 << "No video file is set.";
        QTest::newRow("element-13") << false << 13 << "This node image shows no node of the tour.";
        // The first number after the known element codes. A code without a text gives an empty
        // string.
        QTest::newRow("element-unknown") << false << 14 << "";
        QTest::newRow("variable-5") << true << 5 << "This variable has a logic block with invalid variables.";
        // 0 is a valid code for elements but not for variables, so the two lookups must not share
        // their texts.
        QTest::newRow("variable-unknown") << true << 0 << "";
    }

    void warningTexts()
    {
        QFETCH(bool, variable);
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(variable ? SkinModel2::variableWarningText(code) : SkinModel2::elementWarningText(code), text);
    }

    void recordsKeepCodesOnce()
    {
        const SkinModel2SPtr d = newDocument();
        const SkinElementSPtr e = add(d->root, SkinKind::Text, "e");
        d->addWarning(e, 5, 3);
        d->addWarning(e, 5, 3);
        // The third argument matters for code 5 alone: the 100 passed along with code 1 does not
        // turn up among the properties.
        d->addWarning(e, 1, 100);
        // Code 5 is already listed and is not added again, but property 7 is new and is. This
        // leaves the codes 5, 1 and the properties 3, 7.
        d->addWarning(e, 5, 7);
        QCOMPARE(d->elementWarnings.value(e), (QList<int>{5, 1}));
        QCOMPARE(d->logicBlockWarnings.value(e), (QList<int>{3, 7}));
        d->clearWarnings();
        QVERIFY(!d->hasWarnings());
    }

    // A saved skin with three problems, opened as output generation opens it,
    // mended in the file and opened again.
    void savedSkinCheckedMendedAndReopened()
    {
        const QString file = m_dir.filePath(QStringLiteral("tour.fhsk"));
        // Just a path at this point. The file is created later in the test, so the first load
        // finds no video there.
        const QString video = m_dir.filePath(QStringLiteral("intro.mp4"));
        {
            const SkinModel2SPtr author = newDocument();
            add(author->root, SkinKind::Text, "title");
            add(author->root, SkinKind::Text, "title");
            const SkinElementSPtr button = add(author->root, SkinKind::Button, "play");
            // No element with this id exists in the saved skin; it is added when the skin is
            // mended.
            addAction(button, 35, "menuPanel");
            add<SkinElementVideo>(author->root, SkinKind::Video, "intro")->fileOrUrl = video;
            QCOMPARE(author->save(file, true), 0);
        }

        const SkinModel2SPtr reader = newDocument();
        QSignalSpy spy(reader.data(), &SkinModel2::changed);
        // The warnings are read straight after this call, with no update in between, so loading a
        // skin has to check it as well.
        QCOMPARE(reader->loadSkin(file, false), 0);
        QCOMPARE(spy.count(), 1); // the reset of the active element, nothing after loading
        // Three problems on four elements, because both titles are reported for the shared id.
        QCOMPARE(reader->elementWarnings.size(), 4);
        QCOMPARE(reader->root->children.at(0)->id, QStringLiteral("title"));
        QCOMPARE(reader->elementWarnings.value(reader->root->children.at(0)), QList<int>{0});
        QCOMPARE(reader->elementWarnings.value(reader->root->children.at(1)), QList<int>{0});
        QCOMPARE(reader->elementWarnings.value(reader->root->findById("play", false)), QList<int>{1});
        QCOMPARE(reader->elementWarnings.value(reader->root->findById("intro", false)), QList<int>{9});

        // Mend the file: rename the copy, add the target, provide the video.
        reader->root->children.at(1)->id = QStringLiteral("subtitle");
        // Its id is the target of the button's action, which makes that action valid.
        add(reader->root, SkinKind::Container, "menuPanel");
        QFile media(video);
        QVERIFY(media.open(QIODevice::WriteOnly));
        media.write("m");
        // Closing writes the byte out, and from here on the file exists for the next check.
        media.close();
        // Overwrites the same file, so the third document reads the mended skin.
        QCOMPARE(reader->save(file, false), 0);

        // A fresh document has no warnings left over, so the empty maps below can only come from
        // checking the mended file.
        const SkinModel2SPtr again = newDocument();
        QCOMPARE(again->loadSkin(file, false), 0);
        QVERIFY(again->elementWarnings.isEmpty());
        QVERIFY(again->logicBlockWarnings.isEmpty());
        // The maps are tested one by one as well as through hasWarnings, so a failure shows which
        // kind of warning is left.
        QVERIFY(again->variableWarnings.isEmpty());
        QVERIFY(!again->hasWarnings());
    }

    // A variable's logic naming a variable that the file lacks is found on load.
    void loadFindsVariableWarnings()
    {
        const QString file = m_dir.filePath(QStringLiteral("variables.fhsk"));
        {
            const SkinModel2SPtr author = newDocument();
            SkinVariable *v = addVariable(*author, "computed");
            v->logicBlock.reset(new SkinElementLogicBlock(v));
            SkinElementLogicExpressionSPtr expression(
                new SkinElementLogicExpression(v->logicBlock.data(), SkinLogicProperty::Variable));
            // No variable called "ghost" is added, so the name is already unresolved when the skin
            // is saved and must come through the file unchanged to be found.
            addConditions(expression, {{TriggerVariable, "ghost"}});
            v->logicBlock->appendExpression(expression);
            QCOMPARE(author->save(file, false), 0);
        }
        const SkinModel2SPtr reader = newDocument();
        QCOMPARE(reader->loadSkin(file, false), 0);
        QCOMPARE(reader->variableWarnings.size(), 1);
        // The loaded document has variable objects of its own, so the pointer used while writing
        // cannot serve as a key. The entry is taken from the map and recognised by its name.
        QCOMPARE(reader->variableWarnings.firstKey()->name, QStringLiteral("computed"));
        QCOMPARE(reader->variableWarnings.first(), QList<int>{5});
    }
};

// A QCoreApplication is enough for these checks, so the tests run without a display. The generated
// moc source follows because the test class is declared in this file.
QTEST_GUILESS_MAIN(tst_SkinWarnings)
#include "tst_skinwarnings.moc"
