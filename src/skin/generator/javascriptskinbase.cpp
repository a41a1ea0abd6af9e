#include "javascriptskinbase.h"

#include "fhtext.h"
#include "javascriptskin.h"
#include "jsplaceholderexpression.h"
#include "jsskinelement.h"
#include "skin.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"

JavaScriptSkinBase::JavaScriptSkinBase(JavaScriptSkin *owner)
    : owner(owner)
{
    if (owner)
        imageFolder = owner->imageFolder;
}

JavaScriptSkinBase::~JavaScriptSkinBase() = default;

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
        lines << QStringLiteral("\tplayer.addListener('") + name + QStringLiteral("', function(event) {");
        lines << indentLines(sections.value(name), 2);
        lines << QStringLiteral("\t});");
    }
    return lines;
}

void JavaScriptSkinBase::nodePlaceholderCode(JsPlaceholderExpression &)
{
}

void JavaScriptSkinBase::variablesCode()
{
}

void JavaScriptSkinBase::modifierCode(const SkinElementSPtr &)
{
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

void JavaScriptSkinBase::mouseHandlerCode(const SkinElementSPtr &element, const SkinElementSPtr &scopeRoot)
{
    JsSkinElement *emitter = elementEmitter(element);
    if (!emitter)
        return;
    const QString node = QStringLiteral("me._") + element->codeName;
    const bool hotspotRoot = scopeKind == 1 && element == scopeRoot;
    if (hotspotRoot) {
        emitter->addMouseOverCode(QStringLiteral("player.setActiveHotspot(me.hotspot);"));
        emitter->addMouseOutCode(QStringLiteral("player.setActiveHotspot(null);"));
    }
    elementHandlerCode(element);
    if (hotspotRoot) {
        const auto proxy = [](const char *event) {
            return QStringLiteral("player.triggerEvent('%1', {'id': me.hotspot.id, 'url': me.hotspot.url});").arg(QLatin1StringView(event));
        };
        emitter->addClickCode({proxy("hsproxyclick")});
        emitter->addDblClickCode({proxy("hsproxydblclick")});
        emitter->addMouseOverCode(proxy("hsproxyover"));
        emitter->addMouseOutCode(proxy("hsproxyout"));
    }

    JsCodeSections &own = emitter->sections;
    QStringList &init = sections[JsSection::Init];
    const auto handler = [&](const QString &section, const QString &head, const QStringList &prefix) {
        const QStringList lines = own.value(section);
        if (lines.isEmpty())
            return;
        init << node + head;
        init << prefix;
        init << indentLines(lines, 1);
        init << QStringLiteral("}");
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
                 << QStringLiteral("\t\tif (current == me._%1__text)").arg(element->codeName)
                 << QStringLiteral("\t\t\treturn;")
                 << QStringLiteral("\t\t}")
                 << QStringLiteral("\t}");
    }
    handler(JsSection::MouseOut, QStringLiteral(".onmouseout=function (e) {"), outGuard);
    handler(JsSection::Activate, QStringLiteral(".fhActivate=function () {"), {});
    handler(JsSection::Deactivate, QStringLiteral(".fhDeactivate=function () {"), {});
    handler(JsSection::MediaEnded, QStringLiteral(".fhMediaEnded=function () {"), {});
    if (!own.value(JsSection::CSizeChanged).isEmpty())
        own[JsSection::SizeChanged] << node + QStringLiteral(".fhUpdateConditionResize();");
    handler(JsSection::CSizeChanged, QStringLiteral(".fhUpdateConditionResize=function () {"), {});
    if (!own.value(JsSection::CTimer).isEmpty())
        own[JsSection::Timer] << node + QStringLiteral(".fhUpdateConditionTimer();");
    handler(JsSection::CTimer, QStringLiteral(".fhUpdateConditionTimer=function () {"), {});
    if (!own.value(JsSection::CChangeNode).isEmpty())
        own[JsSection::ChangeNode] << node + QStringLiteral(".fhUpdateConditionNodeChange();");
    handler(JsSection::CChangeNode, QStringLiteral(".fhUpdateConditionNodeChange=function () {"), {});
    // Every element can be asked to recompute its place, so the function
    // exists even when its body is empty.
    init << node + QStringLiteral(".fhUpdatePosition=function (useTransition) {");
    init << indentLines(own.value(JsSection::SizeChanged), 1);
    init << QStringLiteral("}");

    for (const QString &name : movedSections())
        sections[name] << own.value(name);
    for (auto it = own.constBegin(); it != own.constEnd(); ++it) {
        if (it.key().startsWith(JsSection::VarChanged))
            sections[it.key()] << it.value();
    }
}
