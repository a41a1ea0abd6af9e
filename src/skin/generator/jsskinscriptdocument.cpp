// The text of "skin.js": header, the skin function with its fixed utility
// functions and listeners, the element code of the scopes, the timer
// function, the embedded style sheet and the keyboard handling.

#include "jsskinscriptdocument.h"

#include "fhtext.h"
#include "javascriptskin.h"
#include "javascriptskinbase.h"
#include "jsskinelement.h"
#include "skin.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The walks over the skin's elements (sizes, searches, texts) push an
// element's children on their stack alike.
QStringList childrenOnStack()
{
    // The lines expect `e` and `stack` in the surrounding script and are indented to sit in a
    // while loop of a function. Their `var i` belongs to that whole function, so a walk using this
    // block must not keep a value of its own in `i`. Children are pushed first to last and
    // therefore popped last to first.
    return {QStringLiteral("\t\tif (e.hasChildNodes()) {"), QStringLiteral("\t\t\tfor(var i=0;i<e.childNodes.length;i++) {"),
            QStringLiteral("\t\t\t\tstack.push(e.childNodes[i]);"), QStringLiteral("\t\t\t}"), QStringLiteral("\t\t}")};
}

// Script for the changenode listener that compares the markers fitting the current node with those
// active so far. A marker fits by node id in braces or by one of the node's tags: "{node3}" has 7
// characters, substr(1, 5) leaves "node3", which is compared with the current id. Markers that
// dropped out are switched off first, then new ones are switched on; one found in both lists is
// left alone, so its fhActivate does not run again. The block needs `nodeMarker` and
// `activeNodeMarker` declared and me.fhUserdata already refreshed.
QStringList markerBlock()
{
    return {
        QStringLiteral("\tvar newMarker=[];"),
        QStringLiteral("\tvar id=player.getCurrentNode();"),
        QStringLiteral("\tvar i,j;"),
        QStringLiteral("\tvar tags=me.fhUserdata.tags;"),
        QStringLiteral("\tfor (i=0;i<nodeMarker.length;i++) {"),
        QStringLiteral("\t\tvar match=false;"),
        QStringLiteral("\t\tif ((nodeMarker[i].fhMarkerNodeId.length > 0) && (nodeMarker[i].fhMarkerNodeId.charAt(0)=='{') && (nodeMarker[i].fhMarkerNodeId.substr(1, nodeMarker[i].fhMarkerNodeId.length - 2)==id) && (id!='')) match=true;"),
        QStringLiteral("\t\tfor(j=0;j<tags.length;j++) {"),
        QStringLiteral("\t\t\tif (nodeMarker[i].fhMarkerNodeId==tags[j]) match=true;"),
        QStringLiteral("\t\t}"),
        QStringLiteral("\t\tif (match) {"),
        QStringLiteral("\t\t\tnewMarker.push(nodeMarker[i]);"),
        QStringLiteral("\t\t}"),
        QStringLiteral("\t}"),
        QStringLiteral("\tfor(i=0;i<activeNodeMarker.length;i++) {"),
        QStringLiteral("\t\tif (newMarker.indexOf(activeNodeMarker[i])<0) {"),
        QStringLiteral("\t\t\tif (activeNodeMarker[i].fhMarkerNormal) {"),
        QStringLiteral("\t\t\t\tactiveNodeMarker[i].fhMarkerNormal.style.visibility='inherit';"),
        QStringLiteral("\t\t\t}"),
        QStringLiteral("\t\t\tif (activeNodeMarker[i].fhMarkerActive) {"),
        QStringLiteral("\t\t\t\tactiveNodeMarker[i].fhMarkerActive.style.visibility='hidden';"),
        QStringLiteral("\t\t\t}"),
        QStringLiteral("\t\t\tif (activeNodeMarker[i].fhDeactivate) {"),
        QStringLiteral("\t\t\t\tactiveNodeMarker[i].fhDeactivate();"),
        QStringLiteral("\t\t\t}"),
        QStringLiteral("\t\t\tactiveNodeMarker[i].fhIsMarkerActive=false;"),
        QStringLiteral("\t\t}"),
        QStringLiteral("\t}"),
        QStringLiteral("\tfor(i=0;i<newMarker.length;i++) {"),
        QStringLiteral("\t\tif (activeNodeMarker.indexOf(newMarker[i])<0) {"),
        QStringLiteral("\t\t\tif (newMarker[i].fhMarkerNormal) {"),
        QStringLiteral("\t\t\t\tnewMarker[i].fhMarkerNormal.style.visibility='hidden';"),
        QStringLiteral("\t\t\t}"),
        QStringLiteral("\t\t\tif (newMarker[i].fhMarkerActive) {"),
        QStringLiteral("\t\t\t\tnewMarker[i].fhMarkerActive.style.visibility='inherit';"),
        QStringLiteral("\t\t\t}"),
        QStringLiteral("\t\t\tif (newMarker[i].fhActivate) {"),
        QStringLiteral("\t\t\t\tnewMarker[i].fhActivate();"),
        QStringLiteral("\t\t\t}"),
        QStringLiteral("\t\t\tnewMarker[i].fhIsMarkerActive=true;"),
        QStringLiteral("\t\t}"),
        QStringLiteral("\t}"),
        QStringLiteral("\tactiveNodeMarker=newMarker;"),
    };
}

// Case labels of a key map: `tabs` before each label, one more before the code.
void appendCases(QStringList &lines, const QMap<int, QStringList> &keys, const QString &tabs)
{
    // The code of a key is appended as one list entry with line breaks inside, and the tabs go
    // before its first line alone. With three tabs, key 13 and the lines "a();" and "b();", "case
    // 13:" gets three tabs, "a();" four, and "b();" follows without tabs. The closing break keeps
    // one key from running into the code of the next.
    for (auto it = keys.constBegin(); it != keys.constEnd(); ++it) {
        lines << tabs + QStringLiteral("case %1:").arg(it.key());
        lines << tabs + QLatin1Char('\t') + it.value().join(QLatin1Char('\n'));
        lines << tabs + QStringLiteral("\tbreak;");
    }
}

// Lets the focused skin element be worked with Enter or the space bar by calling the mouse handler
// set on it; elements without that handler or without the class 'fhskin' are passed over. The
// single arg() call fills both "%1" of the handler line, so "onclick" gives the test
// activeElement.onclick and the call activeElement.onclick().
QStringList activationListener(const char *event, const char *handler)
{
    return {
        QStringLiteral("\tdocument.addEventListener('%1', function(e) {").arg(QLatin1StringView(event)),
        QStringLiteral("\t\tif (e.key === 'Enter' || e.key === ' ') {"),
        QStringLiteral("\t\t\tlet activeElement = document.activeElement;"),
        QStringLiteral("\t\t\tif (activeElement.classList.contains('fhskin') && activeElement.%1) activeElement.%1();").arg(QLatin1StringView(handler)),
        QStringLiteral("\t\t}"),
        QStringLiteral("\t});"),
    };
}

// The embedded style sheet as the body of a single-quoted script string.
QString embeddedCss(const Skin &skin)
{
    // The order of the steps matters. Turning single quotes into double ones keeps the text from
    // ending the script string and also lets the font rule see one spelling: url('fonts/a.woff')
    // becomes url("fonts/a.woff") and then url("$(skinbase)fonts/a.woff"). An address without
    // quotes is not matched. simplified() folds line breaks into blanks, so the string stays on
    // one script line. The placeholder has to come through the escaping unchanged, because
    // generate() looks for it in the returned text.
    QString css = skin.embeddedStylesheet + skin.codeElementStyles();
    css.replace(QLatin1Char('\''), QLatin1Char('"'));
    css = css.simplified();
    css.replace(QStringLiteral("url(\"fonts/"), QStringLiteral("url(\"$(skinbase)fonts/"));
    // Backslashes of the style sheet (font icons such as "\e900") must reach
    // the browser unchanged: the text is escaped for the script string.
    return escapeJavaScript(css);
}

} // namespace

// Returns the lines without the outer indent, which generate() adds. The root is used without a
// test, so the caller must have made sure that it exists. The call also has effects on the
// generator: scopeCode() runs in here and adds to code sections, so the sections must have been
// reset before a repeated run.
QStringList JsSkinScriptDocument::body(const SkinSPtr &strong)
{
    // Both flags steer declarations as well as the later blocks that use them. A block reading
    // `nodeMarker` or `hotspotTemplates` must stay under the same flag as the declaration, or the
    // script would stop with a ReferenceError.
    const bool hasMarker = !strong->root->findFirstMarker().isNull();
    const bool hasHotspotTemplate = !strong->root->findFirstHotspot().isNull();
    QStringList b;
    // Listeners and timer callbacks reach the skin through `me`, since `this` inside a plain
    // callback need not be the skin object.
    b << QStringLiteral("var me=this;") << QStringLiteral("var skin=this;") << QStringLiteral("var flag=false;");
    // The vector graphics load once the start view is complete: each one read before holds back
    // the page's load event, where the tour is opened, and the first frame after it. A skin made
    // after the page has loaded sets them at once; the timer covers a view that never completes.
    // A source the skin has set meanwhile stays.
    b << QStringLiteral("var fhLateSrcs=document.readyState=='complete' ? null : [];")
      << QStringLiteral("var fhLateSrc=function(img,src) {")
      << QStringLiteral("\tif (fhLateSrcs) fhLateSrcs.push(img,src); else img.setAttribute('src',src);")
      << QStringLiteral("};")
      << QStringLiteral("var fhLoadLateSrcs=function() {")
      << QStringLiteral("\tvar q=fhLateSrcs;")
      << QStringLiteral("\tfhLateSrcs=null;")
      << QStringLiteral("\tfor(var k=0;q && k<q.length;k+=2) if (!q[k].hasAttribute('src')) q[k].setAttribute('src',q[k+1]);")
      << QStringLiteral("};")
      << QStringLiteral("if (fhLateSrcs) {")
      << QStringLiteral("\tplayer.addListener('imagesready', function() { setTimeout(fhLoadLateSrcs, 0); });")
      << QStringLiteral("\twindow.addEventListener('load', function() { setTimeout(fhLoadLateSrcs, 1500); });")
      << QStringLiteral("}");
    if (hasMarker)
        b << QStringLiteral("var nodeMarker=[];") << QStringLiteral("var activeNodeMarker=[];");
    if (hasHotspotTemplate)
        b << QStringLiteral("var hotspotTemplates={};");
    b << QStringLiteral("var skinKeyPressed = 0;")
      << QStringLiteral("this.player=player;")
      << QStringLiteral("player.setApiVersion(7);")
      << QStringLiteral("this.player.skinObj=this;")
      << QStringLiteral("this.divSkin=player.divSkin;")
      << QStringLiteral("this.fhUserdata=player.userdata;")
      << QStringLiteral("this.lastSize={ w: -1,h: -1 };")
      << QStringLiteral("var basePath=\"\";")
      << QStringLiteral("var cssPrefix=\"\";");
    // A base of '?' makes the script look for its own folder: a source ending in "/tour/skin.js"
    // gives a path ending in "/tour/", with the slash kept by p+1. The loop does not stop at a
    // hit, so the last matching script tag counts. Another non-empty base is taken as it is and
    // should end in a slash, because the path is simply put in front of names such as
    // "fonts/a.woff". Without a base, basePath stays empty and addresses stay relative.
    b << QStringLiteral("// auto detect base path")
      << QStringLiteral("if (base=='?') {")
      << QStringLiteral("\tvar scripts = document.getElementsByTagName('script');")
      << QStringLiteral("\tfor(var i=0;i<scripts.length;i++) {")
      << QStringLiteral("\t\tvar src=scripts[i].src;")
      << QStringLiteral("\t\tif (src.indexOf('skin.js')>=0) {")
      << QStringLiteral("\t\t\tvar p=src.lastIndexOf('/');")
      << QStringLiteral("\t\t\tif (p>=0) {")
      << QStringLiteral("\t\t\t\tbasePath=src.substr(0,p+1);")
      << QStringLiteral("\t\t\t}")
      << QStringLiteral("\t\t}")
      << QStringLiteral("\t}")
      << QStringLiteral("} else")
      << QStringLiteral("if (base) {")
      << QStringLiteral("\tbasePath=base;")
      << QStringLiteral("}");
    b << QStringLiteral("this.elementMouseDown={};")
      << QStringLiteral("this.elementMouseOver={};")
      << QStringLiteral("var i;")
      << QStringLiteral("var hs,el,els,elo,ela,elHorScrollFg,elHorScrollBg,elVertScrollFg,elVertScrollBg,elCornerBg;");
    // The property tested is for instance WebkitTransform, which yields the prefix "-webkit-". The
    // last prefix that fits wins; if none does, cssPrefix stays empty and names built with it are
    // the plain ones.
    b << QStringLiteral("var prefixes='Webkit,Moz,O,ms,Ms'.split(',');")
      << QStringLiteral("for(var i=0;i<prefixes.length;i++) {")
      << QStringLiteral("\tif (typeof document.body.style[prefixes[i] + 'Transform'] !== 'undefined') {")
      << QStringLiteral("\t\tcssPrefix='-' + prefixes[i].toLowerCase() + '-';")
      << QStringLiteral("\t}")
      << QStringLiteral("}")
      << QString();
    b << QStringLiteral("player.setMargins(%1,%2,%3,%4);")
             .arg(strong->marginLeft)
             .arg(strong->marginTop)
             .arg(strong->marginRight)
             .arg(strong->marginBottom)
      << QString();
    // An explicit stack replaces recursion. An element is updated before its children are pushed,
    // so a child is placed when its parent already has its new position and size.
    b << QStringLiteral("this.updateSize=function(startElement) {")
      << QStringLiteral("\tvar stack=[];")
      << QStringLiteral("\tstack.push(startElement);")
      << QStringLiteral("\twhile(stack.length>0) {")
      << QStringLiteral("\t\tvar e=stack.pop();")
      << QStringLiteral("\t\tif (e.fhUpdatePosition) {")
      << QStringLiteral("\t\t\te.fhUpdatePosition();")
      << QStringLiteral("\t\t}")
      << childrenOnStack()
      << QStringLiteral("\t}")
      << QStringLiteral("}")
      << QString();
    b << QStringLiteral("player.addListener('changenode', function() { me.fhUserdata=player.userdata; });") << QString();
    // For an empty p.def, rx 10, ry 0, a 45 and both scales 1 the result is "translate(10px,0px)
    // rotate(45deg) scale(1,1)". The order is part of the meaning: CSS applies the rightmost
    // function to the element first, so the offset is neither turned nor scaled by the values
    // after it.
    b << QStringLiteral("var parameterToTransform=function(p) {")
      << QStringLiteral("\treturn p.def + 'translate(' + p.rx + 'px,' + p.ry + 'px) rotate(' + p.a + 'deg) scale(' + p.sx + ',' + p.sy + ')';")
      << QStringLiteral("}")
      << QString();
    // A plain search wants the exact id. A pattern is not anchored, so "btn" also finds "my_btn2"
    // unless it is written as "^btn$". The result is an array, empty when nothing fits, with later
    // siblings ahead of earlier ones because of the stack.
    b << QStringLiteral("this.findElements=function(id,regex) {")
      << QStringLiteral("\tvar r=[];")
      << QStringLiteral("\tvar stack=[];")
      // Only a search by pattern reads the id as one: an id such as "a(b"
      // is no valid pattern and would throw for a plain search.
      << QStringLiteral("\tvar pat=regex ? new RegExp(id,'') : null;")
      << QStringLiteral("\tstack.push(me.divSkin);")
      << QStringLiteral("\twhile(stack.length>0) {")
      << QStringLiteral("\t\tvar e=stack.pop();")
      << QStringLiteral("\t\tif (regex) {")
      << QStringLiteral("\t\t\tif (pat.test(e.fhId)) r.push(e);")
      << QStringLiteral("\t\t} else {")
      << QStringLiteral("\t\t\tif (e.fhId==id) r.push(e);")
      << QStringLiteral("\t\t}")
      << childrenOnStack()
      << QStringLiteral("\t}")
      << QStringLiteral("\treturn r;")
      << QStringLiteral("}")
      << QString();
    b << QStringLiteral("this._=function(text, params) {")
      << QStringLiteral("\treturn player._(text, params);")
      << QStringLiteral("}")
      << QString();
    // This function is handed to addListener below as a bare value, so it starts from me.divSkin
    // instead of relying on `this`.
    b << QStringLiteral("this.languageChanged=function() {")
      << QStringLiteral("\tvar stack=[];")
      << QStringLiteral("\tstack.push(me.divSkin);");
    // The open node's hotspots live in the player's hotspot layer, beside the skin.
    if (hasHotspotTemplate)
        b << QStringLiteral("\tfor (var id in hotspotTemplates) {")
          << QStringLiteral("\t\thotspotTemplates[id].forEach(function(hotspot) { if (hotspot.__div) stack.push(hotspot.__div); });")
          << QStringLiteral("\t}");
    b << QStringLiteral("\twhile(stack.length>0) {")
      << QStringLiteral("\t\tvar e=stack.pop();")
      << QStringLiteral("\t\tif (e.fhUpdateText) {")
      << QStringLiteral("\t\t\te.fhUpdateText();")
      << QStringLiteral("\t\t}")
      << QStringLiteral("\t\tif (e.fhUpdateAria) {")
      << QStringLiteral("\t\t\te.fhUpdateAria();")
      << QStringLiteral("\t\t}")
      << childrenOnStack()
      << QStringLiteral("\t}")
      << QStringLiteral("}")
      << QStringLiteral("player.addListener('sizechanged', function () { me.updateSize(me.divSkin);});")
      << QStringLiteral("player.addListener('languagechanged', this.languageChanged);")
      << QString();

    // Template classes come first: they add lines to their parents' sections.
    QStringList templates;
    const QList<JavaScriptSkinBase *> scopes = m_generator.allScopes();
    // Rendering a scope can add lines to the sections of its parent, so a parent has to be
    // rendered after its children. Walking backwards achieves that as long as allScopes() lists
    // parents first. The main scope is not part of that list and is rendered after this loop.
    for (auto it = scopes.crbegin(); it != scopes.crend(); ++it)
        templates << (*it)->scopeCode();
    templates << m_generator.addSkinHotspot();

    // In the script this function stands before the template classes, though its content is
    // produced after theirs. That works because generate() places the call of addSkin() behind the
    // whole body, when the templates have been assigned.
    b << QStringLiteral("this.addSkin=function() {")
      << QStringLiteral("\tvar hs='';")
      << QStringLiteral("\tthis.fhCurrentTime=new Date().getTime();");
    if (m_generator.mainScope)
        b << m_generator.mainScope->scopeCode();
    b << QStringLiteral("};");
    b << templates;

    // The user data is renewed first, because the marker block reads the tags of the new node from
    // it.
    b << QStringLiteral("player.addListener('changenode', function() {") << QStringLiteral("\tme.fhUserdata=player.userdata;");
    if (hasMarker)
        b << markerBlock();
    b << QStringLiteral("});");

    // The early return in VR skips everything that follows in this function: the element code, the
    // held keys and the hotspot timers.
    b << QStringLiteral("me.skinTimerEvent=function() {")
      << QStringLiteral("\tif (player.isInVR()) return;")
      << QStringLiteral("\tme.fhCurrentTime=new Date().getTime();");
    // The section is read here, after the scopeCode() calls, so that timer lines added during
    // rendering are included. Reading it earlier would lose them.
    if (m_generator.mainScope)
        b << indentLines(m_generator.mainScope->sections.value(JsSection::Timer), 1);
    // Code for held keys runs on timer ticks, not on key events. The listeners written by
    // generate() keep the state: key 37 going down stores 37, each tick then runs "case 37", and a
    // key release stores 0. The lock is tested here because the key is recorded even while the
    // keyboard is locked.
    if (!m_generator.keyPressedLines.isEmpty()) {
        b << QStringLiteral("\tif (!player.getLockedKeyboard()) {") << QStringLiteral("\t\tswitch(me.skinKeyPressed) {");
        appendCases(b, m_generator.keyPressedLines, QStringLiteral("\t\t\t"));
        b << QStringLiteral("\t\t}") << QStringLiteral("\t}");
    }
    // A hotspot instance without a hotspotTimerEvent is passed over, so a template need not
    // provide one.
    if (hasHotspotTemplate) {
        b << QStringLiteral("\tfor (const id in hotspotTemplates) {")
          << QStringLiteral("\t\tconst tmpl=hotspotTemplates[id];")
          << QStringLiteral("\t\ttmpl.forEach(function(hotspot) {")
          << QStringLiteral("\t\t\tif (hotspot.hotspotTimerEvent) {")
          << QStringLiteral("\t\t\t\thotspot.hotspotTimerEvent();")
          << QStringLiteral("\t\t\t}")
          << QStringLiteral("\t\t});")
          << QStringLiteral("\t};");
    }
    // The function must have been assigned before this registration, as the listener receives its
    // present value and not the name.
    b << QStringLiteral("};") << QStringLiteral("player.addListener('timer', me.skinTimerEvent);");
    return b;
}

// Works in two ways: the first call takes a snapshot and changes nothing, later calls copy the
// snapshot back. Rendering adds to the same sections and key maps it reads, so without the reset a
// second generate() would write element code twice. Code added by hand between two runs is dropped
// as well, since only the state before the first run is kept.
void JsSkinScriptDocument::clearGeneratedCode()
{
    QList<JavaScriptSkinBase *> scopes = m_generator.allScopes();
    // allScopes() leaves out the main scope, so it is added by hand; otherwise its sections would
    // grow with each run.
    if (m_generator.mainScope)
        scopes.prepend(m_generator.mainScope);
    if (!m_startingCode) {
        // The first run: what the sections hold now was put there before
        // any generation and is where every later run starts again.
        m_startingCode.emplace();
        for (JavaScriptSkinBase *scope : std::as_const(scopes))
            m_startingCode->scopes.insert(scope, scope->sections);
        for (JsSkinElement *emitter : std::as_const(m_generator.emitters)) {
            if (emitter)
                m_startingCode->emitters.insert(emitter, emitter->sections);
        }
        // The order click, down, up, pressed is a contract with the indexes 0 to 3 used for
        // restoring at the end of this method.
        m_startingCode->keyLines = {m_generator.keyClickLines, m_generator.keyDownLines, m_generator.keyUpLines, m_generator.keyPressedLines};
        return;
    }
    // value() gives empty sections for a scope that was not there at the first call, so a scope
    // added later starts blank. The pointers serve as lookup keys and are not followed through the
    // snapshot. The same holds for the emitters below.
    for (JavaScriptSkinBase *scope : std::as_const(scopes))
        scope->sections = m_startingCode->scopes.value(scope);
    for (JsSkinElement *emitter : std::as_const(m_generator.emitters)) {
        if (emitter)
            emitter->sections = m_startingCode->emitters.value(emitter);
    }
    m_generator.keyClickLines = m_startingCode->keyLines[0];
    m_generator.keyDownLines = m_startingCode->keyLines[1];
    m_generator.keyUpLines = m_startingCode->keyLines[2];
    m_generator.keyPressedLines = m_startingCode->keyLines[3];
}

QStringList JsSkinScriptDocument::generate()
{
    // The strong reference is held until the method returns, so the skin cannot be destroyed
    // during the run. A skin that is gone or has no root yields an empty list before any generator
    // state is touched.
    const SkinSPtr strong = m_generator.skin.toStrongRef();
    if (!strong || !strong->root)
        return {};
    // Must come before the steps below, which fill the generator again.
    clearGeneratedCode();
    strong->root->codeName = QStringLiteral("rootElement");
    m_generator.applyTableConfiguration();
    m_generator.variableDeclarations();
    m_generator.collectVariableTriggers();
    // Built ahead of the header although it follows it in the text. Rendering the scopes also
    // fills generator state such as the key handler lines, and these must be complete when they
    // are read further down.
    const QStringList bodyLines = body(strong);

    QStringList doc;
    doc << QStringLiteral("// Fernhollow Software - Skin");
    doc << QStringLiteral("// ") + skinScriptVersionString();
    // A line break in the file name would end the comment and turn the rest
    // of the name into code.
    QString fileName = QFileInfo(strong->filePath).fileName();
    // U+2028 and U+2029 count as line ends in JavaScript too, which is why they are replaced along
    // with carriage return and line feed. A name "a", line feed, "b.skin" is written as "a
    // b.skin".
    fileName.replace(QRegularExpression(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]")), QStringLiteral(" "));
    doc << QStringLiteral("// Filename: ") + fileName;
    // This stamp makes two runs over an unchanged skin differ, so a comparison of generated
    // scripts has to leave this line out.
    doc << QStringLiteral("// Generated ") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    doc << QString();
    doc << QStringLiteral("function halvoraSkin(player,base) {");
    // These lines run before the body has set `me` and `skin`, so they can rely on the parameters
    // `player` and `base` alone; the addVariable calls need just `player`.
    doc << indentLines(m_generator.declarationLines, 1);
    doc << indentLines(bodyLines, 1);
    // The body assigns its functions to variables and properties, which exist only once those
    // statements have run. The elements are therefore built after the whole body.
    doc << QStringLiteral("\tme.addSkin();");

    if (!strong->embeddedStylesheet.trimmed().isEmpty()) {
        const QString css = embeddedCss(*strong);
        doc << QStringLiteral("\tvar style = document.createElement('style');") << QStringLiteral("\tstyle.type = 'text/css';");
        // The folder is known only in the browser, so the placeholder is replaced there: with a
        // basePath of "skins/", "$(skinbase)fonts/a.woff" becomes "skins/fonts/a.woff". `hs` is a
        // variable declared by body(). A style sheet without the placeholder goes in directly.
        if (css.contains(QStringLiteral("$(skinbase)"))) {
            doc << QStringLiteral("\ths='") + css + QStringLiteral("';")
                << QStringLiteral("\ths = hs.replace(/\\$\\(skinbase\\)/g,basePath);")
                << QStringLiteral("\tstyle.appendChild(document.createTextNode(hs));");
        } else {
            doc << QStringLiteral("\tstyle.appendChild(document.createTextNode('") + css + QStringLiteral("'));");
        }
        doc << QStringLiteral("\tdocument.head.appendChild(style);");
    }

    // Held keys need this listener too, as it records the key that the timer function reads.
    // Recording stands outside the keyboard lock test, while the click and down code, both run on
    // key down, stands inside it.
    if (!m_generator.keyClickLines.isEmpty() || !m_generator.keyDownLines.isEmpty() || !m_generator.keyPressedLines.isEmpty()) {
        doc << QStringLiteral("\tdocument.addEventListener('keydown', function(e) {") << QStringLiteral("\t\tvar key = e.which || e.keyCode;");
        if (!m_generator.keyPressedLines.isEmpty())
            doc << QStringLiteral("\t\tme.skinKeyPressed = key;");
        if (!m_generator.keyClickLines.isEmpty() || !m_generator.keyDownLines.isEmpty()) {
            doc << QStringLiteral("\t\tif (!player.getLockedKeyboard()) {") << QStringLiteral("\t\t\tswitch(key) {");
            appendCases(doc, m_generator.keyClickLines, QStringLiteral("\t\t\t\t"));
            appendCases(doc, m_generator.keyDownLines, QStringLiteral("\t\t\t\t"));
            doc << QStringLiteral("\t\t\t}") << QStringLiteral("\t\t}");
        }
        doc << QStringLiteral("\t});");
    }
    if (!m_generator.keyUpLines.isEmpty() || !m_generator.keyPressedLines.isEmpty()) {
        doc << QStringLiteral("\tdocument.addEventListener('keyup', function(e) {") << QStringLiteral("\t\tvar key = e.which || e.keyCode;");
        if (!m_generator.keyPressedLines.isEmpty())
            doc << QStringLiteral("\t\tme.skinKeyPressed = 0;");
        if (!m_generator.keyUpLines.isEmpty()) {
            doc << QStringLiteral("\t\tif (!player.getLockedKeyboard()) {") << QStringLiteral("\t\t\tswitch(key) {");
            appendCases(doc, m_generator.keyUpLines, QStringLiteral("\t\t\t\t"));
            doc << QStringLiteral("\t\t\t}") << QStringLiteral("\t\t}");
        }
        doc << QStringLiteral("\t});");
    }
    // For a focused element, Enter or space going down calls onmousedown; the release calls
    // onclick and then onmouseup, because listeners of one event run in the order in which they
    // were added.
    doc << activationListener("keyup", "onclick") << activationListener("keydown", "onmousedown")
        << activationListener("keyup", "onmouseup");
    // One run by hand brings the elements into their proper state without waiting for the player's
    // first timer event. It needs the elements, so it follows addSkin().
    doc << QStringLiteral("\tme.skinTimerEvent();");
    // Text laid out with a substitute font can change its size when the real font arrives, so the
    // positions are computed again after loading. A skin without text does not need this.
    if (strong->root->containsText())
        doc << QStringLiteral("\tdocument.fonts.onloadingdone = () => {") << QStringLiteral("\t\tme.updateSize(me.divSkin);") << QStringLiteral("\t}");
    // The translations are written bare as the argument, so the string must already be a valid
    // script expression. They are added before a language is chosen, and the browser's language is
    // used just when the player has none set.
    if (!m_generator.translations.isEmpty()) {
        doc << QStringLiteral("\tplayer.addTranslations(") + m_generator.translations + QLatin1Char(')');
        doc << QStringLiteral("\tif (!player.languageSet) player.setLanguage(window.navigator.language);");
    }
    doc << QStringLiteral("};");
    // The YouTube player API calls a global function of exactly this name once it has loaded, so
    // it must stand outside the skin function and keep its name. Video elements without a handler
    // are skipped.
    if (m_generator.usesYouTube) {
        doc << QStringLiteral("function onYouTubeIframeAPIReady() {")
            << QStringLiteral("\tsetTimeout(function(){")
            << QStringLiteral("\t\tvar videoElements = document.querySelectorAll('.fhskin_video');")
            << QStringLiteral("\t\tfor (var i=0; i<videoElements.length; i++) {")
            << QStringLiteral("\t\t\tif (videoElements[i].fhYoutubeApiReady) {")
            << QStringLiteral("\t\t\t\tvideoElements[i].fhYoutubeApiReady();")
            << QStringLiteral("\t\t\t}")
            << QStringLiteral("\t\t}")
            << QStringLiteral("\t}, 1000);")
            << QStringLiteral("}");
    }
    return doc;
}
