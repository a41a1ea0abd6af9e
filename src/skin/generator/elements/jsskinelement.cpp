/*
 * Turns one skin element into the script lines that create its div and give it properties, style
 * and attributes. elementProperties puts them together: creationCode makes the div and defines its
 * functions, the parameters follow, and styleCode comes last because it calls and reads what was
 * set before. Position and size are gathered as a map of CSS names and values, which styleLines
 * writes as pieces of one style string; a value that starts with '!' is a script expression. Texts
 * and placements containing '$' pass through JsPlaceholderExpression and the scope, and labels
 * also get listeners that refresh them. Without a scope such texts stay as they are.
 */
#include "jsskinelement.h"

#include "fhenumtables.h"
#include "fhtext.h"
#include "javascriptskin.h"
#include "javascriptskinbase.h"
#include "jsformat.h"
#include "jsplaceholderexpression.h"
#include "skin.h"
#include "skinelementabstractrectangle.h"
#include "skinelementaction.h"
#include "skinelementcloner.h"
#include "skinelementhotspot.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementscrollarea.h"
#include "skinvocabulary.h"

#include <QKeySequence>

#include <cmath>

namespace {

// The kind of hotspot a template of the default ids shows, as the player names a hotspot by
// where its title says nothing; empty for a template of another id.
QString hotspotKind(const SkinElement *element)
{
    // Climbs from the element itself to the nearest hotspot with a non-empty id. `hold` owns the
    // parent while the raw pointer `e` looks at it; the assignment to hold comes first in the
    // step, so the old element lives until its parent has been fetched.
    QString id;
    SkinElementSPtr hold;
    for (const SkinElement *e = element; e && id.isEmpty(); hold = e->parentElement(), e = hold.data()) {
        if (dynamic_cast<const SkinElementHotspot *>(e))
            id = e->id;
    }
    // Either no hotspot encloses the element, or none of them has an id.
    if (id.isEmpty())
        return {};
    // Video has a row for each subtype, because the default id is asked for by type and subtype
    // together; all of them lead to the same kind.
    static const struct { int type; int subtype; const char *kind; } kinds[] = {
        {HotspotLinkNode, HotspotLinkSubtypeUnknown, "node"},
        {HotspotLinkUrl, HotspotLinkSubtypeUnknown, "url"},
        {HotspotLinkInfo, HotspotLinkSubtypeUnknown, "info"},
        {HotspotLinkImage, HotspotLinkSubtypeUnknown, "image"},
        {HotspotLinkVideo, HotspotLinkSubtypeUnknown, "video"},
        {HotspotLinkVideo, HotspotLinkSubtypeVideoFile, "video"},
        {HotspotLinkVideo, HotspotLinkSubtypeVideoUrl, "video"},
        {HotspotLinkVideo, HotspotLinkSubtypeVideoVimeo, "video"},
        {HotspotLinkVideo, HotspotLinkSubtypeVideoYoutube, "video"},
        {HotspotLinkPdf, HotspotLinkSubtypeUnknown, "pdf"},
    };
    // The lookup runs backwards: the default id of each row is computed and compared with the
    // template's id, and the first match decides.
    for (const auto &k : kinds) {
        if (hotspotDefaultSkinId(k.type, k.subtype) == id)
            return QLatin1String(k.kind);
    }
    // A template with an id of its own has no kind; creationCode then leaves out the third
    // argument of player.hotspotLabel.
    return {};
}

} // namespace

// The scope may be null, and the methods that use it test for that. The element may not: it is
// dereferenced throughout.
JsSkinElement::JsSkinElement(JavaScriptSkinBase *scope, const SkinElementSPtr &element)
    : scope(scope), element(element)
{
}

JsSkinElement::~JsSkinElement() = default;

QString JsSkinElement::mediaFolder() const
{
    // The fallback for an element without a scope uses the folder of an empty prefix and adds the
    // closing slash itself.
    return scope ? scope->mediaPrefix() : JavaScriptSkin::mediaFolderForPrefix(QString()) + QLatin1Char('/');
}

QString JsSkinElement::elementId() const
{
    return element->codeName;
}

QString JsSkinElement::kindKeyword() const
{
    return SkinVocabulary::keyword(SkinEnum::ElementKind, element->kind());
}

// ---- creation code --------------------------------------------------------

QStringList JsSkinElement::creationCode() const
{
    // `el` is a shared script variable that the next element's creation code sets anew. Lines that
    // run at once may use it, but the bodies of functions called later name the div as me._ and
    // the id.
    const QString id = elementId();
    QStringList lines;
    lines << QStringLiteral("el=me._%1=document.createElement('div');").arg(id);
    // The written loop climbs the DOM from the div's parent until there is no parent left, so an
    // outer scroll area being dragged counts as well as the nearest one. Elements outside a scroll
    // area get no isDragging function.
    if (parentScrollarea(element.data())) {
        // A click that ends a drag of the enclosing scroll area is no click.
        lines << QStringLiteral("el.isDragging = function() {")
              << QStringLiteral("\tlet scrollerParent = me._%1;").arg(id)
              << QStringLiteral("\twhile ((scrollerParent = scrollerParent.parentNode) != null) {")
              << QStringLiteral("\t\tif (scrollerParent.hasOwnProperty('fhIsDragging') && scrollerParent.fhIsDragging == true) return true;")
              << QStringLiteral("\t}")
              << QStringLiteral("\treturn false;")
              << QStringLiteral("}");
    }
    const SkinElement *e = element.data();
    // Must stay the same condition as in styleCode, which calls fhUpdateAria right after the style
    // is set.
    if (!e->ariaLabel.isEmpty() || !e->ariaDescription.isEmpty() || !e->ariaDetails.isEmpty()) {
        lines << QStringLiteral("el.fhUpdateAria = function() {");
        QStringList listeners;
        // A hotspot's control whose label comes out empty (a hotspot without a title) takes
        // the hotspot's own name from the player, who names it by its link or its kind.
        const bool hotspotControl = isInHotspot(e);
        // An empty kind stands for both an element outside a hotspot and a hotspot template with
        // its own id; hotspotControl tells the two apart below.
        const QString kind = hotspotControl ? hotspotKind(e) : QString();
        // An empty text writes no line, so the attribute is left off instead of being set to
        // nothing.
        const auto attribute = [&](const char *name, const QString &text) {
            if (text.isEmpty())
                return;
            // The second argument is the call that the listeners make, so a change of a
            // placeholder's value runs the whole function again and refreshes all its attributes.
            QString value = labelExpression(text, QStringLiteral("me._%1.fhUpdateAria();").arg(id), listeners);
            // Only the label is wrapped; description and details keep their own text. For the kind
            // video the result is player.hotspotLabel(me.hotspot, value, 'video'). Both texts go
            // into one arg() call, which fills the places in a single pass, so a %1 within the
            // value is left alone.
            if (hotspotControl && qstrcmp(name, "aria-label") == 0)
                value = kind.isEmpty() ? QStringLiteral("player.hotspotLabel(me.hotspot, %1)").arg(value)
                                       : QStringLiteral("player.hotspotLabel(me.hotspot, %1, '%2')").arg(value, escapeJavaScript(kind));
            lines << QStringLiteral("\tme._%1.setAttribute('%2', %3);").arg(id, QLatin1StringView(name), value);
        };
        attribute("aria-label", e->ariaLabel);
        attribute("aria-description", e->ariaDescription);
        attribute("aria-details", e->ariaDetails);
        // The listeners follow the closing brace because they are registered once; inside the
        // function each refresh would add them again.
        lines << QStringLiteral("}") << listeners;
    }
    return lines;
}

// ---- style ----------------------------------------------------------------

QString JsSkinElement::innerCssStyles() const
{
    // simplified() folds line breaks and runs of blanks into single spaces, so the styles fit on
    // one line of a script string.
    return escapeJavaScript(element->cssStylesInner.simplified());
}

QStringList JsSkinElement::styleLines(const JsCssMap &css)
{
    QStringList lines;
    for (auto it = css.constBegin(); it != css.constEnd(); ++it) {
        QString name = it.key();
        QString value = it.value();
        // The value closes the string, adds the expression and opens the string again: left with
        // !player.x becomes hs+='left : ' + player.x + ';'; in the script.
        if (value.startsWith(QLatin1Char('!')))
            value = QStringLiteral("' + ") + value.mid(1) + QStringLiteral(" + '");
        // A name such as @transform is written twice, first behind the browser's cssPrefix and
        // then plain, so the standard property comes last.
        if (name.startsWith(QLatin1Char('@'))) {
            name = name.mid(1);
            lines << QStringLiteral("hs+=cssPrefix + '") + name + QStringLiteral(" : ") + value + QStringLiteral(";';");
        }
        lines << QStringLiteral("hs+='") + name + QStringLiteral(" : ") + value + QStringLiteral(";';");
    }
    return lines;
}

QStringList JsSkinElement::styleCode() const
{
    // The style is collected in the script variable `hs` and set in one go; the settings made
    // through el.style come afterwards.
    const SkinElement *e = element.data();
    const JsCssMap css = positionCss();
    QStringList lines;
    lines << QStringLiteral("hs ='';");
    // -10000 leaves z-index out altogether; other values, 0 and negative ones included, are
    // written.
    if (e->zIndex != -10000)
        lines << QStringLiteral("hs+='z-index: %1;';").arg(e->zIndex);
    lines << styleLines(css);
    // Written in both cases because pointer-events is inherited: without `auto`, an element inside
    // a permeable one would let the mouse through as well.
    lines << (e->permeable ? QStringLiteral("hs+='pointer-events:none;';") : QStringLiteral("hs+='pointer-events:auto;';"));
    // The user's styles follow the computed ones, so for the same property the user's value wins
    // unless the other is marked important. Single quotes become double ones because the text
    // stands in a single-quoted string.
    if (!e->cssStyles.isEmpty()) {
        QString styles = escapeJavaScript(e->cssStyles.simplified());
        styles.replace(QLatin1Char('\''), QLatin1Char('"'));
        lines << QStringLiteral("hs+='") + styles + QStringLiteral("';");
    }
    // Setting the attribute replaces the whole inline style, so the transform origin and the
    // transform below must come after it.
    lines << QStringLiteral("el.setAttribute('style',hs);");
    // With a logic block the attribute is written even for -1, so the element has its starting
    // value before the logic changes it.
    if (e->tabIndex != -1 || e->logicBlock(SkinLogicProperty::TabIndex))
        lines << QStringLiteral("el.setAttribute('tabindex', '%1');").arg(e->tabIndex);
    // The first call fills the attributes; later ones come from the listeners that creationCode
    // added.
    if (!e->ariaLabel.isEmpty() || !e->ariaDescription.isEmpty() || !e->ariaDetails.isEmpty())
        lines << QStringLiteral("el.fhUpdateAria();");
    if (e->ariaHidden)
        lines << QStringLiteral("el.setAttribute('aria-hidden', 'true');");
    // The role is user text inside a script string: escaped like every other.
    if (!e->ariaRole.isEmpty())
        lines << QStringLiteral("el.setAttribute('role', '%1');").arg(escapeJavaScript(e->ariaRole));
    // A heading has a level: a skin's headings head the tour's page.
    if (e->ariaRole == QLatin1String("heading"))
        lines << QStringLiteral("el.setAttribute('aria-level', '1');");
    // -1 means no key. PortableText gives the same names, such as Ctrl+S, whatever the system and
    // language of the machine that writes the skin.
    if (e->keyCode != -1) {
        const QString keys = QKeySequence(e->keyCode).toString(QKeySequence::PortableText);
        lines << QStringLiteral("el.setAttribute('aria-keyshortcuts', '%1');").arg(escapeJavaScript(keys));
    }
    // The centre is a cell of a 3 by 3 grid counted row by row: 5 gives 5 % 3 = 2 and 5 / 3 = 1,
    // so '100% 50%', the middle of the right edge. qBound keeps both indexes inside the table.
    static const char *const percent[] = {"0", "50", "100"};
    const int center = qBound(0, e->center, 8);
    lines << QStringLiteral("el.style.transformOrigin='%1% %2%';")
                 .arg(QLatin1StringView(percent[center % 3]), QLatin1StringView(percent[center / 3]));
    // A NaN setting compares unequal and so counts as a transform.
    if (!(e->angle == 0) || !(e->scaleX == 1.0f) || !(e->scaleY == 1.0f))
        lines << QStringLiteral("el.style.transform=parameterToTransform(el.fhParameter);");
    return lines;
}

int JsSkinElement::radiusPadding() const
{
    return 0;
}

// ---- element block --------------------------------------------------------

QStringList JsSkinElement::elementProperties() const
{
    const SkinElement *e = element.data();
    // Has to come first, since the lines after it set properties on the `el` created here.
    QStringList lines = creationCode();
    lines << QStringLiteral("el.fhId=\"") + escapeJavaScript(e->id) + QStringLiteral("\";");
    // The anchor counts a 3 by 3 grid, column by % 3 and row by / 3. In the middle column or row
    // the CSS position is a calc() around 50%, so the plain offset is kept for the script as a
    // number. Anchor 4 gets both fhDx and fhDy, anchor 7 just fhDx.
    if (e->anchor % 3 == 1)
        lines << QStringLiteral("el.fhDx=%1;").arg(jsNumber(e->rawX()));
    if (e->anchor / 3 == 1)
        lines << QStringLiteral("el.fhDy=%1;").arg(jsNumber(e->rawY()));
    // A transform in the position CSS is kept as the fixed part of the element's transform. The
    // closing semicolon goes and a space is added, so that further transform functions can follow:
    // translate(5px,0); becomes translate(5px,0) and a space. Without one, `def` stays empty.
    QString def = positionCss().value(QStringLiteral("transform"));
    if (!def.isEmpty()) {
        if (def.endsWith(QLatin1Char(';')))
            def.chop(1);
        def += QLatin1Char(' ');
    }
    // Set before styleCode, whose last line may hand this object to parameterToTransform.
    lines << QStringLiteral("el.fhParameter={ rx:0,ry:0,a:%1,sx:%2,sy:%3,def:'%4' };")
                 .arg(jsNumber(e->angle), jsNumber(e->scaleX), jsNumber(e->scaleY), def);
    lines << QStringLiteral("el.fhVisible=%1;").arg(e->visible ? QStringLiteral("true") : QStringLiteral("false"));
    // User classes may be separated by commas or blanks: "a, b" becomes "a b" once the comma is
    // replaced and the double space folded.
    QString classes = e->cssClasses;
    classes.replace(QLatin1Char(','), QLatin1Char(' '));
    lines << QStringLiteral("el.className=\"fhskin fhskin_%1 %2\";").arg(kindKeyword(), escapeJavaScript(classes.simplified()));
    lines << QStringLiteral("el.fhType='%1';").arg(kindKeyword());
    lines << styleCode();
    return lines;
}

QStringList JsSkinElement::inlineDataUrl(const QString &target, const QByteArray &data, const QString &mimeType) const
{
    // Base64 consists of ASCII characters, so the Latin-1 conversion keeps it unchanged.
    const QString encoded = QString::fromLatin1(data.toBase64());
    QStringList chunks;
    // 1000 characters give pieces of 450, 450 and 100, which end up on three script lines.
    for (qsizetype i = 0; i < encoded.size(); i += 450)
        chunks << encoded.mid(i, 450);
    // Empty data still gives one empty piece, so first() has something to return and the result is
    // a data URL without content.
    if (chunks.isEmpty())
        chunks << QString();
    QStringList lines;
    const QString first = QStringLiteral("'data:") + mimeType + QStringLiteral(";base64,") + chunks.first() + QLatin1Char('\'');
    // With an empty target the result is a bare expression without a closing semicolon, to be
    // placed inside a larger statement.
    lines << (target.isEmpty() ? first : target + QLatin1Char('=') + first);
    // The plus sign goes to the end of the line before, so each line but the last is visibly
    // unfinished and the script reads on as one expression.
    for (qsizetype i = 1; i < chunks.size(); ++i) {
        lines.last() += QLatin1Char('+');
        lines << QStringLiteral("\t'") + chunks.at(i) + QLatin1Char('\'');
    }
    if (!target.isEmpty())
        lines.last() += QLatin1Char(';');
    return lines;
}

QStringList JsSkinElement::viewerInitCode() const { return {}; }
QStringList JsSkinElement::lateInitCode() const { return {}; }
QStringList JsSkinElement::configLoadedCode() const { return {}; }
// ---- active state and node binding ----------------------------------------

static bool hasGrandparent(const SkinElement *e)
{
    // False for the skin's root and for the elements directly below it; those have no ancestor
    // that is worth asking in the two functions below.
    const SkinElementSPtr parent = e->parentElement();
    return parent && parent->parentElement();
}

QStringList JsSkinElement::isActiveCode() const
{
    const SkinElement *e = element.data();
    QStringList lines;
    lines << QStringLiteral("me._%1.fhIsActive=function() {").arg(elementId());
    // The root of a template stands for its own node; everything else asks
    // its parents, up to the first one below the skin's root.
    if (e->isCloneTemplate || dynamic_cast<const SkinElementHotspot *>(e)) {
        // Compares the tour's current node with the one that fhElementNodeId finds for this div.
        lines << QStringLiteral("\treturn player.getCurrentNode()==this.fhElementNodeId();");
    } else {
        // The question goes up one DOM parent at a time and is answered by the first template root
        // or hotspot. The parent is tested when the script runs; where it has no such function,
        // the answer is false.
        if (hasGrandparent(e)) {
            lines << QStringLiteral("\tif ((this.parentNode) && (this.parentNode.fhIsActive)) {")
                  << QStringLiteral("\t\treturn this.parentNode.fhIsActive();")
                  << QStringLiteral("\t}");
        }
        lines << QStringLiteral("\treturn false;");
    }
    lines << QStringLiteral("}");
    return lines;
}

QStringList JsSkinElement::elementNodeIdCode() const
{
    const SkinElement *e = element.data();
    QStringList lines;
    lines << QStringLiteral("el.fhElementNodeId=function() {");
    // The parent's answer comes first, so an element inside a clone gets the node of that clone's
    // outermost part that can tell it.
    if (hasGrandparent(e)) {
        lines << QStringLiteral("\tif ((this.parentNode) && (this.parentNode.fhElementNodeId)) {")
              << QStringLiteral("\t\treturn this.parentNode.fhElementNodeId();")
              << QStringLiteral("\t}");
    }
    // The answer when no parent gives one: inside a template the instance's own node id, elsewhere
    // the node now shown. Both isActiveCode and actions of the element rest on this function.
    if (isInCloneSource(e) || isInHotspot(e))
        lines << QStringLiteral("\treturn me.fhNodeId;");
    else
        lines << QStringLiteral("\treturn player.getCurrentNode();");
    lines << QStringLiteral("}");
    return lines;
}

bool JsSkinElement::hasActionOn(int source) const
{
    for (const SkinElementActionSPtr &action : std::as_const(element->actions)) {
        if (action->actionSource == source)
            return true;
    }
    return false;
}

bool JsSkinElement::generateNodeImages(FhProgressSPtr progress)
{
    // There are no node images to make here, so this copy of the progress handle is released and
    // the result counts as success.
    progress.reset();
    return true;
}

int JsSkinElement::nodeImageSourceLevel(FhPanoramaNode &) const
{
    return -1;
}

void JsSkinElement::eventHandlerCode() {}
void JsSkinElement::activeChangeCode()
{
    // Without an action on either change, no check is added to the node change code.
    if (!hasActionOn(SourceActivate) && !hasActionOn(SourceDeactivate))
        return;
    const QString id = elementId();
    const QString node = QStringLiteral("me._") + id;
    // The last state is stored before the handler runs, so a handler that reads it sees the new
    // one. While fhLastIsActive is unset it differs from both true and false, so the first node
    // change always calls one of the two handlers. After that, moving between nodes without a
    // change of state calls nothing.
    addChangeNodeCode({
        QStringLiteral("if (") + node + QStringLiteral(".fhLastIsActive!=") + node + QStringLiteral(".fhIsActive()) {"),
        QStringLiteral("\t") + node + QStringLiteral(".fhLastIsActive=") + node + QStringLiteral(".fhIsActive();"),
        QStringLiteral("\tif (") + node + QStringLiteral(".fhIsActive()) {"),
        QStringLiteral("\t\tif (") + node + QStringLiteral(".fhActivate) ") + node + QStringLiteral(".fhActivate();"),
        QStringLiteral("\t} else {"),
        QStringLiteral("\t\tif (") + node + QStringLiteral(".fhDeactivate) ") + node + QStringLiteral(".fhDeactivate();"),
        QStringLiteral("\t}"),
        QStringLiteral("}"),
    });
}

// ---- position and size ----------------------------------------------------

QString JsSkinElement::expandPlacement(const QString &value) const
{
    // Plain values pass through unchanged, and so do all values when there is no scope.
    if (!value.contains(QLatin1Char('$')) || !scope)
        return value;
    JsPlaceholderExpression expression(value);
    // The expression ends up inside the single-quoted pieces that styleLines writes, so its own
    // text parts have to use the same quotes.
    expression.singleQuoted = true;
    scope->nodePlaceholderCode(expression);
    return expression.expression;
}

JsCssMap JsSkinElement::basePositionCss() const
{
    const SkinElement *e = element.data();
    JsCssMap css;
    // An element whose x and y are both set as CSS and both left empty takes part in the normal
    // page flow: it gets no position, left or top. If just one of them is empty, the element is
    // still absolute and only that side is left out.
    const bool inFlow = e->useXPosCss() && e->xPosCss().isEmpty() && e->useYPosCss() && e->yPosCss().isEmpty();
    if (!inFlow) {
        css.insert(QStringLiteral("position"), QStringLiteral("absolute"));
        // The last column is measured from the right edge, the others from the left. Anchor 2 with
        // x = 10 gives right: 10px.
        const QString x = expandPlacement(xPlacement());
        if (!x.isEmpty())
            css.insert(e->anchor % 3 == 2 ? QStringLiteral("right") : QStringLiteral("left"), x);
        // The same for rows: anchor 6 has 6 / 3 = 2 and is placed by `bottom`, and by `left` for
        // its column.
        const QString y = expandPlacement(yPlacement());
        if (!y.isEmpty())
            css.insert(e->anchor / 3 == 2 ? QStringLiteral("bottom") : QStringLiteral("top"), y);
    }
    const QString width = widthCss();
    if (!width.isEmpty())
        css.insert(QStringLiteral("width"), width);
    const QString height = heightCss();
    if (!height.isEmpty())
        css.insert(QStringLiteral("height"), height);
    if (!(e->alpha == 1.0f))
        css.insert(QStringLiteral("opacity"), jsNumber(e->alpha));
    // `inherit` instead of `visible`, because a visible child would show even inside a hidden
    // parent. An alpha of 0 also hides the element, so it takes no clicks while it cannot be seen.
    css.insert(QStringLiteral("visibility"), e->visible && e->alpha > 0 ? QStringLiteral("inherit") : QStringLiteral("hidden"));
    if (e->handCursor)
        css.insert(QStringLiteral("cursor"), QStringLiteral("pointer"));
    return css;
}

JsCssMap JsSkinElement::positionCss() const
{
    return basePositionCss();
}

static QString centredPlacement(const QString &size, int borders, double offset, const QString &unit)
{
    // Half of the outer size, borders included, is taken from the middle, then the offset is
    // added. A size of 200px, borders of 4 and an offset of -10 give calc(50% - ((200px + 4px) /
    // 2) - 10px). The sign becomes the operator, so the number is written without one.
    return QStringLiteral("calc(50% - ((%1 + %2px) / 2) %3 %4%5)")
        .arg(size)
        .arg(borders)
        .arg(offset < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(jsNumber(std::fabs(offset)))
        .arg(unit);
}

QString JsSkinElement::userCss(const QString &text)
{
    QString css = escapeJavaScript(text);
    // A leading '!' marks a script expression in styleLines; the space in front keeps the user's
    // text from being read as one.
    if (css.startsWith(QLatin1Char('!')))
        css.prepend(QLatin1Char(' '));
    return css;
}

QString JsSkinElement::xPlacement() const
{
    const SkinElement *e = element.data();
    // The user's CSS comes before the anchor, which then decides only which side the value is
    // measured from.
    if (e->useXPosCss())
        return cssCalc(userCss(e->xPosCss()));
    // Uses widthCss, the same text that is written as the element's width, so the centring agrees
    // with the size.
    if (e->anchor % 3 == 1)
        return centredPlacement(widthCss(), e->borderLeftRight(), e->rawX(), e->xUnitSuffix());
    return jsNumber(e->rawX()) + e->xUnitSuffix();
}

QString JsSkinElement::yPlacement() const
{
    const SkinElement *e = element.data();
    if (e->useYPosCss())
        return cssCalc(userCss(e->yPosCss()));
    // The middle row, by / 3 where the column goes by % 3.
    if (e->anchor / 3 == 1)
        return centredPlacement(heightCss(), e->borderTopBottom(), e->rawY(), e->yUnitSuffix());
    return jsNumber(e->rawY()) + e->yUnitSuffix();
}

QString JsSkinElement::xPlacementExpanded() const
{
    return expandPlacement(xPlacement());
}

QString JsSkinElement::yPlacementExpanded() const
{
    return expandPlacement(yPlacement());
}

QString JsSkinElement::widthCss() const
{
    return jsNumber(element->pixelWidth()) + QStringLiteral("px");
}

QString JsSkinElement::heightCss() const
{
    return jsNumber(element->pixelHeight()) + QStringLiteral("px");
}

QRect JsSkinElement::elementRect() const
{
    return element->boundingRect();
}

int JsSkinElement::parentBorderWidth() const
{
    const SkinElementSPtr parent = element->parentElement();
    // The cast of a null pointer gives null, so an element without a parent gets 0, just like one
    // whose parent is no rectangle.
    if (const auto *box = dynamic_cast<const SkinElementAbstractRectangle *>(parent.data()))
        return box->borderWidth;
    return 0;
}

int JsSkinElement::borderWidth() const
{
    return 0;
}

// ---- scope predicates -----------------------------------------------------

template<class Test>
static bool selfOrAncestor(const SkinElement *element, Test test)
{
    // The element itself is tested first, and a null element gives false. `hold` keeps the current
    // parent alive, as in hotspotKind.
    SkinElementSPtr hold;
    for (const SkinElement *e = element; e; hold = e->parentElement(), e = hold.data()) {
        if (test(e))
            return true;
    }
    return false;
}

bool JsSkinElement::isInCloner(const SkinElement *element)
{
    return selfOrAncestor(element, [](const SkinElement *e) { return dynamic_cast<const SkinElementCloner *>(e) != nullptr; });
}

bool JsSkinElement::isInHotspot(const SkinElement *element)
{
    return selfOrAncestor(element, [](const SkinElement *e) { return dynamic_cast<const SkinElementHotspot *>(e) != nullptr; });
}

bool JsSkinElement::isInCloneSource(const SkinElement *element)
{
    return selfOrAncestor(element, [](const SkinElement *e) { return e->isCloneTemplate; });
}

bool JsSkinElement::isInTemplate() const
{
    // A cloner, a hotspot or a clone template counts, whether it is the element itself or lies
    // above it.
    return isInCloner(element.data()) || isInHotspot(element.data()) || isInCloneSource(element.data());
}

SkinElementSPtr JsSkinElement::parentScrollarea(const SkinElement *element)
{
    if (!element || !element->skinPointer())
        return {};
    // Starts at the parent, so a scroll area is not its own; the nearest one is returned.
    for (SkinElementSPtr p = element->parentElement(); p; p = p->parentElement()) {
        if (dynamic_cast<const SkinElementScrollarea *>(p.data()))
            return p;
    }
    return {};
}

QString JsSkinElement::labelExpression(const QString &text, const QString &call, QStringList &listeners) const
{
    // A text without placeholders is just translated and adds no listeners: Close becomes
    // player._('Close').
    if (!text.contains(QLatin1Char('$')) || !scope)
        return QStringLiteral("player._('%1')").arg(escapeJavaScript(text));
    // A placeholder says what the element shows (a hotspot's or a node's
    // title), as the same text in a text element would.
    JsPlaceholderExpression expression(QLatin1Char('"') + escapeJavaScript(text) + QLatin1Char('"'));
    // The text was wrapped in double quotes above, so the pieces split from it have to close and
    // open with the same.
    expression.singleQuoted = false;
    // Template placeholders are resolved before the node's, with a simplify() after each round, so
    // the second round works on the tidied expression.
    scope->templatePlaceholderCode(expression);
    expression.simplify();
    scope->nodePlaceholderCode(expression);
    expression.simplify();
    // Each parameter is translated on its own; one that already contains a player._( call is just
    // made a string, so it is not translated twice.
    QStringList params;
    for (const QString &p : std::as_const(expression.parameters))
        params << (p.contains(QStringLiteral("player._(")) ? QStringLiteral("String(") + p + QLatin1Char(')')
                                                          : QStringLiteral("player._(String(") + p + QStringLiteral("))"));
    // Taken from the finished expression, after both rounds have added their parts to it.
    listeners << placeholderListeners(expression, call);
    // A label says what the screen shows: a title with markup shows its text.
    return QStringLiteral("player.textOf(player._(%1, [%2]))").arg(expression.translationFormat, params.join(QLatin1Char(',')));
}

QStringList JsSkinElement::placeholderListeners(const JsPlaceholderExpression &expression, const QString &call) const
{
    static constexpr int TimerEvent = 5;
    QList<int> events = expression.events();
    // If the timer is among the events it replaces the rest, so the call is registered once and
    // not again for each other event.
    if (events.contains(TimerEvent))
        events = {TimerEvent};
    QStringList lines;
    for (int event : std::as_const(events)) {
        QString name = SkinVocabulary::playerEventName(event);
        // Events that are not the player's own may be triggers of the skin's variables, which the
        // owner knows by number.
        if (name.isEmpty() && scope && scope->owner)
            name = scope->owner->variableTriggers.value(event);
        // An event without a name in either place gets no listener.
        if (name.isEmpty())
            continue;
        lines << QStringLiteral("player.addListener('") + jsLiteralText(name) + QStringLiteral("', function() {") << QStringLiteral("\t") + call
              << QStringLiteral("});");
    }
    return lines;
}
