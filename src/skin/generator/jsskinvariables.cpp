// Skin variables: their declarations with the player, and the registry that
// gives every variable read by a condition its own change event id.

#include "jsskinvariables.h"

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

// A variable with this propertyType is declared without a customProperty entry.
constexpr int NoProperty = 3;
// The logicTrigger value that marks a condition as reading a variable; conditions with other
// values are ignored when change events are collected.
constexpr int VariableTrigger = 18;

// A number, "true" or "false": what a declaration may write bare. A bare
// name would be read as a script variable that does not exist.
bool isBareLiteral(const QString &value)
{
    // Accepts "5", "-5.", ".5" and "1e3"; refuses an empty text, "1,5", "0x10" and "True", since
    // the truth values are compared by exact case.
    static const QRegularExpression number(QStringLiteral("^[+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?$"));
    return value == QLatin1String("true") || value == QLatin1String("false") || number.match(value).hasMatch();
}

bool isScriptName(const QString &name)
{
    // Letters outside ASCII are refused as well as "2nd" and "my-var". The result decides about a
    // warning alone; the variable is declared either way.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_$][\\w$]*$"));
    return identifier.match(name).hasMatch();
}

} // namespace

// A text variable is quoted even when empty. Other types turn an empty value into 0 or false, so
// the declaration does not lose an argument. What remains goes to scriptValue(), and
// variableDeclarations() replaces that result where the value is no bare literal.
QString JsSkinVariables::declaredValue(int type, const QString &value)
{
    if (type == TextVariable)
        return QLatin1Char('"') + QString::fromLatin1(escapeJavaScriptBytes(value)) + QLatin1Char('"');
    if (value.isEmpty())
        return type == NumberVariable ? QStringLiteral("0") : QStringLiteral("false");
    return scriptValue(value);
}

QString JsSkinVariables::variableNameWarning(const QString &name)
{
    return QStringLiteral("The skin variable \"%1\" is not a script name; the skin script quotes it wherever it names it.").arg(name);
}

QString JsSkinVariables::variableValueWarning(const QString &name, const QString &value)
{
    // Both texts go into one arg() call, so a "%2" inside the variable name is not taken for a
    // placeholder.
    return QStringLiteral("The initial value \"%2\" of the skin variable \"%1\" is no number or truth value; the skin script uses it as text.")
        .arg(name, value);
}

// ---- declarations and the trigger registry ---------------------------------

void JsSkinVariables::variableDeclarations()
{
    // Rebuilt on every generation, so that a second one does not declare twice.
    m_generator.declarationLines.clear();
    const SkinSPtr strong = m_generator.skin.toStrongRef();
    if (!strong)
        return;
    for (const SkinVariable *variable : std::as_const(strong->variables)) {
        if (!variable)
            continue;
        QString value = variable->initValue;
        // The test is for the entry and not for its content: a configured empty value also
        // replaces the initial one and is then declared as 0, false or an empty text.
        if (m_generator.skinConfiguration.contains(variable->name))
            value = m_generator.skinConfiguration.value(variable->name).toString();
        // The warnings are not cleared here, so the test for an equal text keeps a repeated
        // generation from listing the same one twice.
        if (!isScriptName(variable->name) && !m_generator.warnings.contains(variableNameWarning(variable->name)))
            m_generator.warnings << variableNameWarning(variable->name);
        QString formatted = declaredValue(variable->variableType, value);
        // A number variable with the value "12" is declared as 12; with "abc" it becomes the
        // string "abc" and is reported. Text and empty values already have their final form from
        // declaredValue().
        if (variable->variableType != TextVariable && !value.isEmpty() && !isBareLiteral(value)) {
            // Quoted: a bare name would stop the whole script with a ReferenceError.
            formatted = QLatin1Char('"') + QString::fromLatin1(escapeJavaScriptBytes(value)) + QLatin1Char('"');
            const QString warning = variableValueWarning(variable->name, value);
            if (!m_generator.warnings.contains(warning))
                m_generator.warnings << warning;
        }
        const bool ignore = variable->expose || variable->logicBlock;
        QString custom;
        // The text brings its own leading comma, so the options object stays valid script both
        // with it and with an empty string. The default is the value as formatted above, quotes
        // included.
        if (variable->propertyType != NoProperty)
            custom = QStringLiteral(", customProperty: { variableType: %1, propertyType: %2, defaultValue: %3 }")
                         .arg(QString::number(variable->variableType), QString::number(variable->propertyType), formatted);
        m_generator.declarationLines << QStringLiteral("player.addVariable('%1', %2, %3, { ignoreInState: %4 %5 });")
                                .arg(jsLiteralText(variable->name), QString::number(variable->variableType), formatted,
                                     ignore ? QStringLiteral("1") : QStringLiteral("0"), custom);
    }
}

void JsSkinVariables::registerVariableTrigger(const SkinVariable *variable)
{
    if (variable)
        registerVariableTrigger(variable->name);
}

// Each name gets one id, however often it is registered. Ids count up from FirstVariableEvent, so
// after three names the fourth receives FirstVariableEvent + 3. Names already present keep their
// id on a later generation. The search goes through the values because the map is ordered by id.
void JsSkinVariables::registerVariableTrigger(const QString &variableName)
{
    for (const QString &name : std::as_const(m_generator.variableTriggers)) {
        if (name == variableName)
            return;
    }
    const int id = m_generator.variableTriggers.isEmpty() ? FirstVariableEvent : m_generator.variableTriggers.lastKey() + 1;
    m_generator.variableTriggers.insert(id, variableName);
}

void JsSkinVariables::collectVariableTriggers()
{
    const SkinSPtr strong = m_generator.skin.toStrongRef();
    if (!strong || !strong->root)
        return;
    // The paging variables a single-row or single-column cloner keeps are no skin variables,
    // yet logic that reads them must re-run when the cloner sets them (a menu's page buttons).
    QSet<QString> clonerVariables;
    QQueue<SkinElementSPtr> pending;
    // The cloner names need a walk of their own before conditions are read, since an element may
    // refer to a cloner that stands later in the tree. A cloner with the id "menu" contributes
    // "menu_hasUp" and "menu_hasDown".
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
                // A skin variable takes precedence over a cloner's paging variable of the same
                // name. A condition naming neither gets no event id.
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
        // The root's own logic blocks are left out, but its children are still queued. The walk
        // goes level by level, and this order decides which variable gets the lower id.
        if (element != strong->root) {
            for (const SkinElementLogicBlockSPtr &block : std::as_const(element->logicBlocks))
                collect(block);
        }
        for (const SkinElementSPtr &child : std::as_const(element->children))
            queue.enqueue(child);
    }
    // Variables can be computed from other variables, so their logic blocks are searched too. They
    // come last and thus add ids after those found in the elements.
    for (const SkinVariable *variable : std::as_const(strong->variables)) {
        if (variable)
            collect(variable->logicBlock);
    }
}

// The same value can be met repeatedly while code is produced; comparing the finished text reports
// it once per element, value and replacement.
void JsSkinVariables::reportLogicValue(const QString &elementId, const QString &value, const QString &writtenAs)
{
    const QString warning = logicValueWarning(elementId, value, writtenAs);
    if (!m_generator.warnings.contains(warning))
        m_generator.warnings << warning;
}

QString JsSkinVariables::logicValueWarning(const QString &elementId, const QString &value, const QString &writtenAs)
{
    return QStringLiteral("The logic block value \"%1\" of the element \"%2\" cannot be read; the skin script uses %3 instead.")
        .arg(value, elementId, writtenAs);
}

