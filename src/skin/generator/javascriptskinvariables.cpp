// Skin variables: their declarations with the player, the logic blocks that
// set them from conditions, and the registry that gives every variable read
// by a condition its own change event id.

#include "javascriptskin.h"
#include "javascriptskinbase.h"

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

#include <QQueue>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

enum VariableType : int { TextVariable = 0, NumberVariable = 1, BooleanVariable = 2, HotspotVariable = 3 };
constexpr int HotspotProperty = 1;
constexpr int NoProperty = 3;
constexpr int VariableTrigger = 18;
constexpr int FirstVariableEvent = 100;

// A value as the declaration writes it: texts as escaped strings, numbers
// and booleans bare (0 and false when empty).
QString declaredValue(int type, const QString &value)
{
    if (type == TextVariable)
        return QLatin1Char('"') + QString::fromLatin1(escapeJavaScriptBytes(value)) + QLatin1Char('"');
    if (value.isEmpty())
        return type == NumberVariable ? QStringLiteral("0") : QStringLiteral("false");
    return scriptValue(value);
}

// A number, "true" or "false": what a declaration may write bare. A bare
// name would be read as a script variable that does not exist.
bool isBareLiteral(const QString &value)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?$"));
    return value == QLatin1String("true") || value == QLatin1String("false") || number.match(value).hasMatch();
}

bool isScriptName(const QString &name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_$][\\w$]*$"));
    return identifier.match(name).hasMatch();
}

} // namespace

QString JavaScriptSkin::variableNameWarning(const QString &name)
{
    return QStringLiteral("The skin variable \"%1\" is not a script name; the skin script quotes it wherever it names it.").arg(name);
}

QString JavaScriptSkin::variableValueWarning(const QString &name, const QString &value)
{
    return QStringLiteral("The initial value \"%2\" of the skin variable \"%1\" is no number or truth value; the skin script uses it as text.")
        .arg(name, value);
}

// ---- declarations and the trigger registry ---------------------------------

void JavaScriptSkin::variableDeclarations()
{
    // Rebuilt on every generation, so that a second one does not declare twice.
    declarationLines.clear();
    const SkinSPtr strong = skin.toStrongRef();
    if (!strong)
        return;
    for (const SkinVariable *variable : std::as_const(strong->variables)) {
        if (!variable)
            continue;
        QString value = variable->initValue;
        if (skinConfiguration.contains(variable->name))
            value = skinConfiguration.value(variable->name).toString();
        if (!isScriptName(variable->name) && !warnings.contains(variableNameWarning(variable->name)))
            warnings << variableNameWarning(variable->name);
        QString formatted = declaredValue(variable->variableType, value);
        if (variable->variableType != TextVariable && !value.isEmpty() && !isBareLiteral(value)) {
            // Quoted: a bare name would stop the whole script with a ReferenceError.
            formatted = QLatin1Char('"') + QString::fromLatin1(escapeJavaScriptBytes(value)) + QLatin1Char('"');
            const QString warning = variableValueWarning(variable->name, value);
            if (!warnings.contains(warning))
                warnings << warning;
        }
        const bool ignore = variable->expose || variable->logicBlock;
        QString custom;
        if (variable->propertyType != NoProperty)
            custom = QStringLiteral(", customProperty: { variableType: %1, propertyType: %2, defaultValue: %3 }")
                         .arg(QString::number(variable->variableType), QString::number(variable->propertyType), formatted);
        declarationLines << QStringLiteral("player.addVariable('%1', %2, %3, { ignoreInState: %4 %5 });")
                                .arg(jsLiteralText(variable->name), QString::number(variable->variableType), formatted,
                                     ignore ? QStringLiteral("1") : QStringLiteral("0"), custom);
    }
}

void JavaScriptSkin::registerVariableTrigger(const SkinVariable *variable)
{
    if (variable)
        registerVariableTrigger(variable->name);
}

void JavaScriptSkin::registerVariableTrigger(const QString &variableName)
{
    for (const QString &name : std::as_const(variableTriggers)) {
        if (name == variableName)
            return;
    }
    const int id = variableTriggers.isEmpty() ? FirstVariableEvent : variableTriggers.lastKey() + 1;
    variableTriggers.insert(id, variableName);
}

void JavaScriptSkin::collectVariableTriggers()
{
    const SkinSPtr strong = skin.toStrongRef();
    if (!strong || !strong->root)
        return;
    // The paging variables a single-row or single-column cloner keeps are no skin variables,
    // yet logic that reads them must re-run when the cloner sets them (a menu's page buttons).
    QSet<QString> clonerVariables;
    QQueue<SkinElementSPtr> pending;
    pending.enqueue(strong->root);
    while (!pending.isEmpty()) {
        const SkinElementSPtr element = pending.dequeue();
        if (dynamic_cast<const SkinElementCloner *>(element.data())) {
            clonerVariables.insert(element->id + QStringLiteral("_hasUp"));
            clonerVariables.insert(element->id + QStringLiteral("_hasDown"));
        }
        for (const SkinElementSPtr &child : std::as_const(element->children))
            pending.enqueue(child);
    }
    const auto collect = [&](const SkinElementLogicBlockSPtr &block) {
        if (!block)
            return;
        for (const SkinElementLogicExpressionSPtr &expression : std::as_const(block->expressions)) {
            for (const SkinElementLogicConditionSPtr &condition : std::as_const(expression->conditions)) {
                if (condition->logicTrigger != VariableTrigger)
                    continue;
                if (const SkinVariable *variable = strong->findVariable(condition->variableName))
                    registerVariableTrigger(variable);
                else if (clonerVariables.contains(condition->variableName))
                    registerVariableTrigger(condition->variableName);
            }
        }
    };
    QQueue<SkinElementSPtr> queue;
    queue.enqueue(strong->root);
    while (!queue.isEmpty()) {
        const SkinElementSPtr element = queue.dequeue();
        if (element != strong->root) {
            for (const SkinElementLogicBlockSPtr &block : std::as_const(element->logicBlocks))
                collect(block);
        }
        for (const SkinElementSPtr &child : std::as_const(element->children))
            queue.enqueue(child);
    }
    for (const SkinVariable *variable : std::as_const(strong->variables)) {
        if (variable)
            collect(variable->logicBlock);
    }
}

void JavaScriptSkin::reportLogicValue(const QString &elementId, const QString &value, const QString &writtenAs)
{
    const QString warning = logicValueWarning(elementId, value, writtenAs);
    if (!warnings.contains(warning))
        warnings << warning;
}

QString JavaScriptSkin::logicValueWarning(const QString &elementId, const QString &value, const QString &writtenAs)
{
    return QStringLiteral("The logic block value \"%1\" of the element \"%2\" cannot be read; the skin script uses %3 instead.")
        .arg(value, elementId, writtenAs);
}

// ---- variable logic blocks -------------------------------------------------

void JavaScriptSkinBase::variablesCode()
{
    const SkinSPtr skin = skinModel();
    if (!skin)
        return;
    const bool hotspotScope = scopeKind == 1;
    for (const SkinVariable *variable : std::as_const(skin->variables)) {
        if (!variable || !variable->logicBlock)
            continue;
        if ((variable->propertyType == HotspotProperty) == hotspotScope)
            variableLogicBlockCode(variable);
    }
}

void JavaScriptSkinBase::variableLogicBlockCode(const SkinVariable *variable)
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
    const auto setter = [&](const QString &indent, const QString &v) -> QString {
        if (hotspot)
            return indent + QStringLiteral("player.setHotspotPropValue(player.getCurrentNode(), %1, '%2', '%3');").arg(currentHotspotIdExpression(), n, quoted(v));
        if (type == TextVariable)
            return indent + QStringLiteral("player.setVariableValue('%1', '%2');").arg(n, quoted(v));
        if (type == NumberVariable || type == BooleanVariable)
            return indent + QStringLiteral("player.setVariableValue('%1', %2);").arg(n, declaredValue(type, v));
        return QString();
    };
    const SkinElementSPtr noElement;
    const QList<SkinElementLogicExpressionSPtr> &expressions = block->expressions;
    QStringList lines;
    if (!block->additiveMode) {
        lines << QStringLiteral("var newLogicState_%1;").arg(n);
        for (qsizetype i = 0; i < expressions.size(); ++i) {
            ifElseCode(lines, expressions.at(i), noElement, i > 0);
            lines << QStringLiteral("{") << QStringLiteral("\tnewLogicState_%1 = %2;").arg(n, QString::number(i)) << QStringLiteral("}");
        }
        lines << QStringLiteral("else {") << QStringLiteral("\tnewLogicState_%1 = -1;").arg(n) << QStringLiteral("}")
              << QStringLiteral("if (me._variable_%1.fhCurrentLogicState != newLogicState_%1) {").arg(n)
              << QStringLiteral("\tme._variable_%1.fhCurrentLogicState = newLogicState_%1;").arg(n);
        for (qsizetype j = 0; j < expressions.size(); ++j) {
            lines << QStringLiteral("\t%1 (me._variable_%2.fhCurrentLogicState == %3) {")
                         .arg(j == 0 ? QStringLiteral("if") : QStringLiteral("else if"), n, QString::number(j));
            const QString set = setter(QStringLiteral("\t\t"), expressions.at(j) ? expressions.at(j)->newValue : QString());
            if (!set.isEmpty())
                lines << set;
            lines << QStringLiteral("\t}");
        }
        lines << QStringLiteral("\telse {");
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
        for (qsizetype i = 0; i < expressions.size(); ++i) {
            ifElseCode(lines, expressions.at(i), noElement, false);
            lines << QStringLiteral("{") << QStringLiteral("\tnewConditionsTrue_%1.push(%2);").arg(n, QString::number(i)) << QStringLiteral("}");
        }
        lines << QStringLiteral("if (JSON.stringify(me._variable_%1.fhConditionsTrue) != JSON.stringify(newConditionsTrue_%1)) {").arg(n)
              << QStringLiteral("\tme._variable_%1.fhConditionsTrue = newConditionsTrue_%1;").arg(n);
        for (qsizetype j = 0; j < expressions.size(); ++j) {
            const QString v = expressions.at(j) ? expressions.at(j)->newValue : QString();
            lines << QStringLiteral("\tif (me._variable_%1.fhConditionsTrue.includes(%2)) {").arg(n, QString::number(j));
            if (type == TextVariable)
                lines << QStringLiteral("\t\tdelta += '%1';").arg(quoted(v));
            else if (type == NumberVariable)
                lines << QStringLiteral("\t\tdelta += %1;").arg(declaredValue(type, v));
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
                lines << QStringLiteral("\tplayer.setVariableValue('%1', %2 + delta);").arg(n, declaredValue(type, variable->initValue));
        }
        lines << QStringLiteral("}");
    }
    variableLogicBlockFunctionCode(block, lines);
}

void JavaScriptSkinBase::variableLogicBlockFunctionCode(const SkinElementLogicBlockSPtr &block, const QStringList &lines)
{
    if (!block || !block->variable)
        return;
    const QString n = jsLiteralText(block->variable->name);
    QStringList init{QStringLiteral("me._variable_%1 = {};").arg(n),
                     QStringLiteral("me._variable_%1.fhCurrentLogicState = -%2;").arg(n, scopeKind == 1 ? QStringLiteral("100") : QStringLiteral("1")),
                     QStringLiteral("me._variable_%1.logicBlock = function() {").arg(n)};
    init << indentLines(lines, 1) << QStringLiteral("}");
    addInitCode(init);
    const QSet<int> triggerSet = block->triggers(owner ? &owner->variableTriggers : nullptr);
    QList<int> events(triggerSet.constBegin(), triggerSet.constEnd());
    std::sort(events.begin(), events.end());
    for (int id : std::as_const(events))
        addEventCode(id, {QStringLiteral("me._variable_%1.logicBlock();").arg(n)});
}

void JavaScriptSkinBase::addEventCode(int eventId, const QStringList &lines)
{
    QString section;
    if (eventId >= FirstVariableEvent)
        section = JsSection::VarChanged + (owner ? owner->variableTriggers.value(eventId) : QString());
    else
        section = SkinVocabulary::playerEventName(eventId);
    if (section.isEmpty())
        return;
    sections[section].append(lines);
}
