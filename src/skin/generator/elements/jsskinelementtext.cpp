/*
 * Writes the script for a text: an outer box and an inner div that holds the words. creationCode
 * makes the div and leaves it in the script variable els; elementProperties styles, fills and
 * appends that same node, so its lines must run after creationCode's. With automatic size the
 * outer box gives up its look and its fixed size: innerStyleCode draws them on the div, while
 * positionCss, widthCss and heightCss let the box follow its content.
 */
#include "jsskinelementtext.h"

#include "fhproject.h"
#include "fhtext.h"
#include "javascriptskin.h"
#include "javascriptskinbase.h"
#include "jsformat.h"
#include "jsplaceholderexpression.h"
#include "skincssfont.h"
#include "skinelementrectangle.h"
#include "skinelementtext.h"
#include "skinvocabulary.h"

// The cast is unchecked; the emitter must belong to a text element.
static const SkinElementText *textOf(const JsSkinElement *emitter)
{
    return static_cast<const SkinElementText *>(emitter->element.data());
}

QStringList JsSkinElementText::creationCode() const
{
    QStringList lines = JsSkinElementRectangle::creationCode();
    lines << QStringLiteral("els=me._%1__text=document.createElement('div');").arg(elementId())
          << QStringLiteral("els.className='fhskin fhskin_textdiv';") << QStringLiteral("el.fhTextDiv=els;")
          // A text's own first letters say its direction: Hebrew reads from the right.
          << QStringLiteral("els.setAttribute('dir','auto');");
    return lines;
}

// The division drops the remainder: a radius of 20 gives 5 and one of 7 gives 1. With split
// corners of 8, 30, 0 and 12 the largest counts, so all sides get 30 / 4 = 7.
int JsSkinElementText::radiusPadding() const
{
    const SkinElementText *e = textOf(this);
    if (!e->splitBorderRadius)
        return e->borderRadius / 4;
    int largest = e->borderRadiusSplitValues.value(0);
    for (int r : e->borderRadiusSplitValues)
        largest = std::max(largest, r);
    return largest / 4;
}

QStringList JsSkinElementText::elementProperties() const
{
    QStringList lines = JsSkinElementRectangle::elementProperties();
    lines << innerStyleCode() << contentCode() << QStringLiteral("el.appendChild(els);");
    return lines;
}

QStringList JsSkinElementText::innerStyleCode() const
{
    const SkinElementText *e = textOf(this);
    QStringList lines;
    lines << QStringLiteral("hs ='';") << QStringLiteral("hs += 'box-sizing: border-box;';");
    if (!e->handCursor)
        lines << QStringLiteral("hs+='cursor: default;';");
    // Unwrapped automatic text is as wide as its words, while wrapped text needs the box's width
    // to break against.
    lines << (e->autoSize && !e->wordWrap ? QStringLiteral("hs+='width: auto;';") : QStringLiteral("hs+='width: 100%;';"));
    // Text aligned to the top fills the box. Centred or bottom text keeps its own height, so that
    // there is room to move it, with the box's height as the upper limit.
    if (e->autoSize)
        lines << QStringLiteral("hs+='height: auto;';");
    else if (e->textAlignVert <= 0)
        lines << QStringLiteral("hs+='height: 100%;';");
    else
        lines << QStringLiteral("hs+='height: auto;';") << QStringLiteral("hs+='max-height: 100%;';");
    if (e->permeable)
        lines << QStringLiteral("hs+='pointer-events: none;';");
    // In auto-size mode the box's look moves from the element onto its text.
    if (e->autoSize)
        lines << rectangleStyleLines();
    if (!e->defaultFont) {
        lines << QStringLiteral("hs+='font-size: %1px;';").arg(e->fontSize)
              << QStringLiteral("hs+='font-weight: %1;';").arg(SkinVocabulary::keyword(SkinEnum::FontWeight, e->fontWeight));
    }
    // The element's own font beats the skin's ".fhskin" rule, which the
    // text node carries too: its declarations go onto the text itself.
    const QString ownFont = SkinCssFont::styleText(SkinCssFont::fontDeclarations(e->cssStyles));
    // The script string stands in single quotes, so those around a font's name become double
    // quotes, which mean the same in CSS.
    if (!ownFont.isEmpty())
        lines << QStringLiteral("hs+='") + escapeJavaScript(ownFont).replace(QLatin1Char('\''), QLatin1Char('"')) + QStringLiteral("';");
    // An alignment outside 0 to 3 leaves the value empty, and the browser then ignores the
    // declaration.
    static const char *const aligns[] = {"left", "center", "right", "justify"};
    const QString align = e->textAlign >= 0 && e->textAlign < 4 ? QLatin1StringView(aligns[e->textAlign]) : QString();
    lines << QStringLiteral("hs+='text-align: %1;';").arg(align);
    if (!e->autoSize && e->textAlignVert > 0) {
        lines << QStringLiteral("hs+='position: absolute;';");
        // top: 50% puts the text's upper edge on the middle, and the shift takes back half its own
        // height. In a box 100px high, a text of 40px starts at 50 - 20 = 30 and ends at 70.
        if (e->textAlignVert == 1)
            lines << QStringLiteral("hs+='top: 50%;';") << QStringLiteral("hs+='transform: translate(0, -50%);';");
        else if (e->textAlignVert == 2)
            lines << QStringLiteral("hs+='bottom: 0px;';");
    }
    // Wrapping wins over eliding. pre-line wraps and keeps typed line breaks, nowrap joins
    // everything into one line, and pre keeps breaks and spaces without wrapping.
    const QString whiteSpace = e->wordWrap ? QStringLiteral("pre-line") : e->elide ? QStringLiteral("nowrap") : QStringLiteral("pre");
    lines << QStringLiteral("hs+='white-space: %1;';").arg(whiteSpace);
    // The corner allowance is added to the user's padding: a radius of 20 and a padding of 4 give
    // 9px. Split values are written in CSS order, so index 0 is the top, then right, bottom and
    // left.
    const int extra = radiusPadding();
    if (e->splitPadding) {
        lines << QStringLiteral("hs+='padding: %1px %2px %3px %4px;';")
                     .arg(extra + e->paddingSplitValues.value(0))
                     .arg(extra + e->paddingSplitValues.value(1))
                     .arg(extra + e->paddingSplitValues.value(2))
                     .arg(extra + e->paddingSplitValues.value(3));
    } else {
        lines << QStringLiteral("hs+='padding: %1px;';").arg(extra + e->padding);
    }
    // Must stay before the scroll bar's overflow-y, which overrides it for the vertical direction
    // alone.
    lines << QStringLiteral("hs+='overflow: hidden;';");
    if (e->scrollBar)
        lines << QStringLiteral("hs+='overflow-y: auto;';");
    // An ellipsis needs one line in a box of fixed width; automatic size would grow with the line
    // and cut nothing.
    if (e->elide && !e->wordWrap && !e->autoSize)
        lines << QStringLiteral("hs+='text-overflow: ellipsis;';");
    // Added last, so the user's own declarations win over the generated ones of the same name.
    // simplified() folds line breaks into spaces, which keeps the script string on one line.
    if (!e->cssStylesInner.isEmpty())
        lines << QStringLiteral("hs+=\"") + escapeJavaScript(e->cssStylesInner.simplified()) + QStringLiteral("\";");
    lines << QStringLiteral("els.setAttribute('style',hs);");
    // A text that scrolls is a Tab stop of its own, so that the keys reach and scroll it, in a
    // dialog that holds the focus too; one that is a Tab stop itself stays the only one.
    if (e->scrollBar && e->tabIndex == -1)
        lines << QStringLiteral("els.setAttribute('tabindex', '0');");
    return lines;
}

QStringList JsSkinElementText::contentCode() const
{
    const SkinElementText *e = textOf(this);
    const QString id = elementId();
    QStringList lines;
    // Script text: evaluated once into the node; nothing updates it later.
    if (e->text.toLower().startsWith(QStringLiteral("javascript:"))) {
        // The prefix is 11 characters long and matches in any case: "JavaScript: a + b" becomes
        // els.innerHTML=a + b; with the semicolon added when it is missing.
        QString code = e->text.mid(11).trimmed();
        if (!code.endsWith(QLatin1Char(';')))
            code += QLatin1Char(';');
        lines << QStringLiteral("els.innerHTML=") + code;
        return lines;
    }
    QString text = e->text;
    if (scope) {
        if (auto *project = qobject_cast<FhProject *>(scope->projectObject().data()))
            text = project->userTextToHtml(text);
    }
    // The literal is built with double quotes, and the expression is told so through singleQuoted;
    // the two must agree.
    const QString literal = QLatin1Char('"') + QString::fromLatin1(escapeJavaScriptBytes(text)) + QLatin1Char('"');
    JsPlaceholderExpression expression(literal);
    expression.singleQuoted = false;
    if (scope) {
        scope->templatePlaceholderCode(expression);
        expression.simplify();
        // Node placeholders are looked for just when the literal has a dollar sign, and after the
        // template placeholders.
        if (literal.contains(QLatin1Char('$'))) {
            scope->nodePlaceholderCode(expression);
            expression.simplify();
        }
    }
    const QString target = QStringLiteral("me._") + id;
    if (scope)
        lines << scope->updateTextCode(target, expression);
    // The first call fills the div at creation; the same call is handed to the listeners for later
    // changes of the placeholders.
    lines << target + QStringLiteral(".fhUpdateText();");
    lines << placeholderListeners(expression, target + QStringLiteral(".fhUpdateText();"));
    return lines;
}

JsCssMap JsSkinElementText::positionCss() const
{
    const auto *e = static_cast<const SkinElementText *>(element.data());
    JsCssMap css;
    if (!e->autoSize) {
        css = JsSkinElementRectangle::positionCss();
    } else {
        // The box's border and background go to the inner text node then.
        css = basePositionCss();
        if (e->mask)
            css.insert(QStringLiteral("overflow"), QStringLiteral("hidden"));
    }
    css.insert(QStringLiteral("color"), e->textColor.isValid() ? cssRgba(e->textColor) : QStringLiteral("#000000"));
    if (e->autoSize) {
        if (!e->wordWrap)
            css.insert(QStringLiteral("width"), QStringLiteral("auto"));
        css.insert(QStringLiteral("height"), QStringLiteral("auto"));
        // Anchors count row by row through a grid of three by three: the remainder is the column,
        // the quotient the row. Anchor 4 gives translate(-50%, -50%), anchor 1 shifts sideways
        // alone and anchor 3 upwards alone. Wrapped text has a known width and needs no sideways
        // shift.
        const bool centred = e->anchor % 3 == 1 && !e->wordWrap;
        const bool middle = e->anchor / 3 == 1;
        if (centred || middle) {
            css.insert(QStringLiteral("transform"), QStringLiteral("translate(%1, %2);")
                .arg(centred ? QStringLiteral("-50%") : QStringLiteral("0px"), middle ? QStringLiteral("-50%") : QStringLiteral("0px")));
        }
    }
    return css;
}

QString JsSkinElementText::widthCss() const
{
    const auto *e = static_cast<const SkinElementText *>(element.data());
    if (!e->autoSize)
        return JsSkinElementRectangle::widthCss();
    // The width is not known before the browser lays out the words; positionCss writes auto and
    // shifts the box by its real size instead.
    if (!e->wordWrap)
        return QStringLiteral("0px");
    const QString width = JsSkinElementRectangle::widthCss();
    // The border lies on the div in this mode and counts into its width, so the box grows by it to
    // keep the room for the words: 200px with borders of 2 gives calc(200px + 2px).
    const int borders = e->borderLeftRight();
    if (borders >= 1)
        return QStringLiteral("calc(%1 + %2px)").arg(width).arg(borders);
    return width;
}

QString JsSkinElementText::heightCss() const
{
    const auto *e = static_cast<const SkinElementText *>(element.data());
    if (e->autoSize)
        return QStringLiteral("0px");
    return JsSkinElementRectangle::heightCss();
}
