#pragma once
// JsVariableLogicCode: the logic blocks of the skin variables that belong to
// one scope, and the event sections their evaluation is appended to.

#include "skinelement.h"

#include <QString>
#include <QStringList>

class JavaScriptSkinBase;
class SkinVariable;

class JsVariableLogicCode
{
public:
    explicit JsVariableLogicCode(JavaScriptSkinBase &scope)
        : m_scope(scope)
    {
    }

    // The logic blocks of the skin variables that belong to this scope.
    void variablesCode();
    // The evaluation lines of one variable's logic block.
    void variableLogicBlockCode(const SkinVariable *variable);
    // The variable's me._variable_<name> object with its logicBlock
    // function, and the calls on the events the block depends on.
    void variableLogicBlockFunctionCode(const SkinElementLogicBlockSPtr &block, const QStringList &lines);
    // Appends lines to the section of an event id: a player event below
    // 100, the "varchanged_" section of a watched variable from 100 up.
    void addEventCode(int eventId, const QStringList &lines);

private:
    JavaScriptSkinBase &m_scope;
};
