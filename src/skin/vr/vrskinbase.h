#pragma once
// One code scope of the VR skin script: the body of addSkin (the main scope)
// or, in the derived classes, one instance class. Elements are three.js
// objects whose runtime state lives in their `userData`.

#include "javascriptskinbase.h"

#include <QMap>

class VrSkin;

class VrSkinBase : public JavaScriptSkinBase
{
public:
    explicit VrSkinBase(VrSkin *owner);

    QStringList opacityCode(const SkinElementSPtr &element, double alpha, const QString &reference) override;
    // Shows or hides a three.js object expression.
    QStringList visibilityCode(const QString &object, bool visible) const;
    QStringList updateTextCode(const QString &elementRef, const JsPlaceholderExpression &expression) override;
    // Actions, logic blocks and modifiers of VR elements are written by their
    // own emitters; the HTML forms of the base would address DOM nodes.
    QStringList actionCode(const SkinElementActionSPtr &action, const SkinElementSPtr &element, const SkinElementSPtr &scopeRoot) override;
    void elementLogicCode(const SkinElementSPtr &element) override;
    void modifierCode(const SkinElementSPtr &element) override;

    QStringList scopeCode() override;
    void appendChildCode(const SkinElementSPtr &element, const SkinElementSPtr &scopeRoot, bool skipOwnCode) override;
    // The scene graph of a subtree: each element's code, its add line, the
    // layer numbers. `layer` starts at 1 for every pass.
    void assembleSceneGraph(const SkinElementSPtr &element, const SkinElementSPtr &top, int layer, bool skipOwnBlock);

    // "_init", "_lateinit" and one fhEvent_ member per handler section, as
    // the body of an instance class (one tab), for the class scopes.
    QStringList classBody() const;

    VrSkin *vrOwner = nullptr;
    QMap<int, QString> transitionPropertyNames;
};

// A text for a single-quoted script string: the runtime keeps it as typed.
QString vrQuoted(const QString &text);
