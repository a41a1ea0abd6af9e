// The view tree of a node: which elements building the views adds, who owns
// which view, and the add, find and remove operations of repeated children.

#include "domfixture.h"
#include "fhenumtables.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigpanoramaaltfile.h"
#include "hlvconfigpanoramapolyhotspot.h"
#include "hlvconfigpanoramaposition.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramacustomproperty.h"
#include "hlvconfigpanoramacustompropsvalues.h"
#include "hlvconfigpanoramacustompropvalue.h"
#include "hlvconfigpanoramafloorplancoordinates.h"
#include "hlvconfigpanoramahotspotitem.h"
#include "hlvconfigpanoramahotspots.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramalensflareitem.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputitem.h"
#include "hlvconfigpanoramapatch.h"
#include "hlvconfigpanoramapatchitem.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramasound.h"
#include "hlvconfigpanoramasounditem.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"

#include <QDomDocument>
#include <QFile>
#include <QPointer>
#include <QtTest>

#include <memory>

namespace {

// Skin variable keywords as the skin library registers them.
QString testSkinKeyword(SkinKeywordTable table, int value)
{
    // The position in each list is the number the configuration classes pass in. With
    // SkinVariableType, 1 gives "number", while the property type table gives "hotspot" for the
    // same 1. These two results are what the "addCustomProperty" row expects.
    static const QStringList propertyTypes{"userdata", "hotspot", "animation", "none"};
    static const QStringList valueTypes{"text", "number", "boolean", "hotspot"};
    const QStringList &t = table == SkinKeywordTable::SkinVariableType ? valueTypes : propertyTypes;
    // QStringList::value() returns an empty string for an index outside the list, so an unknown
    // number yields no keyword instead of a crash.
    return table == SkinKeywordTable::VideoHotspotTemplateId ? QString() : t.value(value);
}

// Holds the document together with its root element, so that the views built over the root and the
// text taken later refer to the same tree. text() adds no white space, which makes two snapshots
// comparable directly.
struct Doc
{
    QDomDocument doc;
    QDomElement root;
    QString text() const { return doc.toString(-1); }
};

// Malformed input gives a warning and a null root, not a failed test. A test that depends on its
// fixture has to check the root or a value from it.
std::unique_ptr<Doc> parse(const QString &xml)
{
    auto d = std::make_unique<Doc>();
    if (!d->doc.setContent(xml))
        qWarning("fixture is not well-formed: %s", qPrintable(xml));
    d->root = d->doc.documentElement();
    return d;
}

std::unique_ptr<Doc> fixture(const QString &name)
{
    QFile f(QStringLiteral(HALVORA_TEST_DATA "/config/nodeviews/") + name);
    // A file that cannot be opened ends up as an empty document with a null root, the same result
    // as malformed XML. The caller needs to check for only one kind of failure.
    if (!f.open(QIODevice::ReadOnly))
        return parse(QString());
    return parse(QString::fromUtf8(f.readAll()));
}

using DomFixture::compact;
using DomFixture::countChildren;

// The ids "a" and "b" let a test recognise which hotspot a view belongs to after the list has
// changed.
const QString twoHotspots = QStringLiteral("<panorama><hotspots><hotspot><id>a</id></hotspot>"
                                           "<hotspot><id>b</id></hotspot></hotspots></panorama>");

} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase() before all
// others. A slot ending in _data supplies the rows for the slot of the same name, which then runs
// once for each row.
class TstHlvConfigPanorama : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void emptyPanoramaGrowsFixedChildren();
    void completeTreeIsLeftAsItIs();
    void fixedChildren_data();
    void fixedChildren();
    void collectedViewsHaveNoParent();
    void outputListKeepsDocumentOrder();
    void menuLinkMigrationRunsOnce();

    void addOperations_data();
    void addOperations();
    void hotspotsAreRenumbered();
    void removeOperations_data();
    void removeOperations();
    void removeAllKeepsViews_data();
    void removeAllKeepsViews();
    void backgroundSound();
    void backgroundSoundWrapsLastElement();

    void finders();
    void animationByTitleCreatesOnce();
    void reloadRebuildsFixedChildrenOnly();
    void viewOverNothing();
};

void TstHlvConfigPanorama::initTestCase()
{
    // The keyword tables and the skin provider are global, and later tests rely on them when types
    // are written as words, as in addClip() and addCustomProperty(). They have to be in place
    // before any view writes such a value.
    initEnumTables();
    SkinKeywordProvider provider;
    provider.keyword = &testSkinKeyword;
    setSkinKeywordProvider(provider);
}

void TstHlvConfigPanorama::emptyPanoramaGrowsFixedChildren()
{
    auto d = parse(QStringLiteral("<panorama/>"));
    HlvConfigPanorama node(d->root);
    // The text fixes the order in which the children are created as well as their names. A change
    // in the order of construction would alter what is saved for every new node, and it shows up
    // here.
    QCOMPARE(compact(d->root),
             QStringLiteral("<panorama>"
                            "<projectsettings><userdata><customprops/></userdata></projectsettings>"
                            "<input><patch/></input>"
                            "<viewingparameter><pan/><tilt/><fov/><flyinstart/></viewingparameter>"
                            "<userdata><customprops/></userdata>"
                            "<floorplans/><hotspots/><output/><streetview/><streetviewproject/>"
                            "<fhcloudproject/><sounds/>"
                            "</panorama>"));
    QCOMPARE(node.hotspotCount(), 0);
    QVERIFY(node.animations().isEmpty() && node.clips().isEmpty() && node.customProperties().isEmpty());
    // existingBackgroundSound() only looks. Calling backgroundSound() here would create the
    // element and spoil the comparison of the grown text below.
    QVERIFY(!node.projectSettings()->existingBackgroundSound());

    // Building again over the grown element adds nothing.
    const QString grown = d->text();
    // The first view is still alive at this point, so two views work on one element. The second
    // must find every fixed child already there and reuse its element.
    HlvConfigPanorama again(d->root);
    QCOMPARE(d->text(), grown);
}

void TstHlvConfigPanorama::completeTreeIsLeftAsItIs()
{
    auto d = fixture(QStringLiteral("complete-tree.xml"));
    QVERIFY(!d->root.isNull());
    // The snapshot is taken before any view exists. Merely opening a complete node must not change
    // its text, otherwise loading a project would modify it.
    const QString before = d->text();
    HlvConfigPanorama node(d->root);
    QCOMPARE(d->text(), before);

    // Every list found its items.
    QCOMPARE(node.id(), QStringLiteral("node1"));
    QCOMPARE(node.hotspotCount(), 1);
    QCOMPARE(node.hotspot(0)->id(), QStringLiteral("hs-door"));
    // The counts and values from here on reach into nested lists, so each line also proves that
    // the view above it was built over the right element.
    QCOMPARE(node.hotspot(0)->polygon()->vertexCount(), 1);
    QCOMPARE(node.hotspot(0)->customProps()->values().size(), 1);
    QCOMPARE(node.sounds()->soundItems().size(), 1);
    QCOMPARE(node.sounds()->soundItems().at(0)->altFileName(0), QStringLiteral("a.ogg"));
    QCOMPARE(node.sounds()->soundItems().at(0)->urlSafeAltFileName(0), QStringLiteral("a_1.ogg"));
    QCOMPARE(node.sounds()->lensflares().size(), 1);
    QCOMPARE(node.input()->altVideoFileName(0), QStringLiteral("v.webm"));
    QCOMPARE(node.input()->patch()->patchItems().size(), 1);
    QCOMPARE(node.userdata()->title(), QStringLiteral("Hall"));
    QCOMPARE(node.userdata()->floorplanCoordinatesList().size(), 1);
    // 120 comes from the fixture. A view that missed its element would report the default, which
    // viewOverNothing() shows to be 140.
    QCOMPARE(node.viewingparameter()->fov()->maximum(), 120.0);
    QCOMPARE(node.projectSettings()->existingBackgroundSound()->id(), QStringLiteral("_background"));
    QCOMPARE(node.output()->items().size(), 3);
    QCOMPARE(node.animations().size(), 1);
    QCOMPARE(node.clips().size(), 1);
    QCOMPARE(node.clips().at(0)->keyframes().size(), 1);
    QCOMPARE(node.customProperties().size(), 1);
}

void TstHlvConfigPanorama::fixedChildren_data()
{
    // A path is a chain of object names, for example "projectsettings/userdata/customprops" for
    // three steps down. The same string serves as the row's name, so a failure tells which view is
    // wrong.
    QTest::addColumn<QString>("path");        // object names from the node view down
    QTest::addColumn<QString>("className");
    auto add = [](const char *path, const char *cls) { QTest::newRow(path) << QString(path) << QString(cls); };
    add("projectsettings", "HlvConfigPanoramaProjectSettings");
    add("projectsettings/userdata", "HlvConfigPanoramaUserdata");
    add("projectsettings/userdata/customprops", "HlvConfigPanoramaCustomPropsValues");
    add("input", "HlvConfigPanoramaInput");
    add("input/patch", "HlvConfigPanoramaPatch");
    add("viewingparameter", "HlvConfigPanoramaViewingparameter");
    add("viewingparameter/pan", "HlvConfigMinMaxDefault");
    add("viewingparameter/tilt", "HlvConfigMinMaxDefault");
    add("viewingparameter/fov", "HlvConfigFovMinMaxDefault");
    add("viewingparameter/flyinstart", "HlvConfigPanoramaPositionFlyIn");
    add("userdata", "HlvConfigPanoramaUserdata");
    add("userdata/customprops", "HlvConfigPanoramaCustomPropsValues");
    add("floorplans", "HlvConfigPanoramaFloorplans");
    add("hotspots", "HlvConfigPanoramaHotspots");
    // Hotspots are named by position, not by tag, so "hs0" is the first hotspot and the steps
    // below it are that hotspot's own fixed children.
    add("hotspots/hs0", "HlvConfigPanoramaHotspotItem");
    add("hotspots/hs0/position", "HlvConfigPanoramaPosition");
    add("hotspots/hs0/next", "HlvConfigPanoramaPosition");
    add("hotspots/hs0/customprops", "HlvConfigPanoramaCustomPropsValues");
    add("hotspots/hs0/polygon", "HlvConfigPanoramaPolyHotspot");
    add("output", "HlvConfigPanoramaOutput");
    add("streetview", "HlvConfigPanoramaStreetview");
    add("streetviewproject", "HlvConfigPanoramaStreetviewProject");
    add("fhcloudproject", "HlvConfigPanoramaFhcloudProject");
    add("sounds", "HlvConfigPanoramaSound");
}

void TstHlvConfigPanorama::fixedChildren()
{
    QFETCH(QString, path);
    QFETCH(QString, className);
    // Only the hotspot is given, because a repeated child is not created by itself. All the other
    // elements on the paths are added while the view is built.
    auto d = parse(QStringLiteral("<panorama><hotspots><hotspot/></hotspots></panorama>"));
    HlvConfigPanorama node(d->root);
    QObject *view = &node;
    for (const QString &name : path.split(QLatin1Char('/'))) {
        // The search must stay on one level because names repeat. "userdata" exists below the node
        // and below "projectsettings", and a recursive search could return the wrong one.
        view = view->findChild<QObject *>(name, Qt::FindDirectChildrenOnly);
        QVERIFY2(view, qPrintable(name));
    }
    QCOMPARE(QString::fromLatin1(view->metaObject()->className()), className);
    // A fixed child wraps the element of its tag, directly below its parent's element.
    auto *config = qobject_cast<FhConfigNode *>(view);
    auto *parent = qobject_cast<FhConfigNode *>(view->parent());
    QVERIFY(config && parent);
    // Comparing two QDomNode objects asks whether they are the same node, not whether they have
    // equal content. This proves that the child view sits on the element directly inside its
    // parent's element.
    QCOMPARE(config->node().parentNode(), parent->node());
    // The last path step is both the object name and the tag for every fixed child. "hs0" is left
    // out because its element is called "hotspot".
    if (!path.endsWith(QLatin1String("hs0")))
        QCOMPARE(config->node().nodeName(), path.section(QLatin1Char('/'), -1));
}

void TstHlvConfigPanorama::collectedViewsHaveNoParent()
{
    auto d = fixture(QStringLiteral("complete-tree.xml"));
    HlvConfigPanorama node(d->root);
    // Views collected from the document while building have no QObject parent, whereas those
    // created by the add methods get their owner as parent, see addOperations(). Code that looks
    // for list items with findChild() would miss the collected ones.
    QVERIFY(!node.animations().at(0)->parent());
    QVERIFY(!node.clips().at(0)->parent());
    QVERIFY(!node.customProperties().at(0)->parent());
    QVERIFY(!node.sounds()->soundItems().at(0)->parent());
    QVERIFY(!node.sounds()->lensflares().at(0)->parent());
    QVERIFY(!node.input()->patch()->patchItems().at(0)->parent());
    QVERIFY(!node.input()->altVideos().at(0)->parent());
    QVERIFY(!node.userdata()->floorplanCoordinatesList().at(0)->parent());
    QVERIFY(node.sounds()->soundItems().at(0)->objectName().isEmpty());
    // The background sound has neither parent nor name; hotspots are the exception.
    QVERIFY(!node.projectSettings()->existingBackgroundSound()->parent());
    QVERIFY(node.projectSettings()->existingBackgroundSound()->objectName().isEmpty());
    // Hotspots do have the hotspots view as parent and a name, which is what lets fixedChildren()
    // reach "hotspots/hs0" by name.
    QCOMPARE(node.hotspot(0)->parent(), node.hotspots());
    QCOMPARE(node.hotspot(0)->objectName(), QStringLiteral("hs0"));
}

void TstHlvConfigPanorama::outputListKeepsDocumentOrder()
{
    // Of the four elements only three get a view, since "something" is no known output type. The
    // list mixes the types in the order of the elements instead of grouping them.
    auto d = parse(QStringLiteral("<panorama><output><htmlcss/><thumb/><something/><htmlcss/></output></panorama>"));
    HlvConfigPanorama node(d->root);
    const auto &items = node.output()->items();
    QCOMPARE(items.size(), 3);
    QCOMPARE(QString::fromLatin1(items.at(0)->metaObject()->className()),
             QStringLiteral("HlvConfigPanoramaOutputHtmlCss"));
    QCOMPARE(QString::fromLatin1(items.at(1)->metaObject()->className()),
             QStringLiteral("HlvConfigPanoramaOutputThumb"));
    QCOMPARE(QString::fromLatin1(items.at(2)->metaObject()->className()),
             QStringLiteral("HlvConfigPanoramaOutputHtmlCss"));
    // Both the first and the last item are of the same class, so the class name alone would not
    // show that the last one wraps the second "htmlcss" element.
    QCOMPARE(items.at(2)->node(), d->root.firstChildElement("output").lastChildElement("htmlcss"));
}

void TstHlvConfigPanorama::menuLinkMigrationRunsOnce()
{
    auto d = parse(QStringLiteral("<panorama><output><htmlcss/></output></panorama>"));
    QDomElement player = d->root.firstChildElement("output").firstChildElement("htmlcss");
    {
        // A player that already holds its fixed children and the older single link.
        HlvConfigPanorama grow(d->root);
        // The first view adds the player's fixed children but no menu link, as there is no old
        // link yet. The old values are written only afterwards, through a plain FhConfigNode, so
        // nothing reacts to them in this block.
        QCOMPARE(countChildren(player, "menulink"), 0);
        FhConfigNode raw(player);
        raw.setString("custommenutext", QStringLiteral("About"));
        raw.setString("custommenulink", QStringLiteral("https://example.org/about"));
    }
    {
        // Building a new view is what triggers the migration. The text and the address move into
        // one "menulink" element, which is appended as the player's last child.
        HlvConfigPanorama node(d->root);
        QCOMPARE(countChildren(player, "menulink"), 1);
        const QDomElement link = player.lastChildElement();
        QCOMPARE(link.tagName(), QStringLiteral("menulink"));
        QCOMPARE(link.firstChildElement("text").text(), QStringLiteral("About"));
        QCOMPARE(link.firstChildElement("url").text(), QStringLiteral("https://example.org/about"));
        // The old elements stay, empty.
        QVERIFY(!player.firstChildElement("custommenutext").isNull());
        QCOMPARE(player.firstChildElement("custommenutext").text(), QString());
        QCOMPARE(player.firstChildElement("custommenulink").text(), QString());
    }
    const QString migrated = d->text();
    // A third view finds the old elements still present but empty. It must not make a second link
    // from them, and the text stays exactly the same.
    HlvConfigPanorama again(d->root);
    QCOMPARE(countChildren(player, "menulink"), 1);
    QCOMPARE(d->text(), migrated);
}

void TstHlvConfigPanorama::addOperations_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("element");   // the new element, compact
    // The row name does double duty: the part before the first hyphen selects the operation, and
    // any hyphen at all asks for the variant call.
    auto add = [](const char *op, const char *xml) { QTest::newRow(op) << QString(op) << QString(xml); };
    // The new element already holds its fixed children because the view builds them as soon as it
    // is made, just as it does for elements read from a file.
    add("addHotspot", "<hotspot><position/><next/><customprops/><polygon/></hotspot>");
    add("addSound", "<sound><position/><videorect/></sound>");
    add("addLensflare", "<lensflare><position/></lensflare>");
    add("addPatchItem", "<imagepatch/>");
    add("addValue", "<custompropvalue/>");
    add("addFloorplanCoordinates", "<floorplancoordinates/>");
    add("addAnimation", "<animation><title>Tour</title></animation>");
    add("addAnimation-empty-title-writes-nothing", "<animation/>");
    add("addClip", "<clip><title>Walk</title><animationtype>simple</animationtype></clip>");
    // The element for the animation type is left out entirely when the number has no keyword, so
    // no empty or invalid word gets into the file.
    add("addClip-type-without-keyword-writes-nothing", "<clip><title>Walk</title></clip>");
    add("addCustomProperty",
        "<customproperty><variablename>price</variablename><type>number</type><description>Price</description>"
        "<propertytype>hotspot</propertytype><defaultvalue>0</defaultvalue></customproperty>");
    // Empty texts leave out "description" and "defaultvalue", but the two types are numbers, and 0
    // is a real keyword in each table: "text" for the variable and "userdata" for the property.
    add("addCustomProperty-empty-texts",
        "<customproperty><variablename>v</variablename><type>text</type><propertytype>userdata</propertytype>"
        "</customproperty>");
}

void TstHlvConfigPanorama::addOperations()
{
    QFETCH(QString, operation);
    QFETCH(QString, element);
    auto d = parse(twoHotspots);
    HlvConfigPanorama node(d->root);
    FhConfigNode *owner = nullptr;
    FhConfigNode *view = nullptr;
    // For example, "addAnimation-empty-title-writes-nothing" gives the operation "addAnimation"
    // with variant set, which passes an empty title below.
    const QString op = operation.section(QLatin1Char('-'), 0, 0);
    const bool variant = operation.contains(QLatin1Char('-'));
    if (op == QLatin1String("addHotspot")) {
        owner = node.hotspots();
        view = node.hotspots()->addHotspot();
        // Each branch checks that the returned view is also the last one in its owner's list, so
        // the list and the document grow at the same end.
        QCOMPARE(node.hotspots()->hotspotItems().last(), view);
    } else if (op == QLatin1String("addSound")) {
        owner = node.sounds();
        view = node.sounds()->addSound();
        QCOMPARE(node.sounds()->soundItems().last(), view);
    } else if (op == QLatin1String("addLensflare")) {
        owner = node.sounds();
        view = node.sounds()->addLensflare();
        QCOMPARE(node.sounds()->lensflares().last(), view);
    } else if (op == QLatin1String("addPatchItem")) {
        owner = node.input()->patch();
        view = node.input()->patch()->addPatchItem();
        QCOMPARE(node.input()->patch()->patchItems().last(), view);
    } else if (op == QLatin1String("addValue")) {
        owner = node.userdata()->customProps();
        view = node.userdata()->customProps()->addValue();
        QCOMPARE(node.userdata()->customProps()->values().last(), view);
    } else if (op == QLatin1String("addFloorplanCoordinates")) {
        owner = node.userdata();
        view = node.userdata()->addFloorplanCoordinates();
        QCOMPARE(node.userdata()->floorplanCoordinatesList().last(), view);
    } else if (op == QLatin1String("addAnimation")) {
        owner = &node;
        view = node.addAnimation(variant ? QString() : QStringLiteral("Tour"));
        QCOMPARE(node.animations().last(), view);
    } else if (op == QLatin1String("addClip")) {
        owner = &node;
        // 7 is cast to the enumeration to get a type that has no keyword in the tables.
        view = node.addClip(QStringLiteral("Walk"), variant ? AnimationType(7) : AnimationSimple);
        QCOMPARE(node.clips().last(), view);
    } else if (op == QLatin1String("addCustomProperty")) {
        owner = &node;
        view = variant ? node.addCustomProperty(QStringLiteral("v"), 0, QString(), 0, QString())
                       : node.addCustomProperty(QStringLiteral("price"), 1, QStringLiteral("Price"), 1,
                                                QStringLiteral("0"));
        QCOMPARE(node.customProperties().last(), view);
    }
    // An operation name that matches no branch leaves both pointers null and fails here, so a
    // misspelt row cannot pass unnoticed.
    QVERIFY(owner && view);
    QCOMPARE(view->parent(), owner);
    // New elements go after everything the owner already has, including its fixed children, and
    // not next to others of their tag.
    QCOMPARE(owner->node().lastChild(), view->node());
    QCOMPARE(compact(view->node()), element);
}

void TstHlvConfigPanorama::hotspotsAreRenumbered()
{
    auto d = parse(twoHotspots);
    HlvConfigPanorama node(d->root);
    HlvConfigPanoramaHotspots *hotspots = node.hotspots();
    QCOMPARE(hotspots->hotspotItems().at(0)->objectName(), QStringLiteral("hs0"));
    QCOMPARE(hotspots->hotspotItems().at(1)->objectName(), QStringLiteral("hs1"));
    // The name continues the numbering of the collected hotspots: with "hs0" and "hs1" present,
    // the third becomes "hs2". The index passed to hotspot() matches that number.
    HlvConfigPanoramaHotspotItem *added = hotspots->addHotspot();
    QCOMPARE(added->objectName(), QStringLiteral("hs2"));
    QCOMPARE(node.hotspotCount(), 3);
    QCOMPARE(node.hotspot(2), added);

    // QPointer turns null when its object is deleted, so the checks after the removal can tell a
    // surviving view from a dangling pointer.
    QPointer<HlvConfigPanoramaHotspotItem> first = hotspots->hotspotItems().at(0);
    hotspots->removeAllHotspots();
    QCOMPARE(node.hotspotCount(), 0);
    QVERIFY(hotspots->node().firstChildElement("hotspot").isNull());
    // The dropped views stay children of the hotspots view until it goes.
    QVERIFY(first);
    QCOMPARE(first->parent(), hotspots);
    // The id is still readable because the view keeps its element even after that element was
    // taken out of the document.
    QCOMPARE(first->id(), QStringLiteral("a"));
}

void TstHlvConfigPanorama::removeOperations_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("removeAnimation") << QStringLiteral("removeAnimation");
    QTest::newRow("removeClip") << QStringLiteral("removeClip");
    QTest::newRow("removeCustomProperty") << QStringLiteral("removeCustomProperty");
    QTest::newRow("removeValue") << QStringLiteral("removeValue");
    QTest::newRow("removeFloorplanCoordinates") << QStringLiteral("removeFloorplanCoordinates");
}

void TstHlvConfigPanorama::removeOperations()
{
    QFETCH(QString, operation);
    auto d = fixture(QStringLiteral("complete-tree.xml"));
    HlvConfigPanorama node(d->root);
    // The remove methods take a view off the list without deleting it, so ownership passes to the
    // caller. The smart pointer takes it over in each branch.
    std::unique_ptr<FhConfigNode> kept;   // the caller owns what it removed
    QString before;
    QString after;
    if (operation == QLatin1String("removeAnimation")) {
        // The pointer has to be fetched before the removal, as the list is empty afterwards and no
        // longer gives access to the view.
        auto *a = node.animations().at(0);
        node.removeAnimation(a);
        QVERIFY(node.animations().isEmpty());
        QCOMPARE(a->title(), QStringLiteral("Tour"));
        kept.reset(a);
    } else if (operation == QLatin1String("removeClip")) {
        auto *c = node.clips().at(0);
        node.removeClip(c);
        QVERIFY(node.clips().isEmpty());
        // The lookup by title must forget the clip as well, not only the list.
        QVERIFY(!node.clipByTitle(QStringLiteral("Walk")));
        QCOMPARE(c->title(), QStringLiteral("Walk"));
        kept.reset(c);
    } else if (operation == QLatin1String("removeCustomProperty")) {
        auto *p = node.customProperties().at(0);
        node.removeCustomProperty(p);
        QVERIFY(!node.customPropertyByName(QStringLiteral("price")));
        QCOMPARE(p->variableName(), QStringLiteral("price"));
        kept.reset(p);
    } else if (operation == QLatin1String("removeValue")) {
        // Here the values belong to a hotspot and not to the node itself, which shows that removal
        // works the same way deeper in the tree.
        HlvConfigPanoramaCustomPropsValues *values = node.hotspot(0)->customProps();
        auto *v = values->values().at(0);
        values->removeValue(v);
        QVERIFY(values->values().isEmpty());
        QCOMPARE(v->variableName(), QStringLiteral("price"));
        kept.reset(v);
    } else if (operation == QLatin1String("removeFloorplanCoordinates")) {
        auto *c = node.userdata()->floorplanCoordinates(QStringLiteral("fp1"));
        QVERIFY(c);
        node.userdata()->removeFloorplanCoordinates(c);
        QVERIFY(!node.userdata()->floorplanCoordinates(QStringLiteral("fp1")));
        QCOMPARE(c->floorplanId(), QStringLiteral("fp1"));
        kept.reset(c);
    }
    QVERIFY(kept);
    // The element has left the document but the view still works on it.
    QVERIFY(kept->node().parentNode().isNull());
    // Writing to the detached element must succeed for the view and leave the document untouched.
    // A caller can therefore go on using a removed view, but nothing it writes will be saved.
    kept->setString("probe", QStringLiteral("x"));
    QCOMPARE(kept->getString("probe"), QStringLiteral("x"));
    QVERIFY(!d->text().contains(QLatin1String("probe")));
}

void TstHlvConfigPanorama::removeAllKeepsViews_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("tag");
    QTest::newRow("removeAllPatchItems") << QStringLiteral("removeAllPatchItems") << QStringLiteral("imagepatch");
    QTest::newRow("removeAllLensflares") << QStringLiteral("removeAllLensflares") << QStringLiteral("lensflare");
    QTest::newRow("removeAllAnimations") << QStringLiteral("removeAllAnimations") << QStringLiteral("animation");
}

void TstHlvConfigPanorama::removeAllKeepsViews()
{
    QFETCH(QString, operation);
    QFETCH(QString, tag);
    auto d = fixture(QStringLiteral("complete-tree.xml"));
    // The node is on the heap so that the test can destroy it at a chosen moment and then look at
    // what happened to the removed views.
    auto node = std::make_unique<HlvConfigPanorama>(d->root);
    // The two pointers follow the two kinds of view: one collected from the document, which starts
    // without a parent, and one added later, which has its owner as parent. Both must share the
    // same fate.
    QPointer<FhConfigNode> collected;
    QPointer<FhConfigNode> added;
    FhConfigNode *owner = nullptr;
    if (operation == QLatin1String("removeAllPatchItems")) {
        owner = node->input()->patch();
        collected = node->input()->patch()->patchItems().at(0);
        added = node->input()->patch()->addPatchItem();
        node->input()->patch()->removeAllPatchItems();
        QVERIFY(node->input()->patch()->patchItems().isEmpty());
    } else if (operation == QLatin1String("removeAllLensflares")) {
        owner = node->sounds();
        collected = node->sounds()->lensflares().at(0);
        added = node->sounds()->addLensflare();
        node->sounds()->removeAllLensflares();
        QVERIFY(node->sounds()->lensflares().isEmpty());
        // Sounds and lens flares are kept below the same view, so clearing one list must leave the
        // other alone.
        QCOMPARE(node->sounds()->soundItems().size(), 1);
    } else if (operation == QLatin1String("removeAllAnimations")) {
        owner = node.get();
        collected = node->animations().at(0);
        added = node->addAnimation(QStringLiteral("Second"));
        node->removeAllAnimations();
        QVERIFY(node->animations().isEmpty());
    }
    QVERIFY(owner);
    QVERIFY(owner->node().toElement().firstChildElement(tag).isNull());
    // The views outlive the removal of their elements, so a pointer held elsewhere stays valid
    // until the node itself is destroyed. This differs from removeAnimation(), where the caller
    // has to delete the view.
    QVERIFY(collected && added);
    QVERIFY(collected->node().parentNode().isNull());
    // Nobody gets them back, so they go with their former owner.
    node.reset();
    QVERIFY(!collected && !added);
}

void TstHlvConfigPanorama::backgroundSound()
{
    auto d = parse(QStringLiteral("<panorama/>"));
    HlvConfigPanorama node(d->root);
    HlvConfigPanoramaProjectSettings *settings = node.projectSettings();
    QVERIFY(!settings->existingBackgroundSound());
    QVERIFY(settings->node().firstChildElement("backgroundsound").isNull());

    // The first call creates the element and its view, and later calls return the same object.
    // Code that only wants to know whether there is a sound should use existingBackgroundSound(),
    // which adds nothing.
    QPointer<HlvConfigPanoramaSoundItem> sound = settings->backgroundSound();
    QVERIFY(sound);
    QCOMPARE(settings->backgroundSound(), sound.data());
    QVERIFY(!sound->parent());
    // The element is appended after the fixed children that the settings view created earlier.
    QCOMPARE(settings->node().lastChild().nodeName(), QStringLiteral("backgroundsound"));
    QCOMPARE(compact(sound->node()), QStringLiteral("<backgroundsound><position/><videorect/></backgroundsound>"));

    settings->removeBackgroundSound();
    // Unlike the remove methods for animations and clips, this one deletes the view itself. Any
    // pointer obtained from backgroundSound() is invalid after the call.
    QVERIFY(sound.isNull());
    QVERIFY(!settings->existingBackgroundSound());
    QVERIFY(settings->node().firstChildElement("backgroundsound").isNull());
    settings->removeBackgroundSound();   // nothing left to remove
}

void TstHlvConfigPanorama::backgroundSoundWrapsLastElement()
{
    auto d = parse(QStringLiteral("<projectsettings><backgroundsound><id>first</id></backgroundsound>"
                                  "<backgroundsound><id>second</id></backgroundsound></projectsettings>"));
    // The settings view is built directly over the root here, without a panorama around it. With
    // two elements of the same tag, both accessors must settle on the last one, and
    // backgroundSound() must not add a third.
    HlvConfigPanoramaProjectSettings settings(d->root);
    QCOMPARE(settings.existingBackgroundSound()->id(), QStringLiteral("second"));
    QCOMPARE(settings.backgroundSound()->id(), QStringLiteral("second"));
}

void TstHlvConfigPanorama::finders()
{
    // The three clips have no title, "Walk" and "walk", and the two properties differ only in
    // their first letter. A lookup that ignored case would return the wrong entry for "walk" or
    // "price".
    auto d = parse(QStringLiteral(
        "<panorama><clip/><clip><title>Walk</title><additionaltracktypes><value id=\"hs1|opacity\">3</value>"
        "</additionaltracktypes></clip><clip><title>walk</title></clip>"
        "<customproperty><variablename>Price</variablename></customproperty>"
        "<customproperty><variablename>price</variablename></customproperty></panorama>"));
    HlvConfigPanorama node(d->root);
    // A clip without title compares as its default title.
    QCOMPARE(node.clipByTitle(QStringLiteral("Clip01")), node.clips().at(0));
    QCOMPARE(node.clipByTitle(QStringLiteral("Walk")), node.clips().at(1));
    QCOMPARE(node.clipByTitle(QStringLiteral("walk")), node.clips().at(2));
    // The trailing space counts too: titles are compared whole, without trimming.
    QVERIFY(!node.clipByTitle(QStringLiteral("Walk ")));
    QCOMPARE(node.customPropertyByName(QStringLiteral("price")), node.customProperties().at(1));
    QVERIFY(!node.customPropertyByName(QString()));
    // The track is stored under "hs1|opacity", and the query gives only the part before the bar,
    // the element's id.
    QVERIFY(node.hasElementTrack(QStringLiteral("hs1")));
    QVERIFY(!node.hasElementTrack(QStringLiteral("hs2")));
}

void TstHlvConfigPanorama::animationByTitleCreatesOnce()
{
    auto d = parse(QStringLiteral("<panorama><animation/></panorama>"));
    HlvConfigPanorama node(d->root);
    // An animation without title is found by the default title.
    QCOMPARE(node.animationByTitle(QStringLiteral("Animation01")), node.animations().at(0));
    // No animation has this title yet, so the lookup creates one and the list grows from 1 to 2. A
    // caller cannot use this method merely to test whether a title exists.
    HlvConfigPanoramaAnimation *tour = node.animationByTitle(QStringLiteral("Tour"));
    QCOMPARE(tour->title(), QStringLiteral("Tour"));
    QCOMPARE(node.animations().size(), 2);
    // The second lookup finds the animation just created, so neither the list nor the document
    // grows again.
    QCOMPARE(node.animationByTitle(QStringLiteral("Tour")), tour);
    QCOMPARE(node.animations().size(), 2);
    QCOMPARE(countChildren(d->root, "animation"), 2);
}

void TstHlvConfigPanorama::reloadRebuildsFixedChildrenOnly()
{
    auto d = fixture(QStringLiteral("complete-tree.xml"));
    HlvConfigPanorama node(d->root);
    const QString before = d->text();
    HlvConfigPanoramaAnimation *animation = node.animations().at(0);
    // The input view is watched with a QPointer because reload() is expected to delete it, while
    // the animation is held by a plain pointer because it must survive.
    QPointer<HlvConfigPanoramaInput> oldInput = node.input();
    // After this call any pointer to a fixed child taken earlier is dangling and has to be fetched
    // again from the node, as the next lines do with input().
    node.reload();
    QVERIFY(oldInput.isNull());
    QVERIFY(node.input());
    QCOMPARE(node.input()->altVideoFileName(0), QStringLiteral("v.webm"));
    QCOMPARE(node.hotspotCount(), 1);
    QCOMPARE(node.animations().at(0), animation);
    QCOMPARE(d->text(), before);

    // A child view reloads its own children the same way.
    HlvConfigPanoramaSoundItem *sound = node.sounds()->soundItems().at(0);
    sound->reload();
    // The count is still 1, so reloading replaces the list of alternative files instead of
    // collecting the same element a second time.
    QCOMPARE(sound->altFiles().size(), 1);
    QCOMPARE(sound->position()->node(), sound->node().firstChildElement("position"));
    QCOMPARE(d->text(), before);
}

void TstHlvConfigPanorama::viewOverNothing()
{
    // The braces matter: with parentheses the line would declare a function that takes a function
    // returning a QDomNode, and no object would exist.
    HlvConfigPanorama node{QDomNode()};
    QCOMPARE(node.id(), QString());
    // With no element to read, the getters return their defaults, such as 140 for the largest
    // field of view and -10000 for the altitude.
    QCOMPARE(node.viewingparameter()->fov()->maximum(), 140.0);
    QCOMPARE(node.userdata()->altitude(), -10000.0);
    // A write has no element to go to and is silently dropped, so the id stays empty. The same
    // holds for the file name set further down.
    node.setId(QStringLiteral("x"));
    QCOMPARE(node.id(), QString());
    // The add method still returns a usable view over nothing, so callers need no null check. Its
    // getters give defaults in the same way.
    HlvConfigPanoramaHotspotItem *added = node.hotspots()->addHotspot();
    QVERIFY(added);
    QCOMPARE(added->id(), QString());
    node.input()->setAltVideoFileName(1, QStringLiteral("a"));
    QCOMPARE(node.input()->altVideoFileName(1), QString());
    QCOMPARE(node.projectSettings()->backgroundSound()->nodeChangeKeep(), -1);
}

QTEST_GUILESS_MAIN(TstHlvConfigPanorama)
#include "tst_hlvconfigpanorama.moc"
