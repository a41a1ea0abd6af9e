// The logic blocks that set skin variables from conditions, run at start-up
// and on the events their conditions depend on.

#include "jsvariablelogiccode.h"

#include "javascriptskin.h"

#include "javascriptskinbase.h"
#include "jsskinvariables.h"

#include "fhtext.h"
#include "jsformat.h"
#include "skin.h"
#include "skinelementcloner.h"
#include "skinelementlogicblock.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinelementresizable.h"
#include "skinvariable.h"
#include "skinvocabulary.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

using enum JsSkinVariables::VariableType;
constexpr int HotspotProperty = 1;
constexpr int FirstVariableEvent = JsSkinVariables::FirstVariableEvent;

} // namespace

void JsVariableLogicCode::variablesCode()
{
    const SkinSPtr skin = m_scope.skinModel();
    if (!skin)
        return;
    const bool hotspotScope = m_scope.scopeKind == 1;
    for (const SkinVariable *variable : std::as_const(skin->variables)) {
        if (!variable || !variable->logicBlock)
            continue;
        // Comparing the two truth values splits the variables between the scopes: scope kind 1
        // takes those with propertyType 1, every other kind takes the rest. A variable with
        // propertyType 0 is therefore skipped in scope kind 1 and written in the others.
        if ((variable->propertyType == HotspotProperty) == hotspotScope)
            m_scope.variableLogicBlockCode(variable);
    }
}

// Builds the body of the generated logicBlock function and hands it to
// variableLogicBlockFunctionCode(). Without additiveMode the first true condition decides the
// value; with it, the values of all true conditions are added to the initial one. Both forms keep
// their last outcome on the me._variable_ object and set the variable only when that outcome
// changes, so repeated events do not set it again.
void JsVariableLogicCode::variableLogicBlockCode(const SkinVariable *variable)
{
    if (!variable || !variable->logicBlock)
        return;
    const SkinElementLogicBlockSPtr block = variable->logicBlock;
    // A block without expressions leaves the variable as declared.
    if (block->expressions.isEmpty())
        return;
    const QString n = jsLiteralText(variable->name);
    const int type = variable->variableType;
    const bool hotspot = variable->propertyType == HotspotProperty;
    // Values between single quotes are escaped; bare ones stay numbers or
    // names (anything else becomes a string), so no value runs as code.
    const auto quoted = [](const QString &v) { return jsLiteralText(v); };
    // Gives an empty string for a type other than text, number or boolean, unless the variable is
    // a hotspot property. Callers have to test for that before they add the line.
    const auto setter = [&](const QString &indent, const QString &v) -> QString {
        if (hotspot)
            return indent + QStringLiteral("player.setHotspotPropValue(player.getCurrentNode(), %1, '%2', '%3');").arg(currentHotspotIdExpression(), n, quoted(v));
        // Name and value go into one arg() call, which replaces all markers in a single pass; with
        // chained calls a "%2" inside the name would be taken for a marker.
        if (type == TextVariable)
            return indent + QStringLiteral("player.setVariableValue('%1', '%2');").arg(n, quoted(v));
        if (type == NumberVariable || type == BooleanVariable)
            return indent + QStringLiteral("player.setVariableValue('%1', %2);").arg(n, JsSkinVariables::declaredValue(type, v));
        return QString();
    };
    const SkinElementSPtr noElement;
    const QList<SkinElementLogicExpressionSPtr> &expressions = block->expressions;
    QStringList lines;
    // The state is the index of the first true expression, or -1 when none is true. With two
    // expressions of which only the second holds, newLogicState becomes 1 and the branch for index
    // 1 sets that expression's newValue.
    if (!block->additiveMode) {
        lines << QStringLiteral("var newLogicState_%1;").arg(n);
        for (qsizetype i = 0; i < expressions.size(); ++i) {
            // The flag is set from the second expression on, so that the tests form one chain and
            // the closing else stands for "none of them".
            m_scope.ifElseCode(lines, expressions.at(i), noElement, i > 0);
            lines << QStringLiteral("{") << QStringLiteral("\tnewLogicState_%1 = %2;").arg(n, QString::number(i)) << QStringLiteral("}");
        }
        lines << QStringLiteral("else {") << QStringLiteral("\tnewLogicState_%1 = -1;").arg(n) << QStringLiteral("}")
              << QStringLiteral("if (me._variable_%1.fhCurrentLogicState != newLogicState_%1) {").arg(n)
              << QStringLiteral("\tme._variable_%1.fhCurrentLogicState = newLogicState_%1;").arg(n);
        for (qsizetype j = 0; j < expressions.size(); ++j) {
            lines << QStringLiteral("\t%1 (me._variable_%2.fhCurrentLogicState == %3) {")
                         .arg(j == 0 ? QStringLiteral("if") : QStringLiteral("else if"), n, QString::number(j));
            // A missing expression keeps its index and counts as an empty new value, so the
            // numbering here still matches the tests above.
            const QString set = setter(QStringLiteral("\t\t"), expressions.at(j) ? expressions.at(j)->newValue : QString());
            if (!set.isEmpty())
                lines << set;
            lines << QStringLiteral("\t}");
        }
        lines << QStringLiteral("\telse {");
        // With no condition true, a hotspot property returns to the default that the player
        // reports at run time, while other variables return to their initValue.
        if (hotspot)
            lines << QStringLiteral("\t\tplayer.setHotspotPropValue(player.getCurrentNode(), %1, '%2', player.getCustomPropertyDefaultValue('%2'));")
                         .arg(currentHotspotIdExpression(), n);
        else if (const QString set = setter(QStringLiteral("\t\t"), variable->initValue); !set.isEmpty())
            lines << set;
        lines << QStringLiteral("\t}") << QStringLiteral("}");
    } else {
        const bool hasDelta = type == TextVariable || type == NumberVariable;
        lines << QStringLiteral("var newConditionsTrue_%1 = [];").arg(n);
        if (type == TextVariable)
            lines << QStringLiteral("var delta = '';");
        else if (type == NumberVariable)
            lines << QStringLiteral("var delta = 0;");
        // Each test stands alone here, so several indexes can be collected. For a number variable
        // with initValue 10 and new values 5 and 3, both conditions true give [0,1], a delta of 8
        // and the value 18; if only the first holds, the result is 15. The sum starts from the
        // initial value each time, so nothing piles up over repeated events.
        for (qsizetype i = 0; i < expressions.size(); ++i) {
            m_scope.ifElseCode(lines, expressions.at(i), noElement, false);
            lines << QStringLiteral("{") << QStringLiteral("\tnewConditionsTrue_%1.push(%2);").arg(n, QString::number(i)) << QStringLiteral("}");
        }
        // Script arrays compare by identity, so their JSON texts are compared instead. On the
        // first run fhConditionsTrue is still undefined, which differs even from "[]", so the
        // variable is set once in any case.
        lines << QStringLiteral("if (JSON.stringify(me._variable_%1.fhConditionsTrue) != JSON.stringify(newConditionsTrue_%1)) {").arg(n)
              << QStringLiteral("\tme._variable_%1.fhConditionsTrue = newConditionsTrue_%1;").arg(n);
        for (qsizetype j = 0; j < expressions.size(); ++j) {
            const QString v = expressions.at(j) ? expressions.at(j)->newValue : QString();
            lines << QStringLiteral("\tif (me._variable_%1.fhConditionsTrue.includes(%2)) {").arg(n, QString::number(j));
            if (type == TextVariable)
                lines << QStringLiteral("\t\tdelta += '%1';").arg(quoted(v));
            else if (type == NumberVariable)
                lines << QStringLiteral("\t\tdelta += %1;").arg(JsSkinVariables::declaredValue(type, v));
            lines << QStringLiteral("\t}");
        }
        // Only text and number variables sum up a delta; the others have
        // nothing to add (and no delta declared to add it from).
        if (hasDelta) {
            if (hotspot)
                lines << QStringLiteral("\tplayer.setHotspotPropValue(player.getCurrentNode(), %1, '%2', player.getCustomPropertyDefaultValue('%2') + delta);")
                             .arg(currentHotspotIdExpression(), n);
            else if (type == TextVariable)
                lines << QStringLiteral("\tplayer.setVariableValue('%1', '%2' + delta);").arg(n, quoted(variable->initValue));
            else
                lines << QStringLiteral("\tplayer.setVariableValue('%1', %2 + delta);").arg(n, JsSkinVariables::declaredValue(type, variable->initValue));
        }
        lines << QStringLiteral("}");
    }
    m_scope.variableLogicBlockFunctionCode(block, lines);
}

void JsVariableLogicCode::variableLogicBlockFunctionCode(const SkinElementLogicBlockSPtr &block, const QStringList &lines)
{
    if (!block || !block->variable)
        return;
    const QString n = jsLiteralText(block->variable->name);
    // Starting at -1 means that a first run with no true condition changes nothing, as the
    // variable already has its declared value. Scope kind 1 starts at -100, a state no run
    // produces, so its first run always writes a value, the default included.
    QStringList init{QStringLiteral("me._variable_%1 = {};").arg(n),
                     QStringLiteral("me._variable_%1.fhCurrentLogicState = -%2;").arg(n, m_scope.scopeKind == 1 ? QStringLiteral("100") : QStringLiteral("1")),
                     QStringLiteral("me._variable_%1.logicBlock = function() {").arg(n)};
    init << indentLines(lines, 1) << QStringLiteral("}");
    m_scope.addInitCode(init);
    const QSet<int> triggerSet = block->triggers(m_scope.owner ? &m_scope.owner->variableTriggers : nullptr);
    QList<int> events(triggerSet.constBegin(), triggerSet.constEnd());
    // A QSet has no fixed order; sorting the ids keeps the generated script the same from one run
    // to the next.
    std::sort(events.begin(), events.end());
    for (int id : std::as_const(events))
        m_scope.addEventCode(id, {QStringLiteral("me._variable_%1.logicBlock();").arg(n)});
}

void JsVariableLogicCode::addEventCode(int eventId, const QStringList &lines)
{
    QString section;
    // Ids from 100 up are looked up in the generator's variableTriggers: if 100 stands for a
    // variable "counter", the lines go to the section "varchanged_counter". Lower ids take the
    // player's event name, and lines without a section name are dropped.
    if (eventId >= FirstVariableEvent)
        section = JsSection::VarChanged + (m_scope.owner ? m_scope.owner->variableTriggers.value(eventId) : QString());
    else
        section = SkinVocabulary::playerEventName(eventId);
    if (section.isEmpty())
        return;
    // Appending lets several variables react to the same event, in the order in which their blocks
    // were written.
    m_scope.sections[section].append(lines);
}
