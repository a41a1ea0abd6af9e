// The replace on a real document and controller: every kind of hit the
// search lists is rewritten through the controller as one "Replace Text"
// step, by the occurrence rules (ignoring case, placeholders for variable
// texts, cloner entries rebuilt); one undo restores the skin's XML.

#include "searchtestskin.h"

#include "fhskinreplace.h"
#include "fhskinsearch.h"

#include <QQueue>
#include <QtTest>

using SearchTest::Fixture;
using SearchTest::field;

namespace {

using ElementHits = QMap<SkinElementSPtr, QList<SearchResult *>>;
using VariableHits = QMap<SkinVariable *, QList<SearchResult *>>;

// The hits of a search as the search window lists them.
struct Hits {
    // The maps are keyed by pointer, so their order is not the order of the tree. Tests look a hit
    // up by owner and kind instead of by position.
    ElementHits elements;
    VariableHits variables;
    // The results are raw pointers without another owner, so they are deleted here. For this
    // reason collect() fills a Hits by reference: a copy would hold the same pointers and delete
    // them a second time.
    ~Hits()
    {
        // as_const keeps the range loop from detaching the implicitly shared map.
        for (const auto &l : std::as_const(elements))
            qDeleteAll(l);
        for (const auto &l : std::as_const(variables))
            qDeleteAll(l);
    }
    // Compares with the id the element has at the time of the call and returns null when nothing
    // fits. If an element has several hits of one kind, the first in its list is returned.
    SearchResult *find(const QString &owner, int kind) const
    {
        for (auto it = elements.cbegin(); it != elements.cend(); ++it) {
            for (SearchResult *r : it.value()) {
                if (it.key()->id == owner && r->kind == kind)
                    return r;
            }
        }
        return nullptr;
    }
};

// Category 0 runs the whole set of searches, any other number just the search with that number.
// The walk starts at the children of the root, so the root itself is never searched.
void collect(const SkinModel2SPtr &d, const QString &text, int category, bool exact, Hits &hits)
{
    // The engine lives only for this call, while the results it creates stay alive in hits.
    FhSkinSearch engine(d);
    engine.searchText = text;
    engine.category = category;
    engine.exactMatch = exact;
    auto runs = [category](int own) { return category == 0 || category == own; };
    QQueue<SkinElementSPtr> queue;
    for (const SkinElementSPtr &c : d->root->children)
        queue.enqueue(c);
    while (!queue.isEmpty()) {
        const SkinElementSPtr e = queue.dequeue();
        for (const SkinElementSPtr &c : e->children)
            queue.enqueue(c);
        // The seven searches append to one list per element, so its hits keep the order of the
        // calls below. Elements without a hit get no entry, which is why an empty map means that
        // nothing was found.
        QList<SearchResult *> list;
        if (runs(1)) engine.searchElementId(e, list);
        if (runs(7)) engine.searchNotes(e, list);
        if (runs(2)) engine.searchActionTargets(e, list);
        if (runs(3)) engine.findElementIdUsage(e, list);
        if (runs(4)) engine.findVariableUsage(e, list);
        if (runs(5)) engine.searchValues(e, list);
        if (runs(6)) engine.searchTags(e, list);
        if (!list.isEmpty())
            hits.elements.insert(e, list);
    }
    // Variables have one search for names, values and blocks together, so it runs for both
    // categories concerned and reads the category from the engine.
    if (category == 0 || category == 4 || category == 5) {
        for (SkinVariable *v : d->variables) {
            QList<SearchResult *> list;
            engine.searchVariable(v, list);
            if (!list.isEmpty())
                hits.variables.insert(v, list);
        }
    }
}

// The whole document as bytes serves as a snapshot, so a change in a field that no path names is
// noticed too.
QByteArray xmlOf(const SkinModel2SPtr &d)
{
    return d->toXml(nullptr);
}

} // namespace

class tst_FhSkinReplace : public QObject
{
    Q_OBJECT
private slots:
    void replaceInListedFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("category");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QString>("replacement");
        // path=value after the replace
        QTest::addColumn<QStringList>("expected");
        // Both spellings in "Bar-bar" are replaced, and the other element with notes stays as it
        // was.
        QTest::newRow("notes-every-occurrence-ignoring-case")
            << "bar" << 7 << false << "Foo" << QStringList{"pdf.notes=Foo-Foo", "title.notes=Main\nTitle"};
        QTest::newRow("empty-replacement-deletes")
            << "example." << 5 << false << ""
            << QStringList{"ext.url=https://org/$(*score)", "vid.file=https://org/movie.mp4",
                           "title.action1.value=https://org/tour", "title.action2.value={node1} tour"};
        // The exact flag protects score2. Placeholders inside longer texts are still rewritten,
        // and plain words next to them stay. The filter and the block of label have two conditions
        // each on this variable, and both must change.
        QTest::newRow("variable-renamed-with-its-uses")
            << "score" << 4 << true << "points"
            << QStringList{"var:points.name=points", "var:score2.name=score2", "title.action3.target=points",
                           "title.action4.variable=points", "title.action4.value=x $(*points)",
                           "title.action4.filter=points=high,points=low,=tagA", "title.text=Welcome $(*points) score",
                           "title.block10.conditions=points=5", "title.block10.values=Score: $(*points)",
                           "title.block5.conditions=score2=7", "ext.url=https://example.org/$(*points)",
                           "var:label.conditions=points=1,points=tour"};
        // The first path already uses the new id, because field() looks elements up after the
        // replace. The last value belongs to a "Set Value" on a text element and must stay.
        QTest::newRow("element-id-renamed-with-its-uses")
            << "btnPlay" << 3 << true << "playBtn"
            << QStringList{"playBtn.id=playBtn", "mark.normal=playBtn", "mark.active=btnPlayActive",
                           "title.action4.target=playBtn", "title.action5.target=%btnPlay",
                           "title.action0.value=playBtn", "code.action0.value=btnPlay"};
        QTest::newRow("tags-in-cloner-marker-and-filter")
            << "tagA" << 6 << true << "tagZ"
            << QStringList{"clone.tags=tagZ,tagB", "mark.node=tagZ", "title.action4.filter=score=high,score=low,=tagZ"};
        // The matching entry is written again with three parts and so ends in a bar, while the
        // first entry keeps its exact text.
        QTest::newRow("table-entry-rebuilt-others-untouched")
            << "old" << 5 << false << "New" << QStringList{"clone.table=t1|My Title|Desc one,t2|New Title|"};
        // Here the first entry is the rebuilt one. The second is not touched and therefore gets no
        // closing bar.
        QTest::newRow("table-tag")
            << "t1" << 6 << true << "first" << QStringList{"clone.table=first|My Title|Desc one,t2|Old Title"};
        QTest::newRow("compare-values-of-filter-and-blocks")
            << "high" << 5 << false << "top" << QStringList{"title.action4.filter=score=top,score=low,=tagA"};
        // The search is not exact, so "levelMax" and "level up" change along with the name. The
        // owner path shows that the block still points to the renamed variable.
        QTest::newRow("variable-name-then-its-block")
            << "level" << 4 << false << "stage"
            << QStringList{"var:stage.name=stage", "var:stage.conditions=stageMax=stage up", "var:stage.owner=stage"};
        QTest::newRow("files-code-and-styles")
            << "o" << 5 << false << "0"
            << QStringList{"pdf.file=d0cs/manual.pdf", "vid.poster=p0ster.jpg", "code.code=c0ns0le.l0g('hell0');",
                           "title.cssStyles=c0l0r: red"};
    }
    void replaceInListedFields()
    {
        QFETCH(QString, text);
        QFETCH(int, category);
        QFETCH(bool, exact);
        QFETCH(QString, replacement);
        QFETCH(QStringList, expected);
        Fixture fx;
        const QByteArray before = xmlOf(fx.document);
        {
            // This scope ends the life of the hits and of the replace object before the undo
            // below, so undo and redo have to work without them.
            Hits hits;
            collect(fx.document, text, category, exact, hits);
            // Without a hit, rows that expect unchanged fields could pass although nothing was
            // replaced.
            QVERIFY(!hits.elements.isEmpty() || !hits.variables.isEmpty());
            FhSkinReplace replace(fx.controller, fx.document, text, replacement);
            QVERIFY(replace.run(QStringLiteral("Replace Text"), hits.elements, hits.variables));
        }
        for (const QString &line : expected) {
            // Splits at the first equals sign, since the value may hold more of them:
            // "title.action4.filter=score=top" gives the path "title.action4.filter" and the value
            // "score=top".
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            QCOMPARE(field(*fx.document, line.left(eq)), line.mid(eq + 1));
        }
        const QByteArray after = xmlOf(fx.document);
        // However many fields a row changes, they must form one undo step.
        QCOMPARE(fx.stack()->count(), 1);
        QCOMPARE(fx.stack()->text(0), QStringLiteral("Replace Text"));
        fx.stack()->undo();
        QCOMPARE(xmlOf(fx.document), before);
        fx.stack()->redo();
        QCOMPARE(xmlOf(fx.document), after);
    }

    void uncheckedHitsKeepTheirFields()
    {
        Fixture fx;
        Hits hits;
        collect(fx.document, QStringLiteral("example"), 5, false, hits);
        // New results start out checked, so clearing the flag on one of them is enough to tell the
        // replace to leave that field alone while its neighbours change.
        hits.find(QStringLiteral("ext"), SearchResult::ExternalUrl)->replaceChecked = false;
        FhSkinReplace(fx.controller, fx.document, QStringLiteral("example"), QStringLiteral("sample"))
            .run(QStringLiteral("Replace Text"), hits.elements, hits.variables);
        QCOMPARE(field(*fx.document, "ext.url"), QStringLiteral("https://example.org/$(*score)"));
        QCOMPARE(field(*fx.document, "vid.file"), QStringLiteral("https://sample.org/movie.mp4"));
        QCOMPARE(field(*fx.document, "title.action1.value"), QStringLiteral("https://sample.org/tour"));
    }

    void hitsThatRewriteNothing_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<int>("kind");
        // Each row pairs an element with a kind that has nothing to rewrite there. For the last
        // row the index set below, 3, exists on title but not on pdf, which has no actions.
        QTest::newRow("warning-line") << "title" << 0;
        QTest::newRow("text-kind-on-a-pdf") << "pdf" << int(SearchResult::Text);
        QTest::newRow("variable-kind-on-an-element") << "title" << int(SearchResult::VariableName);
        QTest::newRow("unknown-kind") << "title" << 35;
        QTest::newRow("action-index-gone") << "pdf" << int(SearchResult::ActionTarget);
    }
    void hitsThatRewriteNothing()
    {
        QFETCH(QString, owner);
        QFETCH(int, kind);
        Fixture fx;
        const QByteArray before = xmlOf(fx.document);
        ElementHits hits;
        // Built by hand, because a search would not produce such pairs. It has no owner, so it is
        // deleted at the end of the test.
        auto *hit = new SearchResult(fx.byId(owner), QStringLiteral("Element ID: title"), kind);
        hit->actionIndex = 3;
        hits.insert(hit->element, {hit});
        FhSkinReplace(fx.controller, fx.document, QStringLiteral("t"), QStringLiteral("x"))
            .run(QStringLiteral("Replace Text"), hits, {});
        QCOMPARE(xmlOf(fx.document), before);
        qDeleteAll(hits.first());
    }

    void nothingListedMakesNoEntry()
    {
        Fixture fx;
        // The empty maps must give both a false return value and an untouched undo stack.
        QVERIFY(!FhSkinReplace(fx.controller, fx.document, QStringLiteral("a"), QStringLiteral("b"))
                     .run(QStringLiteral("Replace Text"), {}, {}));
        QCOMPARE(fx.stack()->count(), 0);
    }

    void textRules()
    {
        // The text rules work on strings alone, so null pointers for controller and document are
        // enough here.
        const FhSkinReplace r(QSharedPointer<FhSkinController>(), QSharedPointer<SkinModel2>(), QStringLiteral("x"),
                              QStringLiteral("y"));
        // replaced() changes each occurrence in any case, while placeholderReplaced() changes the
        // name inside "$(*...)" and leaves the plain "x" at the start.
        QCOMPARE(r.replaced(QStringLiteral("x is $(*X)")), QStringLiteral("y is $(*y)"));
        QCOMPARE(r.placeholderReplaced(QStringLiteral("x is $(*X)")), QStringLiteral("x is $(*y)"));
        QCOMPARE(r.placeholderReplaced(QStringLiteral("Value: $(*x)")), QStringLiteral("Value: $(*y)"));
        QVERIFY(r.contains(QStringLiteral("aXb")));
        const FhSkinReplace empty(QSharedPointer<FhSkinController>(), QSharedPointer<SkinModel2>(), QString(),
                                  QStringLiteral("y"));
        // An empty search text must leave the input as it is, since an empty string would
        // otherwise match at every position.
        QCOMPARE(empty.replaced(QStringLiteral("abc")), QStringLiteral("abc"));
    }
};

// The class with Q_OBJECT lives in a source file, so the moc output has to be included after it.
QTEST_GUILESS_MAIN(tst_FhSkinReplace)
#include "tst_fhskinreplace.moc"
