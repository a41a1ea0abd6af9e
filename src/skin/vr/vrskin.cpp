/*
 * Turns a skin model into the lines of one script function that builds and runs the skin in VR.
 * generateFiles has to run first: it walks the element tree, opens a scope for each hotspot,
 * cloner and marker look, and makes an emitter for every element. generate then gathers the code
 * of these scopes and sets helpers and player listeners around it. Main scope, emitters and the
 * code sections of the main scope are the state they share; addSkinHotspot writes into those
 * sections, so it has to come before they are read.
 */
#include "vrskin.h"

#include "elements/jsskinelement.h"
#include "elements/vrskinelementfactory.h"
#include "fhtext.h"
#include "jscodesections.h"
#include "skin.h"
#include "skinelementcloner.h"
#include "skinelementhotspot.h"
#include "skinelementresizable.h"
#include "vrskinbase.h"
#include "vrskincloneelement.h"
#include "vrskincloneparent.h"
#include "vrskinhotspot.h"

#include <QDateTime>
#include <QFileInfo>
#include <QQueue>
#include <QRegularExpression>

VrSkin::VrSkin(const SkinSPtr &skin, const QString &imageFolder, bool isPreview)
    : JavaScriptSkin(skin, imageFolder, isPreview)
{
    mediaFolder = mediaFolderForPrefix(QStringLiteral("vr"));
    // A VR skin is laid out on a fixed canvas, whatever it was designed on.
    if (skin) {
        // This changes the model that was passed in, not a copy, so whoever else holds it sees the
        // canvas size too.
        skin->width = canvasWidth;
        skin->height = canvasHeight;
    }
}

VrSkin::~VrSkin()
{
    // The scopes that generateFiles makes for hotspots, cloners and marker looks are owned by this
    // list. Parent and child scopes point to each other, but those links own nothing here.
    qDeleteAll(ownedVrScopes);
    ownedVrScopes.clear();
}

void VrSkin::generateFiles()
{
    // The skin is held by a weak reference; the strong one keeps the model alive for the length of
    // the walk.
    const SkinSPtr strong = skin.toStrongRef();
    if (!strong || !strong->root)
        return;
    auto *main = new VrSkinBase(this);
    mainScope = main;
    QQueue<SkinElementSPtr> queue;
    queue.enqueue(strong->root);
    // Breadth first, so a parent is handled before its children. The lookup of the parent's
    // emitter below depends on that order: a child that came first would find none and land in the
    // main scope.
    while (!queue.isEmpty()) {
        const SkinElementSPtr e = queue.dequeue();
        for (const SkinElementSPtr &child : std::as_const(e->children))
            queue.enqueue(child);
        const SkinElementSPtr parent = e->parentElement();
        JsSkinElement *parentEmitter = parent ? emitters.value(parent, nullptr) : nullptr;
        // An element starts in the scope of its parent's emitter, and the root in the main scope.
        // The cast holds because the emitters get no other scopes than those made in this method,
        // all of them a VrSkinBase.
        auto *current = parentEmitter ? static_cast<VrSkinBase *>(parentEmitter->scope) : main;
        VrSkinBase *scope = current;
        // Stays null for an ordinary element, which then simply shares the scope of its parent.
        VrSkinBase *created = nullptr;
        // A hotspot or cloner that is also a marker look keeps its own scope.
        if (auto *hotspot = dynamic_cast<SkinElementHotspot *>(e.data())) {
            auto *s = new VrSkinHotspot(this);
            s->templateElement = hotspot;
            created = s;
        } else if (auto *cloner = dynamic_cast<SkinElementCloner *>(e.data())) {
            auto *s = new VrSkinCloneElement(this);
            s->templateElement = cloner;
            created = s;
        } else if (e->isCloneTemplate) {
            created = new VrSkinCloneParent(this);
        }
        // The new scope hangs below the one around it, and the element itself already belongs to
        // the new scope. With a cloner inside a hotspot, the hotspot's scope has the main scope as
        // parent and the cloner's scope has the hotspot's. Children of the cloner follow through
        // its emitter.
        if (created) {
            created->rootElement = strong->findElement(e.data());
            created->parentScope = current;
            current->childScopes.append(created);
            ownedVrScopes.append(created);
            scope = created;
        }
        // Stored under the element, where its children look it up when their turn comes.
        emitters.insert(e, createVrSkinElement(scope, e, isPreview));
    }
}

QStringList VrSkin::addSkinHotspot()
{
    const SkinSPtr strong = skin.toStrongRef();
    if (!strong || !mainScope)
        return {};
    QList<VrSkinHotspot *> templates;
    for (JavaScriptSkinBase *scope : allScopes()) {
        if (auto *h = dynamic_cast<VrSkinHotspot *>(scope))
            templates << h;
    }
    // Without hotspot templates neither me.addSkinHotspot nor me.removeSkinHotspots is defined in
    // the script.
    if (templates.isEmpty())
        return {};
    QStringList lines{QStringLiteral("me.addSkinHotspot=function(hotspot) {"), QStringLiteral("\tvar hsinst = null;")};
    // The templates form one if / else chain. Each one after the first closes the block before it
    // with "} else", and the last block is closed after the loop.
    bool first = true;
    for (VrSkinHotspot *t : std::as_const(templates)) {
        if (!t->rootElement)
            continue;
        const QString id = vrQuoted(t->rootElement->id);
        const QString code = t->rootElement->codeName;
        if (!first)
            lines << QStringLiteral("\t} else");
        first = false;
        // The id goes into a script string and is quoted, while the class name is built from the
        // code name. Every instance is also kept in hotspotTemplates under its skin id, which is
        // how events and the removal below reach it.
        lines << QStringLiteral("\tif (hotspot.skinid=='%1') {").arg(id) << QStringLiteral("\t\thotspot.skinid = '%1';").arg(id)
              << QStringLiteral("\t\thsinst = new SkinHotspotClass_%1(me, hotspot);").arg(code)
              << QStringLiteral("\t\tif (!hotspotTemplates.hasOwnProperty(hotspot.skinid)) {")
              << QStringLiteral("\t\t\thotspotTemplates[hotspot.skinid] = [];") << QStringLiteral("\t\t}")
              << QStringLiteral("\t\thotspotTemplates[hotspot.skinid].push(hsinst);");
        // A hotspot instance has no listeners of its own for these sections. The main scope gets a
        // loop for each section that calls the method fhEvent_ plus the section's name on all
        // instances of this template. The hasOwnProperty test is needed because the entry first
        // appears when a hotspot of that kind is made.
        for (const QString &s : t->handlerSectionNames()) {
            mainScope->sections[s] << QStringLiteral("if (hotspotTemplates.hasOwnProperty('") + id + QStringLiteral("')) {")
                                   << QStringLiteral("\tfor(var i = 0; i < hotspotTemplates['") + id + QStringLiteral("'].length; i++) {")
                                   << QStringLiteral("\t\thotspotTemplates['") + id + QStringLiteral("'][i].fhEvent_") + s + QStringLiteral("();")
                                   << QStringLiteral("\t}") << QStringLiteral("}");
        }
    }
    // A skin id that fits no template leaves hsinst null, and the caller gets null. In the
    // removal, free tests isMaterial because it is handed every value of userData, numbers and
    // functions included, and [].concat lets one material, a list or none go through the same
    // loop. Emptying hotspotTemplates at the end stops the event loops from calling removed
    // instances.
    lines << QStringLiteral("\t}") << QStringLiteral("\treturn (hsinst ? hsinst.__obj : null);") << QStringLiteral("}")
          // The hotspot objects are made anew for every node: what they hold on
          // the GPU (geometries, materials, their textures, the materials kept
          // for the mouse states too) goes with them.
          << QStringLiteral("me.removeSkinHotspots=function() {") << QStringLiteral("\tvar free = function(m) {")
          << QStringLiteral("\t\tif (!m || !m.isMaterial) return;") << QStringLiteral("\t\tif (m.map) m.map.dispose();")
          << QStringLiteral("\t\tm.dispose();") << QStringLiteral("\t};") << QStringLiteral("\tfor (var id in hotspotTemplates) {")
          << QStringLiteral("\t\tif (!hotspotTemplates.hasOwnProperty(id)) continue;")
          << QStringLiteral("\t\tfor (var i = 0; i < hotspotTemplates[id].length; i++) {")
          << QStringLiteral("\t\t\tvar obj = hotspotTemplates[id][i].__obj;") << QStringLiteral("\t\t\tif (!obj) continue;")
          << QStringLiteral("\t\t\tobj.traverse(function(x) {") << QStringLiteral("\t\t\t\tif (x.geometry) x.geometry.dispose();")
          << QStringLiteral("\t\t\t\t[].concat(x.material || []).forEach(free);")
          << QStringLiteral("\t\t\t\tfor (var k in x.userData) free(x.userData[k]);") << QStringLiteral("\t\t\t});")
          << QStringLiteral("\t\t}") << QStringLiteral("\t}") << QStringLiteral("\thotspotTemplates = [];") << QStringLiteral("}");
    return lines;
}

QStringList VrSkin::elementVrPositionCode() const
{
    // Converts a position in skin pixels, with y downwards from the anchored edge, to scene units
    // of 100 pixels with y upwards. Division by 200 gives half a size, as objects are placed by
    // their centre. In a parent of 400 by 300 at the origin, an element of 100 by 50 at x 20, y 10
    // with both anchors 0 gets x = -2 + 0.2 + 0.5 = -1.3 and y = 1.5 - 0.1 - 0.25 = 1.15. With
    // both anchors 2 the signs turn round. A parent that is no mesh or group is replaced by the
    // whole canvas.
    return {
        QStringLiteral("this.getElementVrPosition = function(el, x, y) {"),
        QStringLiteral("\tvar vrPos = {};"),
        QStringLiteral("\tvar renderableEl = el.parent && (el.parent.type == 'Mesh' || el.parent.type == 'Group');"),
        QStringLiteral("\tvar px = renderableEl ? el.parent.position.x : 0;"),
        QStringLiteral("\tvar py = renderableEl ? el.parent.position.y : 0;"),
        QStringLiteral("\tvar pw = renderableEl ? el.parent.userData.width : %1;").arg(canvasWidth),
        QStringLiteral("\tvar ph = renderableEl ? el.parent.userData.height : %1;").arg(canvasHeight),
        QStringLiteral("\tswitch (el.userData.hanchor) {"),
        QStringLiteral("\tcase 0:"),
        QStringLiteral("\tvrPos.x = px - pw / 200.0 + x / 100.0 + el.userData.width / 200.0;"),
        QStringLiteral("\tbreak;"),
        QStringLiteral("\tcase 1:"),
        QStringLiteral("\tvrPos.x = px + x / 100.0;"),
        QStringLiteral("\tbreak;"),
        QStringLiteral("\tcase 2:"),
        QStringLiteral("\tvrPos.x = px + pw / 200.0 - x / 100.0 - el.userData.width / 200.0;"),
        QStringLiteral("\tbreak;"),
        QStringLiteral("\t}"),
        QStringLiteral("\tswitch (el.userData.vanchor) {"),
        QStringLiteral("\tcase 0:"),
        QStringLiteral("\tvrPos.y = py + ph / 200.0 - y / 100.0 - el.userData.height / 200.0;"),
        QStringLiteral("\tbreak;"),
        QStringLiteral("\tcase 1:"),
        QStringLiteral("\tvrPos.y = py - y / 100.0;"),
        QStringLiteral("\tbreak;"),
        QStringLiteral("\tcase 2:"),
        QStringLiteral("\tvrPos.y = py - ph / 200.0 + y / 100.0 + el.userData.height / 200.0;"),
        QStringLiteral("\tbreak;"),
        QStringLiteral("\t}"),
        QStringLiteral("\tvrPos.x += el.userData.curScaleOffX;"),
        QStringLiteral("\tvrPos.y += el.userData.curScaleOffY;"),
        QStringLiteral("\treturn vrPos;"),
        QStringLiteral("}"),
    };
}

QStringList VrSkin::generate()
{
    const SkinSPtr strong = skin.toStrongRef();
    // The main scope is set by generateFiles, so without that call the result is empty.
    if (!strong || !strong->root || !mainScope)
        return {};
    auto *main = static_cast<VrSkinBase *>(mainScope);
    // Code, depth and render order start afresh, so lines and counters from an earlier run do not
    // pile up in this one.
    clearGeneratedCode();
    currentTranslateZ = 0;
    currentRenderOrder = 0;
    strong->root->codeName = QStringLiteral("rootElement");
    const bool hasMarker = !strong->root->findFirstMarker().isNull();
    const bool hasHotspot = !strong->root->findFirstHotspot().isNull();
    applyTableConfiguration();
    variableDeclarations();
    collectVariableTriggers();

    // Classes and the hotspot factory first: they add the dispatch to their
    // instances to the sections the main scope turns into listeners.
    QStringList classes;
    const QList<JavaScriptSkinBase *> scopes = allScopes();
    for (auto it = scopes.crbegin(); it != scopes.crend(); ++it)
        classes << (*it)->scopeCode();
    classes << addSkinHotspot();
    // Although it is generated last, this code stands before the classes in the script. That works
    // because it lies inside addSkin, which runs on entering VR, when the class definitions
    // further down have long been executed.
    const QStringList mainLines = main->scopeCode();

    QStringList body;
    body << QStringLiteral("var me=this;") << QStringLiteral("var skin=this;") << QStringLiteral("var flag=false;")
         << QStringLiteral("var vrSkinAdded=false;");
    // These arrays are declared only for skins that have markers or hotspots; the code that uses
    // them is emitted on the same conditions.
    if (hasMarker)
        body << QStringLiteral("var nodeMarker=[];") << QStringLiteral("var activeNodeMarker=[];");
    if (hasHotspot)
        body << QStringLiteral("var hotspotTemplates={};");
    // With base '?' the path is taken from the script tags: a source of "tour/skin.js" has its
    // last slash at 4, so basePath becomes "tour/". The loop does not stop at a match, so the last
    // one counts. Any other base is used as given, and an empty one leaves basePath empty. The
    // variables el, geometry and material declared here are the ones the elements' creation lines
    // assign in turn.
    body << QStringLiteral("var skinKeyPressed = 0;") << QStringLiteral("this.player=player;")
         << QStringLiteral("this.player.vrSkinObj=this;") << QStringLiteral("this.fhUserdata=player.userdata;")
         << QStringLiteral("this.lastSize={ w: -1,h: -1 };") << QStringLiteral("var basePath=\"\";")
         << QStringLiteral("// auto detect base path") << QStringLiteral("if (base=='?') {")
         << QStringLiteral("\tvar scripts = document.getElementsByTagName('script');")
         << QStringLiteral("\tfor(var i=0;i<scripts.length;i++) {") << QStringLiteral("\t\tvar src=scripts[i].src;")
         << QStringLiteral("\t\tif (src.indexOf('skin.js')>=0) {") << QStringLiteral("\t\t\tvar p=src.lastIndexOf('/');")
         << QStringLiteral("\t\t\tif (p>=0) basePath=src.substr(0,p+1);") << QStringLiteral("\t\t}") << QStringLiteral("\t}")
         << QStringLiteral("} else") << QStringLiteral("if (base) {") << QStringLiteral("\tbasePath=base;") << QStringLiteral("}")
         << QStringLiteral("this.elementMouseDown={};") << QStringLiteral("this.elementMouseOver={};") << QStringLiteral("var i;")
         << QStringLiteral("var hs,el,els,elo,ela,geometry,material;")
         << QStringLiteral("player.setMargins(%1,%2,%3,%4);").arg(strong->marginLeft).arg(strong->marginTop).arg(strong->marginRight).arg(strong->marginBottom)
         << QString();
    // Searches the tree with a stack of its own instead of recursion. With regex set the id is a
    // pattern that may match any part of an element's id; otherwise it has to be equal. Before
    // addSkin has set skinGroup, the stack holds one undefined entry, which is skipped, and the
    // result is an empty list.
    body << QStringLiteral("this.findElements=function(id,regex) {") << QStringLiteral("\tvar r=[];") << QStringLiteral("\tvar stack=[];")
         << QStringLiteral("\tvar pat=regex ? new RegExp(id,'') : null;") << QStringLiteral("\tstack.push(me.skinGroup);")
         << QStringLiteral("\twhile(stack.length>0) {") << QStringLiteral("\t\tvar e=stack.pop();") << QStringLiteral("\t\tif (!e) continue;")
         << QStringLiteral("\t\tif (regex) {") << QStringLiteral("\t\t\tif (pat.test(e.userData.fhId)) r.push(e);") << QStringLiteral("\t\t} else {")
         << QStringLiteral("\t\t\tif (e.userData.fhId==id) r.push(e);") << QStringLiteral("\t\t}")
         << QStringLiteral("\t\tif (e.children) {") << QStringLiteral("\t\t\tfor(var i=0;i<e.children.length;i++) {")
         << QStringLiteral("\t\t\t\tstack.push(e.children[i]);") << QStringLiteral("\t\t\t}") << QStringLiteral("\t\t}")
         << QStringLiteral("\t}") << QStringLiteral("\treturn r;") << QStringLiteral("}") << QString();
    // Adds up the positions from the element to the skin group. A clone that is not attached to
    // the scene yet has a topmost parent without a parent; there the walk goes on at clonerParent.
    // That is set to null after one use, so a second open end stops the loop.
    body << QStringLiteral("this.posInSkin=function(el, clonerParent) {") << QStringLiteral("\tvar curParent = el.parent;")
         << QStringLiteral("\tvar pos = { x: el.position.x, y: el.position.y };")
         << QStringLiteral("\twhile (curParent && curParent != me.skinGroup) {")
         << QStringLiteral("\t\tpos.x += curParent.position.x;") << QStringLiteral("\t\tpos.y += curParent.position.y;")
         << QStringLiteral("\t\tif (curParent.parent) {") << QStringLiteral("\t\t\tcurParent = curParent.parent;")
         << QStringLiteral("\t\t} else {") << QStringLiteral("\t\t\tcurParent = clonerParent;") << QStringLiteral("\t\t\tclonerParent = null;")
         << QStringLiteral("\t\t}") << QStringLiteral("\t}") << QStringLiteral("\treturn pos;") << QStringLiteral("}") << QString();
    body << QStringLiteral("this._=function(text, params) {") << QStringLiteral("\treturn player._(text, params);")
         << QStringLiteral("}");
    // The listener is added as soon as the script function runs, but the skin group exists only
    // after addSkin, hence the test at the start. Elements without fhUpdateText are passed over,
    // though their children are still visited.
    body << QStringLiteral("this.languageChanged=function() {") << QStringLiteral("\tif (!me.skinGroup) return;")
         << QStringLiteral("\tvar stack=[];") << QStringLiteral("\tstack.push(me.skinGroup);") << QStringLiteral("\twhile(stack.length>0) {")
         << QStringLiteral("\t\tvar e=stack.pop();") << QStringLiteral("\t\tif (e.userData && e.userData.fhUpdateText) {")
         << QStringLiteral("\t\t\te.userData.fhUpdateText();") << QStringLiteral("\t\t}") << QStringLiteral("\t\tif (e.children) {")
         << QStringLiteral("\t\t\tfor(var i=0;i<e.children.length;i++) {") << QStringLiteral("\t\t\t\tstack.push(e.children[i]);")
         << QStringLiteral("\t\t\t}") << QStringLiteral("\t\t}") << QStringLiteral("\t}") << QStringLiteral("}")
         << QStringLiteral("player.addListener('languagechanged', this.languageChanged);");
    body << elementVrPositionCode();
    // The flag makes a second entry into VR return at once instead of building all objects twice.
    // Clock and skin group have to be set before the main lines: timers copy skin.fhCurrentTime as
    // their time stamp while they are created.
    body << QStringLiteral("this.addSkin=function() {") << QStringLiteral("\tif (me.vrSkinAdded) return;")
         << QStringLiteral("\tme.vrSkinAdded = true;") << QStringLiteral("\tvar hs='';")
         << QStringLiteral("\tthis.fhCurrentTime = new Date().getTime();") << QStringLiteral("\tthis.skinGroup=player.getSkinGroup();");
    body << mainLines << QStringLiteral("};");
    // The body is empty and vrSkinAdded stays set, so the objects remain after leaving VR and are
    // used again on the next entry.
    body << QStringLiteral("this.removeSkin=function() {") << QStringLiteral("};");
    body << classes;
    // The user data is renewed first, since the marker code below reads the tags of the new node
    // from it.
    body << QStringLiteral("player.addListener('changenode', function() {") << QStringLiteral("\tme.fhUserdata=player.userdata;");
    if (hasMarker) {
        // Builds the lines that show or hide one look of a marker. The test around them is needed
        // because a marker may lack the normal or the active look.
        const auto look = [&](const QString &list, const char *which, bool show) {
            const QString o = list + QStringLiteral("[i].userData.") + QLatin1StringView(which);
            return QStringList{QStringLiteral("\t\t\tif (") + o + QStringLiteral(") {")} + indentLines(main->visibilityCode(o, show), 4)
                + QStringList{QStringLiteral("\t\t\t}")};
        };
        // A marker matches by node id in braces or by tag: "{node5}" is cut to "node5" by
        // substr(1, 7 - 2), and a plain "garden" matches a node with that tag. Old and new list
        // are then compared, so only changes are acted on: from A, B to B, C marker A is
        // deactivated, C is activated and B stays untouched. The active list is replaced last,
        // because both loops need the old one.
        body << QStringLiteral("\tvar newMarker=[];") << QStringLiteral("\tvar id=player.getCurrentNode();")
             << QStringLiteral("\tvar tags=me.fhUserdata.tags || [];") << QStringLiteral("\tvar i,j;")
             << QStringLiteral("\tfor (i=0;i<nodeMarker.length;i++) {") << QStringLiteral("\t\tvar match=false;")
             << QStringLiteral("\t\tvar n=nodeMarker[i].userData.fhMarkerNodeId;")
             << QStringLiteral("\t\tif ((n.length > 0) && (n.charAt(0)=='{') && (n.substr(1, n.length - 2)==id) && (id!='')) match=true;")
             << QStringLiteral("\t\tfor(j=0;j<tags.length;j++) {") << QStringLiteral("\t\t\tif (n==tags[j]) match=true;")
             << QStringLiteral("\t\t}") << QStringLiteral("\t\tif (match) {") << QStringLiteral("\t\t\tnewMarker.push(nodeMarker[i]);")
             << QStringLiteral("\t\t}") << QStringLiteral("\t}") << QStringLiteral("\tfor(i=0;i<activeNodeMarker.length;i++) {")
             << QStringLiteral("\t\tif (newMarker.indexOf(activeNodeMarker[i])<0) {")
             << look(QStringLiteral("activeNodeMarker"), "fhMarkerNormal", true) << look(QStringLiteral("activeNodeMarker"), "fhMarkerActive", false)
             << QStringLiteral("\t\t\tif (activeNodeMarker[i].userData.fhDeactivate) activeNodeMarker[i].userData.fhDeactivate();")
             << QStringLiteral("\t\t\tactiveNodeMarker[i].userData.fhIsMarkerActive=false;") << QStringLiteral("\t\t}")
             << QStringLiteral("\t}") << QStringLiteral("\tfor(i=0;i<newMarker.length;i++) {")
             << QStringLiteral("\t\tif (activeNodeMarker.indexOf(newMarker[i])<0) {")
             << look(QStringLiteral("newMarker"), "fhMarkerNormal", false) << look(QStringLiteral("newMarker"), "fhMarkerActive", true)
             << QStringLiteral("\t\t\tif (newMarker[i].userData.fhActivate) newMarker[i].userData.fhActivate();")
             << QStringLiteral("\t\t\tnewMarker[i].userData.fhIsMarkerActive=true;") << QStringLiteral("\t\t}") << QStringLiteral("\t}")
             << QStringLiteral("\tactiveNodeMarker=newMarker;");
    }
    body << QStringLiteral("});");
    // The clock is set once before the timer code, so all timers in one tick compare with the same
    // time. Outside VR, or before the skin is built, nothing runs. The section is read here after
    // addSkinHotspot has added its loops, so hotspot instances get the tick too.
    body << QStringLiteral("me.skinTimerEvent=function() {") << QStringLiteral("\tif (!player.isInVR() || !me.vrSkinAdded) return;")
         << QStringLiteral("\tme.fhCurrentTime=new Date().getTime();") << indentLines(main->sections.value(JsSection::Timer), 1)
         << QStringLiteral("};") << QStringLiteral("player.addListener('timer', me.skinTimerEvent);");

    QStringList doc;
    doc << QStringLiteral("// Fernhollow Software - VR - Skin") << QStringLiteral("// ") + skinScriptVersionString();
    // A line break in the file name would end the comment.
    QString fileName = QFileInfo(strong->filePath).fileName();
    // JavaScript also ends a line comment at U+2028 and U+2029, so these are replaced along with
    // CR and LF.
    fileName.replace(QRegularExpression(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]")), QStringLiteral(" "));
    doc << QStringLiteral("// Filename: ") + fileName
        << QStringLiteral("// Generated ") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) << QString()
        << QStringLiteral("function halvoraVrSkin(player,base) {");
    doc << indentLines(declarationLines, 1) << indentLines(body, 1);
    // The skin is built first and changenode is triggered after it: the current node was usually
    // opened before VR began, and without this event the new markers would not show its state. The
    // direct call of skinTimerEvent returns at once unless VR is running with the skin built.
    doc << QStringLiteral("\tplayer.addListener('entervr', function() { me.addSkin(); player.triggerEvent('changenode'); });")
        << QStringLiteral("\tplayer.addListener('exitvr', function() { me.removeSkin(); });") << QStringLiteral("\tme.skinTimerEvent();");
    // The browser's language is only a fallback and does not replace a language that was already
    // set on the player.
    if (!translations.isEmpty()) {
        doc << QStringLiteral("\tplayer.addTranslations('") + translations + QStringLiteral("')")
            << QStringLiteral("\tif (!player.languageSet) player.setLanguage(window.navigator.language);");
    }
    doc << QStringLiteral("};");
    return doc;
}
