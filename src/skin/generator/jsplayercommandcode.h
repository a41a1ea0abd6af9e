#pragma once
// JsPlayerCommandCode: actions that are plain commands to the player become
// calls of the player object; every other action is left to the action code.

#include "skinelement.h"

#include <QString>
#include <QStringList>

class JavaScriptSkinBase;
class SkinElementAction;
using SkinElementActionSPtr = QSharedPointer<SkinElementAction>;

class JsPlayerCommandCode
{
public:
    explicit JsPlayerCommandCode(JavaScriptSkinBase &scope)
        : m_scope(scope)
    {
    }

    // The player calls of an action that commands the player; empty for
    // every other action.
    QStringList playerCommandCode(const SkinElementActionSPtr &action);

private:
    JavaScriptSkinBase &m_scope;
};
