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
    // Actions, logic blocks and modifiers on three.js objects; the HTML
    // forms of the base would address DOM nodes and CSS.
    QStringList actionCode(const SkinElementActionSPtr &action, const SkinElementSPtr &element, const SkinElementSPtr &scopeRoot) override;
    void elementLogicCode(const SkinElementSPtr &element) override;
    void logicBlockFunctionCode(const SkinElementSPtr &element, const SkinElementLogicBlockSPtr &block, const QStringList &body) override;
    // The modifier statements of an element, run on every timer tick in VR.
    void modifierCode(const SkinElementSPtr &element) override;

    // The body of one logic block (the first expression that holds wins),
    // handed to logicBlockFunctionCode.
    void logicPropertyTransition(const SkinElementSPtr &element, int property, const SkinElementLogicBlockSPtr &block, const QString &name);
    // The lines of one state (or, with `isDefault`, of the element's own
    // value) of a logic property.
    QStringList logicValueBranch(const SkinElementSPtr &element, int property, const SkinElementLogicBlock &block, const QString &value,
                                 bool isDefault);

    // The animation of one property (ids of transitionPropertyNames) of the
    // object `expression` towards the destination that `holder` keeps in
    // userData.transitionValue_<name>; a running one of the same property
    // is cancelled first. Empty for an unknown property.
    QStringList transitionCode(const SkinElementSPtr &holder, int property, int timing, int duration, int delay,
                               const SkinElementSPtr &animated, const QString &expression) const;
    // Declares scaleOffX and scaleOffY for the object's current scale,
    // keeping the element's centre setting in place.
    QStringList scaleOffsetCode(const SkinElementSPtr &element, const QString &expression) const;
    // scaleOffsetCode followed by the four lines that move the object by
    // the change of offset and store the new offsets.
    QStringList applyScaleOffsetCode(const SkinElementSPtr &element, const QString &expression) const;
    // Whether the element's emitter builds a three.js object.
    bool hasVrObject(const SkinElementSPtr &element) const;

    // The statements of one action type; `pre` is evaluated once for a
    // pattern target, `lines` for every match.
    void vrActionTypeCode(const JsActionContext &context, QStringList &pre, QStringList &lines);
    void vrSetValueCode(const JsActionContext &context, QStringList &lines);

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
