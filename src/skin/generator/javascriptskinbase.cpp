#include "javascriptskinbase.h"

#include "fhtext.h"
#include "javascriptskin.h"
#include "jsformat.h"
#include "jsplaceholderexpression.h"
#include "jsskinelement.h"
#include "skin.h"
#include "skinelementaction.h"
#include "skinelementcloner.h"
#include "skinelementhotspot.h"
#include "skinelementlogicblock.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementscrollarea.h"
#include "skinelementtext.h"
#include "skinelementtimer.h"
#include "skinvocabulary.h"

JavaScriptSkinBase::JavaScriptSkinBase(JavaScriptSkin *owner)
    : owner(owner)
{
    if (owner)
        imageFolder = owner->imageFolder;
}

JavaScriptSkinBase::~JavaScriptSkinBase() = default;

QString JavaScriptSkinBase::mediaPrefix() const
{
    return (owner ? owner->mediaFolder : JavaScriptSkin::mediaFolderForPrefix(QString())) + QLatin1Char('/');
}

JsSkinElement *JavaScriptSkinBase::elementEmitter(const SkinElementSPtr &element) const
{
    return owner ? owner->emitters.value(element, nullptr) : nullptr;
}

SkinSPtr JavaScriptSkinBase::skinModel() const
{
    return owner ? owner->skin.toStrongRef() : SkinSPtr();
}

QSharedPointer<QObject> JavaScriptSkinBase::projectObject() const
{
    return owner ? owner->project.toStrongRef() : QSharedPointer<QObject>();
}

QStringList JavaScriptSkinBase::visibilityExtraCode(const QString &)
{
    return {};
}

void JavaScriptSkinBase::addFile(const QString &name, const QByteArray &data)
{
    if (owner)
        owner->addFile(name, data);
}

void JavaScriptSkinBase::addSvgImage(const QString &name, const QByteArray &data, const QSize &size)
{
    if (owner)
        owner->addSvgImage(name, data, size);
}

QString JavaScriptSkinBase::outputFolder() const
{
    return owner ? owner->outputFolder : QString();
}

QStringList JavaScriptSkinBase::handlerSectionNames() const
{
    QStringList names;
    for (auto it = sections.constBegin(); it != sections.constEnd(); ++it) {
        if (!JsSection::isInternal(it.key()) && !it.value().isEmpty())
            names << it.key();
    }
    return names;
}

QStringList JavaScriptSkinBase::scopeCode()
{
    const SkinSPtr skin = skinModel();
    if (!skin)
        return {};
    scopeKind = 0;
    variablesCode();
    appendChildCode(skin->root, skin->root, true);
    QStringList lines = indentLines(sections.value(JsSection::Init), 1);
    lines << indentLines(sections.value(JsSection::LateInit), 1);
    for (const QString &name : handlerSectionNames()) {
        // A variable's name is part of its event's name: quoted as a string.
        lines << QStringLiteral("\tplayer.addListener('") + jsLiteralText(name) + QStringLiteral("', function(event) {");
        lines << indentLines(sections.value(name), 2);
        lines << QStringLiteral("\t});");
    }
    return lines;
}

static bool isCloner(const SkinElementSPtr &e)
{
    return dynamic_cast<const SkinElementCloner *>(e.data()) != nullptr;
}

void JavaScriptSkinBase::appendChildCode(const SkinElementSPtr &element, const SkinElementSPtr &scopeRoot, bool skipOwnCode)
{
    if (!element)
        return;
    if (!skipOwnCode) {
        elementBlockCode(element);
        mouseHandlerCode(element, scopeRoot);
        modifierCode(element);
    }
    // A cloner's children belong to its own template scope.
    if (isCloner(element) && (scopeKind != 2 || element != scopeRoot))
        return;
    const QString parentName = element->codeName;
    for (const SkinElementSPtr &child : std::as_const(element->children)) {
        if (child->isNotInHtml5() || child->isCloneTemplate || dynamic_cast<const SkinElementHotspot *>(child.data()))
            continue;
        appendChildCode(child, scopeRoot, false);
        QString line;
        if (element == scopeRoot && scopeKind == 0)
            line = QStringLiteral("me.divSkin.appendChild(me._%1);").arg(child->codeName);
        else if (element == scopeRoot && scopeKind == 2)
            line = QStringLiteral("me.__div.appendChild(me._%1);").arg(child->codeName);
        else if (element != scopeRoot && dynamic_cast<const SkinElementScrollarea *>(element.data()))
            line = QStringLiteral("me._%1__content.appendChild(me._%2);").arg(parentName, child->codeName);
        else
            line = QStringLiteral("me._%1.appendChild(me._%2);").arg(parentName, child->codeName);
        addInitCode({line});
    }
}

void JavaScriptSkinBase::elementBlockCode(const SkinElementSPtr &element)
{
    JsSkinElement *emitter = elementEmitter(element);
    if (!emitter)
        return;
    QStringList &init = sections[JsSection::Init];
    init << emitter->elementProperties();
    init << emitter->isActiveCode();
    init << emitter->elementNodeIdCode();
    sections[JsSection::LateInit] << emitter->lateInitCode();
    sections[JsSection::ViewerInit] << emitter->viewerInitCode();
    sections[JsSection::ConfigLoaded] << emitter->configLoadedCode();
}

void JavaScriptSkinBase::elementHandlerCode(const SkinElementSPtr &element)
{
    if (JsSkinElement *emitter = elementEmitter(element)) {
        emitter->eventHandlerCode();
        emitter->activeChangeCode();
    }
}

QRect JavaScriptSkinBase::elementRectCode(const SkinElementSPtr &element) const
{
    int dx = 0;
    int dy = 0;
    const SkinElementSPtr parent = element->parentElement();
    if (dynamic_cast<const SkinElementRectangle *>(parent.data())) {
        dx = -((parent->borderLeft() + 1) / 2);
        dy = -((parent->borderTop() + 1) / 2);
    }
    return QRect(int(element->cachedX() + float(dx)), int(element->cachedY() + float(dy)),
                 int(element->pixelWidth()), int(element->pixelHeight()));
}

QStringList hotspotProxyMatchCode(const QString &pattern, const QString &call)
{
    if (pattern == QLatin1String("*"))
        return {call};
    // The pattern is user text inside script strings: escaped for each literal,
    // so that a quote ends nothing and the RegExp keeps its meaning.
    if (pattern.startsWith(QLatin1Char('{')))
        return {QStringLiteral("if (event.url=='") + escapeJavaScript(pattern) + QStringLiteral("') {"), QStringLiteral("\t") + call, QStringLiteral("}")};
    if (pattern.startsWith(QLatin1Char('#')))
        return {QStringLiteral("var pat=new RegExp('") + escapeJavaScript(pattern.mid(1)) + QStringLiteral("', '');"),
                QStringLiteral("if (pat.test(event.id)) {"), QStringLiteral("\t") + call, QStringLiteral("}")};
    return {QStringLiteral("if (event.id=='") + escapeJavaScript(pattern) + QStringLiteral("') {"), QStringLiteral("\t") + call, QStringLiteral("}")};
}

QString JavaScriptSkinBase::objectPrefix(const SkinElementSPtr &element) const
{
    return QStringLiteral("me._") + element->codeName + (isVr ? QStringLiteral(".userData") : QString());
}

// Sections an element hands on to its scope, where they run after the
// creation code, on the timer or as player listeners.
static const QStringList &movedSections()
{
    static const QStringList names = {
        JsSection::LateInit, JsSection::ViewerInit, JsSection::ConfigLoaded, JsSection::BeforeChangeNode,
        JsSection::ChangeNode, JsSection::TilesReady, JsSection::TilesRequested, JsSection::FullscreenEnter,
        JsSection::FullscreenExit, JsSection::Timer, JsSection::PlayerStateChanged, JsSection::PositionChanged,
        JsSection::ImagesReady, JsSection::ChangeVisitedNodes, JsSection::ViewModeChanged,
        JsSection::ProjectionChanged, JsSection::PolyModeChanged, JsSection::AutorotateChanged,
        JsSection::GyroAvailable, JsSection::GyroChanged, JsSection::HasTouch, JsSection::VrChanged,
        JsSection::ClonerChanged,
    };
    return names;
}

// The emitter section of an action source; empty for sources without one.
static QString actionSection(const SkinElementAction &action)
{
    switch (action.actionSource) {
    case 1: return JsSection::LateInit;
    case 2: return JsSection::ConfigLoaded;
    case 3: return JsSection::Click;
    case 4: return JsSection::DblClick;
    case 5: return JsSection::Pressed;
    case 6: return JsSection::MouseDown;
    case 7: return JsSection::MouseUp;
    case 8: return JsSection::MouseOver;
    case 9: return JsSection::MouseOut;
    case 10: return JsSection::MouseMove;
    case 11: return JsSection::ImagesReady;
    case 12: return JsSection::BeforeChangeNode;
    case 13: return JsSection::TilesReady;
    case 14: return JsSection::TilesRequested;
    case 15: return JsSection::FullscreenEnter;
    case 16: return JsSection::FullscreenExit;
    case 17: return JsSection::Activate;
    case 18: return JsSection::Deactivate;
    case 19: return JsSection::VarChanged + action.actionVariableName;
    case 20: return JsSection::ChangeNode;
    case 21: return JsSection::MediaEnded;
    case 22: return JsSection::PlayerStateChanged;
    default: return QString();
    }
}

// Logic triggers that watch the mouse on an element or on its parent.
namespace {
enum : int { TriggerMouseOver = 3, TriggerMouseDown = 4, TriggerMouseOverParent = 5, TriggerMouseDownParent = 6 };
}

void JavaScriptSkinBase::mouseHandlerCode(const SkinElementSPtr &element, const SkinElementSPtr &scopeRoot)
{
    JsSkinElement *emitter = elementEmitter(element);
    if (!emitter)
        return;
    const QString name = element->codeName;
    const QString node = objectPrefix(element);
    const bool hotspotRoot = scopeKind == 1 && element == scopeRoot;
    if (hotspotRoot) {
        emitter->addMouseOverCode(QStringLiteral("player.setActiveHotspot(me.hotspot);"));
        emitter->addMouseOutCode(QStringLiteral("player.setActiveHotspot(null);"));
    }
    elementHandlerCode(element);

    // Actions, filed under the section of their source.
    const int key = element->keyCode == -1 ? -1 : SkinVocabulary::browserKeyCode(element->keyCode);
    bool keyClick = false;
    bool keyDown = false;
    bool keyUp = false;
    for (const SkinElementActionSPtr &action : std::as_const(element->actions)) {
        QStringList lines = playerCommandCode(action);
        if (lines.isEmpty())
            lines = actionCode(action, element, scopeRoot);
        lines = actionFilterCode(action, lines);
        const QString section = actionSection(*action);
        if (section.isEmpty())
            continue;
        emitter->sections[section] << lines;
        if (key == -1 || !owner)
            continue;
        const auto callLine = [&](const char *handler) {
            return QStringLiteral("me._%1.%2.call(me._%1);").arg(name, QLatin1StringView(handler));
        };
        switch (action->actionSource) {
        case 3:
            if (!keyClick)
                owner->keyClickLines[key] << callLine("onclick");
            keyClick = true;
            break;
        case 5:
            owner->keyPressedLines[key] << lines;
            break;
        case 6:
            if (!keyDown)
                owner->keyDownLines[key] << callLine("onmousedown");
            keyDown = true;
            break;
        case 7:
            if (!keyUp)
                owner->keyUpLines[key] << callLine("onmouseup");
            keyUp = true;
            break;
        default:
            break;
        }
    }

    // Mouse state kept for logic blocks of the element and of its children.
    QStringList watchingChildren;
    bool downChildren = false;
    bool overChildren = false;
    for (const SkinElementSPtr &child : std::as_const(element->children)) {
        if (child->usesLogicTrigger(TriggerMouseDownParent)) {
            watchingChildren << child->id;
            downChildren = true;
        }
        if (child->usesLogicTrigger(TriggerMouseOverParent)) {
            watchingChildren << child->id;
            overChildren = true;
        }
    }
    const auto childBlockCalls = [&](int trigger, const QStringList &targets) {
        for (const QString &id : std::as_const(watchingChildren)) {
            const SkinElementSPtr child = element->findById(id, false);
            if (!child)
                continue;
            for (const SkinElementLogicBlockSPtr &block : child->logicBlocksWithTrigger(trigger)) {
                const QString call = QStringLiteral("me._%1.logicBlock_%2();")
                                         .arg(child->codeName, SkinVocabulary::keyword(SkinEnum::LogicProperty, block->logicProperty));
                for (const QString &target : targets)
                    emitter->sections[target] << call;
            }
        }
    };
    const QString downKey = QStringLiteral("me.elementMouseDown['") + name + QStringLiteral("']");
    if (emitter->hasPressedCode() || element->usesLogicTrigger(TriggerMouseDown) || downChildren) {
        emitter->addMouseDownCode(downKey + QStringLiteral("=true;"));
        emitter->addMouseUpCode(downKey + QStringLiteral("=false;"));
        emitter->addMouseOutCode(downKey + QStringLiteral("=false;"));
        if (downChildren)
            childBlockCalls(TriggerMouseDownParent, {JsSection::MouseDown, JsSection::MouseUp, JsSection::MouseOut});
        if (emitter->hasPressedCode()) {
            emitter->addCTimerCode(QStringList{QStringLiteral("if (") + downKey + QStringLiteral(") {")}
                                   + indentLines(emitter->sections.value(JsSection::Pressed), 1) + QStringList{QStringLiteral("}")});
        }
    }
    const QString overKey = QStringLiteral("me.elementMouseOver['") + name + QStringLiteral("']");
    if (emitter->hasMouseOverCode() || emitter->hasMouseMoveCode() || element->usesLogicTrigger(TriggerMouseOver) || overChildren) {
        emitter->addMouseOverCode(overKey + QStringLiteral("=true;"));
        emitter->addMouseOutCode(overKey + QStringLiteral("=false;"));
        if (overChildren)
            childBlockCalls(TriggerMouseOverParent, {JsSection::MouseOver, JsSection::MouseOut});
        if (emitter->hasMouseMoveCode()) {
            emitter->addCTimerCode(QStringList{QStringLiteral("if (") + overKey + QStringLiteral(") {")}
                                   + indentLines(emitter->sections.value(JsSection::MouseMove), 1) + QStringList{QStringLiteral("}")});
        }
    }

    if (hotspotRoot) {
        const auto proxy = [](const char *event) {
            return QStringLiteral("player.triggerEvent('%1', {'id': me.hotspot.id, 'url': me.hotspot.url});").arg(QLatin1StringView(event));
        };
        emitter->addClickCode({proxy("hsproxyclick")});
        emitter->addDblClickCode({proxy("hsproxydblclick")});
        emitter->addMouseOverCode(proxy("hsproxyover"));
        emitter->addMouseOutCode(proxy("hsproxyout"));
    }
    elementLogicCode(element);

    // Handler functions of the node.
    JsCodeSections &own = emitter->sections;
    QStringList handlers;
    const auto handler = [&](const QString &section, const QString &head, const QStringList &prefix) {
        const QStringList lines = own.value(section);
        if (lines.isEmpty())
            return;
        handlers << node + head << prefix << indentLines(lines, 1) << QStringLiteral("}");
    };
    QStringList clickGuard;
    if (JsSkinElement::parentScrollarea(element.data()))
        clickGuard << QStringLiteral("\tif (") + node + QStringLiteral(".isDragging()) return;");
    handler(JsSection::Click, QStringLiteral(".onclick=function (e) {"), clickGuard);
    handler(JsSection::DblClick, QStringLiteral(".ondblclick=function (e) {"), {});
    handler(JsSection::MouseOver, QStringLiteral(".onmouseover=function (e) {"), {});
    handler(JsSection::MouseDown, QStringLiteral(".onmousedown=function (e) {"), {});
    handler(JsSection::MouseUp, QStringLiteral(".onmouseup=function (e) {"), {});
    handler(JsSection::MouseMove, QStringLiteral(".onmousemove=function (e) {"), {});
    handler(JsSection::TouchEnd, QStringLiteral(".ontouchend=function (e) {"), {});
    QStringList outGuard;
    if (dynamic_cast<const SkinElementText *>(element.data())) {
        // Moving onto the text's own node is no leaving.
        outGuard << QStringLiteral("\tif (e && e.toElement) {")
                 << QStringLiteral("\t\tvar current = e.toElement;")
                 << QStringLiteral("\t\twhile (current = current.parentNode) {")
                 << QStringLiteral("\t\tif (current == me._%1__text)").arg(name)
                 << QStringLiteral("\t\t\treturn;")
                 << QStringLiteral("\t\t}")
                 << QStringLiteral("\t}");
    }
    handler(JsSection::MouseOut, QStringLiteral(".onmouseout=function (e) {"), outGuard);
    handler(JsSection::Activate, QStringLiteral(".fhActivate=function () {"), {});
    handler(JsSection::Deactivate, QStringLiteral(".fhDeactivate=function () {"), {});
    handler(JsSection::MediaEnded, QStringLiteral(".fhMediaEnded=function () {"), {});

    // Condition updates.
    if (!own.value(JsSection::CSizeChanged).isEmpty() || !own.value(JsSection::CTimer).isEmpty()
        || !own.value(JsSection::CChangeNode).isEmpty())
        handlers << logicStateInitCode(element);
    const auto condition = [&](const QString &section, const QString &head, const QString &call, const QString &target) {
        if (own.value(section).isEmpty())
            return;
        handler(section, head, {});
        own[target] << node + call;
    };
    condition(JsSection::CSizeChanged, QStringLiteral(".fhUpdateConditionResize=function () {"),
              QStringLiteral(".fhUpdateConditionResize();"), JsSection::SizeChanged);
    condition(JsSection::CTimer, QStringLiteral(".fhUpdateConditionTimer=function () {"),
              QStringLiteral(".fhUpdateConditionTimer();"), JsSection::Timer);
    condition(JsSection::CChangeNode, QStringLiteral(".fhUpdateConditionNodeChange=function () {"),
              QStringLiteral(".fhUpdateConditionNodeChange();"), JsSection::ChangeNode);

    // Every element can be asked to recompute its place, so the function
    // exists even when its body is empty.
    handlers << node + QStringLiteral(".fhUpdatePosition=function (useTransition) {")
             << indentLines(own.value(JsSection::SizeChanged), 1) << QStringLiteral("}");

    // An element that stands in for hotspots answers their proxy events.
    if (!element->hotspotProxy.isEmpty()) {
        const struct {
            QString section;
            const char *call;
            void (JavaScriptSkinBase::*add)(const QStringList &);
        } proxies[] = {
            {JsSection::Click, ".onclick();", &JavaScriptSkinBase::addHsProxyClickCode},
            {JsSection::DblClick, ".ondblclick();", &JavaScriptSkinBase::addHsProxyDblClickCode},
            {JsSection::MouseOver, ".onmouseover();", &JavaScriptSkinBase::addHsProxyOverCode},
            {JsSection::MouseOut, ".onmouseout();", &JavaScriptSkinBase::addHsProxyOutCode},
        };
        for (const auto &p : proxies) {
            if (!own.value(p.section).isEmpty())
                (this->*p.add)(hotspotProxyMatchCode(element->hotspotProxy, QStringLiteral("me._") + name + QLatin1StringView(p.call)));
        }
    }

    for (const QString &section : movedSections())
        sections[section] << own.value(section);
    for (auto it = own.constBegin(); it != own.constEnd(); ++it) {
        if (it.key().startsWith(JsSection::VarChanged))
            sections[it.key()] << it.value();
    }

    if (const auto *timer = dynamic_cast<const SkinElementTimer *>(element.data())) {
        const QString t = QStringLiteral("me._") + name + (isVr ? QStringLiteral(".userData") : QString());
        QStringList lines;
        if (timer->timerStart == 2)
            lines << t + QStringLiteral(".fhTimestamp=player.getLastActivity();");
        if (emitter->hasActivationCode()) {
            lines << QStringLiteral("if (") + t + QStringLiteral(".fhLastIsActive!=") + t + QStringLiteral(".fhIsActive()) {")
                  << QStringLiteral("\t") + t + QStringLiteral(".fhLastIsActive=") + t + QStringLiteral(".fhIsActive();")
                  << QStringLiteral("\tif (") + t + QStringLiteral(".fhLastIsActive) {")
                  << indentLines(own.value(JsSection::Activate), 2) << QStringLiteral("\t} else {")
                  << indentLines(own.value(JsSection::Deactivate), 2) << QStringLiteral("\t}") << QStringLiteral("}");
        }
        addTimerCode(lines);
    }
    addInitCode(handlers);
}
