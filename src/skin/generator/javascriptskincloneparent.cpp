#include "javascriptskincloneparent.h"

#include "fhtext.h"

QStringList JavaScriptSkinCloneParent::scopeCode()
{
    if (!rootElement)
        return {};
    QStringList body;
    body << QString() << QStringLiteral("me.findElements=function(id,regex) {") << QStringLiteral("\treturn skin.findElements(id,regex);")
         << QStringLiteral("}") << QString();
    scopeKind = 3;
    appendChildCode(rootElement, rootElement, false);
    body << sections.value(JsSection::Init) << sections.value(JsSection::LateInit);
    for (const QString &event : handlerSectionNames()) {
        body << QStringLiteral("\tme.fhEvent_") + event + QStringLiteral("=function() {");
        body << indentLines(sections.value(event), 2);
        body << QStringLiteral("\t};");
    }
    QStringList lines;
    lines << QStringLiteral("function SkinElement_") + rootElement->codeName + QStringLiteral("_Class(parentScope,fhParent) {")
          << QStringLiteral("\tvar me=this;") << QStringLiteral("\tvar flag=false;") << QStringLiteral("\tme.parentScope=parentScope;")
          << QStringLiteral("\tme.fhParent=fhParent;") << QStringLiteral("\tvar nodeId=fhParent.fhElementNodeId();")
          << QStringLiteral("\tme.fhNodeId=nodeId;") << QStringLiteral("\tme.fhUserdata=skin.player.getNodeUserdata(nodeId);")
          << QStringLiteral("\tme.fhUserdata.nodeid=nodeId;") << QStringLiteral("\tme.elementMouseDown={};")
          << QStringLiteral("\tme.elementMouseOver={};");
    lines << indentLines(body, 1);
    const QStringList timer = sections.value(JsSection::Timer);
    if (!timer.isEmpty())
        lines << QStringLiteral("player.addListener('timer', function() { %1 });").arg(timer.join(QLatin1Char('\n')));
    lines << QStringLiteral("};");
    return lines;
}
