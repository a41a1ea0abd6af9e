/*
 * Holds the conditions and the new value of one expression, and builds the text that value starts
 * with. An expression made for a logic block asks initialValue() for the property's current state,
 * which the small helpers format as text; one made for an action filter leaves the value empty. In
 * these texts a slash separates the axes or colour channels, and a bar separates the entries of
 * split values. loadConditions() and saveConditions() pass the conditions through one by one, in
 * order.
 */
#include "skinelementlogicexpression.h"

#include "fhsavefile.h"
#include "hlvconfigskinelementlogiccondition.h"
#include "hlvconfigskinelementlogicexpression.h"
#include "skinelementabstractrectangle.h"
#include "skinelementcloner.h"
#include "skinelementexternal.h"
#include "skinelementimage.h"
#include "skinelementlogicblock.h"
#include "skinelementlogiccondition.h"
#include "skinelementpdf.h"
#include "skinelementrectangle.h"
#include "skinelementtext.h"
#include "skinvariable.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"
#include "skinziparchive.h"

#include <charconv>

using namespace SkinXmlIo;

namespace {

// The shortest text that reads back as the same single-precision value.
QString shortest(float value)
{
    // Leaves ample room for a float in its shortest form. to_chars writes no terminating zero,
    // hence the explicit length below. It works on the float itself, so 0.1f gives "0.1" and not
    // the longer digits of its double value.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

// Opaque red gives "255/0/0/255"; alpha comes last.
QString colorText(const QColor &c)
{
    return QStringLiteral("%1/%2/%3/%4").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QString joined(const QList<int> &values)
{
    QStringList parts;
    for (int v : values)
        parts << QString::number(v);
    return parts.join(QLatin1Char('|'));
}

// One part of a position or size: the CSS text (slashes would split the
// value), two decimals for relative units, else the pixel value.
QString part(bool useCss, const QString &css, int unit, double value)
{
    // The copy is needed because replace() changes the string in place. "calc(50%/2)" becomes
    // "calc(50%|2)", so the one slash left in the pair is the separator between the axes.
    if (useCss)
        return QString(css).replace(QLatin1Char('/'), QLatin1Char('|'));
    // A relative 33.3333 gives "33.33", and 50 gives "50.00"; a pixel value of 50 stays "50".
    if (unit != SkinUnit::Pixels)
        return QString::number(value, 'f', 2);
    return QString::number(value, 'g', 6);
}

} // namespace

SkinElementLogicExpression::SkinElementLogicExpression(SkinElementLogicBlock *block, int logicProperty)
    : block(block)
{
    // Without a block the new value stays empty.
    if (block) {
        // The temporary strong reference lives until the end of this statement, so the raw pointer
        // stays valid during the call. The additive flag is read now; changing it on the block
        // later does not update this value.
        newValue = initialValue(block->element.toStrongRef().data(), block->variable, logicProperty,
                                block->additiveMode);
    }
}

SkinElementLogicExpression::SkinElementLogicExpression(QList<SkinElementLogicExpressionSPtr> *filterList,
                                                       SkinElementSPtr element)
    : filterList(filterList)
    , element(element)
{
}

SkinElementLogicExpression::SkinElementLogicExpression(const SkinElementLogicExpression &other)
    : newValue(other.newValue)
    , block(other.block)
    , filterList(other.filterList)
    , element(other.element)
{
    // Copying the list itself would share the condition records, and an edit to one expression
    // would then show in the other.
    for (const SkinElementLogicConditionSPtr &condition : other.conditions)
        appendCondition(SkinElementLogicConditionSPtr::create(*condition));
}

SkinElementLogicExpression::~SkinElementLogicExpression()
{
    while (!conditions.isEmpty())
        conditions.removeFirst();
}

void SkinElementLogicExpression::appendCondition(SkinElementLogicConditionSPtr condition)
{
    conditions.append(condition);
}

bool SkinElementLogicExpression::operator==(const SkinElementLogicExpression &other) const
{
    // New values are compared as text, so "0.5" and "0.50" differ. Equal sizes keep the index
    // below in range for both lists.
    if (newValue != other.newValue || conditions.size() != other.conditions.size())
        return false;
    for (qsizetype i = 0; i < conditions.size(); ++i) {
        if (!conditions[i]->sameTest(*other.conditions[i]))
            return false;
    }
    return true;
}

// Property values that the element's kind does not have come back as an empty string, except size,
// which gives "0/0". The result is a snapshot: later changes to the element do not reach it.
QString SkinElementLogicExpression::initialValue(const SkinElement *e, const SkinVariable *variable,
                                                 int logicProperty, bool additive)
{
    using namespace SkinLogicProperty;
    // Must come before the element test, because a variable's block has no element and would
    // otherwise get an empty string.
    if (logicProperty == Variable)
        return variable ? variable->initValue : QString();
    if (!e)
        return QString();
    // Each cast gives null when the element is of another kind; the cases below test the pointer
    // they need.
    const auto *sized = dynamic_cast<const SkinElementResizable *>(e);
    const auto *box = dynamic_cast<const SkinElementAbstractRectangle *>(e);
    const auto *rect = dynamic_cast<const SkinElementRectangle *>(e);
    const auto *text = dynamic_cast<const SkinElementText *>(e);
    switch (logicProperty) {
    // An additive position starts at a zero offset, so it leaves the element where it is.
    // Otherwise x 100 and y 50 in pixels give "100/50".
    case Position:
        if (additive)
            return QStringLiteral("0/0");
        return part(e->useXPosCSS, e->xPosCSS, e->xUnit(), e->x) + QLatin1Char('/')
            + part(e->useYPosCSS, e->yPosCSS, e->yUnit(), e->y);
    case Size:
        // Kinds without a size of their own have a pixel size of 0.
        if (additive || !sized)
            return QStringLiteral("0/0");
        return part(sized->useWidthCSS, sized->widthCSS, sized->widthUnit, sized->width) + QLatin1Char('/')
            + part(sized->useHeightCSS, sized->heightCSS, sized->heightUnit, sized->height);
    case Scaling:
        return shortest(e->scaleX) + QLatin1Char('/') + shortest(e->scaleY);
    case Angle:
        return additive ? QStringLiteral("0/0") : shortest(e->angle);
    case Visible:
        return e->visible ? QStringLiteral("true") : QStringLiteral("false");
    case Alpha:
        return shortest(e->alpha);
    case BackgroundColor:
        return box ? colorText(box->backgroundColor) : QString();
    case BorderColor:
        if (!box)
            return QString();
        // Each colour keeps its own slashes and the bar divides the colours, so the list can be
        // split on the bar first and on the slash after that.
        if (box->splitBorderColor) {
            QStringList parts;
            for (const QColor &c : box->borderColorSplitValues)
                parts << colorText(c);
            return parts.join(QLatin1Char('|'));
        }
        return colorText(box->borderColor);
    case BorderRadius:
        if (!rect)
            return QString();
        // Split radii of 4, 4, 0 and 0 give "4|4|0|0"; a single radius gives just "4".
        return rect->splitBorderRadius ? joined(rect->borderRadiusSplitValues) : QString::number(rect->borderRadius);
    case ImageBorderRadius:
        if (!sized)
            return QString();
        return sized->splitImageBorderRadius ? joined(sized->imageBorderRadiusSplitValues)
                                             : QString::number(sized->imageBorderRadius);
    case Text:
        return text ? text->text : QString();
    case TextColor:
        return text ? colorText(text->textColor) : QString();
    case ClonerRepeat:
        if (const auto *cloner = dynamic_cast<const SkinElementCloner *>(e))
            return shortest(cloner->clonerRepeat);
        return QString();
    case ExternalUrl:
        if (const auto *external = dynamic_cast<const SkinElementExternal *>(e))
            return external->url;
        return QString();
    case PdfFile:
        if (const auto *pdf = dynamic_cast<const SkinElementPdf *>(e))
            return pdf->pdfFile;
        return QString();
    case TabIndex:
        return QString::number(e->tabIndex);
    default:
        return QString();
    }
}

// Skin XML of the small records: actions with their filters, modifiers,
// logic blocks with expressions and conditions, variables, sounds, attached
// files and named colours.

void SkinElementLogicExpression::loadConditions(HlvConfigSkinElementLogicExpression *node, const SkinElementLogicExpressionSPtr &expression)
{
    // Conditions are added after those already present, in node order. The expression comes as a
    // shared pointer because the condition's constructor asks for one.
    for (HlvConfigSkinElementLogicCondition *conditionNode : node->conditions()) {
        auto condition = SkinElementLogicConditionSPtr::create(expression);
        condition->load(conditionNode);
        expression->appendCondition(condition);
    }
}

void SkinElementLogicExpression::saveConditions(HlvConfigSkinElementLogicExpression *node, const SkinElementLogicExpression &expression)
{
    // Each condition gets its own new child node, so nodes already under the parent are not
    // reused.
    for (const SkinElementLogicConditionSPtr &condition : expression.conditions)
        condition->save(node->addCondition());
}
