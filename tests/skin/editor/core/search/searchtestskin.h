/*
 * Small builder functions create actions, filters, conditions, logic blocks and variables and
 * append them to the object they are given, and the constructor of Fixture calls them to fill a
 * new document. Tests then run a search or a replace on that document and read single values back
 * as strings through field(), which looks things up by their current id or name. The order of
 * construction matters: action numbers in paths are list positions, and expected hits and joined
 * condition strings follow the order of the lists. Changing a text, adding an action in between or
 * moving an element therefore changes what the tests expect.
 */
#pragma once
// One skin that holds every field the search looks at, with its document and
// controller, and a reader of those fields by a short path, so tests can
// state what a search lists and what a replace leaves behind.

#include "../../../model/document/skindocumenttestsupport.h"

#include "fhskincontroller.h"
#include "skinelementaction.h"
#include "skinelementbutton.h"
#include "skinelementcloner.h"
#include "skinelementcode.h"
#include "skinelementexternal.h"
#include "skinelementimage.h"
#include "skinelementlogicblock.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinelementmap.h"
#include "skinelementmarker.h"
#include "skinelementpdf.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementtext.h"
#include "skinelementvideo.h"
#include "skinvariable.h"
#include "skinvocabulary.h"

#include <QStringList>

namespace SearchTest {

// These are the plain integers stored in actionSource, actionType and logicTrigger. The expected
// labels in the search tests show how they come out as text: source 3 as "Mouse Click", types 1
// and 2 as "Pan Left" and "Pan Right", 7 as "Go to URL", 45 as "Set Value" and 62 as "Set Variable
// Value".
constexpr int SourceClick = 3;
constexpr int TypePanLeft = 1;
constexpr int TypePanRight = 2;
constexpr int TypeGoToUrl = 7;
constexpr int TypeSetValue = 45;
constexpr int TypeSetVariableValue = 62;
// In labels trigger 14 reads "Tags" and 18 reads "Variable". The tag search looks at the compare
// value of the first, the variable search at the variable name of the second.
constexpr int TriggerTags = 14;
constexpr int TriggerVariable = 18;

// Appends a mouse click action and returns it so that a filter can be hung on it. Its position in
// e->actions is the number that field() paths and SearchResult::actionIndex refer to, so new
// actions belong at the end of an element's list.
inline SkinElementActionSPtr addAction(const SkinElementSPtr &e, int type, const QString &target,
                                       const QString &value = QString(), const QString &value2 = QString(),
                                       const QString &variable = QString())
{
    SkinElementActionSPtr a(new SkinElementAction(e));
    a->actionSource = SourceClick;
    a->actionType = type;
    a->actionTarget = target;
    a->actionValue = value;
    a->actionValue2 = value2;
    a->actionVariableName = variable;
    e->actions.append(a);
    return a;
}

// Works for filter expressions and logic block expressions alike. A tag condition passes an empty
// variable name, which conditions() later prints as "=tagA".
inline void addCondition(const SkinElementLogicExpressionSPtr &x, int trigger, const QString &variable,
                         const QString &compare)
{
    SkinElementLogicConditionSPtr c(new SkinElementLogicCondition(x));
    c->logicTrigger = trigger;
    c->variableName = variable;
    c->compareValue = compare;
    x->appendCondition(c);
}

inline SkinElementLogicExpressionSPtr addFilter(const SkinElementActionSPtr &a, const SkinElementSPtr &e)
{
    // The expression receives the address of the very list it is appended to on the next line, so
    // both lines must name the same action.
    SkinElementLogicExpressionSPtr x(new SkinElementLogicExpression(&a->filterExpressions, e));
    a->filterExpressions.append(x);
    return x;
}

inline SkinElementLogicExpressionSPtr addExpression(const SkinElementLogicBlockSPtr &b, const QString &newValue)
{
    // The expression takes the property from its block, so a caller sets it once, in addBlock() or
    // through the block's constructor.
    SkinElementLogicExpressionSPtr x(new SkinElementLogicExpression(b.data(), b->logicProperty));
    x->newValue = newValue;
    b->appendExpression(x);
    return x;
}

// The block is appended to the element, yet field() finds it again by its property number and not
// by its position.
inline SkinElementLogicBlockSPtr addBlock(const SkinElementSPtr &e, int property)
{
    SkinElementLogicBlockSPtr b(new SkinElementLogicBlock(e, property));
    e->logicBlocks.append(b);
    return b;
}

// Puts the new variable at the end of d.variables, which is the order the variable search reports
// in. The returned pointer lets the caller attach a logic block afterwards.
inline SkinVariable *addVariable(SkinModel2 &d, const QString &name, int type, const QString &init,
                                 const QString &description = QString())
{
    auto *v = new SkinVariable;
    v->name = name;
    v->variableType = type;
    v->initValue = init;
    v->description = description;
    d.variables.append(v);
    return v;
}

// Tests build a new one for each data row, because replace and rename change the document in
// place.
struct Fixture {
    SkinModel2SPtr document = SkinDocTest::newDocument();
    // Members are initialised in the order they are declared, so document has to stay above
    // controller, whose constructor takes it.
    QSharedPointer<FhSkinController> controller{new FhSkinController(document, nullptr)};

    Fixture()
    {
        using SkinDocTest::add;
        skinVocabularyTables();
        const SkinElementSPtr root = document->root;
        auto title = add<SkinElementText>(root, SkinKind::Text, QStringLiteral("title"));
        // The word stands once inside a placeholder and once as plain text. Renaming the variable
        // to "points" must give "Welcome $(*points) score", while a search for values finds both.
        title->text = QStringLiteral("Welcome $(*score) score");
        // The line break lets the tests tell matching from labelling: "n T" matches because the
        // break counts as a blank, but the label drops the break and reads "MainTitle".
        title->notes = QStringLiteral("Main\nTitle");
        title->hotspotProxy = QStringLiteral("proxyA");
        title->cssClasses = QStringLiteral("big-title");
        title->cssStyles = QStringLiteral("color: red");
        title->cssStylesInner = QStringLiteral("margin: 2px");
        // Action 0 sets a value on the seek bar, and here the value is the id of another element,
        // so it follows when btnPlay is renamed.
        addAction(title, TypeSetValue, QStringLiteral("seek"), QStringLiteral("btnPlay"));
        addAction(title, TypeGoToUrl, QString(), QStringLiteral("https://example.org/tour"));
        // Action 2 starts its URL with a node reference. A value search for "tour" lists action 1
        // and passes over this one.
        addAction(title, TypeGoToUrl, QString(), QStringLiteral("{node1} tour"));
        // Action 3 keeps a variable name in its target, so it counts as a variable use and is left
        // out of the search for action targets.
        addAction(title, TypeSetVariableValue, QStringLiteral("score"), QString(), QStringLiteral("$(*score)+1"));
        // Action 4 gathers an element id as target, a placeholder in the value, a variable and a
        // filter, so one action yields hits of several kinds.
        const SkinElementActionSPtr pan = addAction(title, TypePanLeft, QStringLiteral("btnPlay"),
                                                    QStringLiteral("x $(*score)"), QString(), QStringLiteral("score"));
        const SkinElementLogicExpressionSPtr filter = addFilter(pan, title);
        // Two conditions share one variable. The usage search reports them as a single hit, and a
        // replace must still rename both.
        addCondition(filter, TriggerVariable, QStringLiteral("score"), QStringLiteral("high"));
        addCondition(filter, TriggerVariable, QStringLiteral("score"), QStringLiteral("low"));
        addCondition(filter, TriggerTags, QString(), QStringLiteral("tagA"));
        // Action 5 contains the id but is not equal to it. A search by part of the text lists it,
        // and an exact rename leaves "%btnPlay" alone.
        addAction(title, TypePanRight, QStringLiteral("%btnPlay"));
        // A replaced block goes last; the rewritten one already stands there.
        const SkinElementLogicBlockSPtr alpha = addBlock(title, SkinLogicProperty::Alpha);
        // Uses score2 so that an exact search for "score" has a longer name to reject. Tests read
        // this block as "block5".
        addCondition(addExpression(alpha, QStringLiteral("0.5")), TriggerVariable, QStringLiteral("score2"),
                     QStringLiteral("7"));
        // Tests read this one as "block10". The capital "Score" outside the placeholder must
        // survive a rename of the variable.
        const SkinElementLogicBlockSPtr textBlock = addBlock(title, SkinLogicProperty::Text);
        addCondition(addExpression(textBlock, QStringLiteral("Score: $(*score)")), TriggerVariable,
                     QStringLiteral("score"), QStringLiteral("5"));

        add(root, SkinKind::Seekbar, QStringLiteral("seek"));
        auto clone = add<SkinElementCloner>(root, SkinKind::Cloner, QStringLiteral("clone"));
        clone->clonerFilterTags = {QStringLiteral("tagA"), QStringLiteral("tagB")};
        // Entries have the form tag, title, description, split by bars. The second one has no
        // description, so once it is rebuilt it gains a closing bar: "t2|Old Title" with "New" for
        // "old" becomes "t2|New Title|".
        clone->clonerTableContent = {QStringLiteral("t1|My Title|Desc one"), QStringLiteral("t2|Old Title")};
        auto mark = add<SkinElementMarker>(root, SkinKind::Mark, QStringLiteral("mark"));
        // The two clone ids differ by a suffix, so an exact search for btnPlay finds the normal
        // one and a search for "btn" finds both.
        mark->normalCloneId = QStringLiteral("btnPlay");
        mark->activeCloneId = QStringLiteral("btnPlayActive");
        // The node field holds a tag here, which makes the marker a hit of the tag search.
        mark->nodeId = QStringLiteral("tagA");
        auto map = add<SkinElementMap>(root, SkinKind::Map, QStringLiteral("map"));
        map->mapMarkerCloneId = QStringLiteral("mark");
        auto ext = add<SkinElementExternal>(root, SkinKind::External, QStringLiteral("ext"));
        ext->url = QStringLiteral("https://example.org/$(*score)");
        auto pdf = add<SkinElementPdf>(root, SkinKind::Pdf, QStringLiteral("pdf"));
        pdf->pdfFile = QStringLiteral("docs/manual.pdf");
        // The same word in two cases gives two occurrences in one field, so replacing "bar" with
        // "Foo" must give "Foo-Foo".
        pdf->notes = QStringLiteral("Bar-bar");
        auto vid = add<SkinElementVideo>(root, SkinKind::Video, QStringLiteral("vid"));
        vid->videoType = 1;
        vid->fileOrUrl = QStringLiteral("https://example.org/movie.mp4");
        vid->posterFile = QStringLiteral("poster.jpg");
        auto code = add<SkinElementCode>(root, SkinKind::Code, QStringLiteral("code"));
        code->code = QStringLiteral("console.log('hello');");
        // "Set Value" on a text element: its value names no element.
        addAction(code, TypeSetValue, QStringLiteral("title"), QStringLiteral("btnPlay"));
        // The button is a child of the cloner and not of the root, so a breadth-first walk reaches
        // it after all the elements at the top level, and its hits come last.
        auto button = add<SkinElementButton>(clone, SkinKind::Button, QStringLiteral("btnPlay"));
        // The target has the same spelling as the button's own id but names a variable, so an
        // element rename must not touch it.
        addAction(button, TypeSetVariableValue, QStringLiteral("btnPlay"), QString(), QStringLiteral("0"));

        // score and score2 share the initial value "10" and differ in type. A search for "10"
        // lists score2 alone, since type 1 is skipped there.
        addVariable(*document, QStringLiteral("score"), 1, QStringLiteral("10"), QStringLiteral("the score"));
        addVariable(*document, QStringLiteral("score2"), 0, QStringLiteral("10"));
        SkinVariable *label = addVariable(*document, QStringLiteral("label"), 0, QString());
        // A variable's block is built from the variable itself, which sets the back pointer that
        // the "owner" path reads.
        label->logicBlock.reset(new SkinElementLogicBlock(label));
        const SkinElementLogicExpressionSPtr x = addExpression(label->logicBlock, QStringLiteral("Score is $(*score)"));
        addCondition(x, TriggerVariable, QStringLiteral("score"), QStringLiteral("1"));
        addCondition(x, TriggerVariable, QStringLiteral("score"), QStringLiteral("tour"));
        SkinVariable *level = addVariable(*document, QStringLiteral("level"), 0, QStringLiteral("0"));
        level->logicBlock.reset(new SkinElementLogicBlock(level));
        // The name "level" also occurs in its own block, in the variable "levelMax" and in the
        // value "level up". One replace therefore has to rename the variable and then still
        // rewrite the block that belongs to it.
        addCondition(addExpression(level->logicBlock, QStringLiteral("1")), TriggerVariable,
                     QStringLiteral("levelMax"), QStringLiteral("level up"));
        document->updateElementWarnings();
        document->updateVariableWarnings();
    }

    SkinElementSPtr byId(const QString &id) const { return document->root->findById(id, false); }
    QUndoStack *stack() const { return controller->undoStack(); }
};

// Flattens the conditions of several expressions into one string such as
// "score=high,score=low,=tagA". Boundaries between expressions are not visible in it, and no
// conditions give an empty string.
inline QString conditions(const QList<SkinElementLogicExpressionSPtr> &expressions)
{
    QStringList parts;
    for (const auto &x : expressions) {
        for (const auto &c : x->conditions)
            parts << c->variableName + QLatin1Char('=') + c->compareValue;
    }
    return parts.join(QLatin1Char(','));
}

inline QString newValues(const QList<SkinElementLogicExpressionSPtr> &expressions)
{
    QStringList parts;
    for (const auto &x : expressions)
        parts << x->newValue;
    return parts.join(QLatin1Char(','));
}

// "<id>.<field>", "<id>.action<i>.<field>", "<id>.block<property>.<values|conditions>",
// "var:<name>.<name|description|init|values|conditions|owner>"; "?" for a path that names nothing.
inline QString field(const SkinModel2 &d, const QString &path)
{
    // "title.action4.filter" splits into "title", "action4" and "filter". A path needs at least
    // two parts, and action and block paths need three, since the parts are indexed directly. Ids
    // and variable names must not contain a dot.
    const QStringList p = path.split(QLatin1Char('.'));
    if (p.first().startsWith(QLatin1String("var:"))) {
        // Skips the four characters of "var:" and looks the variable up by its present name, so
        // after a rename the path has to use the new name.
        const SkinVariable *v = d.findVariable(p.first().mid(4));
        if (!v)
            return QStringLiteral("?");
        if (p[1] == QLatin1String("name")) return v->name;
        if (p[1] == QLatin1String("description")) return v->description;
        if (p[1] == QLatin1String("init")) return v->initValue;
        // Name, description and initial value are answered above, so they can be read from a
        // variable that has no block.
        if (!v->logicBlock) return QStringLiteral("?");
        if (p[1] == QLatin1String("values")) return newValues(v->logicBlock->expressions);
        if (p[1] == QLatin1String("conditions")) return conditions(v->logicBlock->expressions);
        if (p[1] == QLatin1String("owner")) return v->logicBlock->variable ? v->logicBlock->variable->name : QString();
        return QStringLiteral("?");
    }
    const SkinElementSPtr e = d.root->findById(p.first(), false);
    if (!e)
        return QStringLiteral("?");
    const QString &f = p[1];
    if (f.startsWith(QLatin1String("action"))) {
        // The digits after "action" are a list index. QList::value() returns a null pointer for an
        // index outside the list, which the next line turns into "?".
        const SkinElementActionSPtr a = e->actions.value(f.mid(6).toInt());
        if (!a) return QStringLiteral("?");
        if (p[2] == QLatin1String("target")) return a->actionTarget;
        if (p[2] == QLatin1String("value")) return a->actionValue;
        if (p[2] == QLatin1String("value2")) return a->actionValue2;
        if (p[2] == QLatin1String("variable")) return a->actionVariableName;
        if (p[2] == QLatin1String("filter")) return conditions(a->filterExpressions);
        return QStringLiteral("?");
    }
    if (f.startsWith(QLatin1String("block"))) {
        // The digits after "block" are a property number, so "block5" is the alpha block even
        // though it is the first in the list.
        const SkinElementLogicBlockSPtr b = e->logicBlock(f.mid(5).toInt());
        if (!b) return QStringLiteral("?");
        // Anything other than "values" as the third part reads the conditions.
        return p[2] == QLatin1String("values") ? newValues(b->expressions) : conditions(b->expressions);
    }
    if (f == QLatin1String("id")) return e->id;
    if (f == QLatin1String("notes")) return e->notes;
    if (f == QLatin1String("cssStyles")) return e->cssStyles;
    // From here on the meaning of a field name depends on the element's type: "file" is pdfFile on
    // a PDF element and fileOrUrl on a video. A failed cast falls through to the next line and in
    // the end to "?".
    if (auto *t = dynamic_cast<const SkinElementText *>(e.data()); t && f == QLatin1String("text")) return t->text;
    if (auto *x = dynamic_cast<const SkinElementExternal *>(e.data()); x && f == QLatin1String("url")) return x->url;
    if (auto *x = dynamic_cast<const SkinElementPdf *>(e.data()); x && f == QLatin1String("file")) return x->pdfFile;
    if (auto *x = dynamic_cast<const SkinElementCode *>(e.data()); x && f == QLatin1String("code")) return x->code;
    if (auto *v = dynamic_cast<const SkinElementVideo *>(e.data())) {
        if (f == QLatin1String("file")) return v->fileOrUrl;
        if (f == QLatin1String("poster")) return v->posterFile;
    }
    if (auto *m = dynamic_cast<const SkinElementMarker *>(e.data())) {
        if (f == QLatin1String("node")) return m->nodeId;
        if (f == QLatin1String("normal")) return m->normalCloneId;
        if (f == QLatin1String("active")) return m->activeCloneId;
    }
    if (auto *m = dynamic_cast<const SkinElementMap *>(e.data()); m && f == QLatin1String("marker"))
        return m->mapMarkerCloneId;
    if (auto *c = dynamic_cast<const SkinElementCloner *>(e.data())) {
        // Both lists are joined with commas, so a test sees the order of the entries as well as
        // their text.
        if (f == QLatin1String("tags")) return c->clonerFilterTags.join(QLatin1Char(','));
        if (f == QLatin1String("table")) return c->clonerTableContent.join(QLatin1Char(','));
    }
    return QStringLiteral("?");
}

} // namespace SearchTest
