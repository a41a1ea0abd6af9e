// Cloners: the creation code by source and layout (user tags and skin ids
// escaped), the update and size lines, the inherited tags of nested
// cloners, and the rebuild run with the real player in jsdom: instances per
// node, grid counts, filters, table rows and paging.

#include "skingeneratortestsupport.h"
#include "skinscriptrunner.h"

#include "jsskinelementcloner.h"
#include "skinelementcloner.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinvocabulary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

namespace {
// Gives each cloner a fixed size of 100 x 50, and the expected texts below depend on it:
// creationSteps looks for el.fhWidth = 100; and el.fhHeight = 50;, and rebuildRuns reads instance
// positions in steps of 100px and 50px. Changing the size here means changing those expectations
// too.
QSharedPointer<SkinElementCloner> cloner(const SkinElementSPtr &parent, const QString &id)
{
    auto c = add<SkinElementCloner>(parent, SkinKind::Cloner, id);
    c->width = 100;
    c->height = 50;
    return c;
}

// The cast is not checked at run time, so e has to be a cloner that belongs to the skin the
// generator was prepared from. The callers keep the generator in a local for as long as they use
// the returned pointer.
JsSkinElementCloner *emitterOf(JavaScriptSkin &generator, const SkinElementSPtr &e)
{
    return static_cast<JsSkinElementCloner *>(generator.emitters.value(e));
}
} // namespace

// Qt Test pairs each slot with the _data slot of the same name and calls it once per row, so a new
// case is normally just a new row. The slots build a new skin and generator on each call; what
// they share is m_dir.
class TestJsSkinElementCloner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void creationSteps_data();
    void creationSteps();
    void userTextsEscaped();
    void countLines_data();
    void countLines();
    void sectionLines_data();
    void sectionLines();
    void inheritedTags_data();
    void inheritedTags();
    void rebuildRuns_data();
    void rebuildRuns();

private:
    // Takes the scripts, the tour and the probes that are written to disk, and is deleted with the
    // test object. Files with a fixed name, such as tour.xml and probe.js, are written again for
    // each row of rebuildRuns.
    QTemporaryDir m_dir;
};

void TestJsSkinElementCloner::initTestCase()
{
    // When initTestCase fails, Qt Test runs none of the other test functions, so they can use the
    // directory without checking it again.
    QVERIFY(m_dir.isValid());
}

void TestJsSkinElementCloner::creationSteps_data()
{
    // The number picks what is cloned: 0 nodes, 1 a table of tags, 2 translations, 3 hotspots, 4
    // floor plans.
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("autosize");
    // Both lists hold whole generated lines including leading tabs, compared exactly. If the
    // emitter rewords a line, change it in present and in absent, since an outdated spelling in
    // absent can never match.
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // The two paging functions belong to the single row and single column layouts, directions 2
    // and 3; the plain and the autosize rows expect them to be missing.
    const QStringList paging{"el.fhGoUp = function() {", "el.fhGoDown = function() {"};
    QTest::newRow("nodes-plain") << 0 << 0 << false << QStringList{"el.fhNumRepeat = 3;", "el.getFilteredNodes = function(tourNodes, filter) {", "el.fhUpdate = function(filter) {"}
                                 << (paging + QStringList{"el.fhAutoPosition = function(init) {", "el.getFilteredHotspots = function(pointHotspots, filter) {", "el.fhTagTable = [", "el.fhPermeable=false;"});
    // Every row configures a repeat of 3, but a single row or column writes 100 instead. The
    // percent formula in countLines_data then reads this as the full width of the parent.
    QTest::newRow("single-row-repeat-fixed") << 0 << 2 << false << (paging + QStringList{"el.fhNumRepeat = 100;"}) << QStringList{"el.fhNumRepeat = 3;"};
    QTest::newRow("single-column-paging") << 0 << 3 << false << (paging + QStringList{"el.fhNumRepeat = 100;"}) << QStringList{};
    QTest::newRow("autosize") << 0 << 1 << true << QStringList{"el.fhAutoPosition = function(init) {"} << paging;
    // No skin id is set for the hotspots here, and the line is still expected, with an empty
    // string.
    QTest::newRow("hotspots-filter") << 3 << 0 << false << QStringList{"el.getFilteredHotspots = function(pointHotspots, filter) {", "el.fhFilterHsSkinId = \"\";"}
                                     << QStringList{"el.getFilteredNodes = function(tourNodes, filter) {"};
    // A table also needs the node filter function, because its rows count the nodes that carry
    // their tag; rebuildRuns checks these counts.
    QTest::newRow("table-empty") << 1 << 0 << false << QStringList{"el.getFilteredNodes = function(tourNodes, filter) {", "el.fhTagTable = ["} << QStringList{};
    QTest::newRow("translations") << 2 << 0 << false << QStringList{"el.fhTranslations = [];"} << QStringList{"el.getFilteredNodes = function(tourNodes, filter) {"};
    QTest::newRow("floorplans") << 4 << 0 << false << QStringList{"el.fhFloorplans = [];"} << QStringList{"el.getFilteredNodes = function(tourNodes, filter) {"};
}

void TestJsSkinElementCloner::creationSteps()
{
    QFETCH(int, source);
    QFETCH(int, direction);
    QFETCH(bool, autosize);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    const SkinSPtr skin = newSkin();
    auto c = cloner(skin->root, QStringLiteral("List"));
    c->clonerSource = source;
    c->clonerDirection = direction;
    c->clonerAutoSize = autosize;
    c->clonerRepeat = 3;
    auto generator = prepared(skin);
    const QStringList lines = emitterOf(*generator, c)->creationCode();
    for (const QString &line : present)
        QVERIFY2(lines.contains(line), qPrintable(line));
    for (const QString &line : absent)
        QVERIFY2(!lines.contains(line), qPrintable(line));
    // The runtime state follows the repeat line in a fixed order.
    qsizetype repeat = 0;
    // Searches by prefix because the number differs between rows, 3 in most and 100 for a single
    // row or column.
    while (repeat < lines.size() && !lines.at(repeat).startsWith(QLatin1String("el.fhNumRepeat = ")))
        ++repeat;
    // Without this check a missing repeat line would leave the index at the end of the list, and
    // the comparison below would report an empty slice instead of the real cause.
    QVERIFY(repeat < lines.size());
    // Comparing a slice of eleven lines fixes their order and that nothing stands between them,
    // which the contains checks above cannot do. The width and height come from the cloner helper.
    QCOMPARE(lines.mid(repeat + 1, 11),
             (QStringList{"el.fhNumRows = 0;", "el.fhNumCols = 0;", "el.fhCloneOffset = 0;", "el.fhCloneOffsetChanged = false;", "el.fhWidth = 100;",
                          "el.fhHeight = 50;", "el.fhUpdating = false;", "el.fhFilter = [];", "el.fhFilterHsSkinId = '';", "el.fhInstances = [];",
                          "el.fhNumFilterPassed = 0;"}));
    if (source == 1) {
        // An empty table: the opening line, then at once the closing one.
        const qsizetype table = lines.indexOf(QStringLiteral("el.fhTagTable = ["));
        // The present list of this row has already shown that the opening line exists, so the
        // index is valid here. value() gives an empty string past the end, where at() would
        // assert.
        QCOMPARE(lines.value(table + 1), QStringLiteral("\t];"));
    }
    // The element id List appears in the script as _list, in lower case. The first fill of the
    // cloner is this one call, whatever the source or layout.
    QCOMPARE(emitterOf(*generator, c)->viewerInitCode(), QStringList{"me._list.fhUpdate();"});
}

void TestJsSkinElementCloner::userTextsEscaped()
{
    const SkinSPtr skin = newSkin();
    auto table = cloner(skin->root, QStringLiteral("Table"));
    table->clonerSource = 1;
    // Covers both kinds of quote and a closing script tag. Written as it is, that tag would end an
    // inline script element in a page; with the slash escaped, JavaScript still reads the same
    // text.
    table->clonerFilterTags = {QStringLiteral("it's \"a\""), QStringLiteral("</script>")};
    // An entry is tag, title and description, divided by a bar. With only a tag, as in solo, the
    // title repeats the tag and the description is empty; with two parts only the description is
    // empty.
    table->clonerTableContent = {QStringLiteral("x\"y|Title \"q\"|</script>"), QStringLiteral("solo"), QStringLiteral("tag|only title")};
    table->clonerInvertOrder = true;
    auto hs = cloner(skin->root, QStringLiteral("Spots"));
    hs->clonerSource = 3;
    hs->clonerFilterHsSkinId = QStringLiteral("a\"b</script>");
    auto generator = prepared(skin);
    const QStringList lines = emitterOf(*generator, table)->creationCode();
    // The same line also occurs earlier, in the runtime state that creationSteps checks, where
    // fhFilterHsSkinId follows it. The last occurrence is the one that the filter tags follow.
    const qsizetype filter = lines.lastIndexOf(QStringLiteral("el.fhFilter = [];"));
    // Eight lines: the reset of the filter, two tags, the opening of the table, its three rows and
    // the closing line. The index of the reverse line below counts on this number.
    QCOMPARE(lines.mid(filter, 8),
             (QStringList{"el.fhFilter = [];", "el.fhFilter[0] = \"it\\'s \\\"a\\\"\";", "el.fhFilter[1] = \"<\\/script>\";", "el.fhTagTable = [",
                          "\t{tag:\"x\\\"y\",title:\"Title \\\"q\\\"\",description:\"<\\/script>\"},", "\t{tag:\"solo\",title:\"solo\",description:\"\"},",
                          "\t{tag:\"tag\",title:\"only title\",description:\"\"},", "\t];"}));
    // The inverted order is a reversal at run time, placed after the finished table; the rows
    // themselves stay in the order in which they were entered.
    QCOMPARE(lines.value(filter + 8), QStringLiteral("\tel.fhTagTable = el.fhTagTable.reverse();"));
    // The skin id has to be the very last creation line of a hotspot cloner, so adding a line
    // after it makes this fail.
    QCOMPARE(emitterOf(*generator, hs)->creationCode().last(), QStringLiteral("el.fhFilterHsSkinId = \"a\\\"b<\\/script>\";"));
    // And the script stays valid JavaScript.
    const QString path = SkinScriptRunner::writeFile(QDir(m_dir.path()), QStringLiteral("escaped.js"), generator->generate().join(QLatin1Char('\n')));
    // Parses the whole generated script, so a text that breaks out of its string is found even on
    // a line that the comparisons above do not cover.
    QVERIFY(SkinScriptRunner::syntaxOk(path));
}

void TestJsSkinElementCloner::countLines_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QStringList>("count");
    // When the direct parent is a subelement, the width is taken one level further up:
    // fhAvailableWidth for a scroll area, clientWidth otherwise. In the other case the direct
    // parent's clientWidth counts.
    const QString parentWidth = "\tvar parentWidth = me._c.parentNode.classList.contains('fhskin_subelement') ? (me._c.parentNode.parentNode.classList.contains('fhskin_scrollarea') ? me._c.parentNode.parentNode.fhAvailableWidth : me._c.parentNode.parentNode.clientWidth) : me._c.parentNode.clientWidth;";
    // The share of the free width, divided by the clone width and rounded down. With a parent of
    // 800, no left offset, a repeat of 50 and clones 100 wide, this is 800 * 50 / 100 = 400, then
    // 400 / 100 = 4 columns.
    const QStringList percentCols{parentWidth, "\tif (parentWidth == 0) parentWidth = me._c.parentNode.parentNode.clientWidth;",
                                  "\tcurNumCols = Math.floor(((parentWidth - me._c.offsetLeft) * me._c.fhNumRepeat / 100.0) / me._c.offsetWidth);"};
    QTest::newRow("vertical-columns") << 1 << int(SkinUnit::Columns) << QStringList{"\tvar curNumCols = 0;", "\tcurNumCols = me._c.fhNumRepeat;", "\tif (curNumCols < 1) curNumCols = 1;"};
    // Pixels are divided without rounding, so 250 over a width of 100 gives 2.5 columns. A result
    // below one, such as 50 / 100 = 0.5, is raised to 1 by the last line.
    QTest::newRow("vertical-pixels-fractional") << 1 << int(SkinUnit::Pixels)
                                                << QStringList{"\tvar curNumCols = 0;", "\tcurNumCols = me._c.fhNumRepeat / me._c.offsetWidth;", "\tif (curNumCols < 1) curNumCols = 1;"};
    QTest::newRow("vertical-percent") << 1 << int(SkinUnit::Percent) << (QStringList{"\tvar curNumCols = 0;"} + percentCols + QStringList{"\tif (curNumCols < 1) curNumCols = 1;"});
    // A unit that does not fit the direction produces no assignment. The count stays 0 until the
    // lower limit makes it 1, so the layout still has one column.
    QTest::newRow("vertical-rows-no-count") << 1 << int(SkinUnit::Rows) << QStringList{"\tvar curNumCols = 0;", "\tif (curNumCols < 1) curNumCols = 1;"};
    QTest::newRow("vertical-auto-no-count") << 1 << int(SkinUnit::Auto) << QStringList{"\tvar curNumCols = 0;", "\tif (curNumCols < 1) curNumCols = 1;"};
    // A single row ignores the configured unit and uses the percent formula. Together with the
    // fixed repeat of 100, this gives as many columns as fit beside the left offset.
    QTest::newRow("single-row-any-unit") << 2 << int(SkinUnit::Rows) << (QStringList{"\tvar curNumCols = 0;"} + percentCols + QStringList{"\tif (curNumCols < 1) curNumCols = 1;"});
    // Direction 0 counts rows rather than columns, and its pixel form divides by the clone height.
    QTest::newRow("horizontal-rows") << 0 << int(SkinUnit::Rows) << QStringList{"\tvar curNumRows = 0;", "\tcurNumRows = me._c.fhNumRepeat;", "\tif (curNumRows < 1) curNumRows = 1;"};
    QTest::newRow("horizontal-pixels") << 0 << int(SkinUnit::Pixels)
                                       << QStringList{"\tvar curNumRows = 0;", "\tcurNumRows = me._c.fhNumRepeat / me._c.offsetHeight;", "\tif (curNumRows < 1) curNumRows = 1;"};
}

void TestJsSkinElementCloner::countLines()
{
    QFETCH(int, direction);
    QFETCH(int, unit);
    QFETCH(QStringList, count);
    const SkinSPtr skin = newSkin();
    auto c = cloner(skin->root, QStringLiteral("c"));
    c->clonerDirection = direction;
    c->clonerRepeatUnit = unit;
    auto generator = prepared(skin);
    const QStringList lines = emitterOf(*generator, c)->creationCode();
    const qsizetype head = lines.indexOf(QStringLiteral("\tvar el=me._c;"));
    // indexOf gives -1 for a missing line, and index 0 is rejected as well, because other creation
    // code has to come before this one.
    QVERIFY(head > 0);
    // Only as many lines as the row lists are compared, starting right after the anchor. In the
    // rows without a count, an unexpected assignment would still show, because it would push the
    // limit line out of place.
    QCOMPARE(lines.mid(head + 1, count.size()), count);
}

void TestJsSkinElementCloner::sectionLines_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<bool>("percent");
    QTest::addColumn<bool>("scrollToView");
    QTest::addColumn<bool>("invert");
    QTest::addColumn<QStringList>("sizeChanged");
    QTest::addColumn<QStringList>("configLoaded");
    QTest::newRow("pixels-nodes") << 0 << false << true << false << QStringList{"me._c.fhUpdate();"} << QStringList{};
    // Percent sizes are worked out again from the parent before the update runs. A parent 400 wide
    // gives 400 * 25.5 / 100 = 102 pixels. The value 25.5 is exact as a float, so it is printed
    // without rounding digits.
    QTest::newRow("percent-cells") << 0 << true << false << false
                                   << QStringList{"var pw = this.parentNode.clientWidth;", "this.fhWidth = (pw*25.5)/100.0;", "var ph = this.parentNode.clientHeight;",
                                                  "this.fhHeight = (ph*40)/100.0;", "me._c.fhUpdate();"}
                                   << QStringList{};
    // The list exists only once the configuration is loaded, so it is fetched there, then
    // reversed, and only then shown by the update. With the reversal after the update, the clones
    // would appear in the old order.
    QTest::newRow("translations-reversed") << 2 << false << true << true << QStringList{"me._c.fhUpdate();"}
                                           << QStringList{"me._c.fhTranslations = player.getProjectTranslations();",
                                                          "me._c.fhTranslations = me._c.fhTranslations.reverse();", "me._c.fhUpdate();"};
    QTest::newRow("floorplans") << 4 << false << true << false << QStringList{"me._c.fhUpdate();"}
                                << QStringList{"me._c.fhFloorplans = player.getFloorplanIDs();", "me._c.fhUpdate();"};
    // Although inverted, a table adds nothing when the configuration loads, since its reversal is
    // already part of the creation code, as userTextsEscaped shows.
    QTest::newRow("table-no-config") << 1 << false << true << true << QStringList{"me._c.fhUpdate();"} << QStringList{};
}

void TestJsSkinElementCloner::sectionLines()
{
    QFETCH(int, source);
    QFETCH(bool, percent);
    QFETCH(bool, scrollToView);
    QFETCH(bool, invert);
    QFETCH(QStringList, sizeChanged);
    QFETCH(QStringList, configLoaded);
    const SkinSPtr skin = newSkin();
    auto c = cloner(skin->root, QStringLiteral("c"));
    c->clonerSource = source;
    c->clonerScrollToView = scrollToView;
    c->clonerInvertOrder = invert;
    if (percent) {
        c->widthUnit = SkinUnit::Percent;
        c->heightUnit = SkinUnit::Percent;
        c->width = 25.5f;
        c->height = 40;
    }
    auto generator = prepared(skin);
    JsSkinElementCloner *e = emitterOf(*generator, c);
    // Called for what it adds to the sections, which are read below; its return value is not
    // needed.
    e->eventHandlerCode();
    QCOMPARE(e->sections.value(JsSection::SizeChanged), sizeChanged);
    QCOMPARE(e->sections.value(JsSection::ConfigLoaded), configLoaded);
    const QStringList changeNode = e->sections.value(JsSection::CChangeNode);
    QCOMPARE(changeNode.isEmpty(), !scrollToView);
    if (scrollToView) {
        QCOMPARE(changeNode.first(), QStringLiteral("var cnode=player.getCurrentNode();"));
        QVERIFY(changeNode.contains(QStringLiteral("\t\t\t\tp.fhScrollIntoView(childOffX, childOffY, child.clientWidth, child.clientHeight);")));
        // The scroll code is pinned by its first line, one line from its middle and its length. A
        // change that adds or removes a line has to adjust the 17.
        QCOMPARE(changeNode.size(), 17);
    }
    // The clone's cell by the size units.
    const QStringList lines = e->creationCode();
    // Each row sets both units alike, so one check per axis is enough: the width shows the percent
    // form, the height the pixel form.
    QCOMPARE(lines.contains(QStringLiteral("\t\tparameter.width='100%';")), percent);
    QCOMPARE(lines.contains(QStringLiteral("\t\tparameter.height=me._c.fhHeight + 'px';")), !percent);
}

void TestJsSkinElementCloner::inheritedTags_data()
{
    QTest::addColumn<bool>("inner");
    QTest::addColumn<bool>("middle");
    QTest::addColumn<QStringList>("expected");
    // Each enclosing cloner adds two lines: first the tag of the instance around the inner cloner,
    // then the filter of that cloner itself. One more parentScope leads to the next level out.
    const QString middlePair = "\tif (parentScope.fhTag) filter.push(parentScope.fhTag);\n\tfilter=filter.concat(parentScope._middle.fhFilter);";
    const QString outerPair = "\tif (parentScope.parentScope.fhTag) filter.push(parentScope.parentScope.fhTag);\n\tfilter=filter.concat(parentScope.parentScope._outer.fhFilter);";
    // With inheriting off, the line that adds the cloner's own tag is left out too, even though
    // the middle cloner inherits.
    QTest::newRow("inner-off-nothing") << false << true << QStringList{};
    QTest::newRow("both-on-two-pairs") << true << true << (middlePair + "\n" + outerPair + "\n\tif (me.fhTag) filter.push(me.fhTag);").split('\n');
    // The climb goes on only while the cloner just reached inherits as well. The middle cloner
    // still passes on its own tag and filter, but nothing from further out.
    QTest::newRow("middle-off-stops-outer") << true << false << (middlePair + "\n\tif (me.fhTag) filter.push(me.fhTag);").split('\n');
}

void TestJsSkinElementCloner::inheritedTags()
{
    QFETCH(bool, inner);
    QFETCH(bool, middle);
    QFETCH(QStringList, expected);
    const SkinSPtr skin = newSkin();
    auto outer = cloner(skin->root, QStringLiteral("outer"));
    auto middleCloner = cloner(outer, QStringLiteral("middle"));
    auto innerCloner = cloner(middleCloner, QStringLiteral("inner"));
    innerCloner->clonerInheritTags = inner;
    middleCloner->clonerInheritTags = middle;
    auto generator = prepared(skin);
    const QStringList lines = emitterOf(*generator, innerCloner)->creationCode();
    // The inherited lines stand between the first closing of a nested function and the sort of the
    // filter. In the row that expects nothing, these two lines have to be neighbours, which makes
    // the slice empty.
    const qsizetype from = lines.indexOf(QStringLiteral("\t};")) + 1;
    const qsizetype to = lines.indexOf(QStringLiteral("\tfilter=filter.sort();"));
    QCOMPARE(lines.mid(from, to - from), expected);
}

void TestJsSkinElementCloner::rebuildRuns_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("unit");
    QTest::addColumn<float>("repeat");
    QTest::addColumn<QString>("probe");
    // QJsonObject keeps its keys sorted, so the keys are written here in alphabetical order,
    // whatever order the probe returns them in.
    QTest::addColumn<QString>("expected");
    // Start of every probe. It relies on the cloner being named list, as does the variable
    // list_hasDown in a later row.
    const QString report = "const c = skin._list; const ids = () => c.fhInstances.map((i) => i.fhNodeId);";
    // The instance with index 3 lies in the second column and second row of a grid two wide: 3 % 2
    // = 1 gives left 100px, and 3 / 2 = 1 gives top 50px.
    QTest::newRow("nodes-all") << 0 << 1 << int(SkinUnit::Columns) << 2.0f
        << report + "return { ids: ids(), rows: c.fhNumRows, cols: c.fhNumCols, count: c.fhNodeCount, left: c.fhInstances[3].__div.style.left, top: c.fhInstances[3].__div.style.top };"
        << R"j({"cols":2,"count":4,"ids":["n1","n2","n3","n4"],"left":"100px","rows":3,"top":"50px"})j";
    // The node n2 has no tags and drops out; n4 stays, because hall is one of its two tags.
    QTest::newRow("three-in-two-columns") << 0 << 1 << int(SkinUnit::Columns) << 2.0f
        << report + "c.fhUpdate(['hall']); return { ids: ids(), rows: c.fhNumRows, count: c.fhNodeCount };"
        << R"j({"count":3,"ids":["n1","n3","n4"],"rows":2})j";
    // Several tags must all match: n1 and n3 have hall but not the quoted tag, so only n4 is left.
    // An empty filter afterwards brings back all four nodes.
    QTest::newRow("filter-with-quote") << 0 << 1 << int(SkinUnit::Columns) << 2.0f
        << report + "c.fhUpdate([\"o'k\", 'hall']); const one = ids(); c.fhUpdate([]); return { one, all: ids().length, filter: c.fhFilter };"
        << R"j({"all":4,"filter":[],"one":["n4"]})j";
    // The table has three rows but gives two instances, because no node carries the tag empty. The
    // others report three nodes, starting with n1, and one node, n4.
    QTest::newRow("table-rows") << 1 << 0 << int(SkinUnit::Rows) << 5.0f
        << report + "return { tags: c.fhInstances.map((i) => i.fhTag), counts: c.fhInstances.map((i) => i.fhNodeCount), first: c.fhInstances.map((i) => i.fhNodeId) };"
        << R"j({"counts":[3,1],"first":["n1","n4"],"tags":["hall","o'k"]})j";
    // Going down by a page of 5 from offset 3 would give -2; the offset stops at 0, and the
    // variable then says that there is nothing further down.
    QTest::newRow("go-down-clamps") << 0 << 2 << int(SkinUnit::Rows) << 1.0f
        << report + "c.fhCloneOffset = 3; c.fhNumCols = 5; c.fhGoDown(); return { offset: c.fhCloneOffset, down: pano.getVariableValue('list_hasDown') };"
        << R"j({"down":false,"offset":0})j";
    // Going up adds a page of 4 to offset 0. The result equals the number of nodes that passed the
    // filter, so the page begins after the last one and shows no instance.
    QTest::newRow("go-up-past-the-end") << 0 << 2 << int(SkinUnit::Rows) << 1.0f
        << report + "c.fhNumFilterPassed = 4; c.fhCloneOffset = 0; c.fhNumCols = 4; c.fhGoUp(); return { offset: c.fhCloneOffset, shown: c.fhInstances.length };"
        << R"j({"offset":4,"shown":0})j";
}

void TestJsSkinElementCloner::rebuildRuns()
{
    QFETCH(int, source);
    QFETCH(int, direction);
    QFETCH(int, unit);
    QFETCH(float, repeat);
    QFETCH(QString, probe);
    QFETCH(QString, expected);
    // Without the tools the rows are reported as skipped, not failed, so a passing run on such a
    // machine says nothing about how the script behaves in the player.
    if (!SkinScriptRunner::toolsPresent())
        QSKIP("needs the player runtime and jsdom");
    const SkinSPtr skin = newSkin();
    auto c = cloner(skin->root, QStringLiteral("list"));
    c->clonerSource = source;
    c->clonerDirection = direction;
    c->clonerRepeatUnit = unit;
    c->clonerRepeat = repeat;
    // Set for every row, but it matters only to the row whose source is the table.
    c->clonerTableContent = {QStringLiteral("hall|Hall"), QStringLiteral("o'k|Quoted"), QStringLiteral("empty|Nobody")};
    auto cell = add<SkinElementRectangle>(c, SkinKind::Rectangle, QStringLiteral("cell"));
    // Smaller than the cloner's 100 x 50, so the positions in the probes show that the grid steps
    // by the size of the cloner and not by that of its content.
    cell->width = 90;
    cell->height = 40;
    auto generator = prepared(skin);
    const QStringList lines = generator->generate();
    // Tags in the tour are divided by a bar. The four nodes cover one tag, none, and two tags of
    // which one holds an apostrophe.
    const QString tour = SkinScriptRunner::writeFile(QDir(m_dir.path()), QStringLiteral("tour.xml"),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><tour start=\"n1\">"
                       "<panorama id=\"n1\"><userdata title=\"One\" tags=\"hall\"/></panorama>"
                       "<panorama id=\"n2\"><userdata title=\"Two\"/></panorama>"
                       "<panorama id=\"n3\"><userdata title=\"Three\" tags=\"hall\"/></panorama>"
                       "<panorama id=\"n4\"><userdata title=\"Four\" tags=\"hall|o'k\"/></panorama></tour>"));
    const QString probeFile = SkinScriptRunner::writeFile(QDir(m_dir.path()), QStringLiteral("probe.js"), probe);
    const QJsonObject result = SkinScriptRunner::run(QDir(m_dir.path()), QString::fromLatin1(QTest::currentDataTag()), lines,
                                                     {QStringLiteral("--tour"), tour, QStringLiteral("--probe"), probeFile});
    // The checks go from cause to effect: a script that did not run, then reported errors, then
    // missing entries, and the probe last. A broken run is therefore not reported as a wrong probe
    // result.
    QVERIFY2(!result.isEmpty(), "the script did not run");
    QVERIFY2(result.value("errors").toArray().isEmpty(), QJsonDocument(result.value("errors").toArray()).toJson().constData());
    QVERIFY2(result.value("missing").toArray().isEmpty(), QJsonDocument(result.value("missing").toArray()).toJson().constData());
    QCOMPARE(QString::fromUtf8(QJsonDocument(result.value("probe").toObject()).toJson(QJsonDocument::Compact)), expected);
}

// Starts the tests with a core application, without a GUI. The moc file has to be included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestJsSkinElementCloner)
#include "tst_jsskinelementcloner.moc"
