// Unique element ids, map ids, clip and animation titles, and the URL-safe
// names under which outputs copy the files that elements refer to.

#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhurlsafenames.h"
#include "fhurlsafevideofilename.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "projectfiletestsupport.h"

#include <QFileInfo>
#include <QtTest>

using namespace ProjectFileTest;

namespace {
// An empty safe still writes the urlsafefilename element, just without content; layoutBodies()
// uses that for a medium whose name has to be completed on reading.
QString mediumXml(const QString &file, const QString &safe, const QString &id = QStringLiteral("Element01"))
{
    return QStringLiteral("<sound><type>image</type><id>%1</id><filename>%2</filename>"
                          "<urlsafefilename>%3</urlsafefilename></sound>")
        .arg(id, file, safe);
}

// A file an element of a node refers to, with the URL-safe name it is read with.
struct NamedFile
{
    QString file;
    // Empty as long as the element has no name. An empty name matches no candidate, so such an
    // element does not block one.
    QString safe;
    bool collides = true; // false for elements that hold no names (lens flares)
};

// The search for a free name as a plain walk over every element of every
// node for each candidate, with its rule that once a pass has hit a taken
// name each later node with elements moves the name on once more.
QString searchedName(const QList<QList<NamedFile>> &nodes, const QString &file)
{
    const QFileInfo info(file);
    // completeBaseName() cuts at the last dot, as suffix() does, so "a.b.jpg" splits into "a.b"
    // and "jpg" and joins again without loss.
    const QString base = info.completeBaseName();
    QString name = base;
    // Counts on across passes and is not reset, so a candidate is not tried twice and the search
    // ends once the finite set of taken names is passed.
    int counter = 1;
    for (;;) {
        // Reset per pass, not per node. That carries a hit on to the later nodes, which is the
        // rule described above.
        bool collided = false;
        for (const QList<NamedFile> &node : nodes) {
            for (const NamedFile &element : node) {
                // The same name held for the same file is no clash; that is how several elements
                // share one copy.
                if (element.collides && element.safe == name + QLatin1Char('.') + info.suffix()
                    && element.file != file)
                    collided = true;
                if (collided) {
                    // Built from base and not from name, so the second try is "x-2" and not
                    // "x-1-2". Take b/x.jpg, with x.jpg held for another file in node 1 and a lens
                    // flare in node 2: node 1 moves the name to x-1, the flare moves it to x-2,
                    // and the next pass finds x-2.jpg free. Without the flare the answer is
                    // x-1.jpg.
                    name = QStringLiteral("%1-%2").arg(base).arg(counter++);
                    // Leaves this node only. The next node goes on with the new name, which the
                    // earlier nodes have not seen yet, so another full pass has to follow.
                    break;
                }
            }
        }
        if (!collided)
            return name + QLatin1Char('.') + info.suffix();
    }
}

// Node bodies from a layout: per node, space-separated elements "file" (a
// medium without a URL-safe name), "file=safe" (one with it), "p:file" or
// "p:file=safe" (a point hotspot linking an image) and "*" (a lens flare).
// Each element's id tells its place in the layout.
QStringList layoutBodies(const QStringList &layout, QHash<QString, NamedFile> *byId)
{
    QStringList bodies;
    for (int n = 0; n < layout.size(); ++n) {
        QString sounds, hotspots;
        // SkipEmptyParts turns an empty layout string into a node without elements; otherwise it
        // would yield one empty token and thus a medium without a file.
        const QStringList tokens = layout.at(n).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (int i = 0; i < tokens.size(); ++i) {
            const QString id = QStringLiteral("E%1_%2").arg(n).arg(i);
            QString token = tokens.at(i);
            if (token == QLatin1String("*")) {
                sounds += QStringLiteral("<lensflare><id>%1</id></lensflare>").arg(id);
                // Registered although it has no file, since the test looks up every element it
                // meets by id and a lens flare counts as an element when names move on.
                byId->insert(id, {QString(), QString(), false});
                continue;
            }
            const bool point = token.startsWith(QLatin1String("p:"));
            if (point)
                token = token.mid(2);
            // "d7/x.jpg=x-4.jpg" splits into file and name; without "=" the second section is
            // empty, meaning the name is still to be found.
            const NamedFile named{token.section(QLatin1Char('='), 0, 0), token.section(QLatin1Char('='), 1)};
            // The id is the link back to the token: hotspots and sounds go to separate blocks, so
            // the order of elements in the node can differ from the order of the tokens.
            byId->insert(id, named);
            if (point)
                hotspots += QStringLiteral("<hotspot><id>%1</id><type>point</type><linktype>image</linktype>"
                                           "<url>%2</url><safeurl>%3</safeurl></hotspot>")
                                .arg(id, named.file, named.safe);
            else
                sounds += mediumXml(named.file, named.safe, id);
        }
        // The number is filled in by itself first, then both bodies in one call, so nothing inside
        // the hotspots is taken for a place to fill. Node ids count from 1, the element ids above
        // from 0.
        bodies << QStringLiteral("<id>node%1</id><hotspots>%2</hotspots><sounds>%3</sounds>")
                      .arg(n + 1)
                      .arg(hotspots, sounds);
    }
    return bodies;
}

// The URL-safe name a medium or point hotspot holds.
QString heldName(FhPanoramaElement *element)
{
    // qobject_cast gives null for another class, so an element of neither kind, such as a lens
    // flare, ends at the empty string.
    if (auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(element))
        return media->urlSafeFilename();
    if (auto *point = qobject_cast<FhPanoramaElementPointHotspot *>(element))
        return point->urlSafeUrl();
    return QString();
}

// Files in folders of their own that share base names and so compete for the same URL-safe names:
// node 0, count 3 and bases x, y give "n0f0/x.jpg n0f1/y.jpg n0f2/x.jpg". The node number goes
// into the folder so that two nodes have no file in common. The list of bases must not be empty,
// as its size is the divisor.
QString distinctFiles(int node, int count, const QStringList &bases)
{
    QStringList files;
    for (int i = 0; i < count; ++i)
        files << QStringLiteral("n%1f%2/%3.jpg").arg(node).arg(i).arg(bases.at(i % bases.size()));
    return files.join(QLatin1Char(' '));
}
} // namespace

// Tests without a "_data" partner run once. The settings directory is handed to initEnvironment()
// and lives as long as the test object.
class tst_UniqueNames : public QObject
{
    Q_OBJECT
    QTemporaryDir m_settings;

private slots:
    void initTestCase() { initEnvironment(m_settings); }

    void uniqueElementName_data();
    void uniqueElementName();
    void uniqueMapId();
    void clipAndAnimationTitles_data();
    void clipAndAnimationTitles();
    void urlSafeNameAvoidsOtherFiles_data();
    void urlSafeNameAvoidsOtherFiles();
    void urlSafeBase_data();
    void urlSafeBase();
    void setUrlKeepsWebAndNodeLinks_data();
    void setUrlKeepsWebAndNodeLinks();
    void setterWithoutProjectKeepsCopy();
    void videoFileName_data();
    void videoFileName();
    void completedNamesFollowTheSearch_data();
    void completedNamesFollowTheSearch();
    void namesLearnedLaterCount_data();
    void namesLearnedLaterCount();
};

void tst_UniqueNames::uniqueElementName_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    const QString hotspots = QStringLiteral(
        "<hotspots><hotspot><type>point</type><id>Point01</id></hotspot>"
        "<hotspot><type>poly</type><id>Poly02</id></hotspot></hotspots>");
    QTest::newRow("point-after-point01") << hotspots << 2 << "Point02";
    // Poly02 is taken but Poly01 is not: the lowest free number wins, not the highest plus one.
    QTest::newRow("poly-first-gap") << hotspots << 3 << "Poly01";
    // The id is taken by a poly hotspot and still blocks a point, so the two kinds draw on one set
    // of ids whatever the prefix.
    QTest::newRow("hotspot-ids-shared-by-point-and-poly")
        << "<hotspots><hotspot><type>poly</type><id>Point01</id></hotspot></hotspots>" << 2 << "Point02";
    const QString flare = QStringLiteral("<sounds><lensflare><id>Element01</id></lensflare></sounds>");
    // The lens flare's "Element01" blocks that name for pinned media. In the next row the flare's
    // own prefix gives a different text, so number 01 is free there.
    QTest::newRow("pinned-family-includes-lensflares") << flare << 5 << "Element02";
    QTest::newRow("lensflare-prefix") << flare << 9 << "Lensflare01";
    // Ids are unique within a family, not within the node: a hotspot called "Element01" leaves
    // that name free for a medium.
    QTest::newRow("hotspots-do-not-block-media")
        << "<hotspots><hotspot><type>point</type><id>Element01</id></hotspot></hotspots>" << 4 << "Element01";
    // Kinds without ids of this sort answer with an empty string, so a caller must not take the
    // result for a usable name unchecked.
    QTest::newRow("patch-has-none") << QString() << 1 << "";
    QTest::newRow("map-has-none") << QString() << 10 << "";
    QTest::newRow("clip-has-none") << QString() << 11 << "";
}

void tst_UniqueNames::uniqueElementName()
{
    QFETCH(QString, body);
    QFETCH(int, kind);
    QFETCH(QString, expected);
    HlvPanoramaProjectSPtr project = loadXml(tourXml({QStringLiteral("<id>node1</id>") + body}));
    QCOMPARE(project->nodeAt(0)->uniqueElementName(kind), expected);
}

void tst_UniqueNames::uniqueMapId()
{
    HlvPanoramaProjectSPtr project = loadXml(tourXml(
        {QStringLiteral("<id>node1</id>")},
        QStringLiteral("<floorplans><floorplan><id>FloorPlan01</id></floorplan>"
                       "<floorplan><id>Map01</id><type>web</type></floorplan></floorplans>")));
    // The flag picks the prefix, and the numbers run separately: FloorPlan01 and Map01 are both
    // taken, so both answers end in 02.
    QCOMPARE(project->uniqueMapId(true), QStringLiteral("FloorPlan02"));
    QCOMPARE(project->uniqueMapId(false), QStringLiteral("Map02"));
}

void tst_UniqueNames::clipAndAnimationTitles_data()
{
    QTest::addColumn<QString>("masterBody");
    QTest::addColumn<QString>("clipTitle");
    QTest::addColumn<bool>("animation01Free");
    QString nine;
    // Stops at 9 because "Clip0%1" pads by hand for one digit. The answer expected next is
    // "Clip10", two digits wide, not "Clip010".
    for (int i = 1; i <= 9; ++i)
        nine += QStringLiteral("<clip><title>Clip0%1</title></clip>").arg(i);
    QTest::newRow("after-clip09-comes-clip10") << nine << "Clip10" << false;
    // A clip read without a title takes up "Clip01", though the file does not say so.
    QTest::newRow("clip-without-title-counts-as-clip01") << "<clip/>" << "Clip02" << false;
    QTest::newRow("untitled-animation-is-animation01")
        << "<animation><sequenceelement/></animation>" << "Clip01" << false;
}

void tst_UniqueNames::clipAndAnimationTitles()
{
    QFETCH(QString, masterBody);
    QFETCH(QString, clipTitle);
    QFETCH(bool, animation01Free);
    // Clips and animations of a single panorama sit next to its node in the file and are asked for
    // on the master node, not on nodeAt(0).
    HlvPanoramaProjectSPtr project = loadXml(singleXml(QStringLiteral("<id>node1</id>") + masterBody));
    FhPanoramaNodeSPtr master = project->masterNode();
    QCOMPARE(master->uniqueClipTitle(), clipTitle);
    // The two methods must agree: a title proposed as unique has to pass the check for free ones.
    QVERIFY(master->isClipTitleFree(clipTitle));
    // Reading a project always gives the master "Animation01".
    QCOMPARE(master->isAnimationTitleFree(QStringLiteral("Animation01")), animation01Free);
    QVERIFY(master->isAnimationTitleFree(QStringLiteral("Animation02")));
}

void tst_UniqueNames::urlSafeNameAvoidsOtherFiles_data()
{
    QTest::addColumn<QString>("secondNode");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::newRow("other-file-empty-second-node") << "" << "b/x.jpg" << "x-1.jpg";
    // The first node's hit moves the name to x-1, and the second node, having an element, moves it
    // on to x-2 although the flare holds no name. With an empty second node the answer stays
    // x-1.jpg.
    QTest::newRow("other-file-second-node-with-element")
        << "<sounds><lensflare><id>L1</id></lensflare></sounds>" << "b/x.jpg" << "x-2.jpg";
    // The name is held for this very file, so there is nothing to avoid.
    QTest::newRow("same-file-keeps-its-name") << "" << "a/x.jpg" << "x.jpg";
    QTest::newRow("free-name-at-once") << "" << "b/y.png" << "y.png";
}

void tst_UniqueNames::urlSafeNameAvoidsOtherFiles()
{
    QFETCH(QString, secondNode);
    QFETCH(QString, file);
    QFETCH(QString, expected);
    HlvPanoramaProjectSPtr project = loadXml(tourXml(
        {QStringLiteral("<id>node1</id><sounds>%1</sounds>").arg(mediumXml("a/x.jpg", "x.jpg")),
         QStringLiteral("<id>node2</id>") + secondNode}));
    QCOMPARE(project->nodeCount(), 2);
    // The probe is in no node, so the names it has to avoid come from the project alone.
    FhPanoramaElementPinnedMedia probe;
    probe.setMediaKind(SoundItemImage);
    QCOMPARE(probe.makeUrlSafeFileName(project.data(), file), expected);
}

void tst_UniqueNames::urlSafeBase_data()
{
    QTest::addColumn<int>("mediaKind");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    // The folder is dropped along with the parentheses; spaces are left as they are.
    QTest::newRow("parentheses-go-spaces-stay") << 2 << "pics/My Photo (1).jpg" << "My Photo 1.jpg";
    QTest::newRow("all-reserved-sound-fallback") << 0 << "snd/$$$.mp3" << "sound.mp3";
    QTest::newRow("all-reserved-video-fallback") << 1 << "v/(#).mp4" << "video.mp4";
    // Nothing is left of "@@" and this kind has no word to put in its place, so the name is just
    // the suffix.
    QTest::newRow("web-element-has-no-fallback") << 3 << "w/@@.html" << ".html";
}

void tst_UniqueNames::urlSafeBase()
{
    QFETCH(int, mediaKind);
    QFETCH(QString, file);
    QFETCH(QString, expected);
    HlvPanoramaProjectSPtr project = loadXml(tourXml({QStringLiteral("<id>node1</id>")}));
    FhPanoramaElementPinnedMedia m;
    // Has to come before setFilename(), which works out the URL-safe name at once and takes the
    // fallback word from the media kind.
    m.setMediaKind(mediaKind);
    m.setFilename(file, project.data());
    QCOMPARE(m.urlSafeFilename(), expected);
}

void tst_UniqueNames::setUrlKeepsWebAndNodeLinks_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expected");
    // The address ends in a file name with a suffix, yet it names nothing to copy, so the former
    // URL-safe name stays.
    QTest::newRow("web-address") << "https://example.org/manual.pdf" << "old.pdf";
    QTest::newRow("node-link-without-dot") << "{node3}" << "old.pdf";
    QTest::newRow("relative-file") << "docs/manual.pdf" << "manual.pdf";
}

void tst_UniqueNames::setUrlKeepsWebAndNodeLinks()
{
    QFETCH(QString, url);
    QFETCH(QString, expected);
    HlvPanoramaProjectSPtr project = loadXml(tourXml({QStringLiteral("<id>node1</id>")}));
    FhPanoramaElementPointHotspot hs;
    hs.setLinkType(HotspotLinkPdf);
    // A value the setter would not produce from any of the rows, which tells "left alone" from
    // "worked out anew".
    hs.setUrlSafeUrl(QStringLiteral("old.pdf"));
    hs.setUrl(url, project.data());
    QCOMPARE(hs.url(), url);
    QCOMPARE(hs.urlSafeUrl(), expected);
    QCOMPARE(hs.linkType(), int(HotspotLinkPdf));
}

void tst_UniqueNames::setterWithoutProjectKeepsCopy()
{
    FhPanoramaElementPointHotspot hs;
    hs.setUrlSafeCustomImage(QStringLiteral("keep.png"));
    // Without a project there are no taken names to check against: the file changes, the URL-safe
    // name is kept.
    hs.setCustomImage(QStringLiteral("new/other.png"), nullptr);
    QCOMPARE(hs.customImage(), QStringLiteral("new/other.png"));
    QCOMPARE(hs.urlSafeCustomImage(), QStringLiteral("keep.png"));

    HlvPanoramaProjectSPtr project = loadXml(tourXml({QStringLiteral("<id>node1</id>")}));
    // Given a project, an empty file clears the URL-safe name too, so no name is left behind for
    // an image that is gone.
    hs.setCustomImage(QString(), project.data());
    QVERIFY(hs.urlSafeCustomImage().isEmpty());
    // No character of "[]" survives, so the base becomes "image".
    hs.setCustomImage(QStringLiteral("img/[].png"), project.data());
    QCOMPARE(hs.urlSafeCustomImage(), QStringLiteral("image.png"));
}

void tst_UniqueNames::videoFileName_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::newRow("taken-by-other-video") << "other/walk.mp4" << "walk-1.mp4";
    QTest::newRow("same-video-keeps-name") << "a/walk.mp4" << "walk.mp4";
    QTest::newRow("reserved-only-base") << "v/(&).mp4" << "videopanorama.mp4";
}

void tst_UniqueNames::videoFileName()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    HlvPanoramaProjectSPtr project = loadXml(tourXml(
        {QStringLiteral("<id>node1</id><input><videofile>a/walk.mp4</videofile></input>")}));
    // The project text gives no URL-safe name for the video; reading it has filled in walk.mp4.
    // The first two rows depend on that name being taken.
    QCOMPARE(project->nodeAt(0)->config()->input()->urlSafeVideoFile(), QStringLiteral("walk.mp4"));
    QCOMPARE(updateUrlSafeVideoFileName(project.data(), file), expected);
    // No project means an empty result, even for a file whose name could be cleaned without one.
    QVERIFY(updateUrlSafeVideoFileName(nullptr, file).isEmpty());
}

void tst_UniqueNames::completedNamesFollowTheSearch_data()
{
    QTest::addColumn<QStringList>("layout");
    // Thirty files compete for one base within a single node, so the names run x.jpg, x-1.jpg and
    // so on up to x-29.jpg.
    QTest::newRow("other-files-in-one-node") << QStringList{distinctFiles(0, 30, {QStringLiteral("x")})};
    // d1/x.jpg becomes x-4.jpg: the hit on d0 gives x-1, and the three later nodes with elements
    // move it to x-2, x-3 and x-4. The empty nodes do not count.
    QTest::newRow("empty-and-flare-only-nodes-between")
        << QStringList{QStringLiteral("d0/x.jpg d1/x.jpg"), QString(), QStringLiteral("*"),
                       QStringLiteral("d2/x.jpg * d3/x.jpg d4/x.jpg"), QString(), QStringLiteral("d5/x.jpg")};
    // b/x.jpg gets x-2.jpg in the first node, one step for the hit and one for the second node. In
    // the second node the search comes to x-2 again and accepts it, since it stands for the same
    // file.
    QTest::newRow("same-file-shares-its-name")
        << QStringList{QStringLiteral("a/x.jpg a/x.jpg b/x.jpg"), QStringLiteral("a/x.jpg b/x.jpg c/x.jpg a/x.jpg")};
    // Even the first element cannot have x.jpg, as d8 in the second node was read with it. The
    // third node moves the name on once more, so d0 gets x-2.jpg.
    QTest::newRow("names-read-from-later-nodes-are-taken")
        << QStringList{QStringLiteral("d0/x.jpg d1/x.jpg d2/x.jpg"),
                       QStringLiteral("d9/x.jpg=x-1.jpg d8/x.jpg=x.jpg"), QStringLiteral("d7/x.jpg=x-4.jpg *")};
    QTest::newRow("hotspot-links-and-media-share-names")
        << QStringList{QStringLiteral("p:d0/x.jpg d1/x.jpg p:d2/x.jpg=x-2.jpg"),
                       QStringLiteral("p:d1/x.jpg d3/x.jpg p:d4/x.jpg")};
    QTest::newRow("many-over-three-nodes")
        << QStringList{distinctFiles(0, 120, {QStringLiteral("x"), QStringLiteral("y")}), QStringLiteral("*"),
                       distinctFiles(2, 120, {QStringLiteral("x"), QStringLiteral("z")})};
}

// Reading a file whose elements lack URL-safe names gives each the name the
// search over the project gives it, as each one before it was named.
void tst_UniqueNames::completedNamesFollowTheSearch()
{
    QFETCH(QStringList, layout);
    QHash<QString, NamedFile> byId;
    HlvPanoramaProjectSPtr project = loadXml(tourXml(layoutBodies(layout, &byId)));
    QCOMPARE(project->nodeCount(), layout.size());

    // The layout in the nodes' element order, with the names it is read with.
    QList<QList<NamedFile>> nodes;
    for (int n = 0; n < project->nodeCount(); ++n) {
        nodes.append(QList<NamedFile>());
        for (FhPanoramaElement *element : project->nodeAt(n)->elements()) {
            QVERIFY2(byId.contains(element->id()), qPrintable(element->id()));
            NamedFile named = byId.value(element->id());
            // Paths are brought to the expanded form before they are compared, because a file
            // counts as the same one by its path text. Lens flares have no file to expand.
            if (named.collides)
                named.file = QFileInfo(project->expandFilename(named.file, true)).filePath();
            nodes.last().append(named);
        }
    }
    // No name stands for two files.
    QHash<QString, QString> fileByName;
    for (int n = 0; n < nodes.size(); ++n) {
        for (int i = 0; i < nodes.at(n).size(); ++i) {
            // A reference into nodes, not a copy: the name stored below is then seen as taken by
            // the searches for the elements after it.
            NamedFile &named = nodes[n][i];
            if (!named.collides)
                continue;
            // Names from the file stand as they are. The others are searched in element order,
            // while the elements further on are still unnamed and so block nothing, which gives
            // the order-dependent result described above.
            if (named.safe.isEmpty())
                named.safe = searchedName(nodes, named.file);
            QCOMPARE(heldName(project->nodeAt(n)->elements().at(i)), named.safe);
            // value() falls back to the element's own file, so a name met for the first time
            // passes; met again, it has to belong to the same file.
            QCOMPARE(fileByName.value(named.safe, named.file), named.file);
            fileByName.insert(named.safe, named.file);
        }
    }
}

void tst_UniqueNames::namesLearnedLaterCount_data()
{
    QTest::addColumn<QString>("learned");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // node1's medium names d7/x.jpg "other.jpg" until it learns the name;
    // x.jpg is taken in node2, and node3 holds a lens flare.
    QTest::newRow("name-passed-before-now-held-earlier") << "x.jpg" << "x-2.jpg" << "x-3.jpg";
    // The first pass arrives at x-2 as before, but node1 now holds it: node1, node2 and node3 move
    // the name to x-3, x-4 and x-5, and x-5.jpg is free.
    QTest::newRow("name-found-free-now-held") << "x-2.jpg" << "x-2.jpg" << "x-5.jpg";
    QTest::newRow("unrelated-name") << "y.jpg" << "x-2.jpg" << "x-2.jpg";
}

// An index asked again after it learned a name answers as one built afresh.
void tst_UniqueNames::namesLearnedLaterCount()
{
    QFETCH(QString, learned);
    QFETCH(QString, before);
    QFETCH(QString, after);
    HlvPanoramaProjectSPtr project = loadXml(tourXml(
        {QStringLiteral("<id>node1</id><sounds>%1</sounds>").arg(mediumXml("d7/x.jpg", "other.jpg")),
         QStringLiteral("<id>node2</id><sounds>%1</sounds>").arg(mediumXml("d0/x.jpg", "x.jpg")),
         QStringLiteral("<id>node3</id><sounds><lensflare><id>L1</id></lensflare></sounds>")}));
    // Expanded in the same way as in the test above, so that it compares with the paths of the
    // project's elements.
    const QString source = QFileInfo(project->expandFilename(QStringLiteral("d5/x.jpg"), true)).filePath();
    FhUrlSafeNames names(project.data());
    QCOMPARE(names.unique(QStringLiteral("x"), QStringLiteral("jpg"), source), before);

    // value(0) gives null for an empty list, where at(0) would assert; the check below then
    // reports it as a failure.
    auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(project->nodeAt(0)->elements().value(0));
    QVERIFY(media);
    media->setUrlSafeFilename(learned);
    // The setter changes the element alone, so the index has to be told, and after the name is
    // set. The 0 is the node's position, which matters because later nodes move a name on.
    names.add(0, media);
    // Once node1 holds x.jpg the hit comes one node earlier: node1 gives x-1, node2 x-2 and node3
    // x-3, instead of two steps from node2 on.
    QCOMPARE(names.unique(QStringLiteral("x"), QStringLiteral("jpg"), source), after);
    // A new index reads the project as it is now, so this ties the updated one to the same answer.
    QCOMPARE(FhUrlSafeNames(project.data()).unique(QStringLiteral("x"), QStringLiteral("jpg"), source), after);
}

QTEST_GUILESS_MAIN(tst_UniqueNames)
#include "tst_uniquenames.moc"
