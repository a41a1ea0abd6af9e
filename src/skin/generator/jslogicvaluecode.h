#pragma once
// JsLogicValueCode: the lines that apply one state of a logic block (value
// lines) or the element's designed value (default lines), property by
// property.

#include "skinelement.h"

#include <QColor>
#include <QString>
#include <QStringList>

class JavaScriptSkinBase;

class JsLogicValueCode
{
public:
    explicit JsLogicValueCode(JavaScriptSkinBase &scope)
        : m_scope(scope)
    {
    }

    // The value lines (`isDefault` false) or default lines of one logic
    // property of an element, for the block's mode and transition.
    QStringList logicValueLines(const SkinElementSPtr &element, int logicProperty, const SkinElementLogicBlock &block,
                                const QString &value, bool isDefault);
    // The colour of a logic value; a text that is none is reported (see
    // JavaScriptSkin::reportLogicValue) and gives black.
    QColor logicColor(const QString &text, const SkinElementSPtr &element);

private:
    JavaScriptSkinBase &m_scope;
};
