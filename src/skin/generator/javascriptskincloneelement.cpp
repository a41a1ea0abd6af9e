#include "javascriptskincloneelement.h"

#include "fhtext.h"
#include "skin.h"
#include "skinelementcloner.h"
#include "skinelementresizable.h"

JavaScriptSkinCloneElement::~JavaScriptSkinCloneElement() = default;

QStringList JavaScriptSkinCloneElement::scopeCode()
{
    const SkinSPtr skin = skinModel();
    if (!skin || !templateElement || !rootElement)
        return {};
    scopeKind = 2;
    const SkinElementCloner *cloner = templateElement;
    const QString name = rootElement->codeName;

    QStringList body;
    body << QStringLiteral("\tme.__div=document.createElement('div');");
    body << QStringLiteral("\tme.__div.setAttribute('style','visibility: inherit; overflow: %1;');")
                .arg(cloner->mask ? QStringLiteral("hidden") : QStringLiteral("visible"));
    const bool inFlow = cloner->useWidthCSS && cloner->widthCSS.isEmpty() && cloner->useHeightCSS && cloner->heightCSS.isEmpty();
    if (!inFlow) {
        // The size texts are user input inside script strings.
        body << QStringLiteral("\tme.__div.style.position='absolute';")
             << QStringLiteral("\tme.__div.style.left=parameter.left;")
             << QStringLiteral("\tme.__div.style.top=parameter.top;")
             << QStringLiteral("\tme.__div.style.width='%1';").arg(escapeJavaScript(cloner->widthCSS))
             << QStringLiteral("\tme.__div.style.height='%1';").arg(escapeJavaScript(cloner->heightCSS))
             << QStringLiteral("\tme.__div.style.width=parameter.width;")
             << QStringLiteral("\tme.__div.style.height=parameter.height;");
    }
    body << QStringLiteral("\tme.__div.fhIsActive = function() {");
    if (cloner->clonerSource == 0) {
        body << QStringLiteral("\t\treturn player.getCurrentNode()==me.fhNodeId;");
    } else if (cloner->clonerSource == 1) {
        body << QStringLiteral("\t\tvar tags = player.userdata.tags;")
             << QStringLiteral("\t\tif (tags.indexOf(me.fhTag) == -1) return false;")
             << QStringLiteral("\t\tfor(var i=0;i<me.fhParent.fhCurrentFilter.length;i++) {")
             << QStringLiteral("\t\t\tif (tags.indexOf(me.fhParent.fhCurrentFilter[i])==-1) return false;")
             << QStringLiteral("\t\t}")
             << QStringLiteral("\t\treturn true;");
    } else {
        body << QStringLiteral("\t\treturn true;");
    }
    body << QStringLiteral("\t}");
    body << QStringLiteral("\tme.__div.fhElementNodeId=function() {") << QStringLiteral("\t\treturn me.fhNodeId;") << QStringLiteral("\t}");

    appendChildCode(rootElement, rootElement, true);
    body << sections.value(JsSection::Init) << sections.value(JsSection::LateInit);
    const QString instances = QStringLiteral("me._") + name + QStringLiteral(".fhInstances");
    for (const QString &event : handlerSectionNames()) {
        body << QStringLiteral("\tme.fhEvent_") + event + QStringLiteral("=function(event) {");
        body << indentLines(sections.value(event), 2);
        body << QStringLiteral("\t};");
        if (parentScope) {
            parentScope->sections[event] << QStringLiteral("for(var i = 0; i < ") + instances + QStringLiteral(".length; i++) {")
                                         << QStringLiteral("\t") + instances + QStringLiteral("[i].fhEvent_") + event + QStringLiteral("(event);")
                                         << QStringLiteral("}");
        }
    }
    // Timer code inside clones (modifiers, pressed and hover repeats) runs
    // from the enclosing scope's timer, instance by instance.
    const QStringList timer = sections.value(JsSection::Timer);
    if (!timer.isEmpty()) {
        body << QStringLiteral("\tme.fhTimerEvent=function() {") << indentLines(timer, 2) << QStringLiteral("\t};");
        if (parentScope) {
            parentScope->addTimerCode({QStringLiteral("if (") + instances + QStringLiteral(") {"),
                                       QStringLiteral("\tfor(var i = 0; i < ") + instances + QStringLiteral(".length; i++) {"),
                                       QStringLiteral("\t\t") + instances + QStringLiteral("[i].fhTimerEvent();"),
                                       QStringLiteral("\t}"),
                                       QStringLiteral("}")});
        }
    }

    const QString first = cloner->clonerSource == 0 ? QStringLiteral("nodeId")
                        : cloner->clonerSource == 3 ? QStringLiteral("hotspotId")
                                                    : QStringLiteral("item");
    QStringList lines;
    lines << QStringLiteral("function SkinCloner_") + name + QStringLiteral("_Class(") + first + QStringLiteral(", parentScope, fhParent, parameter) {");
    lines << QStringLiteral("\tvar me=this;") << QStringLiteral("\tvar hs='';") << QStringLiteral("\tme.parentScope=parentScope;")
          << QStringLiteral("\tme.fhParent=fhParent;") << QStringLiteral("\tme.findElements=skin.findElements;")
          << QStringLiteral("\tme.fhIndex=parameter.index;");
    switch (cloner->clonerSource) {
    case 0:
        lines << QStringLiteral("\tme.fhNodeId=nodeId;") << QStringLiteral("\tme.fhTitle=parameter.title;");
        break;
    case 1:
        lines << QStringLiteral("\tme.fhTag = item['tag'];") << QStringLiteral("\tme.fhTitle = item['title'];")
              << QStringLiteral("\tme.fhDescription = item['description'];") << QStringLiteral("\tme.fhNodeCount = item['nodecount'];")
              << QStringLiteral("\tme.fhNodeId=item['firstnode'];") << QStringLiteral("\tlet nodeId=item['firstnode'];");
        break;
    case 3:
        lines << QStringLiteral("\tme.hotspot = player.getHotspot(hotspotId);") << QStringLiteral("\tme.fhTag = me.hotspot.id;")
              << QStringLiteral("\tme.fhTitle = me.hotspot.title;") << QStringLiteral("\tme.fhDescription = me.hotspot.description;");
        break;
    default:
        lines << QStringLiteral("\tme.fhTag = item['tag'];") << QStringLiteral("\tme.fhTitle = item['title'];");
        break;
    }
    lines << QStringLiteral("\tme.fhUserdata=skin.player.getNodeUserdata(me.fhNodeId);") << QStringLiteral("\tme.fhUserdata.nodeid=me.fhNodeId;")
          << QStringLiteral("\tme.elementMouseDown={};") << QStringLiteral("\tme.elementMouseOver={};");
    lines << indentLines(body, 1);
    lines << QStringLiteral("};");
    return lines;
}
