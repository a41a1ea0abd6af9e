// Conditions of logic blocks and action filters as script terms: one term
// per condition, joined left to right by the script's own && and ||.

#include "jsconditioncode.h"

#include "javascriptskinbase.h"

#include "fhenumtables.h"
#include "fhtext.h"
#include "jsformat.h"
#include "jsplaceholderexpression.h"
#include "skin.h"
#include "skinelementaction.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinvariable.h"
#include "skinvocabulary.h"

namespace {

// How conditionTerm writes the two operands: as bare script values, as texts, as a search in the
// tags, or by a lookup of the variable or placeholder first.
enum TermKind { Plain, String, Tags, Variable, Placeholder };

// Comparisons that test texts (contain, not contain, ends with, starts
// with, regular expression).
bool isTextComparison(int comparison)
{
    return comparison >= 6 && comparison <= 10;
}

// Sorts trigger numbers by the type of value their expression yields; the String group holds host
// name, current node, tag, title, language and description. Any number not listed is compared as a
// plain value. Keep this in step with triggerExpression when a trigger is added.
TermKind termKind(int trigger)
{
    switch (trigger) {
    case 14: return Tags;
    case 18: return Variable;
    case 30: return Placeholder;
    case 23: case 29: case 32: case 33: case 44: case 47: return String;
    default: return Plain;
    }
}

} // namespace

// Covers equality and the text tests. Any other comparison, such as an ordering, returns an empty
// string, which stringTerm takes as the sign to write a plain operator instead. Both operands must
// already be script expressions; the left one is put in parentheses so that a method can be called
// on it.
QString JsConditionCode::comparisonCode(int comparison, const QString &left, const QString &right)
{
    switch (comparison) {
    case 0: return QStringLiteral("(%1 == %2)").arg(left, right);
    case 1: return QStringLiteral("(%1 != %2)").arg(left, right);
    case 6: return QStringLiteral("((%1).indexOf(%2) != -1)").arg(left, right);
    case 7: return QStringLiteral("((%1).indexOf(%2) == -1)").arg(left, right);
    case 8: return QStringLiteral("((%1).endsWith(%2))").arg(left, right);
    case 9: return QStringLiteral("((%1).startsWith(%2))").arg(left, right);
    // The compare value is the pattern.
    case 10: return QStringLiteral("((new RegExp(%1)).test(%2))").arg(right, left);
    default: return QString();
    }
}

// Returns the script that reads the left operand of a condition. Triggers 14, 18 and 30 have no
// case here, since conditionTerm builds their operand from the tags, the variable or the
// placeholder. The element may be null, as for a variable's block, so cases that call a method on
// its node need a guard.
QString JsConditionCode::triggerExpression(const SkinElementSPtr &element, int trigger)
{
    const QString name = element ? element->codeName : QString();
    const SkinElementSPtr parent = element ? element->parentElement() : SkinElementSPtr();
    const QString parentName = parent ? parent->codeName : QString();
    switch (trigger) {
    case 0: return QStringLiteral("player.getViewerSize().width");
    case 1: return QStringLiteral("player.getViewerSize().height");
    case 2: return QStringLiteral("player.getIsFullscreen()");
    // Hover and press states are looked up by the element's code name; the next pair does the same
    // with the parent's name.
    case 3: return QStringLiteral("me.elementMouseOver['") + name + QStringLiteral("']");
    case 4: return QStringLiteral("me.elementMouseDown['") + name + QStringLiteral("']");
    case 5: return QStringLiteral("me.elementMouseOver['") + parentName + QStringLiteral("']");
    case 6: return QStringLiteral("me.elementMouseDown['") + parentName + QStringLiteral("']");
    case 7: return QStringLiteral("player.getPanN()");
    case 8: return QStringLiteral("player.getTilt()");
    case 9: return QStringLiteral("player.getFov()");
    case 10:
        // Without an element (a variable's block) there is nothing to be
        // active; calling into a missing node would stop the whole block.
        if (!element)
            return QStringLiteral("false");
        // In VR the element's functions sit on the node's userData rather than on the node itself.
        return QStringLiteral("me._") + name + (m_scope.isVr ? QStringLiteral(".userData") : QString()) + QStringLiteral(".fhIsActive()");
    case 11: return QStringLiteral("player.getIsLoading()");
    case 12: return QStringLiteral("player.getIsTileLoading()");
    case 13:
        // Guarded for the same reason as the active test: the call would go to a node that has no
        // name.
        if (!element)
            return QStringLiteral("false");
        return QStringLiteral("player.nodeVisited(me._") + name + QStringLiteral(".fhElementNodeId())");
    case 15: return QStringLiteral("player.getViewMode()");
    case 16: return QStringLiteral("player.getViewState()");
    case 17: return QStringLiteral("player.getPolygonMode()");
    case 19: return QStringLiteral("player.getIsMobile()");
    case 20: return QStringLiteral("player.getIsAutorotating()");
    case 21: return QStringLiteral("player.getProjection()");
    case 22: return QStringLiteral("player.getViewerSize().width / player.getViewerSize().height");
    case 23: return QStringLiteral("window.location.hostname");
    case 24: return QStringLiteral("player.getIsTour()");
    case 25: return QStringLiteral("player.getGyroAvailable()");
    case 26: return QStringLiteral("player.getUseGyro()");
    case 27: return QStringLiteral("player.getOS()");
    case 28: return QStringLiteral("player.getBrowser()");
    case 29: return QStringLiteral("player.getCurrentNode()");
    // Read through skin and not me, so the count can also be reached from code that runs inside a
    // clone or hotspot.
    case 31: return QStringLiteral("skin._") + name + QStringLiteral(".fhNodeCount");
    case 32: return QStringLiteral("me.fhTag");
    case 33: return QStringLiteral("me.fhTitle");
    case 34: return QStringLiteral("me.fhIndex");
    case 35: return QStringLiteral("player.hasVR()");
    case 36: return QStringLiteral("player.isInVR()");
    case 37: return QStringLiteral("player.getHasTouch()");
    case 38: return QStringLiteral("me.hotspot.pxp");
    case 39: return QStringLiteral("me.hotspot.pyp");
    // The distance to the nearest edge, in the 0 to 100 scale of the hotspot position: at 30 and
    // 90 it is min(min(30, 70), min(90, 10)) = 10. It turns negative once the hotspot is outside,
    // for example -10 at 110.
    case 40: return QStringLiteral("Math.min(Math.min(me.hotspot.pxp, 100 - me.hotspot.pxp), Math.min(me.hotspot.pyp, 100 - me.hotspot.pyp))");
    case 41: return QStringLiteral("player.hasMap()");
    case 42: return QStringLiteral("player.hasFloorplan()");
    case 43: return QStringLiteral("player.getMapsContainingNode(player.getCurrentNode()).length > 0");
    case 44: return QStringLiteral("player.getLanguage()");
    case 45: return QStringLiteral("player.getNodesCount()");
    case 46: return QStringLiteral("player.getHasSounds()");
    case 47: return QStringLiteral("me.fhDescription");
    case 48: return QStringLiteral("player.getBrowserTheme()");
    case 49: return QStringLiteral("player.getSoundsPermitted()");
    case 50: return QStringLiteral("player.getPointHotspotIds().length");
    case 51: return QStringLiteral("player.getProjectTranslations().length");
    default: return QString();
    }
}

// Writes one condition as a parenthesized term, followed by its joining operator unless it is the
// last. The trigger picks the form of the operands, and the comparison then picks an operator or a
// text function.
QString JsConditionCode::conditionTerm(const SkinElementLogicConditionSPtr &condition, const SkinElementSPtr &element, bool isLast)
{
    if (!condition)
        return QStringLiteral("(false)");
    const int comparison = condition->logicComparison;
    // An unknown comparison tests for equality rather than leave a gap
    // between the operands.
    const QString op = SkinVocabulary::comparisonScript(comparison).isEmpty() ? QStringLiteral("==")
                                                                              : SkinVocabulary::comparisonScript(comparison);
    const QString trigger = m_scope.triggerExpression(element, condition->logicTrigger);
    const QString raw = condition->compareValue;
    // The compare value is kept in two forms: this translated expression, used wherever text is
    // compared, and the bare form below for numbers and script names.
    JsPlaceholderExpression valueRecord(raw);
    m_scope.textExpressionCode(valueRecord, true);
    const QString value = valueRecord.expression;
    // Numbers and script names stay bare; any other text becomes a string,
    // so that a value cannot end the term and run as code.
    const QString bare = scriptValue(raw);
    // A $ marks a value with placeholders, which has to be translated; without one the bare form
    // is used, so 90 is compared as a number and not as a text.
    const QString plainValue = raw.contains(QLatin1Char('$')) ? value : bare;

    // Text tests on a plain operand compare its text; ordering tests
    // between texts use the script's own ordering.
    const auto operatorTerm = [&](const QString &left, const QString &right) {
        // String() is needed because a plain operand may be a number or a boolean, which has no
        // indexOf or endsWith. This branch takes the translated value and ignores the right
        // operand it was given.
        if (isTextComparison(comparison))
            return m_scope.comparisonCode(comparison, QStringLiteral("String(") + left + QLatin1Char(')'), value);
        return QStringLiteral("(%1 %2 %3)").arg(left, op, right);
    };
    // Equality and text tests come from comparisonCode; orderings come back empty from there and
    // are written with the operator, so neither case leaves a gap in the script.
    const auto stringTerm = [&](const QString &left) {
        const QString term = m_scope.comparisonCode(comparison, left, value);
        return term.isEmpty() ? QStringLiteral("(%1 %2 %3)").arg(left, op, value) : term;
    };

    QString term;
    switch (termKind(condition->logicTrigger)) {
    case Plain:
        term = operatorTerm(trigger, plainValue);
        break;
    case String:
        term = stringTerm(trigger);
        break;
    case Tags:
        // Comparison 6 asks for the tag to be present; every other comparison is written as a test
        // that it is absent.
        term = QStringLiteral("(me.fhUserdata.tags.indexOf(%1) %2 -1)").arg(value, comparison == 6 ? QStringLiteral("!=") : QStringLiteral("=="));
        break;
    case Placeholder: {
        // The placeholder itself becomes the left operand, translated with script not allowed.
        // Numeric placeholders are compared as plain values so that 9 is less than 10; as texts
        // "10" would sort before "9".
        JsPlaceholderExpression placeholder(condition->placeholderName);
        m_scope.textExpressionCode(placeholder, false);
        if (isNumericPlaceholder(condition->placeholderName))
            term = operatorTerm(placeholder.expression, plainValue);
        else
            term = stringTerm(placeholder.expression);
        break;
    }
    case Variable: {
        const QString name = condition->variableName;
        // Escaped because the name is put between single quotes in each of the getters below.
        const QString quotedName = jsLiteralText(name);
        const SkinSPtr skin = m_scope.skinModel();
        const SkinVariable *variable = skin ? skin->findVariable(name) : nullptr;
        // A variable the skin does not define is still asked from the player, together with the
        // current hotspot id. An empty compare value is written as '' so that the operator keeps a
        // right operand. The break leaves the outer switch, since there is no variable type to go
        // by.
        if (!variable) {
            term = operatorTerm(QStringLiteral("player.getVariableValue('%1', %2)").arg(quotedName, currentHotspotIdExpression()),
                                raw.isEmpty() ? QStringLiteral("''") : bare);
            break;
        }
        QString getter;
        // Type 0 reads a property of the node that me belongs to, type 1 one of the current
        // hotspot in the current node; anything else is an ordinary player variable.
        if (variable->propertyType == 0)
            getter = QStringLiteral("player.getNodeUserdataPropValue(me.fhUserdata.nodeid, '%1')").arg(quotedName);
        else if (variable->propertyType == 1)
            getter = QStringLiteral("player.getHotspotPropValue(player.getCurrentNode(), %1, '%2')").arg(currentHotspotIdExpression(), quotedName);
        else
            getter = QStringLiteral("player.getVariableValue('%1')").arg(quotedName);
        // The variable's type decides how the right side is written. For type 1 the translated
        // value is wrapped in Number(), so a placeholder that yields the text "5" still compares
        // as 5.
        switch (variable->variableType) {
        case 1:
            term = operatorTerm(getter, QStringLiteral("Number(") + value + QLatin1Char(')'));
            break;
        case 2:
            term = operatorTerm(getter, bare);
            break;
        default: // text, and hotspot variables, which hold a hotspot id
            term = stringTerm(getter);
            break;
        }
        break;
    }
    }
    // The outer parentheses keep the term whole whatever operator follows it.
    term = QLatin1Char('(') + term + QLatin1Char(')');
    // The operator belongs to the condition before the gap, so the one stored on the last
    // condition is ignored. No grouping is added: A || B && C is read by the script as A || (B &&
    // C).
    if (!isLast)
        term += condition->logicOperator == 1 ? QStringLiteral(" || ") : QStringLiteral(" && ");
    return term;
}

// Writes just the head, from "if (" to the closing parenthesis; the caller has to add the block.
// With elseIf set, the lines must directly follow the block of an earlier head. A null expression
// is treated like one without conditions.
void JsConditionCode::ifElseCode(QStringList &lines, const SkinElementLogicExpressionSPtr &expression, const SkinElementSPtr &element,
                                 bool elseIf)
{
    lines << (elseIf ? QStringLiteral("else if (") : QStringLiteral("if ("));
    const QList<SkinElementLogicConditionSPtr> conditions = expression ? expression->conditions : QList<SkinElementLogicConditionSPtr>();
    // An expression without conditions never holds.
    if (conditions.isEmpty())
        lines << QStringLiteral("\tfalse");
    // Index and size tell conditionTerm which term is last, so that no operator is left dangling
    // before the closing parenthesis.
    for (qsizetype i = 0; i < conditions.size(); ++i)
        lines << QStringLiteral("\t") + m_scope.conditionTerm(conditions.at(i), element, i == conditions.size() - 1);
    lines << QStringLiteral(")");
}

// Wraps an action's lines in an if block built from its filter. One group that holds is enough,
// while the conditions inside a group are joined by their own operators: groups {A, B} and {C}
// give ((A && B) || (C)). Without filters the lines are returned unchanged.
QStringList JsConditionCode::actionFilterCode(const SkinElementActionSPtr &action, const QStringList &lines)
{
    if (!action || action->filterExpressions.isEmpty())
        return lines;
    // The action refers to its element weakly, so this can be null; the terms are still built, and
    // triggerExpression copes with a missing element.
    const SkinElementSPtr element = action->element.toStrongRef();
    QStringList result{QStringLiteral("if (")};
    const QList<SkinElementLogicExpressionSPtr> &groups = action->filterExpressions;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        result << QStringLiteral("\t(");
        const QList<SkinElementLogicConditionSPtr> conditions = groups.at(g) ? groups.at(g)->conditions : QList<SkinElementLogicConditionSPtr>();
        // An empty or null group is false and leaves the decision to the others; if it is the only
        // group, the action never runs.
        if (conditions.isEmpty())
            result << QStringLiteral("\t\tfalse");
        for (qsizetype i = 0; i < conditions.size(); ++i)
            result << QStringLiteral("\t\t") + m_scope.conditionTerm(conditions.at(i), element, i == conditions.size() - 1);
        result << QStringLiteral("\t)");
        // The separator stands between groups only; one after the last group would be a syntax
        // error in the script.
        if (g < groups.size() - 1)
            result << QStringLiteral("||");
    }
    result << QStringLiteral(") {") << indentLines(lines, 1) << QStringLiteral("}");
    return result;
}
