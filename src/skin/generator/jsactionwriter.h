#pragma once
// JsActionWriter: the code of one element action in a scope: the values it is
// made from, its target and how the scope reaches it, the lines of its type
// (each family of types written by a class of its own) and the frame for
// pattern targets.

#include "jsactionmedia.h"
#include "jsactionsetvalue.h"
#include "jsactionsize.h"
#include "jsactiontransform.h"
#include "jsactionvisibility.h"
#include "skinelement.h"

#include <QString>
#include <QStringList>

class JavaScriptSkinBase;
struct JsActionContext;
class SkinElementAction;
using SkinElementActionSPtr = QSharedPointer<SkinElementAction>;

class JsActionWriter
{
public:
    explicit JsActionWriter(JavaScriptSkinBase &scope)
        : m_scope(scope)
    {
    }

    // The values an action's lines are made from, its target reference
    // among them (empty when this scope cannot address the target).
    JsActionContext actionContext(const SkinElementActionSPtr &action, const SkinElementSPtr &element, const SkinElementSPtr &scopeRoot);
    // The code of one element action that is no player command: its target
    // found and addressed from this scope, framed for pattern targets.
    QStringList actionCode(const SkinElementActionSPtr &action, const SkinElementSPtr &element, const SkinElementSPtr &scopeRoot);
    // The lines of one action type once its values are derived; the prefix
    // lines come before the transition block (toggle flags).
    void actionTypeCode(const JsActionContext &context, QStringList &prefix, QStringList &body);

private:
    JavaScriptSkinBase &m_scope;
    JsActionTransform m_transform{m_scope};
    JsActionSize m_size{m_scope};
    JsActionVisibility m_visibility{m_scope};
    JsActionSetValue m_setValue{m_scope};
    JsActionMedia m_media;
};
