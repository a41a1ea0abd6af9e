#pragma once
// JsLogicBlockCode: the logic blocks of an element in one scope: the body of
// each block's function, its calls at start-up and on the events its
// conditions depend on, and the start values of the blocks' states.

#include "skinelement.h"

#include <QString>
#include <QStringList>

class JavaScriptSkinBase;

class JsLogicBlockCode
{
public:
    explicit JsLogicBlockCode(JavaScriptSkinBase &scope)
        : m_scope(scope)
    {
    }

    // The element's logic blocks, each with the one transition text that
    // covers all of them.
    void elementLogicCode(const SkinElementSPtr &element);
    // The body of one logic block's function: conditions, change test and
    // the value lines of each state; handed to logicBlockFunctionCode.
    void logicBlockCode(const SkinElementSPtr &element, int logicProperty, const SkinElementLogicBlockSPtr &block,
                        const QString &suffix, const QString &transition);
    // Wraps a block body into me._<name>.logicBlock_<keyword> and registers
    // its calls at start-up and on the events its conditions depend on.
    void logicBlockFunctionCode(const SkinElementSPtr &element, const SkinElementLogicBlockSPtr &block, const QStringList &body);
    // Start values of the element's logic states, one line per block.
    QStringList logicStateInitCode(const SkinElementSPtr &element);

private:
    JavaScriptSkinBase &m_scope;
};
