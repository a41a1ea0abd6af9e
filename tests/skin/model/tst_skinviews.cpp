// Typed views of skin XML: child lists, add and remove operations, property
// keys and defaults, and the keyword accessors.

#include "hlvconfigskin.h"
#include "hlvconfigskinexternalizedsubcolor.h"
#include "hlvconfigskinsound.h"
#include "hlvconfigskinvariable.h"
#include "skin.h"
#include "skinvocabulary.h"

#include <QDomDocument>
#include <QtTest>

namespace {

// Returning the document by value keeps one tree: QDomDocument and the nodes taken from it are
// shared handles, so a change made through a view is visible in the test's doc, and the other way
// round.
QDomDocument parse(const QString &xml)
{
    QDomDocument doc;
    doc.setContent(xml);
    return doc;
}

// Names the direct child elements in document order, with duplicates kept and text or comments
// skipped. Comparing against a full list therefore checks count, order and the absence of extra
// children in one step, but nothing about their contents.
QStringList childTags(const QDomNode &node)
{
    QStringList tags;
    for (QDomElement e = node.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        tags << e.tagName();
    return tags;
}

// createElement alone leaves the node outside the tree. Appending it makes it the document
// element, which lets the callers look at the view's writes through doc.documentElement().
QDomElement newElementNode(QDomDocument &doc)
{
    QDomElement e = doc.createElement(QStringLiteral("element"));
    doc.appendChild(e);
    return e;
}

} // namespace

// The class has no fields; each test builds its own documents, so the tests do not depend on the
// order they run in. QtTest calls each private slot as a test, except that a slot ending in _data
// fills the rows for the test of the same name.
class tst_SkinViews : public QObject
{
    Q_OBJECT
private slots:
    // Constructing a root view has a side effect on the document: a skin without an elements child
    // gets one, appended after what is already there. Tests below that list the children of a skin
    // have to count it in.
    void rootCreatesElementsOnce()
    {
        QDomDocument doc = parse(QStringLiteral("<skin><width>800</width></skin>"));
        {
            // The inner scope destroys the first view before the second is built, which shows that
            // the added node belongs to the document and outlives the view. The second view must
            // then find that node and not add another.
            HlvConfigSkin view(doc.documentElement());
            QCOMPARE(childTags(doc.documentElement()), QStringList({"width", "elements"}));
            QVERIFY(view.elements());
            QCOMPARE(view.width(), 800);
        }
        HlvConfigSkin again(doc.documentElement());
        QCOMPARE(childTags(doc.documentElement()), QStringList({"width", "elements"}));
    }

    // The lists hold direct children only. The document has three localfile and two externalfile
    // nodes, but one of each sits inside e1, so the skin reports two and one, and e1 reports one
    // of each.
    void rootListsRecordsInDocumentOrder()
    {
        // The comment, the loose text and the unknown tag "other" stand between the records to
        // show that they neither end the scan nor shift the lists. The modifier, localfile and
        // externalfile after e2 still belong to e1, because e2 is closed before them.
        QDomDocument doc = parse(QStringLiteral(
            "<skin><localfile><filename>a.js</filename></localfile><!-- note -->text"
            "<sound><id>s1</id></sound><other/><localfile><filename>b.js</filename></localfile>"
            "<variable><name>v</name></variable><externalfile/><externalizedcolor><subcolor/><subcolor/></externalizedcolor>"
            "<elements><element><id>e1</id><action/><logicblock><expression><condition/></expression></logicblock>"
            "<element><id>e2</id></element><modifier/><localfile/><externalfile/></element></elements></skin>"));
        HlvConfigSkin view(doc.documentElement());
        QCOMPARE(view.localFiles().size(), 2);
        QCOMPARE(view.localFiles()[0]->fileName(), QStringLiteral("a.js"));
        QCOMPARE(view.localFiles()[1]->fileName(), QStringLiteral("b.js"));
        QCOMPARE(view.sounds().size(), 1);
        QCOMPARE(view.variables().size(), 1);
        QCOMPARE(view.externalFiles().size(), 1);
        QCOMPARE(view.externalizedColors().size(), 1);
        QCOMPARE(view.externalizedColors()[0]->subColors().size(), 2);
        // The elements node is itself an HlvConfigSkinElement, used as the container of the top
        // level. Only e1 is its child; e2 is reached through e1, so walking the whole tree needs
        // recursion.
        const HlvConfigSkinElement *root = view.elements();
        QCOMPARE(root->elements().size(), 1);
        const HlvConfigSkinElement *e1 = root->elements()[0];
        QCOMPARE(e1->id(), QStringLiteral("e1"));
        QCOMPARE(e1->elements().size(), 1);
        QCOMPARE(e1->elements()[0]->id(), QStringLiteral("e2"));
        QCOMPARE(e1->actions().size(), 1);
        QCOMPARE(e1->modifiers().size(), 1);
        QCOMPARE(e1->logicBlocks().size(), 1);
        QCOMPARE(e1->logicBlocks()[0]->expressions().size(), 1);
        QCOMPARE(e1->logicBlocks()[0]->expressions()[0]->conditions().size(), 1);
        QCOMPARE(e1->localFiles().size(), 1);
        QCOMPARE(e1->externalFiles().size(), 1);
    }

    void addAppendsAfterFoundChildren()
    {
        QDomDocument doc = parse(QStringLiteral("<skin><sound><id>old</id></sound></skin>"));
        HlvConfigSkin view(doc.documentElement());
        HlvConfigSkinSound *sound = view.addSound();
        sound->setId(QStringLiteral("new"));
        // A sound gets the view as its parent, whereas an element added below has none although
        // its node is in the document. Code must not use parent() to find out where an element
        // sits.
        QCOMPARE(sound->parent(), &view);
        QCOMPARE(view.sounds().size(), 2);
        QCOMPARE(view.sounds()[1], sound);
        // The constructor has already appended elements after the old sound, so the order is now
        // sound, elements, sound. The last child is the new node, and the id set through the
        // returned object must have been written into it.
        QCOMPARE(doc.documentElement().lastChildElement().tagName(), QStringLiteral("sound"));
        QCOMPARE(doc.documentElement().lastChildElement().firstChildElement(QStringLiteral("id")).text(), QStringLiteral("new"));

        HlvConfigSkinElement *element = view.elements()->addElement();
        QVERIFY(!element->parent());
        HlvConfigSkinElementAction *action = element->addAction();
        // Filter expressions and the expressions of a logic block share one class, and only the
        // tag name tells them apart in the document. That is why the tag is checked here as well
        // as the list.
        HlvConfigSkinElementLogicExpression *filter = action->addFilterExpression();
        filter->addCondition()->setCompareValue(QStringLiteral("5"));
        QCOMPARE(filter->node().toElement().tagName(), QStringLiteral("filterexpression"));
        QCOMPARE(action->filterExpressions().size(), 1);
        HlvConfigSkinElementLogic *block = element->addLogicBlock();
        block->addExpression()->setNewValue(QStringLiteral("1/2"));
        QCOMPARE(childTags(element->node()), QStringList({"action", "logicblock"}));

        // A fresh view over the same document sees what the adds wrote.
        HlvConfigSkin reread(doc.documentElement());
        // value(0) gives a null pointer on an empty list where an index would be out of range, so
        // a missing element is reported by the check below instead of ending the run in a crash.
        const HlvConfigSkinElement *e = reread.elements()->elements().value(0);
        QVERIFY(e);
        QCOMPARE(e->actions()[0]->filterExpressions()[0]->conditions()[0]->compareValue(), QStringLiteral("5"));
        QCOMPARE(e->logicBlocks()[0]->expressions()[0]->newValue(), QStringLiteral("1/2"));
    }

    // The child lists are a snapshot taken when the view is built. A node added directly to the
    // document stays out of them, here one action instead of two, until reload() is called.
    void reloadSeesDocumentChanges()
    {
        QDomDocument doc = parse(QStringLiteral("<element><action/></element>"));
        HlvConfigSkinElement view(doc.documentElement());
        doc.documentElement().appendChild(doc.createElement(QStringLiteral("action")));
        QCOMPARE(view.actions().size(), 1);
        view.reload();
        QCOMPARE(view.actions().size(), 2);
    }

    void removeAllSounds()
    {
        // With the elements child from the constructor and the extra node below, the order before
        // removal is sound, width, sound, elements, sound. Taking out the two listed sounds leaves
        // width, elements, sound, so neighbours in between must survive.
        QDomDocument doc = parse(QStringLiteral("<skin><sound><id>a</id></sound><width>9</width><sound><id>b</id></sound></skin>"));
        HlvConfigSkin view(doc.documentElement());
        // Added behind the view's back: not listed, so not removed.
        QDomElement unlisted = doc.createElement(QStringLiteral("sound"));
        doc.documentElement().appendChild(unlisted);
        view.removeAllSounds();
        QVERIFY(view.sounds().isEmpty());
        QCOMPARE(childTags(doc.documentElement()), QStringList({"width", "elements", "sound"}));
        // The whole document is compared as text, so a second call on an empty list must change
        // nothing at all, not even the sound that the view does not know.
        const QString before = doc.toString();
        view.removeAllSounds();
        QCOMPARE(doc.toString(), before);
    }

    // Each call may only touch its own kind of node: grid and the elements child remain after all
    // four.
    void removeAllOtherLists()
    {
        QDomDocument doc = parse(QStringLiteral(
            "<skin><variable/><externalfile/><localfile/><externalizedcolor/><grid>2</grid></skin>"));
        HlvConfigSkin view(doc.documentElement());
        view.removeAllVariables();
        view.removeAllExternalFiles();
        view.removeAllLocalFiles();
        view.removeAllExternalizedColors();
        QCOMPARE(childTags(doc.documentElement()), QStringList({"grid", "elements"}));
        // A cleared list must still accept new entries. The count of 1 shows that the removed
        // variable does not come back.
        view.addVariable()->setName(QStringLiteral("v"));
        QCOMPARE(view.variables().size(), 1);
    }

    // A variable exposes at most one logic block, even when the document holds several.
    void variableLogicBlock()
    {
        QDomDocument doc = parse(QStringLiteral(
            "<variable><logicblock><transitiontime>1</transitiontime></logicblock>"
            "<logicblock><transitiontime>2</transitiontime></logicblock></variable>"));
        HlvConfigSkinVariable view(doc.documentElement());
        QVERIFY(view.logicBlock());
        QCOMPARE(view.logicBlock()->transitionTime(), 2); // the last one counts
        // Only the block the view points to is removed. The other stays in the document, and the
        // view then reports no block instead of falling back to it, so an empty logicBlock() does
        // not prove that the document has none.
        view.removeLogicBlock();
        QVERIFY(!view.logicBlock());
        QCOMPARE(childTags(doc.documentElement()), QStringList({"logicblock"}));

        QDomDocument plain = parse(QStringLiteral("<variable><name>x</name></variable>"));
        HlvConfigSkinVariable without(plain.documentElement());
        const QString before = plain.toString();
        // Removing a block that does not exist must leave the document text unchanged.
        without.removeLogicBlock();
        QCOMPARE(plain.toString(), before);
        HlvConfigSkinElementLogic *added = without.addLogicBlock();
        QCOMPARE(without.logicBlock(), added);
        QCOMPARE(added->parent(), &without);
        QCOMPARE(childTags(plain.documentElement()), QStringList({"name", "logicblock"}));
    }

    // A missing stylesheet and a cleared one are different states: the first reads as the default,
    // the second as empty.
    void embeddedStylesheet()
    {
        QDomDocument doc = parse(QStringLiteral("<skin/>"));
        HlvConfigSkin view(doc.documentElement());
        QCOMPARE(view.embeddedStylesheet(), Skin::defaultStylesheet());
        // Setting an empty value while the key is absent writes nothing, so the default still
        // applies. Once "p {}" has been stored, the same call has to be remembered as a real
        // choice, and the getter returns empty text.
        view.setEmbeddedStylesheet(QString());
        QCOMPARE(view.embeddedStylesheet(), Skin::defaultStylesheet());
        QVERIFY(doc.documentElement().firstChildElement(QStringLiteral("embeddedstylesheet")).isNull());
        view.setEmbeddedStylesheet(QStringLiteral("p {}"));
        view.setEmbeddedStylesheet(QString());
        QCOMPARE(view.embeddedStylesheet(), QString());
        QCOMPARE(view.version(), 0);
    }

    // Each view here sits on an empty node, so every value comes from the getter's fallback and
    // not from the XML. The fallback depends on the class: a skin is 640 wide, while an element's
    // width falls back to 0.
    void rootDefaults()
    {
        QDomDocument doc = parse(QStringLiteral("<skin/>"));
        HlvConfigSkin skin(doc.documentElement());
        QCOMPARE(skin.width(), 640);
        QCOMPARE(skin.height(), 480);
        QCOMPARE(skin.grid(), 1);
        QDomDocument s = parse(QStringLiteral("<sound/>"));
        HlvConfigSkinSound sound(s.documentElement());
        QCOMPARE(sound.loop(), 1);
        QCOMPARE(sound.frame(), 3000);
        QCOMPARE(sound.level(), 1.0);
        QDomDocument m = parse(QStringLiteral("<modifier/>"));
        HlvConfigSkinElementModifier modifier(m.documentElement());
        QCOMPARE(modifier.factor(), 1.0f);
        QDomDocument a = parse(QStringLiteral("<action/>"));
        HlvConfigSkinElementAction action(a.documentElement());
        QCOMPARE(action.actionTransitionTime(), -1);
        QDomDocument c = parse(QStringLiteral("<subcolor/>"));
        HlvConfigSkinExternalizedSubColor sub(c.documentElement());
        QCOMPARE(sub.color(), QColor(255, 255, 255));
        QDomDocument l = parse(QStringLiteral("<logicblock/>"));
        HlvConfigSkinElementLogic logic(l.documentElement());
        QCOMPARE(logic.transitionTime(), 1000);
    }

    // The first column is the property name as the meta-object knows it, with its capitals. The
    // expected value must have the exact type of the property, since the test compares types too:
    // alpha is a float, but floorplanOverlayAlpha is a double.
    void elementDefaults_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("visible") << QByteArray("visible") << QVariant(true);
        QTest::newRow("alpha") << QByteArray("alpha") << QVariant(1.0f);
        QTest::newRow("scalex") << QByteArray("scaleX") << QVariant(1.0f);
        QTest::newRow("scaley") << QByteArray("scaleY") << QVariant(1.0f);
        QTest::newRow("center") << QByteArray("center") << QVariant(4);
        QTest::newRow("quality") << QByteArray("quality") << QVariant(90);
        QTest::newRow("zindex") << QByteArray("zIndex") << QVariant(-10000);
        QTest::newRow("fontsize") << QByteArray("fontSize") << QVariant(14);
        QTest::newRow("timeout") << QByteArray("timeout") << QVariant(5000);
        QTest::newRow("radarsize") << QByteArray("radarSize") << QVariant(250);
        QTest::newRow("distortdistance") << QByteArray("distortDistance") << QVariant(500.0f);
        QTest::newRow("mapinitzoom") << QByteArray("mapInitZoom") << QVariant(-1);
        QTest::newRow("keycode") << QByteArray("keyCode") << QVariant(-1);
        QTest::newRow("tabindex") << QByteArray("tabIndex") << QVariant(-1);
        QTest::newRow("width-view-default-0") << QByteArray("width") << QVariant(0.0f);
        QTest::newRow("paddinglr") << QByteArray("paddingLR") << QVariant(1);
        QTest::newRow("innersizeauto") << QByteArray("innerSizeAuto") << QVariant(true);
        QTest::newRow("textcolor-black") << QByteArray("textColor") << QVariant(QColor(0, 0, 0));
        QTest::newRow("playback-15") << QByteArray("playbackProgressColor") << QVariant(QColor(15, 15, 15));
        QTest::newRow("scrollbar-light-grey") << QByteArray("scrollbarForeground") << QVariant(QColor(192, 192, 192));
        // Black with alpha 0 is a valid colour and differs both from the opaque black of textColor
        // and from the invalid colour of highlightColor in the next row.
        QTest::newRow("lottie-background") << QByteArray("lottieBackground") << QVariant(QColor(0, 0, 0, 0));
        QTest::newRow("highlight-invalid") << QByteArray("highlightColor") << QVariant(QColor());
        QTest::newRow("timestamp-epoch") << QByteArray("timestamp") << QVariant(QDateTime::fromMSecsSinceEpoch(0));
        QTest::newRow("cloner-repeat-0") << QByteArray("clonerRepeat") << QVariant(0.0f);
        QTest::newRow("externalenlarge-false") << QByteArray("externalEnlarge") << QVariant(false);
        QTest::newRow("nodeimagefov-0") << QByteArray("nodeImageFov") << QVariant(0.0f);
        QTest::newRow("mapmaxzoom") << QByteArray("mapMaxZoom") << QVariant(1);
        QTest::newRow("overlay-alpha") << QByteArray("floorplanOverlayAlpha") << QVariant(1.0);
        QTest::newRow("pdfstartpage") << QByteArray("pdfStartPage") << QVariant(1);
        QTest::newRow("id-empty") << QByteArray("id") << QVariant(QString());
        QTest::newRow("clonertitles-empty") << QByteArray("clonerTableContent") << QVariant(QStringList());
        QTest::newRow("codeprops-empty") << QByteArray("codeProps") << QVariant(QVariantMap());
    }
    void elementDefaults()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, expected);
        QDomDocument doc;
        HlvConfigSkinElement view(newElementNode(doc));
        const QVariant actual = view.property(property.constData());
        // property() returns an invalid QVariant for an unknown name, so a renamed or mistyped
        // property fails here with its name in the message.
        QVERIFY2(actual.isValid(), property.constData());
        // QVariant compares numbers across types, so an int 1 equals a double 1.0. Without this
        // line a property that changed its type would still pass.
        QCOMPARE(actual.metaType(), expected.metaType());
        QCOMPARE(actual, expected);
        // Reading a default must not store it, or merely looking at an element would fill the
        // document with keys.
        QVERIFY(!doc.documentElement().hasChildNodes());
    }

    // Tag names cannot be derived from property names by one rule. Many are the name in lower
    // case, but radarSize and videoControls keep their capital, imageNormal is stored as image,
    // and the two source file properties lose the word File.
    void elementKeys_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("radarsize-keeps-capital") << QByteArray("radarSize") << QVariant(300) << QStringLiteral("radarSize") << QStringLiteral("300");
        QTest::newRow("videocontrols-keeps-capital") << QByteArray("videoControls") << QVariant(true) << QStringLiteral("videoControls") << QStringLiteral("1");
        QTest::newRow("imagenormal-is-image") << QByteArray("imageNormal") << QVariant(QStringLiteral("a.png")) << QStringLiteral("image") << QStringLiteral("a.png");
        QTest::newRow("normal-source") << QByteArray("imageNormalSourceFile") << QVariant(QStringLiteral("/x")) << QStringLiteral("imagenormalsource") << QStringLiteral("/x");
        QTest::newRow("active-source") << QByteArray("imageActiveSourceFile") << QVariant(QStringLiteral("/y")) << QStringLiteral("imageactivesource") << QStringLiteral("/y");
        // The plain key belongs to the integer Legacy property, and the float property writes to a
        // key ending in v7. Swapping the two would make old and new sizes overwrite each other.
        QTest::newRow("inner-legacy") << QByteArray("innerWidthLegacy") << QVariant(12) << QStringLiteral("innerwidth") << QStringLiteral("12");
        QTest::newRow("inner-v7") << QByteArray("innerHeight") << QVariant(12.5f) << QStringLiteral("innerheightv7") << QStringLiteral("12.5");
        QTest::newRow("xposcss-lower") << QByteArray("xPosCSS") << QVariant(QStringLiteral("10vw")) << QStringLiteral("xposcss") << QStringLiteral("10vw");
        QTest::newRow("disable3d-lower") << QByteArray("disable3D") << QVariant(true) << QStringLiteral("disable3d") << QStringLiteral("1");
        // General number format switches to an exponent below 0.0001, so 0.000012 is stored as
        // 1.2e-05 and the reader has to accept that form.
        QTest::newRow("float-general-format") << QByteArray("x") << QVariant(0.000012f) << QStringLiteral("x") << QStringLiteral("1.2e-05");
        // Alpha follows the hex colour after a comma as a decimal number, here 128. The next row
        // shows that an alpha of 0 is written as well.
        QTest::newRow("color-alpha-suffix") << QByteArray("borderColor") << QVariant(QColor(255, 0, 0, 128)) << QStringLiteral("bordercolor") << QStringLiteral("#ff0000,128");
        QTest::newRow("lottie-default-alpha-0") << QByteArray("lottieBackground") << QVariant(QColor(0, 0, 0, 0)) << QStringLiteral("lottiebackground") << QStringLiteral("#000000,0");
        // An invalid colour is stored as the word none, so the key exists even though the value
        // equals the default.
        QTest::newRow("highlight-invalid-none") << QByteArray("highlightColor") << QVariant(QColor()) << QStringLiteral("highlightcolor") << QStringLiteral("none");
    }
    void elementKeys()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QDomDocument doc;
        HlvConfigSkinElement view(newElementNode(doc));
        // setProperty() returns true only for a declared property. For an unknown name it would
        // add a dynamic one and return false, and the later read would then succeed without
        // touching the XML.
        QVERIFY(view.setProperty(property.constData(), value));
        // One setter call must create exactly one child. Reading the value back at the end checks
        // that getter and setter agree on both key and text format.
        QCOMPARE(childTags(doc.documentElement()), QStringList({key}));
        QCOMPARE(doc.documentElement().firstChildElement().text(), text);
        QCOMPARE(view.property(property.constData()), value);
    }

    // Keys are matched with their case. The lower-case spellings are ignored, so radarSize stays
    // at 250 instead of 99 and videoControls stays false.
    void lowerCaseRadarSizeIsNotRead()
    {
        QDomDocument doc = parse(QStringLiteral("<element><radarsize>99</radarsize><videocontrols>1</videocontrols></element>"));
        HlvConfigSkinElement view(doc.documentElement());
        QCOMPARE(view.radarSize(), 250);
        QVERIFY(!view.videoControls());
    }

    // Text that is not a number and text that is empty are treated differently. The defaults, 90
    // for quality and 1.0 for alpha, make it visible that bad text gives 0 and does not fall back.
    void valueEdgeCases()
    {
        QDomDocument doc = parse(QStringLiteral(
            "<element><quality>abc</quality><alpha>x</alpha><fontsize></fontsize>"
            "<highlightcolor></highlightcolor><bordercolor>none</bordercolor><text></text></element>"));
        HlvConfigSkinElement view(doc.documentElement());
        QCOMPARE(view.quality(), 0);       // not a number: 0, not the default
        QCOMPARE(view.alpha(), 0.0f);
        QCOMPARE(view.fontSize(), 14);     // empty: the default
        // This colour is also invalid by default, so the line shows only that an empty key does
        // not turn into some valid colour. The word none in bordercolor is the same form the
        // setter writes.
        QVERIFY(!view.highlightColor().isValid());
        QVERIFY(!view.borderColor().isValid());
        QCOMPARE(view.text(), QString());
    }

    // A string list is stored as one clonertitles node per entry. The setter drops the old nodes a
    // and b wherever they stand and appends the new ones, so id moves to the front.
    void stringListReplacesAll()
    {
        QDomDocument doc = parse(QStringLiteral(
            "<element><clonertitles>a</clonertitles><id>c</id><clonertitles>b</clonertitles></element>"));
        HlvConfigSkinElement view(doc.documentElement());
        view.setClonerTableContent({QStringLiteral("x"), QString(), QStringLiteral("z")});
        QCOMPARE(childTags(doc.documentElement()), QStringList({"id", "clonertitles", "clonertitles", "clonertitles"}));
        // The empty middle entry keeps a node of its own and is read back. Skipping it would move
        // z from position 2 to 1.
        QCOMPARE(view.clonerTableContent(), QStringList({QStringLiteral("x"), QString(), QStringLiteral("z")}));
    }

    void metaObjectHasAllElementProperties()
    {
        const QMetaObject &meta = HlvConfigSkinElement::staticMetaObject;
        // Subtracting the offset leaves out inherited properties, so the number covers only what
        // the class itself declares. Adding or removing a property means changing the count here.
        QCOMPARE(meta.propertyCount() - meta.propertyOffset(), 185);
        QCOMPARE(HlvConfigSkin::staticMetaObject.propertyCount() - HlvConfigSkin::staticMetaObject.propertyOffset(), 11);
    }

    // The accessors turn keywords into numbers. A missing key and an unknown word both give 0, and
    // ease also maps to 0, so a result of 0 does not reveal which of these was in the document.
    void keywordAccessors_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<int>("actionType");
        QTest::addColumn<int>("timing");
        QTest::newRow("missing-keys") << QStringLiteral("<x/>") << 0 << 0;
        // Both the misspelled and the correct word must give 13, so files containing either one
        // keep working.
        QTest::newRow("misspelled-toggle") << QStringLiteral("<x><type>tooglefullscreen</type><transitiontimingfunction>easein</transitiontimingfunction></x>") << 13 << 2;
        QTest::newRow("correct-toggle") << QStringLiteral("<x><type>togglefullscreen</type><transitiontimingfunction>ease</transitiontimingfunction></x>") << 13 << 0;
        QTest::newRow("unknown-words") << QStringLiteral("<x><type>jump</type><transitiontimingfunction>bounce</transitiontimingfunction></x>") << 0 << 0;
        QTest::newRow("old-modifier") << QStringLiteral("<x><type>rotatepan</type></x>") << 1000 << 0;
    }
    void keywordAccessors()
    {
        QFETCH(QString, xml);
        QFETCH(int, actionType);
        QFETCH(int, timing);
        QDomDocument doc = parse(xml);
        // Two views share one node and each reads its own key: the action uses type, the logic
        // block uses transitiontimingfunction. The tag x shows that neither constructor insists on
        // a particular tag name.
        HlvConfigSkinElementAction action(doc.documentElement());
        HlvConfigSkinElementLogic logic(doc.documentElement());
        QCOMPARE(action.actionType(), actionType);
        QCOMPARE(logic.transitionTimingFunction(), timing);
    }
};

// The guiless main creates a QCoreApplication, which is enough because the tests use colours and
// XML but no windows. The moc include after it is needed since the Q_OBJECT class is declared in a
// source file.
QTEST_GUILESS_MAIN(tst_SkinViews)
#include "tst_skinviews.moc"
