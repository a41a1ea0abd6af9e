// The lines that apply one state of a logic block (value lines) or the
// element's designed value (default lines), property by property.

#include "jslogicvaluecode.h"

#include "javascriptskinbase.h"

#include "fhtext.h"
#include "javascriptskin.h"
#include "jsactionhelpers.h"
#include "jsformat.h"
#include "jsplaceholderexpression.h"
#include "jsskinelement.h"
#include "skinelementabstractrectangle.h"
#include "skinelementcloner.h"
#include "skinelementexternal.h"
#include "skinelementlogicblock.h"
#include "skinelementpdf.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementtext.h"
#include "skinvocabulary.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Every unit other than pixels is written as a percentage.
QString unitText(int unit)
{
    return unit == SkinUnit::Pixels ? QStringLiteral("px") : QStringLiteral("%");
}

// A dash in one part of a value stands for the designed value of that part, so "-/100" as a size
// changes the height alone.
bool isDash(const QString &part)
{
    return part == QLatin1String("-");
}

} // namespace

QColor JsLogicValueCode::logicColor(const QString &text, const SkinElementSPtr &element)
{
    // Two tests are needed because a text can be made of integers and still be no colour:
    // "300/0/0" reads well, but QColor rejects a component above 255. The report names the colour
    // that is written in its place, black in this example.
    bool ok = false;
    const QColor color = checkColorValue(text, &ok);
    if ((!ok || !color.isValid()) && m_scope.owner)
        m_scope.owner->reportLogicValue(element ? element->id : QString(), text, cssRgba(color));
    return color;
}

// Gives the lines for the inside of one branch built by logicBlockCode, and they use the names
// that body declares, such as deltaX. With isDefault the value is ignored and the designed one is
// written; in additive mode those lines run after all branches and add the sums. The element must
// not be null, as it is read without a test.
QStringList JsLogicValueCode::logicValueLines(const SkinElementSPtr &element, int logicProperty, const SkinElementLogicBlock &block,
                                              const QString &value, bool isDefault)
{
    QStringList lines;
    const QString name = element->codeName;
    const QString me = QStringLiteral("me._") + name;
    const bool additive = block.additiveMode;
    // An element can be without an emitter. The size and placement texts are then empty, and the
    // lines that use them assign an empty style.
    JsSkinElement *emitter = m_scope.elementEmitter(element);
    const QString widthCss = emitter ? emitter->widthCss() : QString();
    const QString heightCss = emitter ? emitter->heightCss() : QString();
    const int column = element->anchor % 3;
    const int row = element->anchor / 3;
    // Each cast gives null when the element lacks that set of fields, so a case has to test its
    // pointer before reading a designed value from it.
    const auto *text = dynamic_cast<const SkinElementText *>(element.data());
    const auto *sized = dynamic_cast<const SkinElementResizable *>(element.data());
    const auto *box = dynamic_cast<const SkinElementAbstractRectangle *>(element.data());
    const auto *rounded = dynamic_cast<const SkinElementRectangle *>(element.data());
    const bool isClonerElement = element->kind() == SkinKind::Cloner;
    // Size, background and border of a text that sizes itself belong to the inner __text node.
    // logicBlockCode picks the same node for the transition, and the two choices have to agree.
    const QString sizeTarget = QStringLiteral("_") + name + (text && text->autoSize ? QStringLiteral("__text") : QString());

    // A number of a value part; a part that is no number is reported and read as 0.
    const auto number = [&](const QString &part) {
        if (!isUnquotedNumber(part) && m_scope.owner)
            m_scope.owner->reportLogicValue(element->id, part, QStringLiteral("0"));
        return unquotedNumber(part);
    };
    const auto integer = [&](const QString &part) {
        bool ok = false;
        const int v = unquotedInteger(part, &ok);
        // The report names the number that really goes into the script, so the message matches the
        // result.
        if (!ok && m_scope.owner)
            m_scope.owner->reportLogicValue(element->id, part, QString::number(v));
        return v;
    };
    // A number the skin writes into the script as it is: kept when it is
    // one, else read (and reported) so that no other text reaches the line.
    const auto bareNumber = [&](const QString &part) {
        // The pattern must cover the whole part. "0.50" passes and stays exactly as written,
        // whereas "2px" does not match and goes through number(), which leaves a plain number in
        // the line.
        static const QRegularExpression plainNumber(QStringLiteral("^[+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?$"));
        if (plainNumber.match(part).hasMatch())
            return part;
        return jsNumber(number(part));
    };
    // While a transition runs the element still has an intermediate size, so the update waits
    // until it is over. Callers pass time plus delay: 500 and 100 give a wait of 600 ms.
    const auto sizeUpdate = [&](int delay) {
        if (block.transitionEnabled)
            lines << indentLines(m_scope.delayedUpdateSizeCode(me, delay), 2);
        else
            lines << QStringLiteral("\t\tskin.updateSize(%1);").arg(me);
    };
    const auto visibilityMedia = [&](bool visible) { lines << indentLines(m_scope.visibilityMediaCode(element, visible, false, QString()), 2); };
    // Pairs are written as "a/b". An empty value still splits into one part, so the cases that
    // need two test for fewer than two and then write nothing.
    const QStringList parts = value.split(QLatin1Char('/'));

    switch (logicProperty) {
    case SkinLogicProperty::Position: {
        if (isDefault) {
            if (!additive) {
                const QString x = emitter ? emitter->xPlacementExpanded() : QString();
                const QString y = emitter ? emitter->yPlacementExpanded() : QString();
                lines << QStringLiteral("\t\t%1.style.%2='%3';").arg(me, column == 2 ? QStringLiteral("right") : QStringLiteral("left"), x)
                      << QStringLiteral("\t\t%1.style.%2='%3';").arg(me, row == 2 ? QStringLiteral("bottom") : QStringLiteral("top"), y);
                break;
            }
            // The additive default adds the collected sum to the designed position. With x at 10
            // and branches that added 5 and 20, deltaX is 25 and the script computes 35 before it
            // appends the unit.
            const QString xs = jsNumber(element->x);
            const QString ys = jsNumber(element->y);
            // The offset passed here closes the single-quoted text, inserts the sum and opens the
            // text again. The parentheses are needed: joined to a string without them, 10 and 25
            // would become "1025" instead of 35.
            if (column == 1)
                centerCalcCode(lines, 2, true, me, widthCss, element->borderLeftRight(),
                               QStringLiteral("' + (%1+deltaX) + '%2").arg(xs, element->xUnitSuffix()));
            else
                lines << QStringLiteral("\t\t%1.style.%2=(%3+deltaX) + '%4';")
                             .arg(me, column == 2 ? QStringLiteral("right") : QStringLiteral("left"), xs, element->xUnitSuffix());
            if (row == 1)
                centerCalcCode(lines, 2, false, me, heightCss, element->borderTopBottom(),
                               QStringLiteral("' + (%1+deltaY) + '%2").arg(ys, element->yUnitSuffix()));
            else
                lines << QStringLiteral("\t\t%1.style.%2=(%3+deltaY) + '%4';")
                             .arg(me, row == 2 ? QStringLiteral("bottom") : QStringLiteral("top"), ys, element->yUnitSuffix());
            break;
        }
        // A position needs both parts; with fewer the branch stays empty and the element keeps its
        // place.
        if (parts.size() < 2)
            break;
        // Handles one axis. It either adds to the delta variable, writes a centred placement, or
        // sets the one CSS property that the anchor calls for.
        const auto side = [&](const QString &part, bool horizontal) {
            const bool css = horizontal ? element->useXPosCSS : element->useYPosCSS;
            QString placed;
            if (css) {
                // A position given as CSS text cannot be added to a number, so in additive mode
                // this axis contributes nothing.
                if (additive)
                    return;
                if (isDash(part)) {
                    placed = emitter ? (horizontal ? emitter->xPlacementExpanded() : emitter->yPlacementExpanded()) : QString();
                } else {
                    // The text stands between single quotes in the line.
                    JsPlaceholderExpression record(jsLiteralText(QString(part).replace(QLatin1Char('|'), QLatin1Char('/'))));
                    // The flag has to be set before the placeholders are resolved, because the
                    // resulting expression stands inside single quotes.
                    record.singleQuoted = true;
                    m_scope.nodePlaceholderCode(record);
                    placed = record.expression;
                }
                if (placed.contains(QStringLiteral("calc")))
                    placed = cssCalc(placed);
            } else {
                const double n = isDash(part) ? (horizontal ? element->x : element->y) : number(part);
                if (additive) {
                    lines << QStringLiteral("\t\t%1 += %2;").arg(horizontal ? QStringLiteral("deltaX") : QStringLiteral("deltaY"), jsNumber(n));
                    return;
                }
                placed = jsNumber(n) + (horizontal ? element->xUnitSuffix() : element->yUnitSuffix());
            }
            const int where = horizontal ? column : row;
            // For a centred axis the placement also depends on the element's size and border, so
            // it cannot be written as a plain left or top.
            if (where == 1) {
                centerCalcCode(lines, 2, horizontal, me, horizontal ? widthCss : heightCss,
                               horizontal ? element->borderLeftRight() : element->borderTopBottom(), placed);
                return;
            }
            const char *property = horizontal ? (where == 2 ? "right" : "left") : (where == 2 ? "bottom" : "top");
            lines << QStringLiteral("\t\t%1.style.%2='%3';").arg(me, QLatin1StringView(property), placed);
        };
        side(parts.at(0), true);
        side(parts.at(1), false);
        break;
    }
    case SkinLogicProperty::Size: {
        // Elements without a size of their own have nothing to set.
        if (!sized)
            break;
        // Wrapped text keeps a width of its own and grows in height alone. Only text without word
        // wrap has both dimensions automatic.
        const bool autoWidth = text && text->autoSize && !text->wordWrap;
        const bool autoHeight = text && text->autoSize;
        const QString xOffset = jsNumber(element->x) + element->xUnitSuffix();
        const QString yOffset = jsNumber(element->y) + element->yUnitSuffix();
        if (isDefault) {
            // A cloner keeps its size in script fields and not in its style. fhUpdate() reads
            // them, so it has to come after both assignments.
            if (isClonerElement) {
                const QString w = jsNumber(element->pixelWidth());
                const QString h = jsNumber(element->pixelHeight());
                lines << QStringLiteral("\t\t%1.fhWidth=%2;").arg(me, additive ? w + QStringLiteral("+deltaW") : w)
                      << QStringLiteral("\t\t%1.fhHeight=%2;").arg(me, additive ? h + QStringLiteral("+deltaH") : h)
                      << QStringLiteral("\t\t%1.fhUpdate();").arg(me);
            } else {
                // An automatic width goes back to 'auto' even in additive mode, since a sum of
                // pixels has no meaning for it.
                if (autoWidth)
                    lines << QStringLiteral("\t\t%1__text.style.width='auto';").arg(me);
                else if (additive)
                    lines << QStringLiteral("\t\tme.%1.style.width=(%2+deltaW) + '%3';").arg(sizeTarget, jsNumber(sized->width), unitText(sized->widthUnit));
                else
                    lines << QStringLiteral("\t\tme.%1.style.width='%2';").arg(sizeTarget, widthCss);
                if (autoHeight)
                    lines << QStringLiteral("\t\t%1__text.style.height='auto';").arg(me);
                else if (additive)
                    lines << QStringLiteral("\t\tme.%1.style.height=(%2+deltaH) + '%3';").arg(sizeTarget, jsNumber(sized->height), unitText(sized->heightUnit));
                else
                    lines << QStringLiteral("\t\tme.%1.style.height='%2';").arg(sizeTarget, heightCss);
            }
            // The left of a centred element is derived from its width, so a new width needs a new
            // left. With an automatic width there is no fixed value to derive it from, and the
            // step is left out. The height below follows the same rule.
            if (column == 1 && !autoWidth)
                centerCalcCode(lines, 2, true, me,
                               additive ? QStringLiteral("' + (%1+deltaW) +'%2").arg(jsNumber(sized->width), unitText(sized->widthUnit)) : widthCss,
                               element->borderLeftRight(), xOffset);
            if (row == 1 && !autoHeight)
                centerCalcCode(lines, 2, false, me,
                               additive ? QStringLiteral("' + (%1+deltaH) +'%2").arg(jsNumber(sized->height), unitText(sized->heightUnit)) : heightCss,
                               element->borderTopBottom(), yOffset);
            sizeUpdate(block.transitionTime + block.transitionDelay);
            break;
        }
        if (parts.size() < 2)
            break;
        // Yields two forms of one dimension: the returned CSS text for the style, and through the
        // pointer a bare number for the cloner fields and the additive sums. "300" on an element
        // sized in pixels gives "300px" and 300.
        const auto dimension = [&](const QString &part, bool horizontal, double *pixels) {
            const bool css = horizontal ? sized->useWidthCSS : sized->useHeightCSS;
            const double stored = horizontal ? sized->width : sized->height;
            const double inPixels = horizontal ? element->pixelWidth() : element->pixelHeight();
            const int unit = horizontal ? sized->widthUnit : sized->heightUnit;
            if (css) {
                // A CSS size is no number; only its leading number counts here.
                *pixels = isDash(part) ? inPixels : unquotedNumber(part);
                // The slash already separates width from height, so a CSS size writes its own
                // division as a bar: "calc(100% | 2)" becomes "calc(100% / 2)". The replacement
                // comes after the value was split, otherwise the division would cut it in two.
                return cssCalc(isDash(part) ? (horizontal ? widthCss : heightCss)
                                            : jsLiteralText(QString(part).replace(QLatin1Char('|'), QLatin1Char('/'))));
            }
            const double n = isDash(part) ? stored : number(part);
            *pixels = isDash(part) ? inPixels : n;
            return jsNumber(n) + unitText(unit);
        };
        double nw = 0;
        double nh = 0;
        const QString widthText = dimension(parts.at(0), true, &nw);
        const QString heightText = dimension(parts.at(1), false, &nh);
        // An additive branch just adds to the sums. The style itself is written once, by the
        // default lines after the last branch.
        if (additive) {
            lines << QStringLiteral("\t\tdeltaW += %1;").arg(jsNumber(nw)) << QStringLiteral("\t\tdeltaH += %1;").arg(jsNumber(nh));
            break;
        }
        if (isClonerElement)
            lines << QStringLiteral("\t\t%1.fhWidth=%2;").arg(me, jsNumber(nw)) << QStringLiteral("\t\t%1.fhHeight=%2;").arg(me, jsNumber(nh))
                  << QStringLiteral("\t\t%1.fhUpdate();").arg(me);
        else
            lines << QStringLiteral("\t\tme.%1.style.width='%2';").arg(sizeTarget, widthText)
                  << QStringLiteral("\t\tme.%1.style.height='%2';").arg(sizeTarget, heightText);
        // The centring uses the size of this state and not the designed one, together with the
        // designed offset.
        if (column == 1 && !autoWidth)
            centerCalcCode(lines, 2, true, me, widthText, element->borderLeftRight(), xOffset);
        if (row == 1 && !autoHeight)
            centerCalcCode(lines, 2, false, me, heightText, element->borderTopBottom(), yOffset);
        sizeUpdate(block.transitionTime + block.transitionDelay);
        break;
    }
    case SkinLogicProperty::Scaling: {
        QString sx;
        QString sy;
        if (isDefault) {
            sx = jsNumber(element->scaleX);
            sy = jsNumber(element->scaleY);
        } else {
            if (parts.size() < 2)
                break;
            // A dash keeps the designed factor of that axis, so "2/-" doubles the width and leaves
            // the height as designed.
            sx = isDash(parts.at(0)) ? jsNumber(element->scaleX) : bareNumber(parts.at(0));
            sy = isDash(parts.at(1)) ? jsNumber(element->scaleY) : bareNumber(parts.at(1));
        }
        // fhParameter holds the scale factors and the angle together, and the transform is rebuilt
        // from all of them. Writing the style directly from the two factors would lose a rotation
        // set by the angle block.
        lines << QStringLiteral("\t\t%1.fhParameter.sx = %2;").arg(me, sx) << QStringLiteral("\t\t%1.fhParameter.sy = %2;").arg(me, sy)
              << QStringLiteral("\t\t%1.style.transform=parameterToTransform(%1.fhParameter);").arg(me);
        if (element->kind() == SkinKind::Scrollarea) {
            if (block.transitionEnabled)
                lines << indentLines(m_scope.delayedUpdatePositionCode(me, block.transitionTime), 2);
            else
                lines << QStringLiteral("\t\tif (%1.fhUpdatePosition) %1.fhUpdatePosition();").arg(me);
        }
        sizeUpdate(block.transitionTime + block.transitionDelay);
        break;
    }
    case SkinLogicProperty::Angle: {
        // In additive mode these lines stand outside any else branch, hence one tab less. An angle
        // of 30 with branches that added 15 and 45 gives 90.
        if (isDefault) {
            if (additive)
                lines << QStringLiteral("\t%1.fhParameter.a = %2 + deltaAngle;").arg(me, jsNumber(element->angle));
            else
                lines << QStringLiteral("\t\t%1.fhParameter.a = %2;").arg(me, jsNumber(element->angle));
            lines << QStringLiteral("\t%2%1.style.transform=parameterToTransform(%1.fhParameter);").arg(me, additive ? QString() : QStringLiteral("\t"));
            break;
        }
        const int a = integer(value);
        if (additive)
            lines << QStringLiteral("\t\tdeltaAngle += %1;").arg(a);
        else
            lines << QStringLiteral("\t\t%1.fhParameter.a = %2;").arg(me).arg(a)
                  << QStringLiteral("\t\t%1.style.transform=parameterToTransform(%1.fhParameter);").arg(me);
        break;
    }
    case SkinLogicProperty::Visible: {
        // The value must be exactly "true"; any other text hides the element.
        const bool visible = isDefault ? element->visible : value == QLatin1String("true");
        // An element that alpha has faded to 0 must stay hidden although it counts as visible. The
        // second test covers an opacity that was not set: its empty text converts to 0, but must
        // not hide the element. A set "0" is a non-empty text and does not pass that test.
        if (visible)
            lines << QStringLiteral("\t\t%1.style.visibility=(Number(%1.style.opacity)>0||!%1.style.opacity)?'inherit':'hidden';").arg(me);
        else
            lines << QStringLiteral("\t\t%1.style.visibility=\"hidden\";").arg(me);
        visibilityMedia(visible);
        // Records the wish to be visible apart from the current style. The alpha lines read it
        // when the opacity rises above 0 again.
        lines << QStringLiteral("\t\t%1.fhVisible=%2;").arg(me, visible ? QStringLiteral("true") : QStringLiteral("false"));
        break;
    }
    case SkinLogicProperty::Alpha: {
        const double a = isDefault ? double(element->alpha) : number(value);
        // Raising the opacity shows the element only if fhVisible allows it. At 0 the element is
        // hidden as well, but with a transition not before the fade has ended: time 500 and delay
        // 100 give a timer of 605 ms. The timer tests the opacity again, because another state may
        // have raised it in the meantime.
        if (a > 0) {
            lines << QStringLiteral("\t\t%1.style.visibility=%1.fhVisible?'inherit':'hidden';").arg(me);
            visibilityMedia(true);
        } else if (!isDefault || a == 0) {
            // A designed alpha below 0 sets neither.
            if (block.transitionEnabled)
                lines << QStringLiteral("\t\tsetTimeout(function() { if (%1.style.opacity == 0.0) { %1.style.visibility=\"hidden\"; } }, %2);")
                             .arg(me)
                             .arg(block.transitionDelay + block.transitionTime + 5);
            else
                lines << QStringLiteral("\t\t%1.style.visibility=\"hidden\";").arg(me);
            visibilityMedia(false);
        }
        lines << QStringLiteral("\t\t%1.style.opacity=%2;").arg(me, isDefault ? jsNumber(a) : bareNumber(value));
        break;
    }
    case SkinLogicProperty::BackgroundColor: {
        // An element without a designed colour goes back to its style sheet's.
        const QString css = isDefault ? (box ? cssRgba(box->backgroundColor) : QString()) : cssRgba(logicColor(value, element));
        lines << QStringLiteral("\t\tme.%1.style.backgroundColor=\"%2\";").arg(sizeTarget, css);
        break;
    }
    case SkinLogicProperty::BorderColor: {
        QStringList colours;
        if (isDefault) {
            // Four colours in one borderColor text are read by CSS as top, right, bottom and left,
            // so the order of the stored values matters.
            if (box && box->splitBorderColor) {
                for (int i = 0; i < 4; ++i)
                    colours << cssRgba(box->borderColorSplitValues.value(i));
            } else {
                colours << (box ? cssRgba(box->borderColor) : QString());
            }
        } else {
            // The bar separates the sides because the slash already separates the components of a
            // colour. Exactly four parts are taken as four sides; with any other number the first
            // part colours the whole border. A split gives at least one part, so the first access
            // is valid.
            const QStringList split = value.split(QLatin1Char('|'));
            for (int i = 0; i < (split.size() == 4 ? 4 : 1); ++i)
                colours << cssRgba(logicColor(split.at(i), element));
        }
        lines << QStringLiteral("\t\tme.%1.style.borderColor=\"%2\";").arg(sizeTarget, colours.join(QLatin1Char(' ')));
        break;
    }
    case SkinLogicProperty::BorderRadius:
    case SkinLogicProperty::ImageBorderRadius: {
        const bool image = logicProperty == SkinLogicProperty::ImageBorderRadius;
        QStringList radii;
        // Becomes false when the element has no designed radius of the requested sort. The style
        // is then set to an empty text, which removes the radius a state had written.
        bool known = true;
        if (isDefault) {
            if (image && sized) {
                if (sized->splitImageBorderRadius)
                    for (int i = 0; i < 4; ++i)
                        radii << QString::number(sized->imageBorderRadiusSplitValues.value(i));
                else
                    radii << QString::number(sized->imageBorderRadius);
            } else if (!image && rounded) {
                if (rounded->splitBorderRadius)
                    for (int i = 0; i < 4; ++i)
                        radii << QString::number(rounded->borderRadiusSplitValues.value(i));
                else
                    radii << QString::number(rounded->borderRadius);
            } else {
                known = false;
            }
        } else {
            // Same rule as for border colours: "5|5|0|0" gives "5px 5px 0px 0px", and a value
            // without four parts sets all corners from its first one.
            const QStringList split = value.split(QLatin1Char('|'));
            for (int i = 0; i < (split.size() == 4 ? 4 : 1); ++i)
                radii << bareNumber(split.at(i));
        }
        QString css;
        if (known) {
            for (QString &r : radii)
                r += QStringLiteral("px");
            css = radii.join(QLatin1Char(' '));
        }
        // The image radius rounds the picture node inside the element, the other one the element's
        // own box.
        const QString target = image ? QStringLiteral("%1.fhSubElement").arg(sizeTarget) : sizeTarget;
        lines << QStringLiteral("\t\tme.%1.style.borderRadius=\"%2\";").arg(target, css);
        break;
    }
    case SkinLogicProperty::Text: {
        // Going back to the designed text needs a text element to read it from. A state's own
        // value is not limited in this way, as the script tests for fhUpdateText when it runs.
        if (isDefault && !text)
            break;
        JsPlaceholderExpression record(isDefault ? text->text : value);
        // Works on the record in place, so it must come before updateTextCode, which turns the
        // finished expression into lines.
        m_scope.textExpressionCode(record, true);
        lines << QStringLiteral("\t\tif (%1.fhUpdateText) {").arg(me) << indentLines(m_scope.updateTextCode(me, record), 2)
              << QStringLiteral("\t\t%1.fhUpdateText();").arg(me) << QStringLiteral("\t\t} else {")
              << QStringLiteral("\t\t\tif (%1.fhUpdatePosition) %1.fhUpdatePosition();").arg(me) << QStringLiteral("\t\t}");
        break;
    }
    case SkinLogicProperty::TextColor: {
        // Elements other than text have no designed text colour; the empty value removes the
        // colour a state has set.
        const QString css = isDefault ? (text ? cssRgba(text->textColor) : QString()) : cssRgba(logicColor(value, element));
        lines << QStringLiteral("\t\t%1.style.color=\"%2\";").arg(me, css);
        break;
    }
    case SkinLogicProperty::ClonerRepeat: {
        // Only a cloner has the repeat count and the update it calls.
        const auto *cloner = dynamic_cast<const SkinElementCloner *>(element.data());
        if (!cloner)
            break;
        // The new count must be stored before fhUpdate() runs, or the cloner would rebuild with
        // the old one.
        lines << QStringLiteral("\t\t%1.fhNumRepeat = %2;").arg(me, isDefault ? jsNumber(cloner->clonerRepeat) : QString::number(integer(value)))
              << QStringLiteral("\t\t%1.fhUpdate();").arg(me);
        break;
    }
    case SkinLogicProperty::ExternalUrl: {
        const auto *external = dynamic_cast<const SkinElementExternal *>(element.data());
        if (!external)
            break;
        const QString url = isDefault ? external->url : value;
        // The address stands between double quotes in the script, so it is escaped before the
        // placeholders are replaced by script code; escaping afterwards would damage that code.
        JsPlaceholderExpression record(jsLiteralText(url));
        m_scope.nodePlaceholderCode(record);
        // A relative address is resolved against basePath when the script runs. An absolute one
        // must not get the prefix, which would make it unusable.
        if (isAbsoluteUrlExpression(url))
            lines << QStringLiteral("\t\t%1.fhSetImage(\"%2\");").arg(me, record.expression);
        else
            lines << QStringLiteral("\t\t%1.fhSetImage(basePath + \"%2\");").arg(me, record.expression);
        break;
    }
    case SkinLogicProperty::PdfFile: {
        const auto *pdf = dynamic_cast<const SkinElementPdf *>(element.data());
        if (!pdf)
            break;
        // The designed file is reduced to its name and looked up under the media prefix, so a
        // folder path from the project does not reach the script. A state's value is used as
        // written.
        const QString file = isDefault ? m_scope.mediaPrefix() + QFileInfo(pdf->pdfFile).fileName() : value;
        lines << QStringLiteral("\t\t%1.fhInitPdf('%2');").arg(me, jsLiteralText(file));
        break;
    }
    case SkinLogicProperty::TabIndex:
        lines << QStringLiteral("\t\t%1.setAttribute('tabindex', '%2');").arg(me, QString::number(isDefault ? element->tabIndex : integer(value)));
        break;
    case SkinLogicProperty::CssClasses: {
        QString classes = isDefault ? element->cssClasses : value;
        // Classes may be separated by commas or spaces: "a, b,c" becomes "a b c". simplified()
        // also removes the double spaces that the replacement leaves.
        classes = classes.replace(QLatin1Char(','), QLatin1Char(' ')).simplified();
        // Assigning className replaces the complete list, so the base class and the class of the
        // element kind are written again each time. Without them the element would lose the style
        // rules tied to these names.
        lines << QStringLiteral("\t\t%1.className = 'fhskin fhskin_%2 %3';")
                     .arg(me, emitter ? emitter->kindKeyword() : SkinVocabulary::keyword(SkinEnum::ElementKind, element->kind()),
                          escapeJavaScript(classes));
        break;
    }
    // A property without a case gives no lines; the caller's braces then enclose nothing, which is
    // still valid script.
    default:
        break;
    }
    return lines;
}
