#pragma once
// JsVisibilityCode: the code that actions and logic blocks share when an
// element fades, shows or hides, or is laid out again after a transition:
// delayed updates, the opacity with its visibility, and loading or unloading
// an element's content.

#include "skinelement.h"

#include <QString>
#include <QStringList>

class JavaScriptSkinBase;

class JsVisibilityCode
{
public:
    explicit JsVisibilityCode(JavaScriptSkinBase &scope)
        : m_scope(scope)
    {
    }

    // Re-runs an element's position update once a transition of `delay` ms
    // has ended.
    QStringList delayedUpdatePositionCode(const QString &element, double delay);
    // Re-runs the skin's size update for an element after `delay` ms.
    QStringList delayedUpdateSizeCode(const QString &element, double delay);
    // The object through which this scope reaches an element by its code
    // name ("me" or "skin").
    QString scopeObjectName(const SkinElementSPtr &element) const;
    // Sets an element's opacity and the matching visibility, then loads or
    // unloads its media. An empty `reference` is formed from the scope.
    QStringList opacityCode(const SkinElementSPtr &element, double alpha, const QString &reference);
    // Loads the content of a video, map, PDF or external element when it
    // shows and unloads it when hidden (only with "unload on hide"); with
    // `branchOnVisibility` both, chosen by the element's flag at run time.
    QStringList visibilityMediaCode(const SkinElementSPtr &element, bool visible, bool branchOnVisibility,
                                    const QString &reference);

private:
    JavaScriptSkinBase &m_scope;
};
