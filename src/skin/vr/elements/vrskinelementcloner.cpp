/*
 * Writes the JavaScript with which a cloner in a VR skin builds and rebuilds its grid of template
 * instances. creationCode sets up the state in el.userData, the paging functions, the filters and
 * the tag table, and takes in updateCode, which writes fhUpdate. When run, fhUpdate works out the
 * grid size, picks the filter, leaves early if nothing changed, and otherwise builds and places
 * the items of the chosen source. The paging functions move fhCloneOffset and call fhUpdate again.
 * eventHandlerCode adds the first fhUpdate call as late init code.
 */
#include "vrskinelementcloner.h"

#include "fhtext.h"
#include "jsformat.h"
#include "skin.h"
#include "skinelementcloner.h"
#include "skinelementresizable.h"
#include "skinfunctions.h"
#include "vrskinbase.h"

namespace {
// The numbers are compared with the integer in clonerDirection, so they must not be renumbered.
// Vertical fixes the number of columns and adds rows, Horizontal fixes the number of rows and adds
// columns; the two single modes show one line and page through the rest.
enum Direction { Horizontal = 0, Vertical = 1, SingleRow = 2, SingleColumn = 3 };
// Tells how clonerRepeat is read: as a size in pixels, a share of the parent in percent, or a
// plain count. A grid whose count is of the wrong kind, such as Vertical with Rows, matches no
// branch in updateCode and gets one column.
enum Unit { Pixels = 0, Percent = 1, Rows = 2, Columns = 3 };
// Nodes and Table are filtered by tags, Hotspots by skin id, and the last two take no filter.
// updateCode treats a number outside this list like Floorplans, through its final else.
enum Source { Nodes = 0, Table = 1, Translations = 2, Hotspots = 3, Floorplans = 4 };
} // namespace

// The cast is unchecked, so the element must really be a SkinElementCloner. The pointer is
// borrowed from element; callers must not delete it.
SkinElementCloner *VrSkinElementCloner::cloner() const
{
    return static_cast<SkinElementCloner *>(element.data());
}

bool VrSkinElementCloner::singleMode() const
{
    const int d = cloner()->clonerDirection;
    return d == SingleRow || d == SingleColumn;
}

// True when the number of columns is the computed side and items fill a row before the next one
// starts. SingleRow belongs here because its row is limited by how many columns fit.
bool VrSkinElementCloner::columnMode() const
{
    const int d = cloner()->clonerDirection;
    return d == Vertical || d == SingleRow;
}

// A page is as long as the visible line: a SingleRow showing 5 columns moves by fhNumCols = 5.
QString VrSkinElementCloner::pageField() const
{
    return cloner()->clonerDirection == SingleRow ? QStringLiteral("fhNumCols") : QStringLiteral("fhNumRows");
}

QStringList VrSkinElementCloner::creationCode() const
{
    // Without a scope and its skin model the result is empty, so the base class's lines are left
    // out too.
    if (!scope || !scope->skinModel())
        return {};
    const SkinElementCloner *c = cloner();
    const QString id = elementId();
    const QString page = pageField();
    QStringList lines = VrSkinElementResizable::creationCode();
    // Single modes use 100 because updateCode sends them through the percent formula, where 100
    // means no reduction. Rows and columns start at 0 while fhUpdate works with at least 1, so its
    // first call is not taken for an unchanged one.
    lines << (singleMode() ? QStringLiteral("el.userData.fhNumRepeat = 100;")
                           : QStringLiteral("el.userData.fhNumRepeat = %1;").arg(jsNumber(double(c->clonerRepeat))))
          << QStringLiteral("el.userData.fhCloneOffset = 0;") << QStringLiteral("el.userData.fhNumRows = 0;")
          << QStringLiteral("el.userData.fhNumCols = 0;") << QStringLiteral("el.userData.fhUpdating = false;")
          << QStringLiteral("el.userData.fhFilter = [];") << QStringLiteral("el.userData.fhInstances = [];");
    if (singleMode()) {
        // Both functions set fhCloneOffsetChanged before calling fhUpdate, which could otherwise
        // find the same grid and filter and return without a rebuild. Going down stops at 0: with
        // offset 3 and a page that has meanwhile grown to 5, 3 - 5 = -2 becomes 0.
        const QStringList paging{QStringLiteral("el.userData.fhGoUp = function() {"),
                                 QStringLiteral("\tif (me._%1.userData.fhCloneOffset + me._%1.userData.%2 <= me._%1.userData.fhNumFilterPassed) {"),
                                 QStringLiteral("\t\tme._%1.userData.fhCloneOffset += me._%1.userData.%2;"),
                                 QStringLiteral("\t\tme._%1.userData.fhCloneOffsetChanged = true;"),
                                 QStringLiteral("\t\tme._%1.userData.fhUpdate();"),
                                 QStringLiteral("\t}"),
                                 QStringLiteral("}"),
                                 QStringLiteral("el.userData.fhGoDown = function() {"),
                                 QStringLiteral("\tif (me._%1.userData.fhCloneOffset > 0) {"),
                                 QStringLiteral("\t\tme._%1.userData.fhCloneOffset -= me._%1.userData.%2;"),
                                 QStringLiteral("\t\tme._%1.userData.fhCloneOffset = Math.max(me._%1.userData.fhCloneOffset, 0);"),
                                 QStringLiteral("\t\tme._%1.userData.fhCloneOffsetChanged = true;"),
                                 QStringLiteral("\t\tme._%1.userData.fhUpdate();"),
                                 QStringLiteral("\t}"),
                                 QStringLiteral("}")};
        // replace is used because some lines, such as the closing braces, hold no place marker,
        // and arg would warn about those.
        for (const QString &line : paging)
            lines << QString(line).replace(QStringLiteral("%1"), id).replace(QStringLiteral("%2"), page);
    }
    // A node passes only if its tags hold every filter entry, trimmed of spaces; an empty filter
    // lets all nodes through. fhUpdate calls this for the Nodes source, while the Table source
    // makes the same test inside its own loop.
    lines << QStringLiteral("el.getFilteredNodes = function(tourNodes, filter) {") << QStringLiteral("\tvar filteredNodes = [];")
          << QStringLiteral("\tfor (var i = 0; i < tourNodes.length; i++) {") << QStringLiteral("\t\tvar nodeId = tourNodes[i];")
          << QStringLiteral("\t\tvar passed = true;") << QStringLiteral("\t\tvar nodeData = player.getNodeUserdata(nodeId);")
          << QStringLiteral("\t\tif (filter.length > 0) {") << QStringLiteral("\t\t\tfor (var j=0; j < filter.length; j++) {")
          << QStringLiteral("\t\t\t\tif (nodeData['tags'].indexOf(filter[j].trim()) == -1) passed = false;") << QStringLiteral("\t\t\t}")
          << QStringLiteral("\t\t}") << QStringLiteral("\t\tif (passed) {") << QStringLiteral("\t\t\tfilteredNodes.push(nodeId);")
          << QStringLiteral("\t\t}") << QStringLiteral("\t}") << QStringLiteral("\treturn filteredNodes;") << QStringLiteral("}");
    // This only defines fhUpdate, so the filter and the tag table it reads may still follow below.
    lines << updateCode();
    // Tags and table texts are user text inside double-quoted strings: escaped.
    if (c->clonerSource == Hotspots)
        lines << QStringLiteral("el.getFilteredHotspots = function(pointHotspots, filter) {") << QStringLiteral("\tif (!filter) return pointHotspots;")
              << QStringLiteral("\tvar filteredHotspots = [];") << QStringLiteral("\tfor (var i = 0; i < pointHotspots.length; i++) {")
              << QStringLiteral("\t\tvar curHs = player.getHotspot(pointHotspots[i]);")
              << QStringLiteral("\t\tif (curHs.skinid == filter) filteredHotspots.push(pointHotspots[i]);") << QStringLiteral("\t}")
              << QStringLiteral("\treturn filteredHotspots;") << QStringLiteral("}")
              << QStringLiteral("el.userData.fhFilterHsSkinId = \"%1\";").arg(escapeJavaScript(c->clonerFilterHsSkinId));
    lines << QStringLiteral("el.userData.fhFilter = [];");
    // The index goes in first and the tag last, so a tag that itself contains a marker such as %2
    // is not scanned again.
    for (qsizetype i = 0; i < c->clonerFilterTags.size(); ++i)
        lines << QStringLiteral("el.userData.fhFilter[%1] = \"%2\";").arg(i).arg(escapeJavaScript(c->clonerFilterTags.at(i)));
    if (c->clonerSource == Table) {
        lines << QStringLiteral("el.userData.fhTagTable = [");
        // The three-argument arg fills all markers in one pass. Chained calls would also replace a
        // %2 or %3 that happens to stand in a user's tag or title.
        for (const QString &entry : c->clonerTableContent)
            lines << QStringLiteral("\t{tag:\"%1\",title:\"%2\",description:\"%3\"},")
                         .arg(escapeJavaScript(clonerTagEntryTag(entry)), escapeJavaScript(clonerTagEntryTitle(entry)),
                              escapeJavaScript(clonerTagEntryDescription(entry)));
        lines << QStringLiteral("\t];");
    }
    return lines;
}

// t collects template lines in which %1 is the code name, and lines takes the finished text.
// Choices known from the model are made here in C++, so the script holds just the branches this
// cloner needs; sizes, filter and tour data are read when it runs.
QStringList VrSkinElementCloner::updateCode() const
{
    const SkinElementCloner *c = cloner();
    const QString id = elementId();
    const int dir = c->clonerDirection;
    const int unit = c->clonerRepeatUnit;
    const bool single = singleMode();
    const bool columns = columnMode();
    QStringList t; // lines with %1 for the code name
    // fhUpdating turns away a call that comes in while a rebuild is running. Each way out of
    // fhUpdate has to reset it, or later calls would return at once.
    t << QStringLiteral("el.userData.fhUpdate = function(filter) {") << QStringLiteral("\tif(me._%1.userData.fhUpdating == true) return;")
      << QStringLiteral("\tme._%1.userData.fhUpdating = true;") << QStringLiteral("\tvar el=me._%1;");
    // Only the fixed side of the grid is computed here; the other side grows in the loop as items
    // are placed.
    if (columns) {
        t << QStringLiteral("\tvar curNumCols = 0;");
        if (unit == Columns && dir == Vertical) {
            t << QStringLiteral("\tcurNumCols = me._%1.userData.fhNumRepeat;");
        } else if (unit == Pixels && dir == Vertical) {
            // The quotient is not rounded: 500 / 200 = 2.5, and as the loop wraps once column >=
            // 2.5, such a row holds 3 items.
            t << QStringLiteral("\tcurNumCols = me._%1.userData.fhNumRepeat / me._%1.userData.width;");
        } else if (unit == Percent || dir == SingleRow) {
            // A SingleRow lands here whatever its unit, because the branches above ask for
            // Vertical. The centring further down depends on that, since it reads parentWidth and
            // offsetLeft. offsetLeft is in scene units of 100 pixels: a parent 800 wide and a
            // cloner 200 wide at x = 0 give 4 + 0 - 1 = 3.
            t << QStringLiteral("\tvar parentWidth = me._%1.parent.userData.width;")
              << QStringLiteral("\tme._%1.userData.offsetLeft = (me._%1.parent.userData.width / 200.0) + me._%1.userData.x - (me._%1.userData.width / 200.0);")
              << QStringLiteral("\tcurNumCols = Math.floor(((parentWidth - me._%1.userData.offsetLeft) * me._%1.userData.fhNumRepeat / 100.0) / me._%1.userData.width);");
        }
        // Keeps at least one column when the parent is too narrow or no branch matched. With 0, a
        // page step would not move the offset.
        t << QStringLiteral("\tif (curNumCols < 1) curNumCols = 1;");
    } else {
        t << QStringLiteral("\tvar curNumRows = 0;");
        if (unit == Rows && dir == Horizontal) {
            t << QStringLiteral("\tcurNumRows = me._%1.userData.fhNumRepeat;");
        } else if (unit == Pixels && dir == Horizontal) {
            t << QStringLiteral("\tcurNumRows = me._%1.userData.fhNumRepeat / me._%1.userData.height;");
        } else if (unit == Percent || dir == SingleColumn) {
            t << QStringLiteral("\tvar parentHeight = me._%1.parent.userData.height;")
              << QStringLiteral("\tme._%1.userData.offsetTop = (me._%1.parent.userData.height / 200.0) + me._%1.userData.y - (me._%1.userData.height / 200.0);")
              << QStringLiteral("\tcurNumRows = Math.floor(((parentHeight - me._%1.userData.offsetTop) * me._%1.userData.fhNumRepeat / 100.0) / me._%1.userData.height);");
        }
        t << QStringLiteral("\tif (curNumRows < 1) curNumRows = 1;");
    }
    const int source = c->clonerSource;
    const bool byTags = source == Nodes || source == Table;
    // An array passed in replaces the stored filter. A call without one, as from paging or late
    // init, uses the stored filter again.
    if (byTags)
        t << QStringLiteral("\tif (typeof filter=='object') {") << QStringLiteral("\t\tel.userData.fhFilter = filter;") << QStringLiteral("\t} else {")
          << QStringLiteral("\t\tfilter = el.userData.fhFilter;") << QStringLiteral("\t};");
    else if (source == Hotspots)
        t << QStringLiteral("\tif (typeof filter=='object') {") << QStringLiteral("\t\tel.userData.fhFilterHsSkinId = filter.join();")
          << QStringLiteral("\t} else {") << QStringLiteral("\t\tfilter = el.userData.fhFilterHsSkinId;") << QStringLiteral("\t};");
    QStringList lines;
    for (const QString &line : std::as_const(t))
        lines << QString(line).replace(QStringLiteral("%1"), id);
    // Emptied so that the second pass at the end does not repeat these lines. The inherited-tag
    // lines go straight into lines because their %1 is a scope prefix and not the code name.
    t.clear();
    if (byTags && c->clonerInheritTags) {
        const SkinSPtr skin = scope ? scope->skinModel() : SkinSPtr();
        const SkinElementSPtr self = skin ? skin->findElement(c) : SkinElementSPtr();
        if (self) {
            QString prefix;
            const SkinElementCloner *lower = c;
            for (SkinElementSPtr a = self->parentElement(); a; a = a->parentElement()) {
                const auto *outer = dynamic_cast<const SkinElementCloner *>(a.data());
                if (!outer)
                    continue;
                // Each enclosing cloner adds one scope level: the nearest is reached with one
                // parentScope, the next with two. Parents that are not cloners add none.
                prefix += QStringLiteral("parentScope.");
                // An outer cloner's tag and filter are taken only if the cloner just inside it
                // inherits. With B around this one and A around B, B is used in any case, A only
                // if B inherits as well.
                if (lower->clonerInheritTags) {
                    lines << QStringLiteral("\tif (%1fhTag) filter.push(%1fhTag);").arg(prefix)
                          << QStringLiteral("\tfilter=filter.concat(%1_%2.userData.fhFilter);").arg(prefix, a->codeName);
                }
                lower = outer;
            }
        }
        lines << QStringLiteral("\tif (me.fhTag) filter.push(me.fhTag);");
    }
    // The comparison below goes index by index, so without sorting, the filters [b, a] and [a, b]
    // would count as different.
    if (byTags)
        lines << QStringLiteral("\tfilter=filter.sort();");
    // The other sources are built anew every time, as on the page.
    QString same = byTags ? QStringLiteral("(el.userData.fhInstances.length > 0) && (filter.length === el.userData.fhCurrentFilter.length) && "
                                           "(filter.every(function(value, index) { return value === el.userData.fhCurrentFilter[index] }) )")
                          : QStringLiteral("false");
    // The tag condition asks for existing instances first, which also keeps it from reading
    // fhCurrentFilter before a first build has set it. A centred single line is rebuilt on each
    // call; an uncentred one can be left alone only while the page offset has not moved.
    if (single)
        same += c->clonerCenter ? QStringLiteral(" && false") : QStringLiteral(" && (!me._%1.userData.fhCloneOffsetChanged)").arg(id);
    // The early return must release fhUpdating. Otherwise the fixed side is stored and the growing
    // side restarts at 1. The centre offsets are declared inside this block but read in the loop
    // later, which works because var is scoped to the whole function.
    if (columns) {
        t << QStringLiteral("\tif ((el.userData.fhNumCols == curNumCols) && ") + same + QStringLiteral(") {")
          << QStringLiteral("\t\tme._%1.userData.fhUpdating = false;") << QStringLiteral("\t\treturn;") << QStringLiteral("\t} else {")
          << QStringLiteral("\t\tel.userData.fhNumRows = 1;") << QStringLiteral("\t\tel.userData.fhNumCols = curNumCols;")
          << QStringLiteral("\tvar centerOffsetHor = 0;") << QStringLiteral("\tvar centerOffsetVert = 0;");
        // Centres the remainder left by whole items: 700 free pixels and items 200 wide leave 700
        // % 200 = 100, so the row starts 50 pixels in. If the items leave room to spare, sources
        // other than Table replace this below with an offset for the whole group.
        if (c->clonerCenter && dir == SingleRow)
            t << QStringLiteral("\tcenterOffsetHor = ((parentWidth - (me._%1.userData.offsetLeft * 100.0)) % me._%1.userData.width) / 2;");
    } else {
        t << QStringLiteral("\tif ((el.userData.fhNumRows == curNumRows) && ") + same + QStringLiteral(") {")
          << QStringLiteral("\t\tme._%1.userData.fhUpdating = false;") << QStringLiteral("\t\treturn;") << QStringLiteral("\t} else {")
          << QStringLiteral("\t\tel.userData.fhNumCols = 1;") << QStringLiteral("\t\tel.userData.fhNumRows = curNumRows;")
          << QStringLiteral("\tvar centerOffsetHor = 0;") << QStringLiteral("\tvar centerOffsetVert = 0;");
        if (c->clonerCenter && dir == SingleColumn)
            t << QStringLiteral("\tcenterOffsetVert = ((parentHeight - (me._%1.userData.offsetTop * 100.0)) % me._%1.userData.height) / 2;");
    }
    t << QStringLiteral("\t\tme._%1.userData.fhCloneOffsetChanged = false;") << QStringLiteral("\t}");
    // The children are spread into arguments, so remove works from a copy and skips none while the
    // array shrinks.
    t << QStringLiteral("\tel.userData.fhCurrentFilter = filter;") << QStringLiteral("\tel.userData.fhInstances = [];")
      << QStringLiteral("\tel.remove(...el.children);") << QStringLiteral("\tvar tourNodes = player.getNodeIds();");
    // Reversed before filtering and paging, so the first page shows the last nodes. For a table
    // this changes which node becomes firstnode, not the order of the rows.
    if (c->clonerInvertOrder)
        t << QStringLiteral("\ttourNodes = tourNodes.reverse();");
    t << QStringLiteral("\tvar row = 0;") << QStringLiteral("\tvar column = 0;") << QStringLiteral("\tvar currentIndex = 0;")
      << QStringLiteral("\tvar keepCloning = true;") << QStringLiteral("\tme._%1.userData.fhNumFilterPassed = 0;");
    // Counts, for each table row, the nodes that have its tag and pass the filter, and keeps the
    // first of them; an empty tag matches all nodes. Without a match, nodecount is 0 and firstnode
    // is an empty string.
    if (c->clonerSource == Table) {
        t << QStringLiteral("\tvar firstNode;") << QStringLiteral("\tfor (var i = 0; i < el.userData.fhTagTable.length; i++) {")
          << QStringLiteral("\t\tvar cItem = el.userData.fhTagTable[i];") << QStringLiteral("\t\tfirstNode = '';")
          << QStringLiteral("\t\tcItem.nodecount = 0;") << QStringLiteral("\t\tfor (var j=0; j < tourNodes.length; j++) {")
          << QStringLiteral("\t\t\tvar nodeData = player.getNodeUserdata(tourNodes[j]);")
          << QStringLiteral("\t\t\tif ((nodeData['tags'].indexOf(cItem.tag) != -1) || (cItem.tag=='')) {")
          << QStringLiteral("\t\t\t\tvar passed = true;") << QStringLiteral("\t\t\t\tif (filter.length > 0) {")
          << QStringLiteral("\t\t\t\t\tfor (var k=0; k < filter.length; k++) {")
          << QStringLiteral("\t\t\t\t\t\tif (nodeData['tags'].indexOf(filter[k].trim()) == -1) passed = false;")
          << QStringLiteral("\t\t\t\t\t}") << QStringLiteral("\t\t\t\t}") << QStringLiteral("\t\t\t\tif (passed) {")
          << QStringLiteral("\t\t\t\t\tcItem.nodecount++;") << QStringLiteral("\t\t\t\t\tif (firstNode == '') firstNode = tourNodes[j];")
          << QStringLiteral("\t\t\t\t}") << QStringLiteral("\t\t\t}") << QStringLiteral("\t\t}") << QStringLiteral("\t\tcItem.firstnode=firstNode;");
        // Must come before the counter below, so that skipped rows do not add to the total used
        // for paging.
        if (c->clonerSkipEmpty)
            t << QStringLiteral("\t\tif (cItem.nodecount == 0) continue;");
        t << QStringLiteral("\t\tme._%1.userData.fhNumFilterPassed++;") << QStringLiteral("\t\tvar nodeId = {};")
          << QStringLiteral("\t\tnodeId['tag'] = cItem.tag;") << QStringLiteral("\t\tnodeId['title'] = cItem.title;")
          << QStringLiteral("\t\tnodeId['description'] = cItem.description;") << QStringLiteral("\t\tnodeId['nodecount'] = cItem.nodecount;")
          << QStringLiteral("\t\tnodeId['firstnode'] = cItem.firstnode;");
    } else if (source != Nodes) {
        // Hotspots, translations and floor plans: the items the page's cloner has.
        QString list = QStringLiteral("cItems");
        if (source == Hotspots) {
            list = QStringLiteral("pointHotspots");
            t << QStringLiteral("\tvar pointHotspots = player.getPointHotspotIds();");
            if (c->clonerInvertOrder)
                t << QStringLiteral("\tpointHotspots = pointHotspots.reverse();");
            t << QStringLiteral("\tpointHotspots = me._%1.getFilteredHotspots(pointHotspots, filter);");
        } else {
            t << (source == Translations ? QStringLiteral("\tvar cItems = player.getProjectTranslations();")
                                         : QStringLiteral("\tvar cItems = player.getFloorplanIDs();"));
            if (c->clonerInvertOrder)
                t << QStringLiteral("\tcItems = cItems.reverse();");
        }
        // Follows the filtering because the full number of items decides. With 700 free pixels, 3
        // items of 200 need 600 and start (700 - 600) / 2 = 50 pixels in; with 4 items the
        // remainder offset from above stays.
        if (single && c->clonerCenter) {
            if (dir == SingleRow)
                t << QStringLiteral("\tif ((parentWidth - (me._%1.userData.offsetLeft * 100.0)) > (me._%1.userData.width * ") + list + QStringLiteral(".length)) {")
                  << QStringLiteral("\t\tcenterOffsetHor = ((parentWidth - (me._%1.userData.offsetLeft * 100.0)) - (me._%1.userData.width * ") + list
                         + QStringLiteral(".length)) / 2;")
                  << QStringLiteral("\t}");
            else
                t << QStringLiteral("\tif ((parentHeight - (me._%1.userData.offsetTop * 100.0)) > (me._%1.userData.height * ") + list + QStringLiteral(".length)) {")
                  << QStringLiteral("\t\tcenterOffsetVert = ((parentHeight - (me._%1.userData.offsetTop * 100.0)) - (me._%1.userData.height * ") + list
                         + QStringLiteral(".length)) / 2;")
                  << QStringLiteral("\t}");
        }
        // The total covers all items and not just the visible page, since the _hasUp variable is
        // worked out from it.
        t << QStringLiteral("\tme._%1.userData.fhNumFilterPassed = ") + list + QStringLiteral(".length;")
          << QStringLiteral("\tfor (var i = 0; i < ") + list + QStringLiteral(".length; i++) {");
        if (source == Hotspots)
            t << QStringLiteral("\t\tvar nodeId = pointHotspots[i];");
        else if (source == Translations)
            t << QStringLiteral("\t\tvar cItem = cItems[i];") << QStringLiteral("\t\tvar nodeId = {};")
              << QStringLiteral("\t\tnodeId['tag'] = cItem.langCode;") << QStringLiteral("\t\tnodeId['title'] = cItem.langName;");
        else
            t << QStringLiteral("\t\tvar cItem = player.getMapDetails(cItems[i]);") << QStringLiteral("\t\tvar nodeId = {};")
              << QStringLiteral("\t\tnodeId['tag'] = cItems[i];") << QStringLiteral("\t\tnodeId['title'] = cItem.title;");
    } else {
        if (single && c->clonerCenter) {
            t << QStringLiteral("\tnumNodes = me._%1.getFilteredNodes(tourNodes, filter).length;");
            if (dir == SingleRow)
                t << QStringLiteral("\tif ((parentWidth - (me._%1.userData.offsetLeft * 100.0)) > (me._%1.userData.width * numNodes)) {")
                  << QStringLiteral("\t\tcenterOffsetHor = ((parentWidth - (me._%1.userData.offsetLeft * 100.0)) - (me._%1.userData.width * numNodes)) / 2;")
                  << QStringLiteral("\t}");
            else
                t << QStringLiteral("\tif ((parentHeight - (me._%1.userData.offsetTop * 100.0)) > (me._%1.userData.height * numNodes)) {")
                  << QStringLiteral("\t\tcenterOffsetVert = ((parentHeight - (me._%1.userData.offsetTop * 100.0)) - (me._%1.userData.height * numNodes)) / 2;")
                  << QStringLiteral("\t}");
        }
        // tourNodes becomes the filtered list, so i counts passing nodes and can be compared with
        // fhCloneOffset.
        t << QStringLiteral("\ttourNodes = me._%1.getFilteredNodes(tourNodes, filter);")
          << QStringLiteral("\tme._%1.userData.fhNumFilterPassed = tourNodes.length;")
          << QStringLiteral("\tfor (var i = 0; i < tourNodes.length; i++) {") << QStringLiteral("\t\tvar nodeId = tourNodes[i];")
          << QStringLiteral("\t\tvar nodeData = player.getNodeUserdata(nodeId);");
    }
    // Only the growing side can be inverted. With items 50 pixels high, row 2 gets top = -(2 * 50)
    // / 100 = -1, and with the minus sign +1, on the other side of the first row.
    const QString rowSign = dir == Vertical && c->clonerInvert ? QStringLiteral("-") : QString();
    const QString columnSign = dir == Horizontal && c->clonerInvert ? QStringLiteral("-") : QString();
    // Items before the offset or after a full line are passed over with continue and not break,
    // because the table loop must still count its later rows.
    t << QStringLiteral("\t\tif (!keepCloning || i < me._%1.userData.fhCloneOffset) continue;") << QStringLiteral("\t\tvar parameter={};")
      << QStringLiteral("\t\tparameter.top = -(centerOffsetVert / 100.0) - (") + rowSign + QStringLiteral("row * me._%1.userData.height) / 100.0;")
      << QStringLiteral("\t\tparameter.left = (centerOffsetHor / 100.0) + (") + columnSign
            + QStringLiteral("column * me._%1.userData.width) / 100.0;")
      << QStringLiteral("\t\tparameter.index=currentIndex;");
    if (source == Nodes)
        t << QStringLiteral("\t\tparameter.title=nodeData['title'];");
    // Each new instance is kept in fhInstances and takes a grid place, but it is attached only if
    // it lies wholly within -4 to 4 across and -3 to 3 up and down in the skin. The box is
    // measured before attaching, so the cloner's own position has to be added.
    t << QStringLiteral("\t\tvar inst = new SkinCloner_%1_Class(nodeId, me, el, parameter);") << QStringLiteral("\t\tcurrentIndex++;")
      << QStringLiteral("\t\tel.userData.fhInstances.push(inst);") << QStringLiteral("\t\tvar bbox = new THREE.Box3().setFromObject(inst.__obj);")
      << QStringLiteral("\t\tvar clonerPosInSkin = skin.posInSkin(me._%1, me.fhParent);")
      << QStringLiteral("\t\tif (bbox.min.x + clonerPosInSkin.x >= -4 && bbox.max.x + clonerPosInSkin.x <= 4 && bbox.min.y + clonerPosInSkin.y >= -3 && "
                        "bbox.max.y + clonerPosInSkin.y <= 3) el.add(inst.__obj);");
    // With 3 columns, the third item sends column back to 0, row to 1 and fhNumRows to 2. A single
    // row stops cloning instead and leaves the rest to later pages.
    if (columns) {
        t << QStringLiteral("\t\tcolumn++;") << QStringLiteral("\t\tif (column >= el.userData.fhNumCols) {");
        if (dir == SingleRow)
            t << QStringLiteral("\t\t\tkeepCloning = false;");
        else
            t << QStringLiteral("\t\t\tcolumn = 0;") << QStringLiteral("\t\t\trow++;") << QStringLiteral("\t\t\tel.userData.fhNumRows++;");
    } else {
        t << QStringLiteral("\t\trow++;") << QStringLiteral("\t\tif (row >= el.userData.fhNumRows) {");
        if (dir == SingleColumn)
            t << QStringLiteral("\t\t\tkeepCloning = false;");
        else
            t << QStringLiteral("\t\t\trow = 0;") << QStringLiteral("\t\t\tcolumn++;") << QStringLiteral("\t\t\tel.userData.fhNumCols++;");
    }
    t << QStringLiteral("\t\t}") << QStringLiteral("\t}");
    // With 12 items and pages of 5, offset 5 gives 5 + 5 < 12, so _hasUp is true; at offset 10 it
    // is 15 < 12, false.
    if (single)
        t << QStringLiteral("\tplayer.setVariableValue('%1_hasDown', me._%1.userData.fhCloneOffset > 0);")
          << QStringLiteral("\tplayer.setVariableValue('%1_hasUp', me._%1.userData.fhCloneOffset + me._%1.userData.") + pageField()
                + QStringLiteral(" < me._%1.userData.fhNumFilterPassed);");
    // fhUpdating is released before clonerchanged is sent, so a listener can call fhUpdate again.
    t << QStringLiteral("\tme._%1.userData.fhNodeCount = me._%1.userData.fhNumFilterPassed;") << QStringLiteral("\tme._%1.userData.fhUpdating = false;")
      << QStringLiteral("\tplayer.triggerEvent('clonerchanged');") << QStringLiteral("}");
    for (const QString &line : std::as_const(t))
        lines << QString(line).replace(QStringLiteral("%1"), id);
    return lines;
}

// fhUpdate reaches the element through me._ and in some modes reads its parent's size, so both
// must exist by the time this call runs.
void VrSkinElementCloner::eventHandlerCode()
{
    VrSkinElementResizable::eventHandlerCode();
    addLateInitCode({QStringLiteral("me._%1.userData.fhUpdate();").arg(elementId())});
}
