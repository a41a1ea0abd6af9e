#include "javascriptskinhotspot.h"

#include "fhtext.h"
#include "jsformat.h"
#include "skinelement.h"
#include "skinelementhotspot.h"

JavaScriptSkinHotspot::~JavaScriptSkinHotspot() = default;

QStringList JavaScriptSkinHotspot::scopeCode()
{
    if (!rootElement || !templateElement)
        return {};
    const QString name = rootElement->codeName;
    QStringList lines;
    lines << QStringLiteral("function SkinHotspotClass_") + name + QStringLiteral("(parentScope,hotspot) {")
          << QStringLiteral("\tvar me=this;") << QStringLiteral("\tvar flag=false;") << QStringLiteral("\tvar hs='';")
          << QStringLiteral("\tme.parentScope=parentScope;") << QStringLiteral("\tme.hotspot=hotspot;")
          << QStringLiteral("\tvar nodeId=String(hotspot.url);")
          << QStringLiteral("\tnodeId=(nodeId.charAt(0)=='{')?nodeId.substr(1, nodeId.length - 2):''; // }")
          << QStringLiteral("\tme.fhUserdata=skin.player.getNodeUserdata(nodeId);") << QStringLiteral("\tme.elementMouseDown={};")
          << QStringLiteral("\tme.elementMouseOver={};") << QStringLiteral("\tme.findElements=function(id,regex) {")
          << QStringLiteral("\t\treturn skin.findElements(id,regex);") << QStringLiteral("\t}");
    scopeKind = 1;
    variablesCode();
    appendChildCode(rootElement, rootElement, false);
    QStringList body = sections.value(JsSection::Init);
    body << sections.value(JsSection::LateInit);
    for (const QString &event : handlerSectionNames()) {
        body << QStringLiteral("\tme.fhEvent_") + event + QStringLiteral("=function() {");
        body << indentLines(sections.value(event), 2);
        body << QStringLiteral("\t};");
    }
    if (templateElement->distort) {
        body << QStringLiteral("me.fhUse3d=true;");
        body << QStringLiteral("me.fh3dDistance=%1;").arg(jsNumber(templateElement->distortDistance));
    }
    const QStringList timer = sections.value(JsSection::Timer);
    if (!timer.isEmpty()) {
        body << QStringLiteral("\tme.hotspotTimerEvent=function() {") << indentLines(timer, 2) << QStringLiteral("\t}")
             << QStringLiteral("\tme.hotspotTimerEvent();");
    }
    lines << indentLines(body, 1);
    lines << QStringLiteral("\t\tme.__div = me._%1;").arg(name);
    lines << QStringLiteral("};");
    return lines;
}
