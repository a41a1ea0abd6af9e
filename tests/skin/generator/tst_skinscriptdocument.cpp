// The document "skin.js": header, fixed body, embedded style sheet, keyboard
// listeners, translations and the optional blocks that depend on the tree.

#include "skingeneratortestsupport.h"

#include "skin.h"
#include "skinelementresizable.h"
#include "skinvocabulary.h"

#include <QRegularExpression>
#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

// Compares the generated script line by line with expected text, for skins that each bring out one
// optional part of the document. Some tests take the script straight from script(skin); others
// call prepared(), fill the generator's public maps or translations, and then call generate(),
// which reads them. Most expectations are cut out of the line list by a start and an end line,
// both included in the slice. Indentation is part of each compared line, so a changed tab count
// fails as surely as a changed word.
class TestSkinScriptDocument : public QObject
{
    Q_OBJECT

private slots:
    void emptySkinDocument();
    void headerFileName_data();
    void headerFileName();
    void bodyFixedLines();
    void embeddedStyle_data();
    void embeddedStyle();
    void translations();
    void markerWithoutHotspotTemplate();
    void pressedKeysOnly();
    void keyMaps();
    void templatesBeforeTheirParents();
    void expiredSkin();
};

void TestSkinScriptDocument::emptySkinDocument()
{
    const SkinSPtr skin = newSkin();
    // Without style sheet text no style element may be created, which the list of absent strings
    // below relies on.
    skin->embeddedStylesheet.clear();
    const QStringList lines = script(skin);
    QCOMPARE(lines.at(0), QStringLiteral("// Fernhollow Software - Skin"));
    QCOMPARE(lines.at(1), QStringLiteral("// Halvora 7.0.7/20014"));
    QCOMPARE(lines.at(2), QStringLiteral("// Filename: "));
    // The time differs on each run, so only its shape is checked: date, T and time to the second,
    // with nothing after it.
    QVERIFY(QRegularExpression(QStringLiteral("^// Generated \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$")).match(lines.at(3)).hasMatch());
    QCOMPARE(lines.at(4), QString());
    QCOMPARE(lines.at(5), QStringLiteral("function halvoraSkin(player,base) {"));
    QCOMPARE(lines.at(6), QStringLiteral("\tvar me=this;"));
    QCOMPARE(lines.last(), QStringLiteral("};"));
    // The tail: addSkin call, the three activation listeners, the timer call.
    const QStringList tail = lines.mid(lines.indexOf("\tme.addSkin();"));
    // Index 0 is the addSkin call, 1 to 18 are three listeners of six lines each, 19 is the timer
    // call and 20 the closing brace. The handler lines checked below therefore lie six apart, at
    // 4, 10 and 16.
    QCOMPARE(tail.size(), 1 + 18 + 1 + 1);
    QCOMPARE(tail.at(1), QStringLiteral("\tdocument.addEventListener('keyup', function(e) {"));
    QCOMPARE(tail.at(4), QStringLiteral("\t\t\tif (activeElement.classList.contains('fhskin') && activeElement.onclick) activeElement.onclick();"));
    QCOMPARE(tail.at(10), QStringLiteral("\t\t\tif (activeElement.classList.contains('fhskin') && activeElement.onmousedown) activeElement.onmousedown();"));
    QCOMPARE(tail.at(16), QStringLiteral("\t\t\tif (activeElement.classList.contains('fhskin') && activeElement.onmouseup) activeElement.onmouseup();"));
    QCOMPARE(tail.at(19), QStringLiteral("\tme.skinTimerEvent();"));
    // The addSkin function holds only what the main scope yields: nothing.
    QCOMPARE(block(lines, "\tthis.addSkin=function() {", "\t};"),
             (QStringList{"\tthis.addSkin=function() {", "\t\tvar hs='';", "\t\tthis.fhCurrentTime=new Date().getTime();", "\t};"}));
    const QString text = lines.join('\n');
    // Each string marks a block that needs something this skin lacks, such as a marker, a hotspot
    // template, translations or a text; the failure message names the string that was found.
    for (const char *absent : {"nodeMarker", "hotspotTemplates", "addSkinHotspot", "hotspotsremoved", "addTranslations",
                               "setLanguage", "createElement('style')", "onYouTubeIframeAPIReady", "document.fonts"})
        QVERIFY2(!text.contains(QLatin1StringView(absent)), absent);
    // Empty lines of the body become single tabs.
    QVERIFY(lines.contains("\t"));
}

void TestSkinScriptDocument::headerFileName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("line");
    QTest::newRow("never-saved") << "" << "// Filename: ";
    QTest::newRow("folder-dropped") << "/home/u/skins/My Skin.fhsk" << "// Filename: My Skin.fhsk";
    // The name stands in a line comment, which a line feed would end: alert(1).fhsk would then be
    // read as code on a line of its own. A blank takes its place.
    QTest::newRow("line-feed-replaced") << "/tmp/a\nalert(1).fhsk" << "// Filename: a alert(1).fhsk";
    // JavaScript counts U+2028 as a line end as well, so it is replaced just like a line feed.
    QTest::newRow("line-separator-replaced") << QStringLiteral("/tmp/a") + QChar(0x2028) + QStringLiteral("b.fhsk") << "// Filename: a b.fhsk";
}

void TestSkinScriptDocument::headerFileName()
{
    QFETCH(QString, path);
    QFETCH(QString, line);
    const SkinSPtr skin = newSkin();
    skin->filePath = path;
    const QStringList lines = script(skin);
    QCOMPARE(lines.at(2), line);
    // The first 13 characters are the fixed part of the line; finding them here shows that the
    // name above took up a single entry.
    QCOMPARE(lines.at(3).left(13), QStringLiteral("// Generated "));
}

void TestSkinScriptDocument::bodyFixedLines()
{
    const SkinSPtr skin = newSkin();
    // Four different values, so that two margins in the wrong order show up in the setMargins
    // line.
    skin->marginLeft = 1;
    skin->marginTop = 2;
    skin->marginRight = 3;
    skin->marginBottom = 4;
    // The text element brings in the document.fonts block, which a skin without elements does not
    // have.
    add(skin->root, SkinKind::Text, QStringLiteral("label"));
    const QStringList lines = script(skin);
    for (const char *line : {"\tplayer.setApiVersion(7);", "\tthis.player.skinObj=this;", "\tthis.divSkin=player.divSkin;",
                             "\tplayer.setMargins(1,2,3,4);", "\tplayer.addListener('timer', me.skinTimerEvent);",
                             "\tvar hs,el,els,elo,ela,elHorScrollFg,elHorScrollBg,elVertScrollFg,elVertScrollBg,elCornerBg;",
                             "\tplayer.addListener('languagechanged', this.languageChanged);",
                             "\tdocument.fonts.onloadingdone = () => {"})
        QVERIFY2(lines.contains(QLatin1StringView(line)), line);
    // With no timed element and no pressed key the function keeps just the VR guard and the clock,
    // in that order: in VR it returns before the time is updated.
    QCOMPARE(block(lines, "\tme.skinTimerEvent=function() {", "\t};"),
             (QStringList{"\tme.skinTimerEvent=function() {", "\t\tif (player.isInVR()) return;", "\t\tme.fhCurrentTime=new Date().getTime();", "\t};"}));
    // Without a node marker the listener only refreshes the user data; a marker adds its lines
    // after that one.
    QCOMPARE(block(lines, "\tplayer.addListener('changenode', function() {", "\t});"),
             (QStringList{"\tplayer.addListener('changenode', function() {", "\t\tme.fhUserdata=player.userdata;", "\t});"}));
    // For these two blocks just the length is fixed, first and last line included; a change of
    // wording inside them passes.
    QCOMPARE(block(lines, "\tvar parameterToTransform=function(p) {", "\t}").size(), 3);
    QCOMPARE(block(lines, "\t// auto detect base path", "\t}").size(), 16);
}

void TestSkinScriptDocument::embeddedStyle_data()
{
    QTest::addColumn<QString>("stylesheet");
    QTest::addColumn<QStringList>("expected");
    // Blank text counts as no style sheet, so not even an empty style element is created.
    QTest::newRow("white-space-only-no-style") << " \n\t " << QStringList{};
    // The CSS sits in a single-quoted JavaScript string, so its single quotes turn into escaped
    // double ones: 'red' becomes \"red\". The line feed at the end is dropped.
    QTest::newRow("plain-css") << ".a { color: 'red'; }\n" << QStringList{
        "\tvar style = document.createElement('style');", "\tstyle.type = 'text/css';",
        "\tstyle.appendChild(document.createTextNode('.a { color: \\\"red\\\"; }'));",
        "\tdocument.head.appendChild(style);"};
    // A relative URL would be resolved against the page, not the skin's folder. It gets the
    // $(skinbase) prefix, which the script replaces with basePath at run time; this needs the
    // extra step through hs that plain CSS does without.
    QTest::newRow("font-url-gets-skin-base") << "@font-face { src: url('fonts/a.woff'); }" << QStringList{
        "\tvar style = document.createElement('style');", "\tstyle.type = 'text/css';",
        "\ths='@font-face { src: url(\\\"$(skinbase)fonts\\/a.woff\\\"); }';",
        "\ths = hs.replace(/\\$\\(skinbase\\)/g,basePath);",
        "\tstyle.appendChild(document.createTextNode(hs));",
        "\tdocument.head.appendChild(style);"};
    // A font icon's code point and a stray backslash reach the browser unchanged.
    QTest::newRow("backslashes-escaped") << ".i:before { content:\"\\e900\"; } .u { content:'\\uZZ'; }" << QStringList{
        "\tvar style = document.createElement('style');", "\tstyle.type = 'text/css';",
        "\tstyle.appendChild(document.createTextNode('.i:before { content:\\\"\\\\e900\\\"; } .u { content:\\\"\\\\uZZ\\\"; }'));",
        "\tdocument.head.appendChild(style);"};
    // An HTML parser ends an inline script at this tag even inside a string. With <\/ it sees no
    // tag, while JavaScript reads \/ as a plain slash, so the CSS text stays the same.
    QTest::newRow("closing-script-tag") << "</script>" << QStringList{
        "\tvar style = document.createElement('style');", "\tstyle.type = 'text/css';",
        "\tstyle.appendChild(document.createTextNode('<\\/script>'));", "\tdocument.head.appendChild(style);"};
}

void TestSkinScriptDocument::embeddedStyle()
{
    QFETCH(QString, stylesheet);
    QFETCH(QStringList, expected);
    const SkinSPtr skin = newSkin();
    skin->embeddedStylesheet = stylesheet;
    const QStringList lines = script(skin);
    // The style block lies between the addSkin call and the first activation listener. For blank
    // CSS both positions are equal, the slice has length 0 and matches the empty list.
    const qsizetype from = lines.indexOf("\tme.addSkin();") + 1;
    const qsizetype to = lines.indexOf("\tdocument.addEventListener('keyup', function(e) {", from);
    QCOMPARE(lines.mid(from, to - from), expected);
}

void TestSkinScriptDocument::translations()
{
    const SkinSPtr skin = newSkin();
    auto generator = prepared(skin);
    // Set after prepared() and before generate(); the JSON text goes into the script unchanged,
    // where it serves as an object literal.
    generator->translations = QStringLiteral("{\"de\":{\"Hello\":\"Hallo\"}}");
    const QStringList lines = generator->generate();
    // The line ends without a semicolon; JavaScript inserts one because the next line starts with
    // if.
    const qsizetype at = lines.indexOf("\tplayer.addTranslations({\"de\":{\"Hello\":\"Hallo\"}})");
    QVERIFY(at > 0);
    // The browser's language is a fallback, used when the player has had no language set yet. It
    // follows addTranslations, so the texts are known by the time the language is chosen.
    QCOMPARE(lines.at(at + 1), QStringLiteral("\tif (!player.languageSet) player.setLanguage(window.navigator.language);"));
    // The unindented brace closes the skin function, so translations are the last thing in it.
    QCOMPARE(lines.at(at + 2), QStringLiteral("};"));
}

void TestSkinScriptDocument::markerWithoutHotspotTemplate()
{
    const SkinSPtr skin = newSkin();
    add(skin->root, SkinKind::Mark, QStringLiteral("marker"));
    const QStringList lines = script(skin);
    QVERIFY(lines.contains("\tvar nodeMarker=[];"));
    QVERIFY(lines.contains("\tvar activeNodeMarker=[];"));
    const QStringList listener = block(lines, "\tplayer.addListener('changenode', function() {", "\t});");
    // Two lines at the start, the opening one and the user data, then 43 marker lines at 2 to 44
    // and the closing line at 45.
    QCOMPARE(listener.size(), 2 + 43 + 1);
    QCOMPARE(listener.at(2), QStringLiteral("\t\tvar newMarker=[];"));
    QCOMPARE(listener.at(44), QStringLiteral("\t\tactiveNodeMarker=newMarker;"));
    // A marker alone needs no table of hotspot templates; that table depends on the templates
    // themselves.
    QVERIFY(!lines.join('\n').contains("hotspotTemplates"));
}

void TestSkinScriptDocument::pressedKeysOnly()
{
    const SkinSPtr skin = newSkin();
    auto generator = prepared(skin);
    // The generator's map is filled directly, so no element with a key is needed; both strings
    // belong to the one key 37.
    generator->keyPressedLines.insert(37, {QStringLiteral("player.changePanLog(1);"), QStringLiteral("x();")});
    const QStringList lines = generator->generate();
    // Pressing a key runs no action here, it only stores the key. The timer function then runs the
    // action on each call while the key is stored, and releasing it stores 0, which ends the
    // repetition.
    QCOMPARE(block(lines, "\tdocument.addEventListener('keydown', function(e) {", "\t});"),
             (QStringList{"\tdocument.addEventListener('keydown', function(e) {", "\t\tvar key = e.which || e.keyCode;",
                          "\t\tme.skinKeyPressed = key;", "\t});"}));
    // One of the activation listeners opens with the same line, so the key listener has to come
    // earlier in the script for the first match to find it.
    QCOMPARE(lines.mid(lines.indexOf("\tdocument.addEventListener('keyup', function(e) {"), 4),
             (QStringList{"\tdocument.addEventListener('keyup', function(e) {", "\t\tvar key = e.which || e.keyCode;",
                          "\t\tme.skinKeyPressed = 0;", "\t});"}));
    // Skips the opening line, the VR guard and the clock. The two strings share one list entry,
    // joined by a line feed, which is why x(); carries no tabs.
    QCOMPARE(block(lines, "\tme.skinTimerEvent=function() {", "\t};").mid(3, 7),
             (QStringList{"\t\tif (!player.getLockedKeyboard()) {", "\t\t\tswitch(me.skinKeyPressed) {", "\t\t\t\tcase 37:",
                          "\t\t\t\t\tplayer.changePanLog(1);\nx();", "\t\t\t\t\tbreak;", "\t\t\t}", "\t\t}"}));
}

void TestSkinScriptDocument::keyMaps()
{
    const SkinSPtr skin = newSkin();
    auto generator = prepared(skin);
    generator->keyClickLines.insert(13, {QStringLiteral("a();")});
    generator->keyDownLines.insert(13, {QStringLiteral("b();")});
    // Inserted after 13 on purpose: the expected switch has 9 first, so the order comes from the
    // key and not from the insertion.
    generator->keyDownLines.insert(9, {QStringLiteral("c();")});
    generator->keyUpLines.insert(27, {QStringLiteral("d();")});
    const QStringList lines = generator->generate();
    // Click code runs on keydown, ahead of the cases for mouse-down code. The whole switch is
    // skipped while the player's keyboard is locked.
    QCOMPARE(block(lines, "\tdocument.addEventListener('keydown', function(e) {", "\t});"),
             (QStringList{"\tdocument.addEventListener('keydown', function(e) {", "\t\tvar key = e.which || e.keyCode;",
                          "\t\tif (!player.getLockedKeyboard()) {", "\t\t\tswitch(key) {",
                          "\t\t\t\tcase 13:", "\t\t\t\t\ta();", "\t\t\t\t\tbreak;",
                          "\t\t\t\tcase 9:", "\t\t\t\t\tc();", "\t\t\t\t\tbreak;",
                          "\t\t\t\tcase 13:", "\t\t\t\t\tb();", "\t\t\t\t\tbreak;",
                          "\t\t\t}", "\t\t}", "\t});"}));
    // Only the up map feeds this switch; the click code for key 13 does not turn up a second time
    // on release.
    QCOMPARE(block(lines, "\tdocument.addEventListener('keyup', function(e) {", "\t});"),
             (QStringList{"\tdocument.addEventListener('keyup', function(e) {", "\t\tvar key = e.which || e.keyCode;",
                          "\t\tif (!player.getLockedKeyboard()) {", "\t\t\tswitch(key) {",
                          "\t\t\t\tcase 27:", "\t\t\t\t\td();", "\t\t\t\t\tbreak;", "\t\t\t}", "\t\t}", "\t});"}));
}

void TestSkinScriptDocument::templatesBeforeTheirParents()
{
    // A cloner A in the main scope holding a hotspot template B: B's scope
    // is a child of A's, and the document asks B for its code first.
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr a = add(skin->root, SkinKind::Cloner, QStringLiteral("A"));
    const SkinElementSPtr b = add(a, SkinKind::Hotspot, QStringLiteral("B"));
    auto generator = prepared(skin);
    // The list runs from parent to child, A before B, and holds template scopes only: the main
    // scope is not counted in the size of 2.
    const QList<JavaScriptSkinBase *> scopes = generator->allScopes();
    QCOMPARE(scopes.size(), 2);
    QCOMPARE(scopes.at(0)->rootElement, a);
    QCOMPARE(scopes.at(1)->rootElement, b);
    QCOMPARE(scopes.at(1)->parentScope, scopes.at(0));
    generator->generate();
    QCOMPARE(scopes.at(0)->scopeKind, 2);
    QCOMPARE(scopes.at(1)->scopeKind, 1);
}

void TestSkinScriptDocument::expiredSkin()
{
    SkinSPtr skin = newSkin();
    auto generator = prepared(skin);
    // Drops the last owner held here. The generator must not keep the skin alive itself, or
    // generate() would still return a full script; with the skin gone it returns an empty list.
    skin.reset();
    QVERIFY(generator->generate().isEmpty());
}

QTEST_GUILESS_MAIN(TestSkinScriptDocument)
#include "tst_skinscriptdocument.moc"
