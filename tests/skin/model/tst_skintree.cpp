// The element tree: look-ups, naming for files, target resolution, scopes,
// tree rows, logic triggers, code headers and tag entries.

#include "skin.h"
#include "skinelementaction.h"
#include "skinelementcode.h"
#include "skinelementimage.h"
#include "skinelementlogicblock.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinelementmap.h"
#include "skinelementmarker.h"
#include "skinelementrectangle.h"
#include "skinelementtext.h"
#include "skinelementvideo.h"
#include "skinfunctions.h"
#include "skintestsupport.h"
#include "skinvariable.h"
#include "skinvocabulary.h"

#include <QtTest>

namespace {

using SkinTest::add;
using SkinTest::newSkin;

// A block with one expression per list of triggers, one condition per trigger.
SkinElementLogicBlockSPtr block(const SkinElementSPtr &element, const QList<QList<int>> &expressions,
                                const QString &variable = QString())
{
    // The property is fixed to Alpha, so two calls for one element give it two blocks with the
    // same property. logicQueries makes use of that.
    auto b = SkinElementLogicBlockSPtr::create(element, SkinLogicProperty::Alpha);
    for (const QList<int> &triggers : expressions) {
        auto expression = SkinElementLogicExpressionSPtr::create(b.data(), b->logicProperty);
        for (int t : triggers) {
            auto condition = SkinElementLogicConditionSPtr::create(expression);
            condition->logicTrigger = t;
            // All conditions get the same variable name. It is empty unless the caller passes one,
            // which matters just to the tests whose trigger looks at a variable.
            condition->variableName = variable;
            expression->appendCondition(condition);
        }
        b->appendExpression(expression);
    }
    // With a null element the block is attached nowhere and the returned pointer is its sole
    // owner. The test of a variable's own block uses this; in other calls the element's list
    // shares ownership.
    if (element)
        element->logicBlocks.append(b);
    return b;
}

// Turns elements into their ids in the same order, so that a failed comparison can be read and the
// order is tested along with the contents.
QStringList ids(const QList<SkinElementSPtr> &elements)
{
    QStringList result;
    for (const SkinElementSPtr &e : elements)
        result << e->id;
    return result;
}

} // namespace

// The class has no fields, so the tests share no state, and those that need a tree build a new
// one. Siblings stand in the order in which they are added, and many expectations depend on that
// order, so moving an add call can change a result.
class tst_SkinTree : public QObject
{
    Q_OBJECT
private slots:
    // The tree holds a with a child b, then b, mybtn1, btn1 and btn below the root. Two elements
    // share the id b, so the path tells which one was found.
    void findByIdDepthFirstAndPatterns_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("pattern");
        QTest::addColumn<QString>("foundPath"); // ids from the root down, "" for none
        // The search finishes the subtree of a before it goes on to the next sibling, so the
        // deeper b wins over the one directly below the root.
        QTest::newRow("exact-depth-first-finds-grandchild") << "b" << false << "a/b";
        // mybtn1 comes earlier in the tree but is passed over, since a pattern has to match the
        // whole id. Of btn1 and btn, which both match, the first in tree order is returned.
        QTest::newRow("pattern-matches-btn1") << "btn.*" << true << "btn1";
        // The pattern allows at most one character after "bt", so btn1, with two, is passed over
        // although it comes before btn.
        QTest::newRow("pattern-matches-btn") << "bt.?" << true << "btn";
        QTest::newRow("pattern-whole-id-only") << "btn1" << true << "btn1";
        // The text occurs inside mybtn1, but not from its start, so a search that accepts partial
        // matches would fail here.
        QTest::newRow("pattern-not-inside-mybtn1") << "ybtn.*" << true << "";
        QTest::newRow("exact-is-case-sensitive") << "Btn" << false << "";
        // The bracket is never closed, so the expression is invalid. The result must be null, with
        // no fallback to comparing the text literally.
        QTest::newRow("invalid-pattern-matches-nothing") << "btn(" << true << "";
    }
    void findByIdDepthFirstAndPatterns()
    {
        QFETCH(QString, id);
        QFETCH(bool, pattern);
        QFETCH(QString, foundPath);
        const SkinSPtr skin = newSkin();
        const SkinElementSPtr a = add(skin->root, SkinKind::Container, QStringLiteral("a"));
        add(a, SkinKind::Text, QStringLiteral("b"));
        add(skin->root, SkinKind::Text, QStringLiteral("b"));
        add(skin->root, SkinKind::Button, QStringLiteral("mybtn1"));
        add(skin->root, SkinKind::Button, QStringLiteral("btn1"));
        add(skin->root, SkinKind::Button, QStringLiteral("btn"));
        const SkinElementSPtr found = skin->root->findById(id, pattern);
        QString path;
        // Climbs from the hit to the root and puts each id in front, which gives "a/b" for the
        // nested b. A null result skips the loop and leaves the path empty, as the table expects
        // for no match.
        for (SkinElementSPtr e = found; e && e != skin->root; e = e->parentElement())
            path.prepend(path.isEmpty() ? e->id : e->id + QLatin1Char('/'));
        QCOMPARE(path, foundPath);
    }

    void patternExamples()
    {
        // 'btn.*' matches 'btn1' and 'btn' but not 'mybtn1'.
        for (const char *name : {"mybtn1", "btn1", "btn"}) {
            // Each id gets a tree of its own. In a shared tree the first match would end the
            // search and say nothing about the others.
            const SkinSPtr single = newSkin();
            add(single->root, SkinKind::Button, QString::fromLatin1(name));
            const bool found = !single->root->findById(QStringLiteral("btn.*"), true).isNull();
            // qstrcmp gives 0 for equal strings, so the expected value is false for mybtn1 and
            // true for the other two.
            QCOMPARE(found, qstrcmp(name, "mybtn1") != 0);
        }
    }

    // The rows show how an id turns into a name: letters become lower case, a blank becomes an
    // underscore, runs of underscores shrink to one, and characters outside ASCII letters, digits
    // and underscore are dropped.
    void fileBaseNameFromId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("baseName");
        // Lower case and the blank give "3d_view"; as a name may not start with a digit, an
        // underscore is put in front.
        QTest::newRow("blank-and-leading-digit") << "3D view" << "_3d_view";
        // An id with nothing left to use still needs a name, so it becomes a single underscore.
        // The row made up of non-ASCII characters alone ends the same way.
        QTest::newRow("empty-id") << "" << "_";
        // The two letters outside ASCII are removed, not replaced by a relative such as o or ss,
        // so five letters become three.
        QTest::newRow("accented-letters-dropped") << QString::fromUtf8("Größe") << "gre";
        QTest::newRow("double-underscore-collapses") << "a__b" << "a_b";
        QTest::newRow("only-non-ascii") << QString::fromUtf8("日本") << "_";
        QTest::newRow("punctuation-dropped") << "top-bar.v2" << "topbarv2";
    }
    // The skin holds one element besides the root, so no name can clash and the result is the bare
    // conversion without a number.
    void fileBaseNameFromId()
    {
        QFETCH(QString, id);
        QFETCH(QString, baseName);
        const SkinSPtr skin = newSkin();
        add(skin->root, SkinKind::Image, id);
        skin->assignFileBaseNames();
        QCOMPARE(skin->root->children.first()->fileBaseName, baseName);
    }

    void baseNamesAreUniqueInStackOrder()
    {
        // The later sibling is met first in the naming walk and keeps the plain name.
        const SkinSPtr skin = newSkin();
        // All three ids come down to "my_button" once case and blanks are evened out, so they
        // compete for the same name.
        const SkinElementSPtr first = add(skin->root, SkinKind::Image, QStringLiteral("My Button"));
        const SkinElementSPtr second = add(skin->root, SkinKind::Image, QStringLiteral("my_button"));
        const SkinElementSPtr third = add(skin->root, SkinKind::Image, QStringLiteral("MY BUTTON"));
        skin->assignFileBaseNames();
        // The numbers start at 0 and are added without a separator. The last sibling is named
        // first and keeps the plain form, the one before it gets 0 and the first gets 1.
        QCOMPARE(third->fileBaseName, QStringLiteral("my_button"));
        QCOMPARE(second->fileBaseName, QStringLiteral("my_button0"));
        QCOMPARE(first->fileBaseName, QStringLiteral("my_button1"));
        // The root is not given a file name of its own by this walk.
        QVERIFY(skin->root->fileBaseName.isEmpty());
    }

    // Ids that repeat, as a paste leaves them, and ids that look like the
    // names made for them: every name is the plain id, else the id followed
    // by the first number not taken, in the walk's order, however often the
    // id repeats.
    void repeatedIdsGetTheFirstFreeNames_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("one-id-five-times") << QStringList{"a", "a", "a", "a", "a"};
        // In tree order the names are a0, a, a1 and a2, because a0 is gone when the second a needs
        // a number. In stack order the three a elements come first and take a, a0 and a1, so the
        // element whose id is a0 ends up as a00.
        QTest::newRow("a-made-name-taken-first") << QStringList{"a0", "a", "a", "a"};
        // In tree order this gives a, a0, a00, a1, a01 and a000: a made name may be the plain name
        // of a later element, which must then look for a number itself.
        QTest::newRow("names-of-names") << QStringList{"a", "a", "a0", "a", "a0", "a00"};
        // The ids other than BOX1 all reduce to box. In tree order they take box, box0 and box1
        // first, so BOX1 finds its plain name used and becomes box10, and the last one gets box2.
        QTest::newRow("case-and-punctuation-meet") << QStringList{"Box", "box", "b-ox", "BOX1", "box"};
        QStringList many;
        // This makes 600 elements from 13 different ids. Made names also run into plain ones: a
        // repeated e1 first tries e10, which is itself an id in the list.
        for (int i = 0; i < 300; ++i)
            many << QStringLiteral("e%1").arg(i % 7) << QStringLiteral("e%1").arg(i % 13);
        QTest::newRow("many-repeats") << many;
    }
    // Compares the names that the skin gives with a simple model that starts its search from 0 for
    // each element. However the skin finds its numbers, it has to come to the same names.
    void repeatedIdsGetTheFirstFreeNames()
    {
        QFETCH(QStringList, ids);
        const SkinSPtr skin = newSkin();
        QList<SkinElementSPtr> elements;
        for (const QString &id : std::as_const(ids))
            elements << add(skin->root, SkinKind::Image, id);
        skin->assignFileBaseNames();
        // File names and code names are two separate sets of names: the same element may have a
        // different number in each, since the walks run in opposite directions.
        skin->assignCodeNames();
        // The rule, one search from 0 per element.
        const auto expected = [](const QList<SkinElementSPtr> &order) {
            QSet<QString> used;
            // The key is the element's address because the ids repeat and can't tell the elements
            // apart.
            QMap<SkinElement *, QString> names;
            for (const SkinElementSPtr &e : order) {
                // The leading colons are needed: this class has a test slot with the same name,
                // which would otherwise hide the free function. The id is put in lower case before
                // the call, so that Box and box share a base.
                const QString base = ::fileBaseNameFromId(e->id.toLower());
                QString name = base;
                // The plain base is tried first, then base0, base1 and so on until one is free.
                // The set is finite, so the loop ends.
                for (int n = 0; used.contains(name); ++n)
                    name = base + QString::number(n);
                used.insert(name);
                names.insert(e.data(), name);
            }
            return names;
        };
        // File names are given in stack order (the later sibling first), code names in tree order.
        QList<SkinElementSPtr> reversed(elements.crbegin(), elements.crend());
        // The model is run once for each direction. Using one order for both kinds of name would
        // give wrong numbers as soon as an id repeats.
        const QMap<SkinElement *, QString> files = expected(reversed);
        const QMap<SkinElement *, QString> code = expected(elements);
        for (const SkinElementSPtr &e : std::as_const(elements)) {
            QCOMPARE(e->fileBaseName, files.value(e.data()));
            QCOMPARE(e->codeName, code.value(e.data()));
        }
    }

    // A target is either a word for the element itself or its parent, in one of several spellings,
    // or an id. The root gets a mark of its own in the expected column because an empty string
    // already stands for no result.
    void resolveTargets_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("expected"); // "#root" for the root
        QTest::newRow("self") << "box" << "$self" << "box";
        QTest::newRow("self-underscore") << "box" << "_self" << "box";
        QTest::newRow("parent-of-top-level-is-root") << "box" << "_parent" << "#root";
        // The brackets and the dollar sign are just another spelling; the answer is the same kind
        // as for _parent in the row above.
        QTest::newRow("parent-bracketed") << "inner" << "$(parent)" << "box";
        // The id x exists twice, and other/x comes first in the tree. The one inside box must win,
        // because the starting element's own subtree is searched before anything around it.
        QTest::newRow("own-descendant-first") << "box" << "x" << "box/x";
        // Neither inner nor its parent box contains a y, so the search has to widen until it
        // reaches the subtree of other.
        QTest::newRow("then-sibling-subtrees") << "inner" << "y" << "other/y";
        QTest::newRow("unknown") << "box" << "nothing" << "";
    }
    void resolveTargets()
    {
        QFETCH(QString, from);
        QFETCH(QString, target);
        QFETCH(QString, expected);
        const SkinSPtr skin = newSkin();
        // The container named other is added before box on purpose for the table: a plain search
        // from the root would find its x first, which lets the row for box/x show that the search
        // really begins at the starting element.
        const SkinElementSPtr other = add(skin->root, SkinKind::Container, QStringLiteral("other"));
        add(other, SkinKind::Text, QStringLiteral("x"));
        add(other, SkinKind::Text, QStringLiteral("y"));
        const SkinElementSPtr box = add(skin->root, SkinKind::Container, QStringLiteral("box"));
        add(box, SkinKind::Text, QStringLiteral("inner"));
        add(box, SkinKind::Text, QStringLiteral("x"));
        const SkinElementSPtr start = skin->root->findById(from, false);
        const SkinElementSPtr found = start->resolveTargets(target, false);
        QString path;
        // The loop below stops at the root and would leave the path empty, just as for a null
        // result. Naming the root here keeps the two apart.
        if (found == skin->root)
            path = QStringLiteral("#root");
        for (SkinElementSPtr e = found; e && e != skin->root; e = e->parentElement())
            path.prepend(path.isEmpty() ? e->id : e->id + QLatin1Char('/'));
        QCOMPARE(path, expected);
    }

    // The root has no parent, so the word _parent can't be resolved as a keyword there. It is then
    // treated as an ordinary id: null as long as no element has it, and that element once one
    // exists.
    void rootParentTargetSearchesIds()
    {
        const SkinSPtr skin = newSkin();
        QVERIFY(skin->root->resolveTargets(QStringLiteral("_parent"), false).isNull());
        const SkinElementSPtr named = add(skin->root, SkinKind::Text, QStringLiteral("_parent"));
        QCOMPARE(skin->root->resolveTargets(QStringLiteral("_parent"), false), named);
    }

    // The tree is a, then b inside it, then two texts inside b, one with the id a again and one
    // without an id. This brings a repeated and an empty id into the same look-ups.
    void ancestryAndIds()
    {
        const SkinSPtr skin = newSkin();
        const SkinElementSPtr a = add(skin->root, SkinKind::Container, QStringLiteral("a"));
        const SkinElementSPtr b = add(a, SkinKind::Container, QStringLiteral("b"));
        const SkinElementSPtr c = add(b, SkinKind::Text, QStringLiteral("a"));
        add(b, SkinKind::Text, QString());
        // An element does not count as its own ancestor, so code that wants to rule out moving an
        // element into itself has to compare the two as well.
        QVERIFY(!a->isAncestorOf(a));
        QVERIFY(a->isAncestorOf(c));
        QVERIFY(!c->isAncestorOf(a));
        QStringList collected;
        skin->root->collectIds(collected);
        // Four elements give two ids: the second a is already in the list and the empty id is left
        // out.
        QCOMPARE(collected, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        // Goes from a raw pointer back to the shared pointer that owns the element, so the caller
        // need not create a second owner.
        QCOMPARE(skin->findElement(c.data()), c);
        // Unlike collectIds, this keeps the text without an id. The later sibling comes first in
        // the list, so the empty id stands before a.
        QCOMPARE(ids(skin->elementsOfKind(SkinKind::Text)), (QStringList{QString(), QStringLiteral("a")}));
    }

    // The search looks at the ancestors and keeps the one nearest the root, so leaf skips inner
    // and gets outer. The element itself does not count: outer is a cloner but has none above it,
    // hence null.
    void outermostClonerBelowRoot()
    {
        const SkinSPtr skin = newSkin();
        const SkinElementSPtr outer = add(skin->root, SkinKind::Cloner, QStringLiteral("outer"));
        const SkinElementSPtr inner = add(outer, SkinKind::Cloner, QStringLiteral("inner"));
        const SkinElementSPtr leaf = add(inner, SkinKind::Text, QStringLiteral("leaf"));
        QCOMPARE(leaf->outermostCloner(), outer);
        QCOMPARE(inner->outermostCloner(), outer);
        QVERIFY(outer->outermostCloner().isNull());
    }

    void treeChanges()
    {
        const SkinSPtr skin = newSkin();
        const SkinElementSPtr a = add(skin->root, SkinKind::Container, QStringLiteral("a"));
        const SkinElementSPtr b = add(skin->root, SkinKind::Text, QStringLiteral("b"));
        const SkinElementSPtr c = add(a, SkinKind::Text, QStringLiteral("c"));
        // Moving to the first place among the current siblings.
        b->setParent(skin->root, 0);
        QCOMPARE(ids(skin->root->children), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
        // Inserting an element that sits elsewhere takes it out of its former parent too, which is
        // why a must have no children afterwards. Left in both lists, c would be drawn and written
        // twice.
        skin->root->insertChildAt(1, c);
        QCOMPARE(ids(skin->root->children),
                 (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}));
        QVERIFY(a->children.isEmpty());
        QVERIFY(skin->root->removeDescendant(c));
        // The removed element survives through the local pointer, and its parent link is cleared,
        // so it can't climb back into the tree it has left.
        QVERIFY(c->parentElement().isNull());
        // The second call finds nothing to remove and reports that by returning false.
        QVERIFY(!skin->root->removeDescendant(c));
        // The mark goes to the element the call starts from as well as to those below it.
        skin->root->setMarkedRecursive(true);
        QVERIFY(a->marked && b->marked && skin->root->marked);
    }

    // The size, grid, children and variables are all moved away from their starting state before
    // the reset, so a field that reset leaves alone shows up.
    void resetGivesEmptyDesign()
    {
        const SkinSPtr skin = newSkin();
        add(skin->root, SkinKind::Text, QStringLiteral("t"));
        skin->setSize(800, 600);
        skin->grid = 8;
        skin->variables.append(new SkinVariable);
        skin->reset();
        QCOMPARE(skin->width, 640);
        QCOMPARE(skin->height, 480);
        QCOMPARE(skin->grid, 1);
        QVERIFY(skin->root->children.isEmpty());
        QVERIFY(skin->variables.isEmpty());
    }

    // A question mark in both result columns means that the function must leave its outputs as
    // they were.
    void codeHeaders_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("body");
        // A comment inside the header vanishes, but the blanks on either side of it stay, which
        // gives two blanks between a and c. The first closing mark ends the inner comment, not the
        // header.
        QTest::newRow("nested-comment-dropped") << "/*! a /* b */ c */ d" << " a  c " << " d";
        // The quote follows the inner comment directly. Dropping one character too many there
        // would break the JSON that the header carries.
        QTest::newRow("quote-after-nested-comment-kept")
            << "/*! {\"fhproperties\": /* note */\"x\"} */ run();" << " {\"fhproperties\": \"x\"} " << " run();";
        QTest::newRow("plain-header") << "/*!x*/y" << "x" << "y";
        // The inner comment is never closed, so the end of the header can't be told and the
        // outputs stay untouched. The next row has the same result for a header without an end.
        QTest::newRow("unclosed-nested-leaves-unchanged") << "/*! a /* b" << "?" << "?";
        QTest::newRow("unclosed-header-leaves-unchanged") << "/*! a" << "?" << "?";
    }
    void codeHeaders()
    {
        QFETCH(QString, code);
        QFETCH(QString, header);
        QFETCH(QString, body);
        // The outputs start with a mark that no result here contains. Empty strings could not show
        // whether the function left them alone or cleared them.
        QString h = QStringLiteral("?");
        QString b = QStringLiteral("?");
        splitCodeHeader(code, h, b);
        QCOMPARE(h, header);
        QCOMPARE(b, body);
    }

    // A code element's header can carry a style block and a JSON object. The test follows both out
    // of the same header, first for a single element and then for the whole skin.
    void codeStylesAndProperties()
    {
        const SkinSPtr skin = newSkin();
        // staticCast does no check at run time, so the kind given to add must be the one that
        // creates a SkinElementCode. The other casts after add in these tests depend on the same
        // match.
        const auto code = add(skin->root, SkinKind::Code, QStringLiteral("c1")).staticCast<SkinElementCode>();
        code->code = QStringLiteral("/*! <style>.a { color: 'red' }</style> {\"fhproperties\": {\"x\": 1}} */ run();");
        // Taken from a single element, the style keeps its single quotes. They are turned into
        // double quotes when the skin collects the styles, as the longer comparison below shows.
        QCOMPARE(extractCodeStyle(code->code), QStringLiteral(".a { color: 'red' }"));
        // The style block is cut out of the header and the blanks around the rest are trimmed,
        // which leaves the bare JSON object.
        QCOMPARE(code->propertiesJson(), QStringLiteral("{\"fhproperties\": {\"x\": 1}}"));
        // The start of the id is what makes this element pre-run code, so its style for .b must be
        // missing from the collected text.
        const auto hidden = add(skin->root, SkinKind::Code, QStringLiteral("_pre_x")).staticCast<SkinElementCode>();
        hidden->code = QStringLiteral("/*!<style>.b{}</style>*/");
        const auto open = add(skin->root, SkinKind::Code, QStringLiteral("c2")).staticCast<SkinElementCode>();
        // The style tag is not closed, so the style runs to the end of the header. Line breaks and
        // runs of blanks shrink to single blanks, which turns it into ".c {}".
        open->code = QStringLiteral("/*!<style>\n .c\n{}  */");
        // Pre-run code is left out of HTML5 output, so are its styles.
        QCOMPARE(skin->codeElementStyles(), QStringLiteral(".c {} .a { color: \"red\" }"));
        const auto plain = add(skin->root, SkinKind::Code, QStringLiteral("c3")).staticCast<SkinElementCode>();
        // This is an ordinary comment without the exclamation mark. It is no header, so the word
        // inside it must not be taken for properties.
        plain->code = QStringLiteral("/* \"fhproperties\" {} */");
        QVERIFY(plain->propertiesJson().isEmpty());
    }

    // An entry is split at its first two bars at most. Without a bar the tag doubles as the title,
    // and the description stays empty until there is a second bar.
    void clonerTagEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::newRow("no-bar") << "tag" << "tag" << "tag" << "";
        QTest::newRow("one-bar") << "tag|title" << "tag" << "title" << "";
        // Bars after the second belong to the description, so "more|text" comes through whole.
        QTest::newRow("two-bars") << "tag|title|more|text" << "tag" << "title" << "more|text";
    }
    void clonerTagEntries()
    {
        QFETCH(QString, entry);
        // QTEST compares with the column of that name in the current row, so these columns need no
        // QFETCH. The column name has to match the table exactly, or the test stops with an error.
        QTEST(clonerTagEntryTag(entry), "tag");
        QTEST(clonerTagEntryTitle(entry), "title");
        QTEST(clonerTagEntryDescription(entry), "description");
    }

    // A service counts as used when a video of its type is driven by actions: either the video has
    // an action of its own with a fitting source, or another element aims a fitting action at it.
    // Being present in the skin is not enough.
    void videoServices_data()
    {
        QTest::addColumn<int>("videoType");
        QTest::addColumn<int>("ownSource");   // -1: no action of its own
        QTest::addColumn<int>("buttonAction"); // -1: no action on the button
        QTest::addColumn<bool>("youTube");
        QTest::addColumn<bool>("vimeo");
        QTest::newRow("youtube-target-of-playsound") << 2 << -1 << 46 << true << false;
        QTest::newRow("youtube-without-actions") << 2 << -1 << -1 << false << false;
        QTest::newRow("youtube-own-media-ended") << 2 << 21 << -1 << true << false;
        // An action of the video's own does not count just by being there. Source 3 gives false,
        // where source 21 in the row above gives true.
        QTest::newRow("youtube-own-click-only") << 2 << 3 << -1 << false << false;
        QTest::newRow("vimeo-target-of-seek") << 3 << -1 << 51 << false << true;
        // Type 0 belongs to neither service, so both flags stay false even with actions on both
        // sides.
        QTest::newRow("file-video-never") << 0 << 17 << 46 << false << false;
        // The button does aim at the video, but action type 35 does not call for the service,
        // where 46 and 51 in the rows above do.
        QTest::newRow("youtube-target-of-show") << 2 << -1 << 35 << false << false;
    }
    void videoServices()
    {
        QFETCH(int, videoType);
        QFETCH(int, ownSource);
        QFETCH(int, buttonAction);
        const SkinSPtr skin = newSkin();
        const auto video = add(skin->root, SkinKind::Video, QStringLiteral("intro")).staticCast<SkinElementVideo>();
        video->videoType = videoType;
        if (ownSource >= 0) {
            auto action = SkinElementActionSPtr::create(video);
            // Type 35 is the one that does not count when it comes from the button, so the result
            // of the rows with an own action rests on the source alone.
            action->actionType = 35;
            action->actionSource = ownSource;
            video->actions.append(action);
        }
        const SkinElementSPtr button = add(skin->root, SkinKind::Button, QStringLiteral("play"));
        if (buttonAction >= 0) {
            auto action = SkinElementActionSPtr::create(button);
            action->actionType = buttonAction;
            // The target is given as an id and has to be resolved to the video, so it must match
            // the name used when the video was added.
            action->actionTarget = QStringLiteral("intro");
            button->actions.append(action);
        }
        // Both flags are cleared before the call, so a true value afterwards can come from nowhere
        // else.
        bool youTube = false;
        bool vimeo = false;
        skin->videoServicesUsed(youTube, vimeo, SkinElementSPtr());
        QTEST(youTube, "youTube");
        QTEST(vimeo, "vimeo");
    }

    void cloneTemplatesIgnoreEmptyIds()
    {
        // A marker that names no template must not make an element without
        // id a template (it would vanish from the generated element code).
        const SkinSPtr skin = newSkin();
        const SkinElementSPtr unnamed = add(skin->root, SkinKind::Text, QString());
        const SkinElementSPtr normal = add(skin->root, SkinKind::Text, QStringLiteral("pin"));
        const auto marker = add(skin->root, SkinKind::Mark, QStringLiteral("m")).staticCast<SkinElementMarker>();
        marker->normalCloneId = QStringLiteral("pin");
        // This map names no marker template. Its empty name must not match the text without an id
        // any more than a marker's may.
        const auto map = add(skin->root, SkinKind::Map, QStringLiteral("map")).staticCast<SkinElementMap>();
        Q_UNUSED(map);
        // Writes the result into the isCloneTemplate flag of each element, while cloneTemplates
        // returns the templates as a set. The two have to agree, so both are checked.
        skin->markMarkerTemplates();
        QCOMPARE(skin->cloneTemplates(), QSet<SkinElementSPtr>{normal});
        QVERIFY(normal->isCloneTemplate);
        QVERIFY(!unnamed->isCloneTemplate);
        marker->normalCloneId.clear();
        // The flags are a snapshot: clearing the id changes nothing by itself. Running the marking
        // again must also take back flags from the run before, not just add new ones.
        skin->markMarkerTemplates();
        QVERIFY(!normal->isCloneTemplate);
    }

    void mapsNameCloneTemplatesToo()
    {
        // A map's marker template counts like a marker's, resolved from the
        // map: its own subtree first.
        const SkinSPtr skin = newSkin();
        // This one comes first in the tree, so a search that started at the root would pick it
        // instead of the element inside the map.
        const SkinElementSPtr far = add(skin->root, SkinKind::Container, QStringLiteral("pin"));
        const auto map = add(skin->root, SkinKind::Map, QStringLiteral("map")).staticCast<SkinElementMap>();
        const SkinElementSPtr near = add(map, SkinKind::Container, QStringLiteral("pin"));
        map->mapMarkerCloneId = QStringLiteral("pin");
        // The set is asked for before any marking has run, so it must be worked out from the names
        // and not read from the flags.
        QCOMPARE(skin->cloneTemplates(), QSet<SkinElementSPtr>{near});
        skin->markMarkerTemplates();
        QVERIFY(near->isCloneTemplate);
        QVERIFY(!far->isCloneTemplate);
    }

    // Two variables may carry the same name, and the first in the list is the one found. Names
    // differ by case, so Count is a variable of its own and COUNT gives a null pointer.
    void variablesByName()
    {
        const SkinSPtr skin = newSkin();
        for (const char *name : {"count", "Count", "count"}) {
            auto *variable = new SkinVariable;
            variable->name = QString::fromLatin1(name);
            skin->variables.append(variable);
        }
        QCOMPARE(skin->findVariable(QStringLiteral("count")), skin->variables.at(0));
        QCOMPARE(skin->findVariable(QStringLiteral("Count")), skin->variables.at(1));
        QVERIFY(skin->findVariable(QStringLiteral("COUNT")) == nullptr);
    }

    // From the root, the inside of a cloner or a marked template can't be reached, though the
    // cloner and the template themselves can. Seen from the cloner itself, its child is reachable
    // again.
    void reachability_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("flagsSet");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("cloner-itself") << "#root" << "cloner" << true << true;
        QTest::newRow("child-of-cloner") << "#root" << "inClone" << true << false;
        QTest::newRow("inside-container") << "#root" << "inBox" << true << true;
        // The element inBox lies in another branch than the starting element. The same target is
        // reachable from the root in the row above.
        QTest::newRow("from-containers-sibling") << "sibling" << "inBox" << true << false;
        QTest::newRow("from-the-cloner-itself") << "cloner" << "inClone" << true << true;
        QTest::newRow("template-itself") << "#root" << "template" << true << true;
        QTest::newRow("inside-template-while-flagged") << "#root" << "inTemplate" << true << false;
        // Same tree and same marker as in the row before, but the marking has not run. The answer
        // depends on the stored flag and not on the marker's id.
        QTest::newRow("inside-template-flags-clear") << "#root" << "inTemplate" << false << true;
        // An element is not a target for itself, even though nothing stands between the two.
        QTest::newRow("not-from-itself") << "box" << "box" << true << false;
    }
    void reachability()
    {
        QFETCH(QString, from);
        QFETCH(QString, target);
        QFETCH(bool, flagsSet);
        const SkinSPtr skin = newSkin();
        const SkinElementSPtr cloner = add(skin->root, SkinKind::Cloner, QStringLiteral("cloner"));
        add(cloner, SkinKind::Text, QStringLiteral("inClone"));
        const SkinElementSPtr box = add(skin->root, SkinKind::Container, QStringLiteral("box"));
        add(box, SkinKind::Text, QStringLiteral("inBox"));
        add(skin->root, SkinKind::Container, QStringLiteral("sibling"));
        const SkinElementSPtr tmpl = add(skin->root, SkinKind::Container, QStringLiteral("template"));
        add(tmpl, SkinKind::Text, QStringLiteral("inTemplate"));
        const auto marker = add(skin->root, SkinKind::Mark, QStringLiteral("marker")).staticCast<SkinElementMarker>();
        marker->normalCloneId = QStringLiteral("template");
        // The marker names the template in all rows; what changes is whether that has been written
        // into the flags. Callers of isTargetReachable therefore have to run the marking first if
        // templates are to count.
        if (flagsSet)
            skin->markMarkerTemplates();
        // The table's mark for the root is no id, so it is translated here and never reaches
        // findById.
        const SkinElementSPtr start =
            from == QLatin1String("#root") ? skin->root : skin->root->findById(from, false);
        QTEST(start->isTargetReachable(skin->root->findById(target, false)), "reachable");
    }

    // Updating the depths also counts the rows that the tree shows. With two closed, the rows are
    // one, two and three; opening it adds g1 and g2 and makes five. The root has no row.
    void treeRows()
    {
        const SkinSPtr skin = newSkin();
        add(skin->root, SkinKind::Text, QStringLiteral("one"));
        const SkinElementSPtr second = add(skin->root, SkinKind::Container, QStringLiteral("two"));
        const SkinElementSPtr g1 = add(second, SkinKind::Text, QStringLiteral("g1"));
        const SkinElementSPtr g2 = add(second, SkinKind::Text, QStringLiteral("g2"));
        add(skin->root, SkinKind::Text, QStringLiteral("three"));
        second->guiTreeClose = true;
        // Starting at -1 puts the root at -1 and its children at depth 0, so the elements below
        // two are at depth 1.
        QCOMPARE(skin->root->updateTreeDepth(-1), 3);
        // The children of a closed element still get their depth although they are not counted, so
        // it is right as soon as the element is opened.
        QCOMPARE(g1->treeDepth, 1);
        QCOMPARE(g2->treeDepth, 1);
        QCOMPARE(skin->root->treeDepth, -1);
        second->guiTreeClose = false;
        QCOMPARE(skin->root->updateTreeDepth(-1), 5);
    }

    // The first hotspot is the first in depth-first order, so inner, inside the box, comes before
    // outer, which is closer to the root but later.
    void firstOfKind()
    {
        const SkinSPtr skin = newSkin();
        const SkinElementSPtr box = add(skin->root, SkinKind::Container, QStringLiteral("box"));
        const SkinElementSPtr inner = add(box, SkinKind::Hotspot, QStringLiteral("inner"));
        add(inner, SkinKind::Hotspot, QStringLiteral("nested"));
        add(skin->root, SkinKind::Hotspot, QStringLiteral("outer"));
        QCOMPARE(skin->root->findFirstHotspot(), inner);
        // The search starts below the element it is called on: inner is a hotspot itself, yet the
        // answer is the one nested in it.
        QVERIFY(inner->findFirstHotspot()->id == QLatin1String("nested"));
        QVERIFY(skin->root->findFirstMarker().isNull());
        QVERIFY(!skin->root->containsText());
        // The text goes into the box and not directly below the root, so containsText has to look
        // through the whole subtree.
        add(box, SkinKind::Text, QStringLiteral("t"));
        QVERIFY(skin->root->containsText());
    }

    // Goes through the kind numbers from 1 to 22 and states for each whether it accepts a set
    // value, so a kind that changes sides is noticed. Swf is passed over.
    void acceptsSetValue_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("accepts");
        for (int kind = 1; kind <= 22; ++kind) {
            if (kind == SkinKind::Swf)
                continue;
            const bool accepts = QList<int>{6, 8, 11, 15, 17, 18, 19, 20}.contains(kind);
            // The kind's keyword serves as the row name, so a failure names the kind. The pointer
            // from qPrintable lasts for this statement, which is enough because newRow copies the
            // name.
            QTest::newRow(qPrintable(SkinVocabulary::keyword(SkinEnum::ElementKind, kind))) << kind << accepts;
        }
    }
    void acceptsSetValue()
    {
        QFETCH(int, kind);
        const SkinSPtr skin = newSkin();
        // The element is created through the factory and not added to the tree; the answer has to
        // follow from the kind alone.
        QTEST(SkinElement::create(kind, skin)->acceptsSetValue(), "accepts");
    }

    // Each inner list is one expression and each number in it the trigger of one condition. The
    // events are the union over all conditions, so a trigger can add none, one or several.
    void blockTriggers_data()
    {
        QTest::addColumn<QList<QList<int>>>("conditions");
        QTest::addColumn<QList<int>>("events");
        QTest::newRow("no-expressions") << QList<QList<int>>{} << QList<int>{};
        QTest::newRow("expressions-without-conditions") << QList<QList<int>>{{}, {}} << QList<int>{};
        // Triggers 7 and 9 sit in different expressions but lead to the same event, so the result
        // has one entry and not two.
        QTest::newRow("pan-and-fov-are-one-event") << QList<QList<int>>{{7}, {9}} << QList<int>{12};
        QTest::newRow("fullscreen-enter-and-exit") << QList<QList<int>>{{2}} << QList<int>{7, 8};
        // Both triggers are in one expression and their events end up in a single set of three.
        QTest::newRow("loading-and-visited") << QList<QList<int>>{{11, 13}} << QList<int>{1, 10, 31};
        QTest::newRow("mouse-over-parent") << QList<QList<int>>{{5}} << QList<int>{20};
        QTest::newRow("active-is-node-change-22") << QList<QList<int>>{{10}} << QList<int>{22};
        QTest::newRow("placeholder") << QList<QList<int>>{{30}} << QList<int>{10, 11, 33};
        QTest::newRow("cloner-description") << QList<QList<int>>{{47}} << QList<int>{28};
        QTest::newRow("config-only-triggers") << QList<QList<int>>{{19, 51}} << QList<int>{11};
        // Numbers outside the known range, at either end, must be ignored. Used unchecked as an
        // index into a table they would read outside it.
        QTest::newRow("out-of-range-adds-nothing") << QList<QList<int>>{{52, -1}} << QList<int>{};
    }
    void blockTriggers()
    {
        QFETCH(QList<QList<int>>, conditions);
        QFETCH(QList<int>, events);
        const SkinSPtr skin = newSkin();
        const SkinElementSPtr e = add(skin->root, SkinKind::Text, QStringLiteral("t"));
        // Sets are compared, so neither the order of the conditions nor an event met twice makes a
        // difference.
        const QSet<int> expected(events.begin(), events.end());
        QCOMPARE(block(e, conditions)->triggers(nullptr), expected);
    }

    // Trigger 18 watches a variable. It gives events 10 and 11 and one more that depends on the
    // variable's name, which is looked up in the map the caller passes.
    void variableTriggers_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<bool>("withMap");
        QTest::addColumn<bool>("ownedByVariable");
        QTest::addColumn<QList<int>>("events");
        QTest::newRow("id-from-generator-map") << "v" << true << false << QList<int>{10, 11, 101};
        // A name that the map doesn't have adds event 0, the same as when no map is given at all.
        QTest::newRow("missing-from-map-adds-0") << "w" << true << false << QList<int>{0, 10, 11};
        QTest::newRow("no-map-adds-0") << "v" << false << false << QList<int>{0, 10, 11};
        // The variable h has property type 1, which adds event 33 to the number 102 that the map
        // has for it.
        QTest::newRow("hotspot-variable-adds-33") << "h" << true << false << QList<int>{10, 11, 33, 102};
        // The same condition in a block that belongs to the variable leaves 33 out; the event from
        // the map stays.
        QTest::newRow("variables-own-block-skips-33") << "h" << true << true << QList<int>{10, 11, 102};
    }
    void variableTriggers()
    {
        QFETCH(QString, variable);
        QFETCH(bool, withMap);
        QFETCH(bool, ownedByVariable);
        QFETCH(QList<int>, events);
        const SkinSPtr skin = newSkin();
        // The variable is put into the skin so that its property type can be found by name. The
        // names v and w have no record there, and so they never add 33.
        auto *hotspot = new SkinVariable;
        hotspot->name = QStringLiteral("h");
        hotspot->propertyType = 1;
        skin->variables.append(hotspot);
        const SkinElementSPtr e = add(skin->root, SkinKind::Text, QStringLiteral("t"));
        // The map goes from event number to variable name, so the look-up runs from value to key:
        // v gives 101. The extra entry at 100 makes sure that the name decides and not the
        // position.
        const QMap<int, QString> map{{100, QStringLiteral("a")}, {101, QStringLiteral("v")}, {102, QStringLiteral("h")}};
        SkinElementLogicBlockSPtr b = block(ownedByVariable ? SkinElementSPtr() : e, {{18}}, variable);
        // The helper was given a null element for this case, so the block has the variable as its
        // owner and no element, as a variable's own block should.
        if (ownedByVariable)
            b->variable = hotspot;
        const QSet<int> expected(events.begin(), events.end());
        QCOMPARE(b->triggers(withMap ? &map : nullptr), expected);
    }

    // Both blocks control the same property. The look-up by property returns the one added first,
    // while the look-up by trigger tells them apart.
    void logicQueries()
    {
        const SkinSPtr skin = newSkin();
        const SkinElementSPtr e = add(skin->root, SkinKind::Text, QStringLiteral("t"));
        // The trigger stands in two conditions of one expression, yet the block must appear once
        // in the result of logicBlocksWithTrigger.
        const SkinElementLogicBlockSPtr first = block(e, {{5, 5}});
        const SkinElementLogicBlockSPtr second = block(e, {{3}});
        QCOMPARE(e->logicBlock(SkinLogicProperty::Alpha), first);
        QVERIFY(e->logicBlock(SkinLogicProperty::Text).isNull());
        QCOMPARE(e->logicBlocksWithTrigger(5), QList<SkinElementLogicBlockSPtr>{first});
        QCOMPARE(e->logicBlocksWithTrigger(3), QList<SkinElementLogicBlockSPtr>{second});
        QVERIFY(e->usesLogicTrigger(3));
        QVERIFY(!e->usesLogicTrigger(4));
    }

    // Whether values can be added depends on the property, the kind of element and how the
    // position is given. In the rows, position is 0, size 1, angle 3 and alpha 5.
    void additiveMode_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("property");
        QTest::addColumn<bool>("cssX");
        QTest::addColumn<bool>("supported");
        QTest::newRow("position-plain") << int(SkinKind::Text) << 0 << false << true;
        // A horizontal position given as CSS text is no number to add to, so the same property
        // that is supported in the row above is refused here.
        QTest::newRow("position-css-x") << int(SkinKind::Text) << 0 << true << false;
        QTest::newRow("size-resizable") << int(SkinKind::Image) << 1 << false << true;
        // A marker has no size to change, so size fails for it although it works for an image.
        QTest::newRow("size-marker-has-none") << int(SkinKind::Mark) << 1 << false << false;
        // The CSS position is switched on here to show that it limits the position alone and
        // leaves the angle as it was.
        QTest::newRow("angle-always") << int(SkinKind::Mark) << 3 << true << true;
        QTest::newRow("alpha-never") << int(SkinKind::Text) << 5 << false << false;
    }
    void additiveMode()
    {
        QFETCH(int, kind);
        QFETCH(int, property);
        QFETCH(bool, cssX);
        const SkinSPtr skin = newSkin();
        const SkinElementSPtr e = add(skin->root, kind, QStringLiteral("e"));
        e->useXPosCSS = cssX;
        SkinElementLogicBlock b(e, property);
        QTEST(b.supportsAdditiveMode(), "supported");
    }

    // A new variable is of the number type, which can be added to. Type 2 can't, so the block has
    // to look at the type of its variable and not just at its property.
    void additiveModeOfVariables()
    {
        SkinVariable number;
        SkinVariable flag;
        flag.variableType = 2;
        QVERIFY(SkinElementLogicBlock(&number).supportsAdditiveMode());
        QVERIFY(!SkinElementLogicBlock(&flag).supportsAdditiveMode());
    }

    // The four split values go round the box, so the horizontal total takes the second and fourth,
    // 2 + 4 = 6, and the vertical one the first and third, 1 + 3 = 4. Four different numbers make
    // a wrong pairing visible.
    void textPaddingTotals()
    {
        const SkinSPtr skin = newSkin();
        SkinElementText text(skin);
        text.splitPadding = true;
        text.paddingSplitValues = {1, 2, 3, 4};
        QCOMPARE(text.horizontalPadding(), 6);
        QCOMPARE(text.verticalPadding(), 4);
        // The split values stay stored but no longer count. The single padding applies to both
        // sides, so each total is 2 * 5 = 10.
        text.splitPadding = false;
        text.padding = 5;
        QCOMPARE(text.horizontalPadding(), 10);
        QCOMPARE(text.verticalPadding(), 10);
    }
};

// QTEST_MAIN creates the application object that suits the Qt modules the test is built with, then
// runs the slots in the order in which they are declared.
QTEST_MAIN(tst_SkinTree)
#include "tst_skintree.moc"
