/*
 * Builds lists of JavaScript source lines for one cloner element; the logic inside the strings
 * runs later in the page, not in the generator. The creation code puts state and functions on the
 * element, and the init, size-change and config-loaded code then calls its fhUpdate. That
 * generated function works out the grid, settles the filter, returns early if it finds nothing
 * changed, and otherwise removes the old clones and builds new ones. Values that must outlive one
 * call, such as fhFilter, fhCloneOffset and fhInstances, stay on the element. Several helpers emit
 * fragments that use variables declared earlier in fhUpdate, so the order in which lines are
 * appended matters.
 */
#include "jsskinelementcloner.h"

#include "fhtext.h"
#include "jsformat.h"
#include "skinelementcloner.h"
#include "skinelementresizable.h"
#include "skinfunctions.h"

namespace {
// The element stores direction, source and units as plain numbers that are compared with these
// constants, so the values must stay in step with the stored ones. DirectionVertical and SingleRow
// fill a row before they go on, DirectionHorizontal and SingleColumn fill a column.
enum Direction { DirectionHorizontal = 0, DirectionVertical = 1, SingleRow = 2, SingleColumn = 3 };
// Nodes has no case of its own in the switches below: it takes the default branch, so a new source
// needs its own case there.
enum Source { Nodes = 0, Table = 1, Translations = 2, Hotspots = 3, Floorplans = 4 };
enum Unit { UnitPixels = 0, UnitPercent = 1, Rows = 2, Columns = 3 };

// Serves two tests in the generated code: it is compared with a node's fhType, and appended to
// 'fhskin_' to form a CSS class name.
const QString ScrollareaKeyword = QStringLiteral("scrollarea");

// Tags and skin ids come from the user: inside a double-quoted string they
// must not end the string or the script.
QString quoted(const QString &text)
{
    return QLatin1Char('"') + escapeJavaScript(text) + QLatin1Char('"');
}
} // namespace

const SkinElementCloner *JsSkinElementCloner::clonerElement() const
{
    // The cast is unchecked, so this emitter may only be created for an element that really is a
    // SkinElementCloner.
    return static_cast<const SkinElementCloner *>(element.data());
}

JsCssMap JsSkinElementCloner::positionCss() const
{
    // The clones are placed outside the box as the layout needs; never clipped.
    JsCssMap css = JsSkinElementResizable::positionCss();
    css.insert(QStringLiteral("overflow"), QStringLiteral("visible"));
    return css;
}

QStringList JsSkinElementCloner::isActiveCode() const
{
    return JsSkinElementResizable::isActiveCode();
}

QStringList JsSkinElementCloner::viewerInitCode() const
{
    // Makes the first build. No filter is passed, so fhUpdate falls back on the filter stored by
    // the creation code.
    return {QStringLiteral("me._%1.fhUpdate();").arg(elementId())};
}

QStringList JsSkinElementCloner::creationCode() const
{
    const SkinElementCloner *c = clonerElement();
    // The two single layouts show one page of items at a time; the paging functions and the has-up
    // and has-down variables are emitted just for them.
    const bool single = c->clonerDirection == SingleRow || c->clonerDirection == SingleColumn;
    QStringList lines = JsSkinElementResizable::creationCode();
    // The player passes events on cloners through to the panorama unless
    // the node says otherwise.
    if (!c->permeable)
        lines << QStringLiteral("el.fhPermeable=false;");
    // A single row or column ignores the configured repeat and uses 100, which fhUpdate reads as a
    // percentage of the parent's size. With a parent 800 wide, no left offset and cells 150 wide,
    // that gives floor(800 * 100 / 100 / 150) = 5 columns.
    lines << QStringLiteral("el.fhNumRepeat = %1;").arg(single ? QStringLiteral("100") : jsNumber(c->clonerRepeat));
    // Zero rows and columns can't equal the computed count, which is raised to at least 1, so the
    // first fhUpdate does not take the early return. fhWidth and fhHeight are the grid steps in
    // pixels; for percentage units the size-change code overwrites them.
    lines << QStringLiteral("el.fhNumRows = 0;") << QStringLiteral("el.fhNumCols = 0;") << QStringLiteral("el.fhCloneOffset = 0;")
          << QStringLiteral("el.fhCloneOffsetChanged = false;") << QStringLiteral("el.fhWidth = %1;").arg(jsNumber(c->pixelWidth()))
          << QStringLiteral("el.fhHeight = %1;").arg(jsNumber(c->pixelHeight())) << QStringLiteral("el.fhUpdating = false;")
          << QStringLiteral("el.fhFilter = [];") << QStringLiteral("el.fhFilterHsSkinId = '';") << QStringLiteral("el.fhInstances = [];")
          << QStringLiteral("el.fhNumFilterPassed = 0;");
    if (single)
        lines << pagingCode();
    if (c->clonerAutoSize)
        lines << autoPositionCode();
    lines << filterFunctionCode();
    lines << updateCode();
    lines << QStringLiteral("el.fhFilter = [];");
    // The configured tags are joined by "and": a node must carry each of them to pass. An empty
    // list lets all nodes through.
    for (int i = 0; i < c->clonerFilterTags.size(); ++i)
        lines << QStringLiteral("el.fhFilter[%1] = %2;").arg(i).arg(quoted(c->clonerFilterTags.at(i)));
    switch (c->clonerSource) {
    case Table:
        // Each entry ends with a comma, also the last one; JavaScript array literals ignore a
        // single trailing comma, so no empty item appears.
        lines << QStringLiteral("el.fhTagTable = [");
        for (const QString &entry : c->clonerTableContent) {
            lines << QStringLiteral("\t{tag:%1,title:%2,description:%3},")
                         .arg(quoted(clonerTagEntryTag(entry)), quoted(clonerTagEntryTitle(entry)), quoted(clonerTagEntryDescription(entry)));
        }
        lines << QStringLiteral("\t];");
        // The table belongs to the element and is reversed once, here. Reversing it in fhUpdate
        // would flip the order at each rebuild.
        if (c->clonerInvertOrder)
            lines << QStringLiteral("\tel.fhTagTable = el.fhTagTable.reverse();");
        break;
    case Hotspots:
        lines << QStringLiteral("el.fhFilterHsSkinId = %1;").arg(quoted(c->clonerFilterHsSkinId));
        break;
    // The clone's own div is put in front of the matches of the selector and may have neither
    // role, hence the second role test. Items become menuitemradio because aria-checked has no
    // meaning on a plain menuitem; the selector accepts both roles so that a later run finds them
    // again. A language change only re-marks the existing clones and does not rebuild them. The
    // wrapping function binds the cloner to a parameter, so the listener keeps it even if el is
    // assigned again.
    case Translations:
        // Each language's item is in its language and says whether it is the one in use.
        lines << QStringLiteral("el.fhTranslations = [];") << QStringLiteral("el.fhMarkLanguages = function() {")
              << QStringLiteral("\tvar using = player.getLanguage();") << QStringLiteral("\tfor (var i = 0; i < this.fhInstances.length; i++) {")
              << QStringLiteral("\t\tvar div = this.fhInstances[i].__div;") << QStringLiteral("\t\tif (!div) continue;")
              << QStringLiteral("\t\tvar code = div.fhLangCode;")
              << QStringLiteral("\t\tvar items = [div].concat(Array.prototype.slice.call(div.querySelectorAll('[role=\"menuitem\"],[role=\"menuitemradio\"]')));")
              << QStringLiteral("\t\tfor (var j = 0; j < items.length; j++) {")
              << QStringLiteral("\t\t\tvar role = items[j].getAttribute('role');")
              << QStringLiteral("\t\t\tif (role !== 'menuitem' && role !== 'menuitemradio') continue;")
              << QStringLiteral("\t\t\titems[j].setAttribute('role', 'menuitemradio');")
              << QStringLiteral("\t\t\titems[j].setAttribute('aria-checked', code == using ? 'true' : 'false');") << QStringLiteral("\t\t}")
              << QStringLiteral("\t}") << QStringLiteral("};")
              << QStringLiteral("(function(cloner) { player.addListener('languagechanged', function() { cloner.fhMarkLanguages(); }); })(el);");
        break;
    case Floorplans:
        // Stays empty until the config-loaded code fills it; an fhUpdate before that loops over
        // nothing and creates no clones.
        lines << QStringLiteral("el.fhFloorplans = [];");
        break;
    default:
        break;
    }
    return lines;
}

// A page is as long as the grid's current column count (single row) or row count (single column),
// so the step follows the size of the parent. Both functions set fhCloneOffsetChanged before
// calling fhUpdate: grid and filter are the same as before, and without the flag the update could
// return early and leave the old page in place.
QStringList JsSkinElementCloner::pagingCode() const
{
    const QString id = elementId();
    const QString n = clonerElement()->clonerDirection == SingleRow ? QStringLiteral("fhNumCols") : QStringLiteral("fhNumRows");
    const QString me = QStringLiteral("me._") + id;
    // Going down is clamped at 0 because the page length may have grown since the last step. With
    // offset 4 and a page that now holds 6 items, 4 - 6 = -2 becomes 0, and the first page is
    // shown.
    return {
        QStringLiteral("el.fhGoUp = function() {"),
        QStringLiteral("\tif (%1.fhCloneOffset + %1.%2 <= %1.fhNumFilterPassed) {").arg(me, n),
        QStringLiteral("\t\t%1.fhCloneOffset += %1.%2;").arg(me, n),
        QStringLiteral("\t\t%1.fhCloneOffsetChanged = true;").arg(me),
        QStringLiteral("\t\t%1.fhUpdate();").arg(me),
        QStringLiteral("\t}"),
        QStringLiteral("}"),
        QStringLiteral("el.fhGoDown = function() {"),
        QStringLiteral("\tif (%1.fhCloneOffset > 0) {").arg(me),
        QStringLiteral("\t\t%1.fhCloneOffset -= %1.%2;").arg(me, n),
        QStringLiteral("\t\t%1.fhCloneOffset = Math.max(%1.fhCloneOffset, 0);").arg(me),
        QStringLiteral("\t\t%1.fhCloneOffsetChanged = true;").arg(me),
        QStringLiteral("\t\t%1.fhUpdate();").arg(me),
        QStringLiteral("\t}"),
        QStringLiteral("}"),
    };
}

// Emits fhAutoPosition, which replaces the fixed grid steps along one axis with sizes measured
// from the content. It addresses clones as childNodes[currElement] and counts them with
// fhInstances, so the cloner's node must hold exactly one child per instance, in the same order.
// fhUpdate ensures this by emptying the node first and then adding to both together.
QStringList JsSkinElementCloner::autoPositionCode() const
{
    const SkinElementCloner *c = clonerElement();
    const QString me = QStringLiteral("me._") + elementId();
    const QString child = me + QStringLiteral(".childNodes[currElement]");
    const QString time = jsNumber(c->clonerTransitionTime);
    // Rows stack by height for the layouts that grow downwards, columns by
    // width for the others.
    const bool byRows = c->clonerDirection == DirectionVertical || c->clonerDirection == SingleColumn;
    const QString pos = byRows ? QStringLiteral("top") : QStringLiteral("left");
    const QString size = byRows ? QStringLiteral("height") : QStringLiteral("width");
    const QString client = byRows ? QStringLiteral("clientHeight") : QStringLiteral("clientWidth");
    const QString scroll = byRows ? QStringLiteral("scrollHeight") : QStringLiteral("scrollWidth");
    const QString cur = byRows ? QStringLiteral("currYPos") : QStringLiteral("currXPos");
    const QString max = byRows ? QStringLiteral("rowMaxHeight") : QStringLiteral("colMaxWidth");
    QStringList lines;
    // The grid can have more cells than clones: 7 clones in 3 columns make 3 rows, or 9 cells. The
    // test of numElements keeps the last cells from reaching for children that don't exist.
    lines << QStringLiteral("el.fhAutoPosition = function(init) {") << QStringLiteral("\tvar %1 = 0;").arg(cur)
          << QStringLiteral("\tvar numElements = %1.fhInstances.length;").arg(me) << QStringLiteral("\tvar currElement = 0;")
          << QStringLiteral("\tfor (var i=0; i<%1.%2; i++) {").arg(me, byRows ? QStringLiteral("fhNumRows") : QStringLiteral("fhNumCols"))
          << QStringLiteral("\t\tvar %1 = 0;").arg(max)
          << QStringLiteral("\t\tfor (var j=0; j<%1.%2; j++) {").arg(me, byRows ? QStringLiteral("fhNumCols") : QStringLiteral("fhNumRows"))
          << (byRows ? QStringLiteral("\t\t\tif (numElements > currElement) {") : QStringLiteral("\t\t\tif (numElements>currElement) {"));
    // fhUpdate passes init as true, so freshly built clones jump to their places; transitions are
    // set only by later calls without it. The size is animated along with the position if the
    // content is larger than the clone's box and the clone is not the last one; otherwise only the
    // position is. Hidden overflow keeps the content inside the box while its size changes.
    if (c->clonerTransition) {
        lines << QStringLiteral("\t\t\t\tif (!init) {")
              << QStringLiteral("\t\t\t\t\tif (%1.%2 < %1.%3 && currElement < (numElements - 1)) {").arg(child, client, scroll)
              << QStringLiteral("\t\t\t\t\t\t%1.style.transition = '%2 ' + %3 + 's, %4 ' + %3 + 's';").arg(child, pos, time, size)
              << QStringLiteral("\t\t\t\t\t} else {")
              << QStringLiteral("\t\t\t\t\t\t%1.style.transition = '%2 ' + %3 + 's';").arg(child, pos, time)
              << QStringLiteral("\t\t\t\t\t}") << QStringLiteral("\t\t\t\t}")
              << QStringLiteral("\t\t\t\t%1.style.overflow = 'hidden';").arg(child);
    }
    // The size is set to 0 before scrollHeight or scrollWidth is read, since these never report
    // less than the box itself and a clone could otherwise not shrink. The largest value so far
    // becomes the clone's size, and the final one moves the next row or column: contents of 40, 60
    // and 50 advance the position by 60.
    lines << QStringLiteral("\t\t\t\t%1.style['%2'] = %3 + 'px';").arg(child, pos, cur)
          << QStringLiteral("\t\t\t\t%1.style['%2'] ='0px';").arg(child, size)
          << QStringLiteral("\t\t\t\t%1 = Math.max(%1, %2.%3);").arg(max, child, scroll)
          << QStringLiteral("\t\t\t\t%1.style['%2'] = %3 + 'px';").arg(child, size, max) << QStringLiteral("\t\t\t}")
          << QStringLiteral("\t\t\tcurrElement++;") << QStringLiteral("\t\t}") << QStringLiteral("\t\t%1 += %2;").arg(cur, max)
          << QStringLiteral("\t}");
    // The transition time is in seconds for CSS and in milliseconds for setTimeout, so 0.5 becomes
    // a delay of 500. The walk goes up to the skin's root and refreshes each scroll area on the
    // way, nested ones included.
    if (c->clonerTransition) {
        // The enclosing scroll areas measure again once the clones have
        // reached their sizes.
        lines << QStringLiteral("\tsetTimeout(function() {") << QStringLiteral("\t\tvar p = %1.parentElement;").arg(me)
              << QStringLiteral("\t\twhile (p != null && p !== me.divSkin) {")
              << QStringLiteral("\t\t\tif (p.fhType && p.fhType == '%1') {").arg(ScrollareaKeyword)
              << QStringLiteral("\t\t\t\tif (p.fhUpdatePosition) {") << QStringLiteral("\t\t\t\t\tp.fhUpdatePosition();")
              << QStringLiteral("\t\t\t\t}") << QStringLiteral("\t\t\t}") << QStringLiteral("\t\t\tp = p.parentElement;")
              << QStringLiteral("\t\t}") << QStringLiteral("\t}, %1);").arg(jsNumber(c->clonerTransitionTime * 1000.0));
    }
    lines << QStringLiteral("}");
    return lines;
}

// Emits the filter function that suits the source. Translations and floor plans get none, as their
// items are not filtered.
QStringList JsSkinElementCloner::filterFunctionCode() const
{
    const int source = clonerElement()->clonerSource;
    if (source == Nodes || source == Table) {
        // One missing tag is enough to reject a node: with the filter ['a', 'b'], a node tagged
        // only 'a' fails. Filter tags are trimmed before the lookup, the node's own tags are not.
        return {
            QStringLiteral("el.getFilteredNodes = function(tourNodes, filter) {"),
            QStringLiteral("\tvar filteredNodes = [];"),
            QStringLiteral("\tfor (var i = 0; i < tourNodes.length; i++) {"),
            QStringLiteral("\t\tvar nodeId = tourNodes[i];"),
            QStringLiteral("\t\tvar passed = true;"),
            QStringLiteral("\t\tvar nodeData = player.getNodeUserdata(nodeId);"),
            QStringLiteral("\t\tif (filter.length > 0) {"),
            QStringLiteral("\t\t\tfor (var j=0; j < filter.length; j++) {"),
            QStringLiteral("\t\t\t\tif (nodeData['tags'].indexOf(filter[j].trim()) == -1) passed = false;"),
            QStringLiteral("\t\t\t}"),
            QStringLiteral("\t\t}"),
            QStringLiteral("\t\tif (passed) {"),
            QStringLiteral("\t\t\tfilteredNodes.push(nodeId);"),
            QStringLiteral("\t\t}"),
            QStringLiteral("\t}"),
            QStringLiteral("\treturn filteredNodes;"),
            QStringLiteral("}"),
        };
    }
    if (source == Hotspots) {
        // The filter is one skin id, and an empty one returns the list as it came. The comparisons
        // are deliberately loose in effect: fhUpdate may hand over an array, and ['door'] ==
        // 'door' holds in JavaScript. Strict equality would break that call.
        return {
            QStringLiteral("el.getFilteredHotspots = function(pointHotspots, filter) {"),
            QStringLiteral("\tif (filter == '') return pointHotspots;"),
            QStringLiteral("\tvar filteredHotspots = [];"),
            QStringLiteral("\tfor (var i = 0; i < pointHotspots.length; i++) {"),
            QStringLiteral("\t\tvar curHs = player.getHotspot(pointHotspots[i]);"),
            QStringLiteral("\t\tif (curHs.skinid == filter) {"),
            QStringLiteral("\t\t\tfilteredHotspots.push(pointHotspots[i]);"),
            QStringLiteral("\t\t}"),
            QStringLiteral("\t}"),
            QStringLiteral("\treturn filteredHotspots;"),
            QStringLiteral("}"),
        };
    }
    return {};
}

// Emits lines that add the tags of the enclosing cloners to the local variable filter of fhUpdate,
// so they must stand after that variable is settled and before it is sorted.
QStringList JsSkinElementCloner::inheritedTagCode() const
{
    QStringList lines;
    QString prefix;
    const SkinElementCloner *previous = clonerElement();
    // Walks outwards and skips parents that aren't cloners. Each cloner found is one scope further
    // out, so the first is reached through "parentScope." and the second through
    // "parentScope.parentScope.".
    for (SkinElementSPtr p = element->parentElement(); p; p = p->parentElement()) {
        const auto *outer = dynamic_cast<const SkinElementCloner *>(p.data());
        if (!outer)
            continue;
        prefix += QStringLiteral("parentScope.");
        // Whether an outer cloner contributes is decided by the inherit flag of the cloner just
        // inside it, which is why previous trails one step behind. A cloner without the flag
        // leaves out its direct outer cloner, but the walk goes on.
        if (previous->clonerInheritTags) {
            lines << QStringLiteral("\tif (%1fhTag) filter.push(%1fhTag);").arg(prefix)
                  << QStringLiteral("\tfilter=filter.concat(%1_%2.fhFilter);").arg(prefix, p->codeName);
        }
        previous = outer;
    }
    lines << QStringLiteral("\tif (me.fhTag) filter.push(me.fhTag);");
    return lines;
}

// The lines use parentWidth or parentHeight and the centre offsets, so they belong inside fhUpdate
// after those are declared. The count must be that of the filtered items. With 1000 of free width
// and 4 cells of 150, the offset is (1000 - 600) / 2 = 200. If the items don't all fit, the
// condition fails and the offset set earlier from the remainder stays.
void JsSkinElementCloner::centerOffsetCode(QStringList &lines, const QString &countExpression) const
{
    const SkinElementCloner *c = clonerElement();
    if (!c->clonerCenter || (c->clonerDirection != SingleRow && c->clonerDirection != SingleColumn))
        return;
    const QString me = QStringLiteral("me._") + elementId();
    lines << QStringLiteral("\tnumNodes = %1;").arg(countExpression);
    if (c->clonerDirection == SingleRow) {
        lines << QStringLiteral("\tif ((parentWidth - %1.offsetLeft) > (%1.offsetWidth * numNodes)) {").arg(me)
              << QStringLiteral("\t\tcenterOffsetHor = ((parentWidth - %1.offsetLeft) - (%1.offsetWidth * numNodes)) / 2;").arg(me);
    } else {
        lines << QStringLiteral("\tif ((parentHeight - %1.offsetTop) > (%1.offsetHeight * numNodes)) {").arg(me)
              << QStringLiteral("\t\tcenterOffsetVert = ((parentHeight - %1.offsetTop) - (%1.offsetHeight * numNodes)) / 2;").arg(me);
    }
    lines << QStringLiteral("\t}");
}

// Emits fhUpdate in a fixed sequence: grid count, filter, early return, reset, item loop, tail.
// The switch over the source opens the loop and leaves it open; the shared lines after it create
// the clone, advance in the grid and close the loop. Each case must therefore define i and nodeId
// and see to fhNumFilterPassed.
QStringList JsSkinElementCloner::updateCode() const
{
    const SkinElementCloner *c = clonerElement();
    const QString id = elementId();
    const QString me = QStringLiteral("me._") + id;
    const int direction = c->clonerDirection;
    const int unit = c->clonerRepeatUnit;
    const int source = c->clonerSource;
    const bool single = direction == SingleRow || direction == SingleColumn;
    // Rows (vertical, single row) grow along x with a fixed column count;
    // the others grow along y with a fixed row count.
    const bool fixedColumns = direction == DirectionVertical || direction == SingleRow;
    QStringList lines;
    // Building clones can cause size events that call fhUpdate again; fhUpdating turns such nested
    // calls away. A return added after this point must clear the flag first, or the cloner would
    // never update again.
    lines << QStringLiteral("el.fhUpdate = function(filter) {") << QStringLiteral("\tif(%1.fhUpdating == true) return;").arg(me)
          << QStringLiteral("\t%1.fhUpdating = true;").arg(me) << QStringLiteral("\tvar el=%1;").arg(me);

    // The fixed count of the grid.
    if (fixedColumns) {
        lines << QStringLiteral("\tvar curNumCols = 0;");
        // With this unit the configured repeat is the column count itself. The direction is tested
        // too because a single row always takes the percentage branch, whatever its unit.
        if (unit == Columns && direction == DirectionVertical) {
            lines << QStringLiteral("\tcurNumCols = %1.fhNumRepeat;").arg(me);
        } else if (unit == UnitPixels && direction == DirectionVertical) {
            lines << QStringLiteral("\tcurNumCols = %1.fhNumRepeat / %1.offsetWidth;").arg(me);
        } else if (unit == UnitPercent || direction == SingleRow) {
            // If the cloner sits in a 'fhskin_subelement' wrapper, the space is measured on the
            // wrapper's parent, and a scroll area there supplies fhAvailableWidth instead of
            // clientWidth. The grid then gets the configured share of what lies right of the
            // cloner: parent 1000, offset 100, repeat 50 and cells of 150 give floor(450 / 150) =
            // 3 columns.
            lines << QStringLiteral("\tvar parentWidth = %1.parentNode.classList.contains('fhskin_subelement') ? (%1.parentNode.parentNode.classList.contains('fhskin_%2') ? %1.parentNode.parentNode.fhAvailableWidth : %1.parentNode.parentNode.clientWidth) : %1.parentNode.clientWidth;")
                         .arg(me, ScrollareaKeyword)
                  << QStringLiteral("\tif (parentWidth == 0) parentWidth = %1.parentNode.parentNode.clientWidth;").arg(me)
                  << QStringLiteral("\tcurNumCols = Math.floor(((parentWidth - %1.offsetLeft) * %1.fhNumRepeat / 100.0) / %1.offsetWidth);").arg(me);
        }
        // Keeps one column when the parent is narrower than a cell, and also when the unit matches
        // none of the branches above and the count is still 0.
        lines << QStringLiteral("\tif (curNumCols < 1) curNumCols = 1;");
    } else {
        lines << QStringLiteral("\tvar curNumRows = 0;");
        if (unit == Rows && direction == DirectionHorizontal) {
            lines << QStringLiteral("\tcurNumRows = %1.fhNumRepeat;").arg(me);
        } else if (unit == UnitPixels && direction == DirectionHorizontal) {
            lines << QStringLiteral("\tcurNumRows = %1.fhNumRepeat / %1.offsetHeight;").arg(me);
        } else if (unit == UnitPercent || direction == SingleColumn) {
            // The same measurement as for the width, taken along y from the parent's height and
            // the cloner's top offset.
            lines << QStringLiteral("\tvar parentHeight = %1.parentNode.classList.contains('fhskin_subelement') ? (%1.parentNode.parentNode.classList.contains('fhskin_%2') ? %1.parentNode.parentNode.fhAvailableHeight : %1.parentNode.parentNode.clientHeight) : %1.parentNode.clientHeight;")
                         .arg(me, ScrollareaKeyword)
                  << QStringLiteral("\tif (parentHeight == 0) parentHeight = %1.parentNode.parentNode.clientHeight;").arg(me)
                  << QStringLiteral("\tcurNumRows = Math.floor(((parentHeight - %1.offsetTop) * %1.fhNumRepeat / 100.0) / %1.offsetHeight);").arg(me);
        }
        lines << QStringLiteral("\tif (curNumRows < 1) curNumRows = 1;");
    }

    // The filter.
    if (source == Nodes || source == Table) {
        // An array passed by the caller replaces the stored filter and stays in force for later
        // calls. Calls without an argument, such as those after a size change, use the stored one.
        lines << QStringLiteral("\tif (typeof filter=='object') {") << QStringLiteral("\t\tel.fhFilter = filter;") << QStringLiteral("\t} else {")
              << QStringLiteral("\t\tfilter = el.fhFilter;") << QStringLiteral("\t};");
        if (c->clonerInheritTags)
            lines << inheritedTagCode();
        // Sorting makes the comparison with the previous filter independent of order: ['b', 'a']
        // and ['a', 'b'] count as the same filter.
        lines << QStringLiteral("\tfilter=filter.sort();");
    } else if (source == Hotspots) {
        // A passed array is stored as joined text for later calls, while this run goes on with the
        // array itself.
        lines << QStringLiteral("\tif (typeof filter=='object') {") << QStringLiteral("\t\tel.fhFilterHsSkinId = filter.join();")
              << QStringLiteral("\t} else {") << QStringLiteral("\t\tfilter = el.fhFilterHsSkinId;") << QStringLiteral("\t};");
    }

    // Nothing to rebuild when the grid and the filter are what the last
    // rebuild had.
    QString unchanged = source == Nodes || source == Table
        ? QStringLiteral("(el.fhInstances.length > 0) && (filter.length === el.fhCurrentFilter.length) && (filter.every(function(value, index) { return value === el.fhCurrentFilter[index] }) )")
        : QStringLiteral("false");
    // Centred layouts rebuild each time because the offset can change while the count does not:
    // with cells of 150, parents of 1000 and 1040 both hold 6 columns, but leave 100 and 140 to
    // share out. Without centring, only a page change has to be caught.
    if (single)
        unchanged += c->clonerCenter ? QStringLiteral(" && false") : QStringLiteral(" && (!%1.fhCloneOffsetChanged)").arg(me);
    if (fixedColumns) {
        // All tests are joined by &&, so the text needs no brackets of its own. The other
        // dimension starts at 1 and grows as rows fill up. The offsets are declared inside the
        // else block but remain visible below, since var is scoped to the function.
        lines << QStringLiteral("\tif ((el.fhNumCols == curNumCols) && %1) {").arg(unchanged)
              << QStringLiteral("\t\t%1.fhUpdating = false;").arg(me) << QStringLiteral("\t\treturn;") << QStringLiteral("\t} else {")
              << QStringLiteral("\t\tel.fhNumRows = 1;") << QStringLiteral("\t\tel.fhNumCols = curNumCols;")
              << QStringLiteral("\tvar centerOffsetHor = 0;") << QStringLiteral("\tvar centerOffsetVert = 0;");
        // Shares out what is left beside a full row: 1000 % 150 = 100 gives 50 on the left. This
        // is the value that remains when there are more items than fit.
        if (direction == SingleRow && c->clonerCenter)
            lines << QStringLiteral("\tcenterOffsetHor = ((parentWidth - %1.offsetLeft) % %1.offsetWidth) / 2;").arg(me);
    } else {
        lines << QStringLiteral("\tif ((el.fhNumRows == curNumRows) && %1) {").arg(unchanged)
              << QStringLiteral("\t\t%1.fhUpdating = false;").arg(me) << QStringLiteral("\t\treturn;") << QStringLiteral("\t} else {")
              << QStringLiteral("\t\tel.fhNumCols = 1;") << QStringLiteral("\t\tel.fhNumRows = curNumRows;")
              << QStringLiteral("\tvar centerOffsetHor = 0;") << QStringLiteral("\tvar centerOffsetVert = 0;");
        if (direction == SingleColumn && c->clonerCenter)
            lines << QStringLiteral("\tcenterOffsetVert = ((parentHeight - %1.offsetTop) % %1.offsetHeight) / 2;").arg(me);
    }
    // Clears the page-change flag now that the rebuild is certain, and closes the else block. The
    // code that follows is reached only when rebuilding; it removes all children of the cloner, so
    // nothing but clones should be put there.
    lines << QStringLiteral("\t\t%1.fhCloneOffsetChanged = false;").arg(me) << QStringLiteral("\t}");

    // Reset.
    lines << QStringLiteral("\tel.fhCurrentFilter = filter;") << QStringLiteral("\tel.fhInstances = [];")
          << QStringLiteral("\tif (el.hasChildNodes() == true) {") << QStringLiteral("\t\twhile (el.firstChild) {")
          << QStringLiteral("\t\t\tel.removeChild(el.firstChild);") << QStringLiteral("\t\t}") << QStringLiteral("\t}");

    // Items.
    if (source == Nodes || source == Table) {
        lines << QStringLiteral("\tvar tourNodes = player.getNodeIds();");
        // Reversed before filtering and paging, so the first page starts with the last node.
        if (c->clonerInvertOrder)
            lines << QStringLiteral("\ttourNodes = tourNodes.reverse();");
    } else if (source == Hotspots) {
        lines << QStringLiteral("\tvar pointHotspots = player.getPointHotspotIds();");
        if (c->clonerInvertOrder)
            lines << QStringLiteral("\tpointHotspots = pointHotspots.reverse();");
    }
    // currentIndex counts the clones built in this run, while i counts items: at offset 5 the
    // first clone has i = 5 and index 0.
    lines << QStringLiteral("\tvar row = 0;") << QStringLiteral("\tvar column = 0;") << QStringLiteral("\tvar currentIndex = 0;")
          << QStringLiteral("\tvar keepCloning = true;");

    switch (source) {
    case Table:
        // Counts for each table entry the nodes that have its tag and also every filter tag; an
        // entry with an empty tag matches any node. The count and the first match are written back
        // to the entry on each rebuild.
        lines << QStringLiteral("\t%1.fhNumFilterPassed = 0;").arg(me) << QStringLiteral("\tvar firstNode;")
              << QStringLiteral("\tfor (var i = 0; i < el.fhTagTable.length; i++) {") << QStringLiteral("\t\tvar cItem = el.fhTagTable[i];")
              << QStringLiteral("\t\tfirstNode = '';") << QStringLiteral("\t\tcItem.nodecount = 0;")
              << QStringLiteral("\t\tfor (var j = 0; j < tourNodes.length; j++) {")
              << QStringLiteral("\t\t\tvar nodeData = player.getNodeUserdata(tourNodes[j]);")
              << QStringLiteral("\t\t\tif ((nodeData['tags'].indexOf(cItem.tag) != -1) || (cItem.tag=='')) {")
              << QStringLiteral("\t\t\t\tvar passed = true;") << QStringLiteral("\t\t\t\tfor (var k = 0; k < filter.length; k++) {")
              << QStringLiteral("\t\t\t\t\tif (nodeData['tags'].indexOf(filter[k].trim()) == -1) passed = false;")
              << QStringLiteral("\t\t\t\t}") << QStringLiteral("\t\t\t\tif (passed) {") << QStringLiteral("\t\t\t\t\tcItem.nodecount++;")
              << QStringLiteral("\t\t\t\t\tif (firstNode == '') firstNode = tourNodes[j];") << QStringLiteral("\t\t\t\t}")
              << QStringLiteral("\t\t\t}") << QStringLiteral("\t\t}") << QStringLiteral("\t\tcItem.firstnode=firstNode;");
        // The skip stands before the counter is raised, so empty entries don't add to
        // fhNumFilterPassed.
        if (c->clonerSkipEmpty)
            lines << QStringLiteral("\t\tif (cItem.nodecount == 0) continue;");
        lines << QStringLiteral("\t\t%1.fhNumFilterPassed++;").arg(me) << QStringLiteral("\t\tvar nodeId = {};")
              << QStringLiteral("\t\tnodeId['tag'] = cItem.tag;") << QStringLiteral("\t\tnodeId['title'] = cItem.title;")
              << QStringLiteral("\t\tnodeId['description'] = cItem.description;") << QStringLiteral("\t\tnodeId['nodecount'] = cItem.nodecount;")
              << QStringLiteral("\t\tnodeId['firstnode'] = cItem.firstnode;");
        break;
    case Hotspots:
        lines << QStringLiteral("\tpointHotspots = %1.getFilteredHotspots(pointHotspots, filter);").arg(me);
        // Called after filtering, so that the row is centred for the hotspots that are really
        // shown.
        centerOffsetCode(lines, QStringLiteral("pointHotspots.length"));
        lines << QStringLiteral("\t%1.fhNumFilterPassed = pointHotspots.length;").arg(me)
              << QStringLiteral("\tfor (var i = 0; i < pointHotspots.length; i++) {") << QStringLiteral("\t\tvar nodeId = pointHotspots[i];");
        break;
    case Translations:
        centerOffsetCode(lines, QStringLiteral("el.fhTranslations.length"));
        // For this source nodeId is not an id but an object with tag and title; the clone class
        // receives it in the same argument as a plain node id.
        lines << QStringLiteral("\t%1.fhNumFilterPassed = el.fhTranslations.length;").arg(me)
              << QStringLiteral("\tfor (var i = 0; i < el.fhTranslations.length; i++) {") << QStringLiteral("\t\tvar cItem = el.fhTranslations[i];")
              << QStringLiteral("\t\tvar nodeId = {};") << QStringLiteral("\t\tnodeId['tag'] = cItem.langCode;")
              << QStringLiteral("\t\tnodeId['title'] = cItem.langName;");
        break;
    case Floorplans:
        centerOffsetCode(lines, QStringLiteral("el.fhFloorplans.length"));
        lines << QStringLiteral("\t%1.fhNumFilterPassed = el.fhFloorplans.length;").arg(me)
              << QStringLiteral("\tfor (var i = 0; i < el.fhFloorplans.length; i++) {")
              << QStringLiteral("\t\tvar cItem = player.getMapDetails(el.fhFloorplans[i]);") << QStringLiteral("\t\tvar nodeId = {};")
              << QStringLiteral("\t\tnodeId['tag'] = el.fhFloorplans[i];") << QStringLiteral("\t\tnodeId['title'] = cItem.title;");
        break;
    // Nodes are filtered before the loop, so i, the total and the paging offset all refer to the
    // filtered list. nodeData is needed further down for the clone's title.
    default:
        lines << QStringLiteral("\ttourNodes = %1.getFilteredNodes(tourNodes, filter);").arg(me);
        centerOffsetCode(lines, QStringLiteral("tourNodes.length"));
        lines << QStringLiteral("\t%1.fhNumFilterPassed = tourNodes.length;").arg(me)
              << QStringLiteral("\tfor (var i = 0; i < tourNodes.length; i++) {") << QStringLiteral("\t\tvar nodeId = tourNodes[i];")
              << QStringLiteral("\t\tvar nodeData = player.getNodeUserdata(nodeId);");
        break;
    }

    // One clone.
    const QString upwards = direction == DirectionVertical && c->clonerInvert ? QStringLiteral("-") : QString();
    const QString leftwards = direction == DirectionHorizontal && c->clonerInvert ? QStringLiteral("-") : QString();
    // Items before the page and after its end are skipped with continue, not break: the table
    // source raises its total inside the loop and must see every entry.
    lines << QStringLiteral("\t\tif (!keepCloning || i < %1.fhCloneOffset) continue;").arg(me) << QStringLiteral("\t\tvar parameter={};")
          << QStringLiteral("\t\tparameter.top = centerOffsetVert + (%2row * %1.fhHeight) + 'px';").arg(me, upwards)
          << QStringLiteral("\t\tparameter.left = centerOffsetHor + (%2column * %1.fhWidth) + 'px';").arg(me, leftwards)
          << (c->widthUnit == UnitPercent ? QStringLiteral("\t\tparameter.width='100%';") : QStringLiteral("\t\tparameter.width=%1.fhWidth + 'px';").arg(me))
          << (c->heightUnit == UnitPercent ? QStringLiteral("\t\tparameter.height='100%';") : QStringLiteral("\t\tparameter.height=%1.fhHeight + 'px';").arg(me))
          << QStringLiteral("\t\tparameter.index=currentIndex;");
    if (source == Nodes)
        lines << QStringLiteral("\t\tparameter.title=nodeData['title'];");
    lines << QStringLiteral("\t\tvar inst = new SkinCloner_%1_Class(nodeId, me, el, parameter);").arg(id) << QStringLiteral("\t\tcurrentIndex++;");
    if (c->clonerAutoSize)
        lines << (direction == DirectionHorizontal ? QStringLiteral("\t\tinst.__div.style['width'] = '0px';") : QStringLiteral("\t\tinst.__div.style['height'] = '0px';"));
    // The clone is attached before updateSize is called, because an element outside the document
    // has no layout to measure. fhObj leads from the div back to its instance; the scroll-to-view
    // code relies on it.
    lines << QStringLiteral("\t\tel.fhInstances.push(inst);") << QStringLiteral("\t\tel.appendChild(inst.__div);")
          << QStringLiteral("\t\tinst.__div.fhObj=inst;") << QStringLiteral("\t\tskin.updateSize(inst.__div);");
    // fhLangCode is what fhMarkLanguages compares with the current language, so it must be set
    // before the call in the tail. The code 'C' gets no lang attribute.
    if (source == Translations)
        lines << QStringLiteral("\t\tinst.__div.fhLangCode = nodeId['tag'];")
              << QStringLiteral("\t\tif (nodeId['tag'] && nodeId['tag'] !== 'C') inst.__div.setAttribute('lang', nodeId['tag']);");

    // Advance in the grid.
    if (fixedColumns) {
        // With 3 columns, the fifth item (index 4) lands in row 1, column 1. A single row doesn't
        // wrap: it ends cloning once its columns are used up.
        lines << QStringLiteral("\t\tcolumn++;") << QStringLiteral("\t\tif (column >= el.fhNumCols) {");
        if (direction == SingleRow)
            lines << QStringLiteral("\t\t\tkeepCloning = false;");
        else
            lines << QStringLiteral("\t\t\tcolumn = 0;") << QStringLiteral("\t\t\trow++;") << QStringLiteral("\t\t\tel.fhNumRows++;");
    } else {
        lines << QStringLiteral("\t\trow++;") << QStringLiteral("\t\tif (row >= el.fhNumRows) {");
        if (direction == SingleColumn)
            lines << QStringLiteral("\t\t\tkeepCloning = false;");
        else
            lines << QStringLiteral("\t\t\trow = 0;") << QStringLiteral("\t\t\tcolumn++;") << QStringLiteral("\t\t\tel.fhNumCols++;");
    }
    lines << QStringLiteral("\t\t}") << QStringLiteral("\t}");

    // Tail.
    if (source == Translations)
        lines << QStringLiteral("\tel.fhMarkLanguages();");
    if (single) {
        // These variables tell the skin whether there is a page on either side. With 10 items and
        // 4 columns, offset 4 gives 8 < 10 and hasUp is true; offset 8 gives 12 < 10 and it is
        // false.
        lines << QStringLiteral("\tplayer.setVariableValue('%1_hasDown', %2.fhCloneOffset > 0);").arg(id, me)
              << QStringLiteral("\tplayer.setVariableValue('%1_hasUp', %2.fhCloneOffset + %2.%3 < %2.fhNumFilterPassed);")
                     .arg(id, me, direction == SingleRow ? QStringLiteral("fhNumCols") : QStringLiteral("fhNumRows"));
    }
    lines << QStringLiteral("\t%1.fhNodeCount = %1.fhNumFilterPassed;").arg(me);
    // Runs once all clones are in place and before the enclosing scroll area is told to measure,
    // since it changes their sizes.
    if (c->clonerAutoSize)
        lines << QStringLiteral("\t%1.fhAutoPosition(true);").arg(me);
    // The flag is cleared before the event is sent, so a listener may call fhUpdate again without
    // being turned away.
    lines << QStringLiteral("\t%1.fhUpdating = false;").arg(me) << QStringLiteral("\tplayer.triggerEvent('clonerchanged');")
          << QStringLiteral("\tif (%1.parentNode && %1.parentNode.classList.contains('fhskin_subelement') && %1.parentNode.parentNode.classList.contains('fhskin_%2')) %1.parentNode.parentNode.fhUpdatePosition();")
                 .arg(me, ScrollareaKeyword)
          << QStringLiteral("}");
    return lines;
}

void JsSkinElementCloner::eventHandlerCode()
{
    const SkinElementCloner *c = clonerElement();
    const QString id = elementId();
    const QString me = QStringLiteral("me._") + id;
    // The cell follows the parent's size for percentage units; every size
    // change rebuilds (the rebuild returns early when nothing changed).
    QStringList size;
    // Recomputes the grid step before fhUpdate uses it: a parent 800 wide and a width of 25
    // percent give 200.
    if (c->widthUnit == UnitPercent)
        size << QStringLiteral("var pw = this.parentNode.clientWidth;") << QStringLiteral("this.fhWidth = (pw*%1)/100.0;").arg(jsNumber(c->width));
    if (c->heightUnit == UnitPercent)
        size << QStringLiteral("var ph = this.parentNode.clientHeight;") << QStringLiteral("this.fhHeight = (ph*%1)/100.0;").arg(jsNumber(c->height));
    size << me + QStringLiteral(".fhUpdate();");
    addSizeChangedCode(size);

    if (c->clonerScrollToView) {
        // On a node change, finds the clone of the current node and walks up from it, adding up
        // offsets. Each scroll area is called before its own offset is added, so the position it
        // gets is relative to it: a clone at 40 in a cloner at 10 directly inside the area is
        // passed as 50. Nested areas each get their turn.
        append(JsSection::CChangeNode, {
            QStringLiteral("var cnode=player.getCurrentNode();"),
            QStringLiteral("for(var i=0; i<%1.childNodes.length; i++) {").arg(me),
            QStringLiteral("\tvar child=%1.childNodes[i];").arg(me),
            QStringLiteral("\tif (child.fhObj && child.fhObj.fhNodeId==cnode) {"),
            QStringLiteral("        var childOffX = child.offsetLeft;"),
            QStringLiteral("        var childOffY = child.offsetTop;"),
            QStringLiteral("\t\tvar p = child.parentElement;"),
            QStringLiteral("        while (p != null && p!==this.divSkin) {"),
            QStringLiteral("\t\t\tif (p.fhType && p.fhType == '%1') {").arg(ScrollareaKeyword),
            QStringLiteral("\t\t\t\tp.fhScrollIntoView(childOffX, childOffY, child.clientWidth, child.clientHeight);"),
            QStringLiteral("\t\t\t}"),
            QStringLiteral("\t\t\tchildOffX += p.offsetLeft;"),
            QStringLiteral("\t\t\tchildOffY += p.offsetTop;"),
            QStringLiteral("\t\t\tp = p.parentElement;"),
            QStringLiteral("\t\t}"),
            QStringLiteral("\t}"),
            QStringLiteral("}"),
        });
    }

    // The list can be read only once the configuration is loaded. It is reversed here, once per
    // load, and must be assigned before fhUpdate runs, which loops over the stored list.
    if (c->clonerSource == Translations) {
        QStringList lines{QStringLiteral("%1.fhTranslations = player.getProjectTranslations();").arg(me)};
        if (c->clonerInvertOrder)
            lines << QStringLiteral("%1.fhTranslations = %1.fhTranslations.reverse();").arg(me);
        lines << me + QStringLiteral(".fhUpdate();");
        addConfigLoadedCode(lines);
    } else if (c->clonerSource == Floorplans) {
        // Floor plans follow the same steps as translations, but the list holds only ids; fhUpdate
        // looks up the title of each one while building.
        QStringList lines{QStringLiteral("%1.fhFloorplans = player.getFloorplanIDs();").arg(me)};
        if (c->clonerInvertOrder)
            lines << QStringLiteral("%1.fhFloorplans = %1.fhFloorplans.reverse();").arg(me);
        lines << me + QStringLiteral(".fhUpdate();");
        addConfigLoadedCode(lines);
    }
}
