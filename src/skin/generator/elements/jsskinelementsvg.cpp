/*
 * Writes the script that builds an SVG element's stacked pictures and switches between them.
 * creationCode lays down the img nodes and lets svgSourceCode choose, per picture, between a data
 * URL in the script and a file handed to the scope. switchState reads the element's click actions
 * to find out whether it acts as an on/off switch, and eventHandlerCode turns that answer into
 * timer code and the pictures into mouse code. The two halves meet in the node names __img, __imgo
 * and __imga, so both decide by the same emptiness tests whether a variant exists.
 */
#include "jsskinelementsvg.h"

#include "fhtext.h"
#include "javascriptskin.h"
#include "javascriptskinbase.h"
#include "skin.h"
#include "skinelementaction.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinelementresizable.h"
#include "skinelementsvg.h"
#include "skinvocabulary.h"

#include <QRegularExpression>
#include <QSize>

#include <cmath>

// The cast is unchecked, so this emitter must be created for an SVG element and for nothing else.
const SkinElementSvg *JsSkinElementSvg::svgElement() const
{
    return static_cast<const SkinElementSvg *>(element.data());
}

// Works on a node the script has already created, since the lines set the src of that node by
// name. For an element button the normal picture is me._button__img and the mouse-over one
// me._button__imgo. A small graphic passes through the script variable hs, so callers must not
// keep anything in hs across this code.
void JsSkinElementSvg::svgSourceCode(QStringList &lines, const QByteArray &data, char variant) const
{
    const QString suffix = variant ? QString(QLatin1Char(variant)) : QString();
    const QString target = QStringLiteral("me._%1__img").arg(elementId()) + suffix;
    // The picture shown at the start is set at once: without its source the element would
    // show as a broken image with its alternative text. Only the over and pressed pictures,
    // hidden until the pointer comes, load late.
    const QString setter = variant ? QStringLiteral("fhLateSrc(") + target + QLatin1Char(',')
                                   : target + QStringLiteral(".setAttribute('src',");
    // The limit comes from the owner, or is 10000 bytes without one. The test is strict: at 10000,
    // a graphic of 9999 bytes is written inline and one of 10000 bytes goes to a file.
    const int limit = scope && scope->owner ? scope->owner->maxInlineSize : 10000;
    if (data.size() < limit) {
        lines << inlineDataUrl(QStringLiteral("hs"), data, QStringLiteral("image/svg+xml"));
        lines << setter + QStringLiteral("hs);");
        return;
    }
    // PNG output changes just the ending of the name here; the data registered below is still the
    // SVG. In the folder images, a button gives images/button.svg for its normal picture and
    // images/button__o.svg for the mouse-over one. An empty folder leaves out the slash as well.
    const bool toPng = scope && scope->owner && scope->owner->svgToPng;
    const QString folder = scope ? scope->imageFolder : QStringLiteral("images");
    const QString name = (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + elementId()
        + (variant ? QStringLiteral("__") + suffix : QString()) + (toPng ? QStringLiteral(".png") : QStringLiteral(".svg"));
    const SkinElementSvg *e = svgElement();
    // Halves round away from zero.
    const QSize size(int(std::lround(e->pixelWidth())), int(std::lround(e->pixelHeight())));
    // The name registered here and the one written into the script must stay the same string, or
    // the page would ask for a file under a name nobody stored.
    if (scope)
        scope->addSvgImage(name, data, size);
    // The folder comes from the output settings: a quote in it must not end the string.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./ -]*$"));
    // Both forms of the setter end inside an open call, which this line closes. A name that
    // matches the plain pattern needs no escaping and is written as it is.
    lines << setter + QStringLiteral("basePath + '") + (plain.match(name).hasMatch() ? name : escapeJavaScript(name)) + QStringLiteral("');");
}

QStringList JsSkinElementSvg::creationCode() const
{
    const SkinElementSvg *e = svgElement();
    const QString id = elementId();
    const QString kind = kindKeyword();
    const QString inner = innerCssStyles();
    // The base class's lines come first, because everything after them hangs its nodes and
    // properties on el.
    QStringList lines = JsSkinElementResizable::creationCode();
    lines << QStringLiteral("els=me._%1__img=document.createElement('img');").arg(id) << QStringLiteral("els.className='fhskin fhskin_%1';").arg(kind);
    // A picture is decorative until its alternative text names it.
    lines << QStringLiteral("els.setAttribute('alt', '');");
    svgSourceCode(lines, e->svgNormal, 0);
    // hs may still hold the data URL from the source lines, so it is emptied before it collects
    // the style. The picture takes no pointer events, which leaves them to the element that holds
    // it.
    lines << QStringLiteral("hs ='';")
          << QStringLiteral("hs += 'position: absolute;top: 0px;left: 0px;width: 100%;height: 100%;-webkit-user-drag:none;pointer-events:none;%1;';").arg(inner);
    lines << imageBorderRadiusCode();
    // setAttribute replaces the whole style, so it has to come after everything that adds to hs.
    lines << QStringLiteral("els.setAttribute('style', hs);") << QStringLiteral("els['ondragstart']=function() { return false; };")
          << QStringLiteral("el.appendChild(els);") << QStringLiteral("el.fhSubElement = els;");
    // The variants start hidden above the normal graphic.
    const auto variantNode = [&](const QByteArray &data, char variant, const char *variable, const char *property) {
        // The order of appending decides the stacking: the normal picture lies lowest, then
        // mouse-over, then pressed. A pressed picture that becomes visible is therefore drawn over
        // the others.
        const QString v = QLatin1StringView(variable);
        lines << QStringLiteral("%1=me._%2__img%3=document.createElement('img');").arg(v, id, QString(QLatin1Char(variant)))
              << QStringLiteral("%1.className='fhskin fhskin_%2';").arg(v, kind) << QStringLiteral("%1.setAttribute('alt', '');").arg(v);
        svgSourceCode(lines, data, variant);
        // The style is a literal here and not collected in hs, which the source lines may just
        // have filled with this variant's data URL.
        lines << QStringLiteral("%1.setAttribute('style','position: absolute;top: 0px;left: 0px;width: 100%;height: 100%;-webkit-user-drag:none;visibility:hidden;pointer-events:none;%2;');")
                     .arg(v, inner)
              << QStringLiteral("%1['ondragstart']=function() { return false; };").arg(v) << QStringLiteral("el.appendChild(%1);").arg(v)
              << QStringLiteral("el.%1 = %2;").arg(QLatin1StringView(property), v);
    };
    // An empty graphic gets no node. A new variant needs the same test here and in
    // eventHandlerCode, or the handlers would address a node that does not exist.
    if (!e->svgOver.isEmpty())
        variantNode(e->svgOver, 'o', "elo", "fhSubElementOver");
    if (!e->svgActive.isEmpty())
        variantNode(e->svgActive, 'a', "ela", "fhSubElementActive");
    // The update is called right after altTextCode's lines, so that the text applies from the
    // creation on and not just after a later change.
    if (!e->altText.isEmpty() && scope) {
        lines << scope->altTextCode(QStringLiteral("me._") + id, escapeJavaScript(e->altText));
        lines << QStringLiteral("me._%1.fhUpdateText();").arg(id);
    }
    return lines;
}

// Goes through the actions in their order and returns at the first click action it can express as
// a state, so later ones do not count. The result is script text that the timer code evaluates
// again and again; it must read the state and not change it.
JsSkinElementSvg::Switch JsSkinElementSvg::switchState() const
{
    const int click = SkinVocabulary::value(SkinEnum::ActionSource, "click", 3);
    const int fullscreen = SkinVocabulary::value(SkinEnum::ActionType, "togglefullscreen", 13);
    const int autorotate = SkinVocabulary::value(SkinEnum::ActionType, "toggleautorotate", 27);
    const int visible = SkinVocabulary::value(SkinEnum::ActionType, "togglevisible", 43);
    const int gyro = SkinVocabulary::value(SkinEnum::ActionType, "gyro", 74);
    const int muted = SkinVocabulary::value(SkinEnum::ActionType, "togglemuted", 58);
    const int vr = SkinVocabulary::value(SkinEnum::ActionType, "togglevr", 78);
    const int playPause = SkinVocabulary::value(SkinEnum::ActionType, "playpausesound", 49);
    const int playStop = SkinVocabulary::value(SkinEnum::ActionType, "playstopsound", 63);
    const int projection = SkinVocabulary::value(SkinEnum::ActionType, "changeprojection", 64);
    const int projectionTrigger = SkinVocabulary::value(SkinEnum::LogicTrigger, "projection", 0);
    const int equal = SkinVocabulary::value(SkinEnum::LogicComparison, "equal", 0);
    const SkinSPtr skin = element->skinPointer();
    for (const SkinElementActionSPtr &a : element->actions) {
        if (a->actionSource != click)
            continue;
        // A projection switch changes away from one projection only while it is shown: it is on
        // while that projection is.
        if (a->actionType == projection && a->filterExpressions.size() == 1 && a->filterExpressions.first()->conditions.size() == 1) {
            // With the compare value 4 and the action value 9, from is 4 and the target 9, so the
            // state becomes (player.getProjection() == 4). If both were 4, the click would lead
            // nowhere new and the action is no switch. A compare value that is not a number is
            // rejected through the flag.
            const SkinElementLogicConditionSPtr c = a->filterExpressions.first()->conditions.first();
            bool number = false;
            const int from = c->compareValue.trimmed().toInt(&number);
            if (c->logicTrigger == projectionTrigger && c->logicComparison == equal && number
                && from != a->actionValue.section(QLatin1Char('/'), 0, 0).trimmed().toInt())
                return {QStringLiteral("(player.getProjection() == %1)").arg(from), QStringLiteral("aria-pressed")};
        }
        // An action under any other filter does not run on every click, so the player's state
        // alone would not tell what the click switches.
        if (!a->filterExpressions.isEmpty())
            continue;
        // Pressed while the tour sounds: neither muted nor waiting for the browser to let it
        // (the first press then gives sound).
        if (a->actionType == muted)
            return {QStringLiteral("(!player.isMuted() && player.getSoundsPermitted())"), QStringLiteral("aria-pressed")};
        if (a->actionType == vr)
            return {QStringLiteral("player.isInVR()"), QStringLiteral("aria-pressed")};
        // The target stands inside a script string and is therefore escaped. Without a target
        // there is no sound to ask about, and the search goes on.
        if ((a->actionType == playPause || a->actionType == playStop) && !a->actionTarget.isEmpty())
            return {QStringLiteral("player.isPlaying('%1')").arg(escapeJavaScript(a->actionTarget)), QStringLiteral("aria-pressed")};
        if (a->actionType == fullscreen)
            return {QStringLiteral("player.getIsFullscreen()"), QStringLiteral("aria-pressed")};
        if (a->actionType == autorotate)
            return {QStringLiteral("player.getIsAutorotating()"), QStringLiteral("aria-pressed")};
        // The gyroscope's toggle (its value 2; 0 and 1 switch it on and off).
        if (a->actionType == gyro && a->actionValue.section(QLatin1Char('/'), 0, 0).trimmed() == QLatin1String("2"))
            return {QStringLiteral("player.getUseGyro()"), QStringLiteral("aria-pressed")};
        // The target must be found and be reachable from the skin's root, otherwise the loop goes
        // on to the next action. The expression tests the node before its property, so a missing
        // node reads as off instead of raising an error. The attribute is aria-expanded because
        // the click shows and hides another element.
        if (a->actionType == visible && !a->actionTarget.isEmpty() && skin && skin->root) {
            const SkinElementSPtr target = element->resolveTargets(a->actionTarget, false);
            if (target && skin->root->isTargetReachable(target))
                return {QStringLiteral("(skin._%1 && skin._%1.fhVisible)").arg(target->codeName), QStringLiteral("aria-expanded")};
        }
    }
    // An empty state is the sign for no switch; eventHandlerCode then writes no timer code.
    return {};
}

void JsSkinElementSvg::eventHandlerCode()
{
    const SkinElementSvg *e = svgElement();
    const QString me = QStringLiteral("me._") + elementId();
    const bool over = !e->svgOver.isEmpty();
    const bool active = !e->svgActive.isEmpty();
    // A switch shows whether it is on once the pointer has left it: its pressed picture,
    // and its state for assistive technology. A mouse's own pictures go first (a touch
    // leaves none); leaving or releasing shows the state again.
    const Switch sw = switchState();
    // fhSwitchOn holds the state last handled, so a pass without a change does nothing. Before the
    // first pass it is undefined, which differs from true and false alike, so the attribute gets
    // written. The double negation keeps an undefined result from being taken for that unset mark:
    // it counts as off.
    if (!sw.state.isEmpty()) {
        const QString overKey = QStringLiteral("me.elementMouseOver['") + elementId() + QStringLiteral("']");
        QStringList l{QStringLiteral("var on = !!%1;").arg(sw.state), QStringLiteral("if (%1.fhSwitchOn !== on) {").arg(me),
                      QStringLiteral("\t%1.fhSwitchOn = on;").arg(me),
                      QStringLiteral("\t%1.setAttribute('%2', on ? 'true' : 'false');").arg(me, sw.attribute)};
        // The attribute follows the state at once, while the pictures are left alone as long as a
        // mouse is over the element.
        if (active)
            l << QStringLiteral("\tif (!%1 || player.getHasTouch()) {").arg(overKey) << QStringLiteral("\t\t%1__img.style.visibility = on ? 'hidden' : 'inherit';").arg(me)
              << QStringLiteral("\t\t%1__imga.style.visibility = on ? 'inherit' : 'hidden';").arg(me) << QStringLiteral("\t}");
        l << QStringLiteral("}");
        addCTimerCode(l);
        // A change under the mouse is marked as handled although its pictures were left out.
        // Forgetting the mark makes the next timer pass see a change and set them, after the lines
        // below have restored the normal picture.
        addMouseOutCode(me + QStringLiteral(".fhSwitchOn = undefined;"));
        addMouseUpCode(me + QStringLiteral(".fhSwitchOn = undefined;"));
    }
    // The shown picture gets inherit and not visible, because visible would show it even while the
    // element around it is hidden.
    if (over) {
        addMouseOverCode(me + QStringLiteral("__img.style.visibility='hidden';"));
        addMouseOverCode(me + QStringLiteral("__imgo.style.visibility='inherit';"));
        addMouseOutCode(me + QStringLiteral("__img.style.visibility='inherit';"));
        addMouseOutCode(me + QStringLiteral("__imgo.style.visibility='hidden';"));
    }
    // Leaving hides the pressed picture too: a button may be pressed here and released elsewhere,
    // and the release then need not reach this element.
    if (active) {
        addMouseUpCode(me + QStringLiteral("__imga.style.visibility='hidden';"));
        addMouseDownCode(me + QStringLiteral("__imga.style.visibility='inherit';"));
        addMouseOutCode(me + QStringLiteral("__imga.style.visibility='hidden';"));
        if (over) {
            // A touch leaves no pointer over the element after the release, and a key (Enter,
            // Space) was never over it.
            addMouseUpCode(QStringLiteral("if (skin.player.getHasTouch() || !me.elementMouseOver['%1']) {").arg(elementId()));
            // The block is spread over several calls, so their order must stay as it is for the
            // script to remain valid.
            addMouseUpCode(QStringLiteral("\t") + me + QStringLiteral("__img.style.visibility='inherit';"));
            addMouseUpCode(QStringLiteral("} else {"));
            addMouseUpCode(QStringLiteral("\t") + me + QStringLiteral("__imgo.style.visibility='inherit';"));
            addMouseUpCode(QStringLiteral("}"));
            addMouseDownCode(me + QStringLiteral("__imgo.style.visibility='hidden';"));
        }
    }
}
