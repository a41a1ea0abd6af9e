#pragma once
// One code scope of the skin script: the body of the skin's addSkin
// function (the main scope) or one template class (hotspot templates,
// cloners, marker looks; see the derived classes). A scope collects the code
// of its elements in named sections and wraps them when asked for its code.
//
// Scopes are owned by the generator (`JavaScriptSkin`); they point at each
// other and at the generator without owning.
//
// Each kind of code has a part of its own (placeholder passes, conditions,
// logic blocks and values, variable blocks, modifiers, visibility, text
// updates, player commands, actions). The scope's methods forward to them,
// and the parts call back through the scope's virtual methods, so a derived
// scope that replaces one form (the VR scopes do) is used by all of them.

#include "jsactioncontext.h"
#include "jsactionwriter.h"
#include "jscodesections.h"
#include "jsconditioncode.h"
#include "jslogicblockcode.h"
#include "jslogicvaluecode.h"
#include "jsmodifiercode.h"
#include "jsplaceholderpasses.h"
#include "jsplayercommandcode.h"
#include "jstextupdatecode.h"
#include "jsvariablelogiccode.h"
#include "jsvisibilitycode.h"
#include "skinelement.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QRect>
#include <QSize>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class JavaScriptSkin;
class JsPlaceholderExpression;
class SkinElementAction;
using SkinElementActionSPtr = QSharedPointer<SkinElementAction>;
class SkinElementLogicExpression;
using SkinElementLogicExpressionSPtr = QSharedPointer<SkinElementLogicExpression>;
class SkinElementLogicCondition;
using SkinElementLogicConditionSPtr = QSharedPointer<SkinElementLogicCondition>;
class SkinVariable;
class JsSkinElement;
struct JsActionContext;

class JavaScriptSkinBase
{
public:
    explicit JavaScriptSkinBase(JavaScriptSkin *owner);
    JavaScriptSkinBase(const JavaScriptSkinBase &) = delete;
    JavaScriptSkinBase &operator=(const JavaScriptSkinBase &) = delete;

    // The code of one element action that is no player command: its target
    // found and addressed from this scope, framed for pattern targets.
    virtual QStringList actionCode(const SkinElementActionSPtr &action, const SkinElementSPtr &element, const SkinElementSPtr &scopeRoot)
    {
        return m_actions.actionCode(action, element, scopeRoot);
    }
    // Re-runs an element's position update once a transition of `delay` ms
    // has ended.
    virtual QStringList delayedUpdatePositionCode(const QString &element, double delay)
    {
        return m_visibility.delayedUpdatePositionCode(element, delay);
    }
    // Re-runs the skin's size update for an element after `delay` ms.
    virtual QStringList delayedUpdateSizeCode(const QString &element, double delay)
    {
        return m_visibility.delayedUpdateSizeCode(element, delay);
    }
    // Sets an element's opacity and the matching visibility, then loads or
    // unloads its media. An empty `reference` is formed from the scope.
    virtual QStringList opacityCode(const SkinElementSPtr &element, double alpha, const QString &reference)
    {
        return m_visibility.opacityCode(element, alpha, reference);
    }
    // Loads the content of a video, map, PDF or external element when it
    // shows and unloads it when hidden (only with "unload on hide"); with
    // `branchOnVisibility` both, chosen by the element's flag at run time.
    virtual QStringList visibilityMediaCode(const SkinElementSPtr &element, bool visible, bool branchOnVisibility,
                                            const QString &reference)
    {
        return m_visibility.visibilityMediaCode(element, visible, branchOnVisibility, reference);
    }
    // The player calls of an action that commands the player; empty for
    // every other action.
    virtual QStringList playerCommandCode(const SkinElementActionSPtr &action) { return m_playerCommands.playerCommandCode(action); }

    // The owner's emitter of an element; null when it has none.
    virtual JsSkinElement *elementEmitter(const SkinElementSPtr &element) const;
    // The skin being generated; null once it no longer exists.
    virtual SkinSPtr skinModel() const;
    // The tour project the generator was given; null when none.
    virtual QSharedPointer<QObject> projectObject() const;
    // Extra visibility lines of the VR scopes; none here.
    virtual QStringList visibilityExtraCode(const QString &target);
    virtual ~JavaScriptSkinBase();
    // The scope's complete code: the addSkin body here, a class in the
    // template scopes.
    virtual QStringList scopeCode();
    // ---- placeholders: each changes the record in place ----
    // Player-wide placeholders of a text, user data and variables included.
    virtual void nodePlaceholderCode(JsPlaceholderExpression &expression) { m_placeholders.nodePlaceholderCode(expression); }
    // Adds `id` to `events` and keeps `newText` in `oldText` when the text
    // changed and the id is not listed yet.
    virtual void trackTextChange(QList<int> *events, int id, const QString &newText, QString *oldText)
    {
        m_placeholders.trackTextChange(events, id, newText, oldText);
    }
    // Fields of a hotspot template's own hotspot.
    virtual void hotspotPlaceholderCode(JsPlaceholderExpression &expression) { m_placeholders.hotspotPlaceholderCode(expression); }
    // Fields of a clone, then its node's user data.
    virtual void cloneElementPlaceholderCode(JsPlaceholderExpression &expression)
    {
        m_placeholders.cloneElementPlaceholderCode(expression);
    }
    // Node link and title of a clone parent's node, then its user data.
    virtual void cloneParentPlaceholderCode(JsPlaceholderExpression &expression) { m_placeholders.cloneParentPlaceholderCode(expression); }
    // A raw text (URL, target, value) made an expression: escaped and quoted
    // unless `allowScript` lets a "javascript:" text through as code.
    virtual void textExpressionCode(JsPlaceholderExpression &expression, bool allowScript)
    {
        m_placeholders.textExpressionCode(expression, allowScript);
    }
    // The passes of the scope's kind: hotspot, clone and clone parent fields.
    void templatePlaceholderCode(JsPlaceholderExpression &expression) { m_placeholders.templatePlaceholderCode(expression); }
    // The passes of where `element` stands (in a hotspot template, a cloner,
    // a clone source), each followed by a simplification.
    void elementPlaceholderCode(const SkinElement *element, JsPlaceholderExpression &expression)
    {
        m_placeholders.elementPlaceholderCode(element, expression);
    }
    // User data of the scope's node, of the project and of the first node.
    virtual void userdataPlaceholderCode(JsPlaceholderExpression &expression) { m_placeholders.userdataPlaceholderCode(expression); }
    // Skin variables and custom properties.
    virtual void variablePlaceholderCode(JsPlaceholderExpression &expression) { m_placeholders.variablePlaceholderCode(expression); }
    // The element tree of the scope, element by element (children after
    // their parent's code, each attached after its own subtree).
    virtual void appendChildCode(const SkinElementSPtr &element, const SkinElementSPtr &scopeRoot, bool skipOwnCode);
    // One element's creation block in the scope's sections.
    virtual void elementBlockCode(const SkinElementSPtr &element);
    // Has the element's emitter fill its own handler sections.
    virtual void elementHandlerCode(const SkinElementSPtr &element);
    // An element's rectangle in whole pixels, shifted by half the border
    // of a rectangle parent.
    virtual QRect elementRectCode(const SkinElementSPtr &element) const;
    // The element's handler functions and the sections it hands on to the
    // scope (listeners, timer, late init).
    virtual void mouseHandlerCode(const SkinElementSPtr &element, const SkinElementSPtr &scopeRoot);
    // The action's filter around its lines; without a filter the lines as they are.
    virtual QStringList actionFilterCode(const SkinElementActionSPtr &action, const QStringList &lines)
    {
        return m_conditions.actionFilterCode(action, lines);
    }
    // The element's logic blocks, each with the one transition text that
    // covers all of them.
    virtual void elementLogicCode(const SkinElementSPtr &element) { m_logicBlocks.elementLogicCode(element); }
    // The body of one logic block's function: conditions, change test and
    // the value lines of each state; handed to logicBlockFunctionCode.
    virtual void logicBlockCode(const SkinElementSPtr &element, int logicProperty, const SkinElementLogicBlockSPtr &block,
                                const QString &suffix, const QString &transition)
    {
        m_logicBlocks.logicBlockCode(element, logicProperty, block, suffix, transition);
    }
    // Wraps a block body into me._<name>.logicBlock_<keyword> and registers
    // its calls at start-up and on the events its conditions depend on.
    virtual void logicBlockFunctionCode(const SkinElementSPtr &element, const SkinElementLogicBlockSPtr &block, const QStringList &body)
    {
        m_logicBlocks.logicBlockFunctionCode(element, block, body);
    }
    // Start values of the element's logic states, one line per block.
    virtual QStringList logicStateInitCode(const SkinElementSPtr &element) { return m_logicBlocks.logicStateInitCode(element); }
    // The element's modifiers: its transform rebuilt on every timer tick.
    virtual void modifierCode(const SkinElementSPtr &element) { m_modifiers.modifierCode(element); }
    // The logic blocks of the skin variables that belong to this scope.
    virtual void variablesCode() { m_variableLogic.variablesCode(); }
    // The evaluation lines of one variable's logic block.
    virtual void variableLogicBlockCode(const SkinVariable *variable) { m_variableLogic.variableLogicBlockCode(variable); }
    // The variable's me._variable_<name> object with its logicBlock
    // function, and the calls on the events the block depends on.
    virtual void variableLogicBlockFunctionCode(const SkinElementLogicBlockSPtr &block, const QStringList &lines)
    {
        m_variableLogic.variableLogicBlockFunctionCode(block, lines);
    }
    // Appends lines to the section of an event id: a player event below
    // 100, the "varchanged_" section of a watched variable from 100 up.
    virtual void addEventCode(int eventId, const QStringList &lines) { m_variableLogic.addEventCode(eventId, lines); }
    // Appends the head of one branch: "if (" or "else if (", one line per
    // condition term, ")". The element may be null (variable blocks).
    virtual void ifElseCode(QStringList &lines, const SkinElementLogicExpressionSPtr &expression, const SkinElementSPtr &element,
                            bool elseIf) { m_conditions.ifElseCode(lines, expression, element, elseIf); }
    // One condition as a parenthesised term, followed by its joiner unless last.
    virtual QString conditionTerm(const SkinElementLogicConditionSPtr &condition, const SkinElementSPtr &element, bool isLast)
    {
        return m_conditions.conditionTerm(condition, element, isLast);
    }
    // The string comparison of two expressions; empty for the ordering
    // comparisons and unknown values.
    virtual QString comparisonCode(int comparison, const QString &left, const QString &right)
    {
        return m_conditions.comparisonCode(comparison, left, right);
    }
    // The script expression a logic trigger reads.
    virtual QString triggerExpression(const SkinElementSPtr &element, int trigger)
    {
        return m_conditions.triggerExpression(element, trigger);
    }
    // The `fhUpdateText` function of a text element: the expanded text
    // translated with its parameters into the element's text node.
    virtual QStringList updateTextCode(const QString &elementRef, const JsPlaceholderExpression &expression)
    {
        return m_textUpdates.updateTextCode(elementRef, expression);
    }
    // The `fhUpdateText` function of a picture: its translated alternative
    // text (already escaped for a single-quoted string) on its img nodes.
    virtual QStringList altTextCode(const QString &elementRef, const QString &altText)
    {
        return m_textUpdates.altTextCode(elementRef, altText);
    }

    // ---- section appenders ----
    void addInitCode(const QStringList &lines) { sections[JsSection::Init].append(lines); }
    void addLateInitCode(const QStringList &lines) { sections[JsSection::LateInit].append(lines); }
    void addHsProxyClickCode(const QStringList &lines) { sections[JsSection::HsProxyClick].append(lines); }
    void addHsProxyDblClickCode(const QStringList &lines) { sections[JsSection::HsProxyDblClick].append(lines); }
    void addHsProxyOutCode(const QStringList &lines) { sections[JsSection::HsProxyOut].append(lines); }
    void addHsProxyOverCode(const QStringList &lines) { sections[JsSection::HsProxyOver].append(lines); }
    void addTimerCode(const QStringList &lines) { sections[JsSection::Timer].append(lines); }
    // Registers an output file with the generator.
    void addFile(const QString &name, const QByteArray &data);
    // Registers an SVG image with its PNG rendering (see JavaScriptSkin).
    void addSvgImage(const QString &name, const QByteArray &data, const QSize &size);
    // The folder that receives the skin script.
    QString outputFolder() const;

    // The names of the sections that become handlers, in key order: not
    // internal, not empty.
    QStringList handlerSectionNames() const;

    // The values an action's lines are made from, its target reference
    // among them (empty when this scope cannot address the target).
    JsActionContext actionContext(const SkinElementActionSPtr &action, const SkinElementSPtr &element, const SkinElementSPtr &scopeRoot)
    {
        return m_actions.actionContext(action, element, scopeRoot);
    }
    // The lines of one action type once its values are derived; the prefix
    // lines come before the transition block (toggle flags).
    void actionTypeCode(const JsActionContext &context, QStringList &prefix, QStringList &body)
    {
        m_actions.actionTypeCode(context, prefix, body);
    }
    // The object through which this scope reaches an element by its code
    // name ("me" or "skin").
    QString scopeObjectName(const SkinElementSPtr &element) const { return m_visibility.scopeObjectName(element); }

    // The value lines (`isDefault` false) or default lines of one logic
    // property of an element, for the block's mode and transition.
    QStringList logicValueLines(const SkinElementSPtr &element, int logicProperty, const SkinElementLogicBlock &block,
                                const QString &value, bool isDefault)
    {
        return m_logicValues.logicValueLines(element, logicProperty, block, value, isDefault);
    }
    // The colour of a logic value; a text that is none is reported (see
    // JavaScriptSkin::reportLogicValue) and gives black.
    QColor logicColor(const QString &text, const SkinElementSPtr &element) { return m_logicValues.logicColor(text, element); }

    // The object prefix of an element in generated code ("me._" + code
    // name, with ".userData" in the VR scopes).
    QString objectPrefix(const SkinElementSPtr &element) const;

    SkinElementSPtr rootElement;
    JavaScriptSkinBase *parentScope = nullptr;
    QList<JavaScriptSkinBase *> childScopes;
    JsCodeSections sections;
    int scopeKind = 0; // 0 main, 1 hotspot template, 2 cloner template, 3 marker template
    bool isVr = false;
    JavaScriptSkin *owner = nullptr;
    QString imageFolder;
    // The owner's media folder with a trailing '/'.
    QString mediaPrefix() const;

private:
    // The parts that write each kind of code; each addresses the scope
    // through its virtual methods, so the VR scopes' forms stay theirs.
    JsPlaceholderPasses m_placeholders{*this};
    JsConditionCode m_conditions{*this};
    JsLogicBlockCode m_logicBlocks{*this};
    JsLogicValueCode m_logicValues{*this};
    JsVariableLogicCode m_variableLogic{*this};
    JsModifierCode m_modifiers{*this};
    JsVisibilityCode m_visibility{*this};
    JsTextUpdateCode m_textUpdates;
    JsPlayerCommandCode m_playerCommands{*this};
    JsActionWriter m_actions{*this};
};

// The hotspot proxy's test around a call: "*" calls always, "{...}" compares
// the hotspot's url, "#..." tests its id with a regular expression, anything
// else compares its id.
QStringList hotspotProxyMatchCode(const QString &pattern, const QString &call);
