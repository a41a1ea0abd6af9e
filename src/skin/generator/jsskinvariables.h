#pragma once
// JsSkinVariables: the skin variables of one generator: their declarations
// with the player, the registry that gives every variable read by a
// condition its own change event id, and the reports of values that cannot
// be read. It fills the generator's declarationLines, variableTriggers and
// warnings, which the scopes and callers read.

#include <QString>
#include <QStringList>

class JavaScriptSkin;
class SkinVariable;

class JsSkinVariables
{
public:
    explicit JsSkinVariables(JavaScriptSkin &generator)
        : m_generator(generator)
    {
    }

    // A variable's type as the skin stores it.
    enum VariableType : int { TextVariable = 0, NumberVariable = 1, BooleanVariable = 2, HotspotVariable = 3 };
    // The first change event id a variable gets.
    static constexpr int FirstVariableEvent = 100;
    // A value as the declaration writes it: texts as escaped strings,
    // numbers and booleans bare (0 and false when empty).
    static QString declaredValue(int type, const QString &value);

    // The texts reported for a variable name that is no script name and for
    // an initial value that is neither number nor truth value.
    static QString variableNameWarning(const QString &name);
    static QString variableValueWarning(const QString &name, const QString &value);
    // Fills declarationLines with one player.addVariable line per skin
    // variable (values from the skin configuration where it has one).
    void variableDeclarations();
    // Enters the variable's name under the next free id; nothing for null
    // or a name already entered.
    void registerVariableTrigger(const SkinVariable *variable);
    void registerVariableTrigger(const QString &variableName);
    // Gives every variable that a logic condition reads an event id of 100
    // or more, in the order they are met: elements breadth first, then the
    // variables' own blocks. Ids given before are kept.
    void collectVariableTriggers();
    // Notes a logic block value that cannot be read once in `warnings`;
    // `writtenAs` is what the script gets instead.
    void reportLogicValue(const QString &elementId, const QString &value, const QString &writtenAs);
    // The text reported for a logic value that cannot be read.
    static QString logicValueWarning(const QString &elementId, const QString &value, const QString &writtenAs);

private:
    JavaScriptSkin &m_generator;
};
