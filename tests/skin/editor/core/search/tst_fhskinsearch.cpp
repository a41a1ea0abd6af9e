// The search engine on one skin holding every searchable field: matching,
// the bold marking and excerpts of labels, each search's hits (owner, kind,
// label) for a search text, category and exact flag, and rename mode.

#include "searchtestskin.h"

#include "fhskinsearch.h"

#include <QQueue>
#include <QtTest>

using SearchTest::Fixture;

namespace {

using Search = void (FhSkinSearch::*)(SkinElementSPtr, QList<SearchResult *> &);

// The root is visited for its children but not returned. For the fixture this gives title, seek,
// clone, mark, map, ext, pdf, vid, code and then btnPlay, the child of clone. The expected lists
// below rely on this order.
QList<SkinElementSPtr> breadthFirst(const SkinModel2 &d)
{
    QList<SkinElementSPtr> out;
    QQueue<SkinElementSPtr> queue;
    queue.enqueue(d.root);
    while (!queue.isEmpty()) {
        const SkinElementSPtr e = queue.dequeue();
        if (e != d.root)
            out << e;
        for (const SkinElementSPtr &c : e->children)
            queue.enqueue(c);
    }
    return out;
}

// Lets a data row choose a search by a word. An unknown word gives a null pointer, which hits()
// would call without a test, so rows must use one of these names or "variable".
Search searchNamed(const QString &name)
{
    if (name == QLatin1String("ids")) return &FhSkinSearch::searchElementId;
    if (name == QLatin1String("notes")) return &FhSkinSearch::searchNotes;
    if (name == QLatin1String("targets")) return &FhSkinSearch::searchActionTargets;
    if (name == QLatin1String("values")) return &FhSkinSearch::searchValues;
    if (name == QLatin1String("tags")) return &FhSkinSearch::searchTags;
    if (name == QLatin1String("elements")) return &FhSkinSearch::findElementIdUsage;
    if (name == QLatin1String("uses")) return &FhSkinSearch::findVariableUsage;
    return nullptr;
}

// "owner|kind|label" per hit, elements in tree order, or variables in list order.
QStringList hits(FhSkinSearch &engine, const SkinModel2 &d, const QString &search)
{
    QStringList out;
    QList<SearchResult *> results;
    // The variable search takes a SkinVariable and so does not fit the member pointer type; it is
    // handled here instead of in searchNamed().
    if (search == QLatin1String("variable")) {
        for (SkinVariable *v : d.variables)
            engine.searchVariable(v, results);
    } else {
        const Search fn = searchNamed(search);
        for (const SkinElementSPtr &e : breadthFirst(d))
            (engine.*fn)(e, results);
    }
    for (const SearchResult *r : results) {
        // A hit belongs either to an element or to a variable, and the element is tried first
        // because variable hits leave it null.
        const QString owner = r->element ? r->element->id : r->variable->name;
        out << QStringLiteral("%1|%2|%3").arg(owner).arg(r->kind).arg(r->label);
        // What the replace relies on is set for the kinds that need it.
        if (r->kind >= 2 && r->kind <= 7) {
            // A missing index or block is added as a further string behind the hit. The comparison
            // with the expected list then fails and shows which hit was incomplete. The index must
            // also lead to an existing action, as value() gives null beyond the end.
            if (r->actionIndex < 0 || r->element->actions.value(r->actionIndex).isNull())
                out << QStringLiteral("no action index");
        }
        // These four kinds are about a condition or a value inside a logic block, so the hit has
        // to carry the block it came from.
        if ((r->kind == 8 || r->kind == 9 || r->kind == 10 || r->kind == 13) && !r->logicBlock)
            out << QStringLiteral("no logic block");
        if (!r->replaceChecked)
            out << QStringLiteral("unchecked");
    }
    // The strings hold copies of what was needed, so the results can be deleted before returning.
    qDeleteAll(results);
    return out;
}

// An exact usage search in rename mode over the whole tree; true when it
// listed nothing, as rename mode must.
bool renameInPlace(const SkinModel2SPtr &document, const QString &from, const QString &to, int category, Search usage)
{
    // In rename mode the usage search writes replaceText straight into the fields it matches
    // instead of listing them. The replacement text and the flag must therefore be set before the
    // loop starts.
    FhSkinSearch engine(document);
    engine.searchText = from;
    engine.replaceText = to;
    engine.exactMatch = true;
    engine.renameMode = true;
    engine.category = category;
    QList<SearchResult *> results;
    // The list of elements is complete before the first id changes, and it holds shared pointers,
    // so renaming an element during the loop does not disturb the walk.
    for (const SkinElementSPtr &e : breadthFirst(*document))
        (engine.*usage)(e, results);
    const bool none = results.isEmpty();
    qDeleteAll(results);
    return none;
}

} // namespace

class tst_FhSkinSearch : public QObject
{
    Q_OBJECT
private slots:
    void matching_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<bool>("placeholder");
        QTest::addColumn<bool>("expected");
        // Without the exact flag a part of the text is enough, in any case.
        QTest::newRow("contains-ignoring-case") << "xAbx" << "ab" << false << false << true;
        // The text is trimmed before an exact comparison: "  AB \n" becomes "AB", which equals
        // "ab" when case is ignored.
        QTest::newRow("exact-on-simplified-text") << "  AB \n" << "ab" << true << false << true;
        QTest::newRow("exact-rejects-longer") << "abc" << "ab" << true << false << false;
        // A run of blanks and line breaks counts as one blank, so the text is matched as "Hello
        // World".
        QTest::newRow("inner-blanks-collapse") << "Hello\n  World" << "o W" << false << false << true;
        QTest::newRow("placeholder-ignores-case") << "a $(*Score) b" << "score" << false << true << true;
        // The text as a whole is not equal to "score", so the exact flag would reject it. In
        // placeholder mode the name between "$(*" and ")" decides, whatever the flag says.
        QTest::newRow("placeholder-ignores-exact") << "a $(*score) b" << "score" << true << true << true;
        QTest::newRow("plain-word-is-no-placeholder") << "score" << "score" << false << true << false;
        // The closing bracket belongs to the placeholder, so "score" does not match the beginning
        // of "score2".
        QTest::newRow("other-variable-placeholder") << "$(*score2)" << "score" << false << true << false;
    }
    void matching()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(bool, exact);
        QFETCH(bool, placeholder);
        // Matching works on the given text alone, so the engine can do without a document.
        FhSkinSearch engine{QSharedPointer<SkinModel2>()};
        engine.searchText = search;
        engine.exactMatch = exact;
        QTEST(engine.matches(text, placeholder), "expected");
    }

    void labels_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("highlighted");
        QTest::addColumn<QString>("excerpt");
        // Both texts are 100 characters long. The match starts at position 50 in the first and at
        // position 10 in the second, so the excerpt has to be cut on both sides in one case and at
        // the end in the other.
        const QString hundred = QString(50, QLatin1Char('a')) + QStringLiteral("XYZ") + QString(47, QLatin1Char('b'));
        const QString early = QString(10, QLatin1Char('a')) + QStringLiteral("XYZ") + QString(87, QLatin1Char('b'));
        QTest::newRow("bold-in-own-case") << "xAbx" << "ab" << "x<b>Ab</b>x" << "xAbx";
        // Escaping has to come first. If the text were marked before it was escaped, the bold tags
        // would be escaped as well and shown as text.
        QTest::newRow("escaped-before-marking") << "a<b" << "b" << "a&lt;<b>b</b>" << "a<b";
        QTest::newRow("every-occurrence") << "bb b" << "b" << "<b>b</b><b>b</b> <b>b</b>" << "bb b";
        // highlight() drops the line break without putting a blank in its place, so "o W" is no
        // longer found and nothing is bold. excerpt() turns the same break into a blank.
        QTest::newRow("line-feeds-removed") << "Hello\nWorld" << "o W" << "HelloWorld" << "Hello World";
        // The excerpt keeps 15 characters on each side of the match: it starts at 50 - 15 = 35 and
        // is 15 + 3 + 15 = 33 long.
        QTest::newRow("long-text-cut-both-sides")
            << hundred << "xyz" << QString() << QStringLiteral("...") + hundred.mid(35, 33) + QStringLiteral("...");
        // With the match at 10 there are fewer than 15 characters before it, so the excerpt starts
        // at 0 without dots and ends at 10 + 3 + 15 = 28.
        QTest::newRow("early-match-no-leading-dots")
            << early << "xyz" << QString() << early.left(28) + QStringLiteral("...");
    }
    void labels()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(QString, highlighted);
        FhSkinSearch engine{QSharedPointer<SkinModel2>()};
        engine.searchText = search;
        // The rows for long texts leave this column empty because they are about the excerpt
        // alone.
        if (!highlighted.isEmpty())
            QCOMPARE(engine.highlight(text), highlighted);
        QTEST(engine.excerpt(text), "excerpt");
    }

    void searches_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<int>("category");
        QTest::addColumn<QStringList>("expected");
        // Builds the owner, kind and common label start for hits in action 4 of title, so that
        // rows state just what follows.
        auto pan = [](int kind, const char *rest) {
            return QStringLiteral("title|%1|Action (Mouse Click -> Pan Left)%2").arg(kind).arg(QLatin1String(rest));
        };
        // The search text is in capitals, while the label keeps the spelling of the id and marks
        // it.
        QTest::newRow("id-contains") << "ids" << "BTN" << false << 1
                                     << QStringList{"btnPlay|1|Element ID: <b>btn</b>Play"};
        // Exact means the whole text, not the same case.
        QTest::newRow("id-exact") << "ids" << "btnplay" << true << 1
                                  << QStringList{"btnPlay|1|Element ID: <b>btnPlay</b>"};
        // The match is found with the break read as a blank, but the label has no blank there, so
        // nothing can be marked.
        QTest::newRow("notes-lines-joined-nothing-bold")
            << "notes" << "n T" << false << 7 << QStringList{"title|26|Element Notes: MainTitle"};
        // The button's own action also has btnPlay as its target. It is missing here because that
        // action sets a variable and its target is a variable name.
        QTest::newRow("targets-skip-set-variable-value")
            << "targets" << "btn" << false << 2
            << QStringList{pan(2, " - Target: <b>btn</b>Play"), "title|2|Action (Mouse Click -> Pan Right) - Target: %<b>btn</b>Play"};
        QTest::newRow("values-urls-and-files")
            << "values" << "example" << false << 5
            << QStringList{"title|3|Action (Mouse Click -> Go to URL) - URL: https://<b>example</b>.org/tour",
                           "ext|19|External URL: https://<b>example</b>.org/$(*score)",
                           "vid|23|File: https://<b>example</b>.org/movie.mp4"};
        // The URL is cut for the label. "tour" starts at position 20, so the excerpt starts at 5
        // with "://example.org/" and needs no dots at the end. The action with "{node1} tour" is
        // skipped.
        QTest::newRow("values-node-reference-skipped")
            << "values" << "tour" << false << 5
            << QStringList{"title|3|Action (Mouse Click -> Go to URL) - URL: ...://example.org/<b>tour</b>"};
        // Within an element the text comes first, then the logic blocks, then the actions. The
        // value "x $(*score)" of the "Pan Left" action is not listed here; the search for variable
        // uses reports it.
        QTest::newRow("values-text-logic-and-action")
            << "values" << "score" << false << 5
            << QStringList{"title|11|Text: Welcome $(*<b>score</b>) <b>score</b>",
                           "title|10|Logic Block (Text) - Text: <b>Score</b>: $(*<b>score</b>)",
                           "title|4|Action (Mouse Click -> Set Variable Value) - Action Value: $(*<b>score</b>)+1",
                           "ext|19|External URL: https://example.org/$(*<b>score</b>)"};
        QTest::newRow("values-filter-compare-value")
            << "values" << "high" << false << 5
            << QStringList{pan(7, " - Action Filter - Trigger (Variable) - Compare Value: <b>high</b>")};
        // Table hits name the tag of their entry in the label, so two hits from one cloner can be
        // told apart. The id "title" is not a value and does not appear.
        QTest::newRow("values-css-and-table")
            << "values" << "title" << false << 5
            << QStringList{"title|29|CSS Classes: big-<b>title</b>", "clone|17|Table Title - Tag (t1): My <b>Title</b>",
                           "clone|17|Table Title - Tag (t2): Old <b>Title</b>"};
        QTest::newRow("values-pdf") << "values" << "manual" << false << 5
                                    << QStringList{"pdf|25|PDF File: docs/<b>manual</b>.pdf"};
        QTest::newRow("values-poster") << "values" << "poster" << false << 5
                                       << QStringList{"vid|24|Poster Frame File: <b>poster</b>.jpg"};
        QTest::newRow("values-code") << "values" << "hello" << false << 5
                                     << QStringList{"code|27|Code: console.log('<b>hello</b>');"};
        // A filter condition on tags is reported with kind 7, the same as a compare value, and the
        // trigger name in the label shows the difference. The cloner gives one hit for each
        // matching tag.
        QTest::newRow("tags-everywhere")
            << "tags" << "tag" << false << 6
            << QStringList{pan(7, " - Action Filter - Trigger (Tags) - Compare Value: <b>tag</b>A"),
                           "clone|15|Filter Tag: <b>tag</b>A", "clone|15|Filter Tag: <b>tag</b>B",
                           "mark|16|Marker Tag: <b>tag</b>A"};
        // The tag of a table entry has a kind of its own, 14, apart from the filter tags with 15.
        QTest::newRow("tags-table-entry") << "tags" << "t1" << true << 6 << QStringList{"clone|14|Table Tag: <b>t1</b>"};
        // Hits come variable by variable: name, then description, then the block. label has two
        // conditions on score and still gives one hit for them. level has no match in any field.
        QTest::newRow("variables-contains")
            << "variable" << "score" << false << 0
            << QStringList{"score|32|Variable Name: <b>score</b>", "score|33|Variable Description: the <b>score</b>",
                           "score2|32|Variable Name: <b>score</b>2",
                           "label|8|Logic Block - Variable in Condition: <b>score</b>",
                           "label|10|Logic Block - Variable Value: <b>Score</b> is $(*<b>score</b>)"};
        // score has the same initial value, but its type is 1, so it is left out.
        QTest::newRow("variables-init-only-for-text")
            << "variable" << "10" << true << 0 << QStringList{"score2|34|Variable Init Value: <b>10</b>"};
        // The block has two conditions, and only the second has this compare value. The first
        // compares with "1".
        QTest::newRow("variables-compare-value")
            << "variable" << "tour" << false << 0
            << QStringList{"label|9|Logic Block - Trigger (Variable) - Compare Value: <b>tour</b>"};
        // The target of action 4 comes before the value of action 0, so an element's targets are
        // gone through before its values. btnPlayActive is not an exact match, and the element's
        // own id comes last because the button is deeper in the tree.
        QTest::newRow("element-uses-exact")
            << "elements" << "btnPlay" << true << 3
            << QStringList{pan(2, " - Target: <b>btnPlay</b>"),
                           "title|3|Action (Mouse Click -> Set Value) - Value: <b>btnPlay</b>",
                           "mark|20|Clone As Normal: <b>btnPlay</b>", "btnPlay|1|Element ID: <b>btnPlay</b>"};
        // Searching by part of the text adds "%btnPlay" and "btnPlayActive" to the hits of the
        // exact row. The button's own action stays out again.
        QTest::newRow("element-uses-contains")
            << "elements" << "btn" << false << 3
            << QStringList{pan(2, " - Target: <b>btn</b>Play"),
                           "title|2|Action (Mouse Click -> Pan Right) - Target: %<b>btn</b>Play",
                           "title|3|Action (Mouse Click -> Set Value) - Value: <b>btn</b>Play",
                           "mark|20|Clone As Normal: <b>btn</b>Play", "mark|21|Clone As Active: <b>btn</b>PlayActive",
                           "btnPlay|1|Element ID: <b>btn</b>Play"};
        // In category 0 the searches for ids and for targets run as well and report these hits
        // themselves. Leaving them out here keeps them from being listed twice.
        QTest::newRow("element-uses-everywhere-no-ids-or-targets")
            << "elements" << "btnPlay" << true << 0
            << QStringList{"title|3|Action (Mouse Click -> Set Value) - Value: <b>btnPlay</b>",
                           "mark|20|Clone As Normal: <b>btnPlay</b>"};
        // The marker's own id and the map's reference to it are both hits, in the order of the
        // tree.
        QTest::newRow("element-uses-map-marker")
            << "elements" << "mark" << true << 3
            << QStringList{"mark|1|Element ID: <b>mark</b>", "map|22|Clone As Marker: <b>mark</b>"};
        // Two filter conditions on score give one hit. Texts with a placeholder count as uses in
        // spite of the exact flag, and their label marks the plain word too, because marking
        // follows the search text and not the placeholder.
        QTest::newRow("variable-uses-exact")
            << "uses" << "score" << true << 4
            << QStringList{"title|2|Action (Mouse Click -> Set Variable Value) - Variable: <b>score</b>",
                           pan(5, " - Variable: <b>score</b>"), pan(3, " - Action Value: x $(*<b>score</b>)"),
                           pan(6, " - Action Filter - Variable in Condition: <b>score</b>"),
                           "title|8|Logic Block (Text) - Variable in Condition: <b>score</b>",
                           "title|12|Text: Welcome $(*<b>score</b>) <b>score</b>",
                           "title|13|Logic Block (Text) - Text: <b>Score</b>: $(*<b>score</b>)",
                           "ext|19|External URL: https://example.org/$(*<b>score</b>)"};
        // With category 0 the texts of the element, the block and the external URL are left to the
        // value search, which lists them as well. The action value stays, since the value search
        // does not report it.
        QTest::newRow("variable-uses-everywhere-leaves-values")
            << "uses" << "score" << true << 0
            << QStringList{"title|2|Action (Mouse Click -> Set Variable Value) - Variable: <b>score</b>",
                           pan(5, " - Variable: <b>score</b>"), pan(3, " - Action Value: x $(*<b>score</b>)"),
                           pan(6, " - Action Filter - Variable in Condition: <b>score</b>"),
                           "title|8|Logic Block (Text) - Variable in Condition: <b>score</b>"};
        // Only the alpha block uses score2, and the uses of score must not appear for the longer
        // name.
        QTest::newRow("variable-uses-other-block")
            << "uses" << "score2" << true << 4
            << QStringList{"title|8|Logic Block (Alpha) - Variable in Condition: <b>score2</b>"};
    }
    void searches()
    {
        QFETCH(QString, search);
        QFETCH(QString, text);
        QFETCH(bool, exact);
        QFETCH(int, category);
        QFETCH(QStringList, expected);
        // A new skin for each row keeps one search from seeing what another left behind.
        Fixture fx;
        FhSkinSearch engine(fx.document);
        engine.searchText = text;
        engine.exactMatch = exact;
        engine.category = category;
        // Compares the complete list in order, so a hit too many, a missing one or a changed order
        // all fail.
        QCOMPARE(hits(engine, *fx.document, search), expected);
    }

    void renameVariableInPlace()
    {
        Fixture fx;
        // The helper returns true when no results were listed, so this line covers that half of
        // rename mode and the lines below cover the written fields.
        QVERIFY(renameInPlace(fx.document, QStringLiteral("score"), QStringLiteral("points"), FhSkinSearch::Variables,
                              &FhSkinSearch::findVariableUsage));
        const SkinModel2 &d = *fx.document;
        QCOMPARE(SearchTest::field(d, "title.action4.variable"), QStringLiteral("points"));
        QCOMPARE(SearchTest::field(d, "title.action3.target"), QStringLiteral("points"));
        QCOMPARE(SearchTest::field(d, "title.action4.value"), QStringLiteral("x $(*points)"));
        // Both conditions on score are renamed, although a listing shows them as one hit. The tag
        // condition has no variable and stays.
        QCOMPARE(SearchTest::field(d, "title.action4.filter"), QStringLiteral("points=high,points=low,=tagA"));
        // Only the placeholder follows; the plain word stays.
        QCOMPARE(SearchTest::field(d, "title.text"), QStringLiteral("Welcome $(*points) score"));
        QCOMPARE(SearchTest::field(d, "title.block10.values"), QStringLiteral("Score: $(*points)"));
        QCOMPARE(SearchTest::field(d, "title.block10.conditions"), QStringLiteral("points=5"));
        // The longer name must not become "points2".
        QCOMPARE(SearchTest::field(d, "title.block5.conditions"), QStringLiteral("score2=7"));
        QCOMPARE(SearchTest::field(d, "ext.url"), QStringLiteral("https://example.org/$(*points)"));
        // Rename mode records nothing.
        QCOMPARE(fx.stack()->count(), 0);
    }

    void renameElementIdInPlace()
    {
        Fixture fx;
        QVERIFY(renameInPlace(fx.document, QStringLiteral("btnPlay"), QStringLiteral("playBtn"), FhSkinSearch::Elements,
                              &FhSkinSearch::findElementIdUsage));
        const SkinModel2 &d = *fx.document;
        // Reading the element by its new id shows that the id itself was changed along with its
        // uses; under the old id the path would give "?".
        QCOMPARE(SearchTest::field(d, "playBtn.id"), QStringLiteral("playBtn"));
        QCOMPARE(SearchTest::field(d, "mark.normal"), QStringLiteral("playBtn"));
        QCOMPARE(SearchTest::field(d, "mark.active"), QStringLiteral("btnPlayActive"));
        QCOMPARE(SearchTest::field(d, "title.action4.target"), QStringLiteral("playBtn"));
        // With the percent sign the text is not equal to the id, so an exact rename passes over
        // it.
        QCOMPARE(SearchTest::field(d, "title.action5.target"), QStringLiteral("%btnPlay"));
        QCOMPARE(SearchTest::field(d, "title.action0.value"), QStringLiteral("playBtn"));
        // The "Set Value" on a text element does not name an element.
        QCOMPARE(SearchTest::field(d, "code.action0.value"), QStringLiteral("btnPlay"));
        // The variable-setting action's target names a variable, not this element.
        QCOMPARE(SearchTest::field(d, "playBtn.action0.target"), QStringLiteral("btnPlay"));
    }

    void usageWithoutDocumentFindsNoElementUses()
    {
        // Results and element are declared outside the inner scope so that they outlive the
        // fixture.
        QList<SearchResult *> results;
        SkinElementSPtr e;
        {
            Fixture fx;
            // The marker has btnPlay as its normal clone id, so with a document this search would
            // give a hit. The shared pointer keeps the element alive once the document is
            // released.
            e = fx.byId(QStringLiteral("mark"));
            FhSkinSearch engine(fx.document);
            // Both members are cleared because the controller was built from the same document and
            // may keep it alive. The engine is then asked for uses after the fixture has let go of
            // both.
            fx.document.clear();
            fx.controller.clear();
            engine.searchText = QStringLiteral("btnPlay");
            engine.category = FhSkinSearch::Elements;
            engine.findElementIdUsage(e, results);
        }
        QVERIFY(results.isEmpty());
    }

    void newRecordIsChecked()
    {
        QList<SearchResult *> results;
        // The cast picks the overload for variables, since a bare nullptr would not say which
        // owner type is meant.
        SearchResult *r = FhSkinSearch::addResult(static_cast<SkinVariable *>(nullptr), QStringLiteral("w"), 0, results);
        QCOMPARE(results, QList<SearchResult *>{r});
        QVERIFY(r->replaceChecked);
        QVERIFY(!r->element);
        QVERIFY(!r->logicBlock);
        QVERIFY(r->tag.isEmpty());
        // Without a QObject parent nobody deletes the result on its own, so whoever holds the list
        // has to, as the tests do with qDeleteAll().
        QCOMPARE(r->parent(), nullptr);
        qDeleteAll(results);
    }
};

QTEST_GUILESS_MAIN(tst_FhSkinSearch)
#include "tst_fhskinsearch.moc"
