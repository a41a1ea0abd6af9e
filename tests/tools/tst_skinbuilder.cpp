// The built-in skins as the skin builder makes them and as the program
// carries them: each reads back through the skin model and writes the same
// document again, and has what every built-in skin promises (hotspot
// templates for every default skin id with a title tooltip, buttons with
// ARIA texts and keyboard access, an exposed colour scheme).

#include "fhbuiltinskins.h"
#include "fhskincolors.h"
#include "filesizelimit.h"
#include "fhskincontroller.h"
#include "hlvconfigskinelement.h"
#include "skin.h"
#include "skinbuilder.h"
#include "skinbuilderlibrary.h"
#include "skinelementaction.h"
#include "skinelementimage.h"
#include "skinelementlottie.h"
#include "skinelementnodeimage.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementsvg.h"
#include "skinelementtext.h"
#include "skinexternalizedcolor.h"
#include "skinexternalizedsubcolor.h"
#include "skinmodel2.h"
#include "skinvocabulary.h"
#include "skinziparchive.h"

#include <QDirIterator>
#include <QDomDocument>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Handed to every build() call here and to writeComponents(), so the skins under test are made
// from the icon files of the folder the build defines. Tests on ":/resources" paths read embedded
// copies instead.
const QDir icons(QStringLiteral(HALVORA_SKIN_ICONS));

// Gives an empty skin to load into, with a null project pointer. The skin receives the pointer to
// itself before reset() runs, so it is already in place for whatever reset() sets up; keep that
// order.
SkinSPtr emptySkin()
{
    SkinSPtr skin(new Skin(QSharedPointer<QObject>()));
    skin->selfRef = skin;
    skin->reset();
    return skin;
}

// Walks the tree depth first and leaves out the element passed in. A root with children A and C,
// where A holds B, gives A, B, C. The list holds shared pointers, so the elements stay alive while
// a caller loops over it.
QList<SkinElementSPtr> descendants(const SkinElementSPtr &e)
{
    QList<SkinElementSPtr> all;
    for (const SkinElementSPtr &c : e->children)
        all << c << descendants(c);
    return all;
}

} // namespace

// The tests come in two groups. Those fed by skins_data() run once for each built-in skin: they
// fetch its index, build the skin afresh and check it in memory or after a save and load in a
// temporary folder. The others check the component library, embedded or freshly written, and the
// toggle icons. No test hands state to another, so each can run alone. Many loops count what they
// examined, so a skin or folder in which nothing matched cannot pass unnoticed.
class TstSkinBuilder : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test function, so the call is made before any test
    // opens a ":/resources" path.
    void initTestCase() { initHalvoraBuiltinSkins(); }

    // Qt Test does not run a function ending in "_data" as a test; it calls X_data() to fill the
    // table for X(). The small forwarding functions below exist because that match is by name.
    void skins_data()
    {
        QTest::addColumn<int>("index");
        // A row carries only the index, and the test looks the skin up again. The file name is the
        // row's tag, so one skin can be picked on the command line and a failure says which skin
        // it was.
        const auto &skins = FhSkinBuilder::builtinSkins();
        for (int i = 0; i < skins.size(); ++i)
            QTest::newRow(qPrintable(skins.at(i).fileName)) << i;
    }

    // Written, read back and written again: the same document and assets.
    void skinsSaveBackEqual_data() { skins_data(); }
    void skinsSaveBackEqual()
    {
        QFETCH(int, index);
        const FhSkinBuilder::BuiltinSkin &b = FhSkinBuilder::builtinSkins().at(index);
        QTemporaryDir dir;
        const QString first = dir.filePath("first.fhsk"), second = dir.filePath("second.fhsk");
        // A return of 0 is success for save() and load() throughout these tests.
        QCOMPARE(b.build(icons)->save(first, false), 0);
        // The second save comes from a separate skin that knows only what the first file held. A
        // property that is written but not read back therefore shows up as a difference.
        const SkinSPtr loaded = emptySkin();
        QCOMPARE(loaded->load(first, false), 0);
        QCOMPARE(loaded->save(second, false), 0);
        SkinZipArchive a, c;
        QCOMPARE(a.read(first), 0);
        QCOMPARE(c.read(second), 0);
        // Two empty documents would compare equal further down, so the first one must have
        // content.
        QVERIFY(!a.data("skin.xml").isEmpty());
        // The dump has to come before the QCOMPARE below, because a failing QCOMPARE returns from
        // the test function at once.
        if (c.data("skin.xml") != a.data("skin.xml")) {
            // Both documents beside the build, for a diff.
            const QString out = QStringLiteral(HALVORA_BINARY_DIR "/test-artifacts/builtin-skins/") + QFileInfo(b.fileName).completeBaseName();
            // "out" is a prefix for two file names and not a folder, so only its parent is
            // created. For a skin "vrskins/x.fhsk" the files are "x_written.xml" and
            // "x_again.xml", since completeBaseName() drops the folder and the last suffix.
            QDir().mkpath(QFileInfo(out).absolutePath());
            for (const auto &[suffix, bytes] : {std::pair{"_written.xml", a.data("skin.xml")}, std::pair{"_again.xml", c.data("skin.xml")}}) {
                QFile f(out + suffix);
                // A file that cannot be opened is passed over; the comparison after this block
                // reports the real failure either way.
                if (f.open(QIODevice::WriteOnly))
                    f.write(bytes);
            }
        }
        QCOMPARE(QString::fromUtf8(c.data("skin.xml")), QString::fromUtf8(a.data("skin.xml")));
        // The pictures must have come back from the file as SVG markup that begins directly with
        // the "<svg" tag, with nothing in front of it.
        for (const SkinElementSPtr &e : descendants(loaded->root)) {
            if (auto *svg = dynamic_cast<SkinElementSvg *>(e.data()))
                QVERIFY2(svg->svgNormal.startsWith("<svg"), qPrintable(e->id));
        }
    }

    // A node picture read back keeps the flat view it was made with, so its
    // thumbnails have the element's aspect.
    void nodeImagesKeepTheirProjection_data() { skins_data(); }
    void nodeImagesKeepTheirProjection()
    {
        QFETCH(int, index);
        QTemporaryDir dir;
        QCOMPARE(FhSkinBuilder::builtinSkins().at(index).build(icons)->save(dir.filePath("skin.fhsk"), false), 0);
        const SkinSPtr loaded = emptySkin();
        QCOMPARE(loaded->load(dir.filePath("skin.fhsk"), false), 0);
        int pictures = 0;
        for (const SkinElementSPtr &e : descendants(loaded->root)) {
            if (auto *picture = dynamic_cast<SkinElementNodeImage *>(e.data())) {
                QVERIFY2(picture->nodeImageThumbnailType == 6, qPrintable(e->id + ": " + QString::number(picture->nodeImageThumbnailType)));
                ++pictures;
            }
        }
        // Without node pictures the loop has checked nothing, so the row is reported as skipped
        // and not as passed.
        if (pictures == 0)
            QSKIP("the design shows no node pictures");
    }

    // The program carries what the builder makes, under the same names.
    void embeddedSkinsMatchTheBuilder_data() { skins_data(); }
    void embeddedSkinsMatchTheBuilder()
    {
        QFETCH(int, index);
        const FhSkinBuilder::BuiltinSkin &b = FhSkinBuilder::builtinSkins().at(index);
        // The file name may contain a folder, as in "vrskins/", and is used unchanged below
        // ":/resources/".
        const QString embedded = ":/resources/" + b.fileName;
        QVERIFY2(QFile::exists(embedded), qPrintable(embedded));
        QTemporaryDir dir;
        QCOMPARE(b.build(icons)->save(dir.filePath("fresh.fhsk"), false), 0);
        // Both skins go through a file and load(), so any effect of reading applies to both sides
        // and only a difference in content remains. A builder change that alters the document
        // fails here until the embedded skin is made again.
        const SkinSPtr fresh = emptySkin(), carried = emptySkin();
        QCOMPARE(fresh->load(dir.filePath("fresh.fhsk"), false), 0);
        QVERIFY(QFile::copy(embedded, dir.filePath("carried.fhsk")));
        QCOMPARE(carried->load(dir.filePath("carried.fhsk"), false), 0);
        // Each toXml() call gets an archive of its own, so nothing put into one can affect the
        // other. Only the returned documents are compared.
        SkinZipArchive none1, none2;
        QCOMPARE(QString::fromUtf8(carried->toXml(&none1)), QString::fromUtf8(fresh->toXml(&none2)));
    }

    void everyDefaultSkinIdHasATitleTooltip_data() { skins_data(); }
    void everyDefaultSkinIdHasATitleTooltip()
    {
        QFETCH(int, index);
        const SkinSPtr skin = FhSkinBuilder::builtinSkins().at(index).build(icons);
        // The parts are found by name: for "ht_node" the skin must hold "ht_node",
        // "ht_node_tooltip" and "ht_node_marker". Renaming a suffix in the builder breaks these
        // lookups.
        for (const QString &id : FhSkinBuilder::defaultHotspotIds()) {
            const SkinElementSPtr hotspot = skin->root->findById(id, false);
            QVERIFY2(hotspot && hotspot->kind() == SkinKind::Hotspot, qPrintable(id));
            // dynamicCast() gives null both for a missing element and for one that is not a text,
            // so one check covers both cases.
            const auto tip = skin->root->findById(id + "_tooltip", false).dynamicCast<SkinElementText>();
            QVERIFY2(tip && tip->parentHotspot() == hotspot, qPrintable(id));
            // The stored text is still the raw placeholder at this point, so it is compared
            // literally.
            QCOMPARE(tip->text, QStringLiteral("$hs"));
            // The tooltip starts hidden; the marker's enter and leave actions checked below are
            // what refer to it.
            QVERIFY(!tip->visible);
            const SkinElementSPtr marker = skin->root->findById(id + "_marker", false);
            QVERIFY(marker);
            // Each action becomes "source:target", for example "enter:ht_node_tooltip", so two
            // lookups in a list find the pair whatever the order of the marker's actions. The
            // joined list is the failure message.
            QStringList shown;
            for (const SkinElementActionSPtr &a : marker->actions)
                shown << SkinVocabulary::keyword(SkinEnum::ActionSource, a->actionSource) + ":" + a->actionTarget;
            QVERIFY2(shown.contains("enter:" + tip->id) && shown.contains("leave:" + tip->id), qPrintable(shown.join(' ')));
        }
        const auto node = skin->root->findById("ht_node_marker", false);
        // last() makes the position matter: an action added after this one on the node marker
        // fails the test.
        QCOMPARE(node->actions.last()->actionType, SkinVocabulary::value(SkinEnum::ActionType, "gotonext", -1));
        QCOMPARE(node->actions.last()->actionValue, QStringLiteral("$hu"));
    }

    // Buttons are reachable by keyboard and named for screen readers; the
    // colours a designer changes are exposed.
    void buttonsAreAccessibleAndColoursExposed_data() { skins_data(); }
    void buttonsAreAccessibleAndColoursExposed()
    {
        QFETCH(int, index);
        const SkinSPtr skin = FhSkinBuilder::builtinSkins().at(index).build(icons);
        int buttons = 0;
        for (const SkinElementSPtr &e : descendants(skin->root)) {
            // Buttons are recognised by the prefix of their id alone, so a new button needs an id
            // that starts with "button_" to be covered here.
            if (!e->id.startsWith("button_"))
                continue;
            ++buttons;
            QVERIFY2(!e->ariaLabel.isEmpty() && e->ariaRole == "button" && e->tabIndex == 0, qPrintable(e->id));
            QVERIFY2(!e->actions.isEmpty(), qPrintable(e->id));
            auto *svg = dynamic_cast<SkinElementSvg *>(e.data());
            // The hover drawing must exist and differ from the normal one, otherwise pointing at
            // the button would change nothing in the picture.
            QVERIFY(svg && !svg->svgOver.isEmpty() && svg->svgOver != svg->svgNormal);
        }
        const bool vr = FhSkinBuilder::builtinSkins().at(index).fileName.startsWith("vrskins/");
        // Skins below "vrskins/" must have no such buttons at all, the others at least three. The
        // count also proves that the checks in the loop ran for the latter.
        QVERIFY(vr ? buttons == 0 : buttons >= 3);
        QStringList titles;
        for (const SkinExternalizedColor *c : skin->externalizedColors) {
            titles << c->title;
            QVERIFY(c->subColors.size() >= 2);
            // mid(1) leaves the first sub colour out of the id check, and the size check above
            // ensures that at least one remains after it. Every element id listed in those must
            // exist in the skin, so renaming an element means updating the colour that lists it.
            for (const SkinExternalizedSubColor *s : c->subColors.mid(1))
                for (const QString &id : s->skinElements)
                    QVERIFY2(skin->root->findById(id, false), qPrintable(c->title + ": " + id));
        }
        // colourSchemeRecoloursTheSkin() uses the same titles as keys, so they are names that
        // configurations rely on.
        QVERIFY(titles.contains("Panel") && titles.contains("Text"));
    }

    // Every menu, dialog and landmark a screen reader announces carries its
    // name: the language menu says "Language" as its button does, the menus
    // of views say "All views".
    void panelsAreNamed_data() { skins_data(); }
    void panelsAreNamed()
    {
        QFETCH(int, index);
        const SkinSPtr skin = FhSkinBuilder::builtinSkins().at(index).build(icons);
        const QHash<QString, QString> names{{QStringLiteral("language_menu"), QStringLiteral("Language")},
                                            {QStringLiteral("thumbnail_menu"), QStringLiteral("All views")},
                                            {QStringLiteral("vr_node_menu"), QStringLiteral("All views")}};
        int panels = 0;
        for (const SkinElementSPtr &e : descendants(skin->root)) {
            // Elements with these ids must carry exactly this label whatever their role. A skin
            // that lacks one of them is not failed for it.
            if (names.contains(e->id))
                QCOMPARE(e->ariaLabel, names.value(e->id));
            static const QStringList named{QStringLiteral("menu"), QStringLiteral("dialog"), QStringLiteral("region"), QStringLiteral("group")};
            if (!named.contains(e->ariaRole))
                continue;
            ++panels;
            // A label of blanks only counts as no name, hence trimmed().
            QVERIFY2(!e->ariaLabel.trimmed().isEmpty(), qPrintable(e->id + QStringLiteral(" (") + e->ariaRole + QStringLiteral(") has no name")));
        }
        QVERIFY(panels > 0);
    }

    // The colour scheme as the output applies it: new panel, text and accent
    // colours reach the panels, the texts and the button and marker pictures.
    void colourSchemeRecoloursTheSkin_data() { skins_data(); }
    void colourSchemeRecoloursTheSkin()
    {
        QFETCH(int, index);
        const FhSkinBuilder::BuiltinSkin &b = FhSkinBuilder::builtinSkins().at(index);
        QTemporaryDir dir;
        QCOMPARE(b.build(icons)->save(dir.filePath("skin.fhsk"), false), 0);
        SkinModel2SPtr document(new SkinModel2(QSharedPointer<FhProject>()));
        // The document is passed a shared pointer to itself and reset before loading, much as
        // emptySkin() does for a plain skin.
        document->resetSkin(document);
        QCOMPARE(document->load(dir.filePath("skin.fhsk"), false), 0);
        // The three colours differ in every channel, so a mix-up between them cannot pass. They
        // appear below as "#102030", "#fedcba" and "#12ab34".
        const QColor panel(0x10, 0x20, 0x30), text(0xfe, 0xdc, 0xba), accent(0x12, 0xab, 0x34);
        QSharedPointer<FhSkinController> controller(new FhSkinController(document, nullptr));
        {
            // The colours object lives only in this block, so the checks afterwards see what
            // apply() left in the document itself. It is first given the document's colours, then
            // the new values by title, then applied.
            FhSkinColors colors(controller, document);
            colors.setExternalizedColors(document->externalizedColors);
            // rgba() packs the alpha in the top byte: the opaque panel colour is 0xff102030, or
            // 4279246896. That is above the range of a signed 32-bit int, and the wider unsigned
            // type keeps it positive.
            colors.applyConfiguration({{"Panel", QVariant(qulonglong(panel.rgba()))},
                                       {"Text", QVariant(qulonglong(text.rgba()))},
                                       {"Accent", QVariant(qulonglong(accent.rgba()))}});
            colors.apply();
        }
        int pictures = 0;
        for (const SkinElementSPtr &e : descendants(document->root)) {
            auto *svg = dynamic_cast<SkinElementSvg *>(e.data());
            if (!svg || !(e->id.startsWith("button_") || e->id.endsWith("_marker")))
                continue;
            ++pictures;
            // The panel colour is expected as the fill, the text colour as the stroke, and the
            // accent colour as the fill of the hover drawing only.
            QVERIFY2(svg->svgNormal.contains("fill=\"#102030\""), qPrintable(e->id + ": " + svg->svgNormal));
            QVERIFY2(svg->svgNormal.contains("stroke=\"#fedcba\""), qPrintable(e->id));
            QVERIFY2(svg->svgOver.contains("fill=\"#12ab34\""), qPrintable(e->id + ": " + svg->svgOver));
        }
        // In VR skins, which have no "button_" elements, the markers alone must reach this count.
        QVERIFY(pictures >= 10);
        const auto title = document->root->findById(FhSkinBuilder::builtinSkins().at(index).fileName.startsWith("vrskins/")
                                                        ? "vr_node_title" : "node_title", false).dynamicCast<SkinElementText>();
        QVERIFY(title);
        // rgb() ignores the alpha channel, so only red, green and blue have to match.
        QCOMPARE(title->textColor.rgb(), text.rgb());
    }

    // The carried component library, category by category: a description,
    // and only files the components toolbox lists (packages, icons with
    // their "_o" and "_a" variants, Lottie animations), none without its kind.
    void componentCategories_data()
    {
        QTest::addColumn<QString>("category");
        // The categories are written out and not read from the resources, so a category that goes
        // missing fails its row and does not silently vanish from the table.
        for (const char *c : {"Venis", "Feather", "Material", "Misc"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void componentCategories()
    {
        QFETCH(QString, category);
        const QDir folder(":/resources/skincomponents/" + category);
        QVERIFY(folder.exists());
        QFile info(folder.filePath("info.json"));
        QVERIFY(info.open(QIODevice::ReadOnly));
        QJsonParseError error;
        const QJsonDocument description = QJsonDocument::fromJson(info.readAll(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QVERIFY(!description.object().value("description").toString().isEmpty());

        int packages = 0, iconCount = 0, lotties = 0;
        QStringList titles;
        // Folders are listed too, so that a stray subfolder is caught by the isFile() check.
        for (const QFileInfo &f : folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            QVERIFY2(f.isFile(), qPrintable(f.fileName()));
            const QString base = f.fileName().section('.', 0, 0);
            // This has to be tested before the general "json" branch, which would otherwise treat
            // the description as an animation.
            if (f.fileName() == "info.json") {
                continue;
            } else if (f.suffix() == "fhskc") {
                ++packages;
                SkinZipArchive package;
                QCOMPARE(package.read(f.filePath()), int(SkinZipArchive::Ok));
                QDomDocument infoXml;
                QVERIFY(infoXml.setContent(package.data("info.xml")));
                titles << infoXml.documentElement().firstChildElement("title").text();
            } else if (f.suffix() == "svg") {
                QVERIFY2(QSvgRenderer(f.filePath()).isValid(), qPrintable(f.fileName()));
                // "arrow_o.svg" has the base "arrow_o"; without its last two characters that asks
                // for "arrow.svg". In return "arrow.svg" asks for both variants, so an icon is
                // always three files. A plain icon whose own name ends in "_o" or "_a" would be
                // taken for a variant.
                if (base.endsWith("_o") || base.endsWith("_a")) {
                    QVERIFY2(folder.exists(base.chopped(2) + ".svg"), qPrintable(f.fileName() + " is a variant of nothing"));
                } else {
                    ++iconCount;
                    QVERIFY2(folder.exists(base + "_o.svg") && folder.exists(base + "_a.svg"), qPrintable(f.fileName()));
                }
            } else if (f.suffix() == "json") {
                ++lotties;
                QFile file(f.filePath());
                QVERIFY(file.open(QIODevice::ReadOnly));
                const QJsonObject lottie = QJsonDocument::fromJson(file.readAll()).object();
                QVERIFY2(lottie.contains("v") && lottie.value("w").toInt() > 0 && lottie.value("h").toInt() > 0,
                         qPrintable(f.fileName()));
                // The out point must lie after the in point, or the animation would have no frames
                // to play.
                QVERIFY(lottie.value("op").toDouble() > lottie.value("ip").toDouble());
                QVERIFY(!lottie.value("layers").toArray().isEmpty());
                QVERIFY2(!lottie.value("meta").toObject().value("d").toString().isEmpty(), qPrintable(f.fileName() + " says what it is"));
            } else {
                QFAIL(qPrintable("not a library item: " + f.fileName()));
            }
        }
        QVERIFY(packages > 0 && iconCount > 0 && lotties > 0);
        // Titles find packages within their category.
        QCOMPARE(QSet<QString>(titles.begin(), titles.end()).size(), titles.size());
        // A package without a title element adds an empty string. A single one would still pass
        // the uniqueness check above, so it is ruled out separately.
        QVERIFY(!titles.contains(QString()));
    }

    // Every package as the skin editor reads it: the three entries in their
    // order, "info.xml" of the current version, a preview picture, and a
    // skin document whose elements read through the skin model and write
    // the same document again.
    void componentPackages_data()
    {
        QTest::addColumn<QString>("file");
        QDirIterator it(":/resources/skincomponents", {"*.fhskc"}, QDir::Files, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files << it.next();
        // QDirIterator promises no order, so the list is sorted to keep the rows the same from run
        // to run.
        files.sort();
        for (const QString &f : files)
            QTest::newRow(qPrintable(f.section('/', -2))) << f;
    }
    void componentPackages()
    {
        QFETCH(QString, file);
        SkinZipArchive package;
        QCOMPARE(package.read(file), int(SkinZipArchive::Ok));
        QStringList entries;
        // The position of each entry is compared, so the archive must have "component.xml" first,
        // then the preview, then "info.xml".
        for (const char *name : {"component.xml", "preview.png", "info.xml"})
            entries << QString::number(package.indexOf(name));
        QCOMPARE(entries, QStringList({"0", "1", "2"}));

        QDomDocument info;
        QVERIFY(info.setContent(package.data("info.xml")));
        const QDomElement items = info.documentElement();
        QCOMPARE(items.tagName(), QStringLiteral("componentinfo"));
        QStringList names;
        for (QDomElement e = items.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            names << e.tagName();
        // Only the first five tags have a fixed order. The description and the tags are looked up
        // by name and may stand anywhere after them.
        QCOMPARE(names.mid(0, 5), QStringList({"title", "author", "version", "softwareversion", "osversion"}));
        QCOMPARE(items.firstChildElement("version").text(), QStringLiteral("3"));
        QVERIFY(!items.firstChildElement("description").text().isEmpty());
        QVERIFY(!items.firstChildElement("tags").text().isEmpty());
        QVERIFY(!QImage::fromData(package.data("preview.png")).isNull());

        const QByteArray xml = package.data("component.xml");
        QVERIFY(xml.startsWith("<?xml version='1.0' encoding='utf-8'?>\n"));
        QDomDocument document;
        QVERIFY(document.setContent(xml));
        QCOMPARE(document.documentElement().tagName(), QStringLiteral("skin"));
        const QDomElement elements = document.documentElement().firstChildElement();
        QCOMPARE(elements.tagName(), QStringLiteral("elements"));
        const SkinSPtr skin = emptySkin();
        int read = 0;
        for (QDomElement n = elements.firstChildElement("element"); !n.isNull(); n = n.nextSiblingElement("element")) {
            HlvConfigSkinElement node(n);
            // The root reads each element and takes it in as a child; the comparison of children
            // with "read" further down relies on that.
            const SkinElementSPtr e = skin->root->fromXml(&node, nullptr);
            QVERIFY(e);
            ++read;
        }
        QVERIFY(read > 0);
        // Every element an action names comes along with the package.
        const QDomNodeList targets = document.elementsByTagName(QStringLiteral("actiontarget"));
        // The targets are checked only after all elements are read, so an action may name an
        // element that comes later in the document.
        for (int i = 0; i < targets.size(); ++i) {
            const QString target = targets.at(i).toElement().text();
            // Targets that start with "_", "%" or "#" are not looked up as element ids. The test
            // for an empty target must come first, since at(0) needs a character.
            if (!target.isEmpty() && !QStringLiteral("_%#").contains(target.at(0)))
                QVERIFY2(skin->root->findById(target, false), qPrintable(target));
        }
        // Read back, the elements write the same document again.
        QCOMPARE(skin->root->children.size(), read);
        // The comparison covers the whole text, including the XML declaration and the line breaks,
        // so a change in how componentXml() writes requires the packages to be made again.
        QCOMPARE(QString::fromUtf8(FhSkinBuilder::componentXml(skin)), QString::fromUtf8(xml));
        for (const SkinElementSPtr &e : descendants(skin->root)) {
            if (auto *svg = dynamic_cast<SkinElementSvg *>(e.data()))
                QVERIFY2(svg->svgNormal.startsWith("<svg") && QSvgRenderer(svg->svgNormal).isValid(), qPrintable(e->id));
            if (auto *lottie = dynamic_cast<SkinElementLottie *>(e.data()))
                QVERIFY2(QJsonDocument::fromJson(lottie->lottieData).isObject(), qPrintable(e->id));
        }
        // A hotspot template brings the default skin id and its title tooltip.
        const QString name = QFileInfo(file).completeBaseName();
        if (name.startsWith("hotspot_")) {
            // "hotspot_" has eight characters, so "hotspot_node" becomes "ht_node".
            // everyDefaultSkinIdIsAComponent() goes the other way, from the id to the file.
            const QString id = "ht_" + name.mid(8);
            QVERIFY(FhSkinBuilder::defaultHotspotIds().contains(id));
            const SkinElementSPtr hotspot = skin->root->findById(id, false);
            QVERIFY(hotspot && hotspot->kind() == SkinKind::Hotspot);
            const auto tip = skin->root->findById(id + "_tooltip", false).dynamicCast<SkinElementText>();
            QVERIFY(tip && tip->text == "$hs");
        }
    }

    // Each design offers a template for every default skin id.
    void everyDefaultSkinIdIsAComponent_data() { componentCategories_data(); }
    void everyDefaultSkinIdIsAComponent()
    {
        QFETCH(QString, category);
        if (category == "Misc")
            QSKIP("the plain category holds no hotspot templates");
        // mid(3) drops "ht_", so "ht_node" asks for "hotspot_node.fhskc". componentPackages()
        // checks what is inside the package; here it only has to exist.
        for (const QString &id : FhSkinBuilder::defaultHotspotIds())
            QVERIFY2(QFile::exists(":/resources/skincomponents/" + category + "/hotspot_" + id.mid(3) + ".fhskc"), qPrintable(id));
    }

    // A toggling button shows its "_a" drawing while pressed.
    // A library written onto a disk that takes only part of some files: the
    // run reports them, and every file left under its name is whole (the
    // bundle embeds what is there).
    void libraryFilesAreWholeOrAbsent_data()
    {
        // Each limit has to make some file fail and still let at least one icon or animation
        // through. If the library's files change much in size, these numbers may need to change
        // with them.
        QTest::addColumn<int>("limit");
        QTest::newRow("icons-cut") << 300;
        QTest::newRow("animations-cut") << 1000;
    }
    void libraryFilesAreWholeOrAbsent()
    {
        QFETCH(int, limit);
        QTemporaryDir out;
        QVERIFY(out.isValid());
        int failed = 0;
        {
            // The limit object is destroyed at the end of this block, before the results are read
            // and checked.
            const FhTest::FileSizeLimit cut{rlim_t(limit)};
            failed = FhSkinBuilder::writeComponents(icons, QDir(out.path()));
        }
        // Shows that the limit really took effect; without a failed file the rest would prove
        // nothing.
        QVERIFY(failed > 0);
        QDirIterator it(out.filePath("skincomponents"), {"*.json", "*.svg"}, QDir::Files, QDirIterator::Subdirectories);
        int checked = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            if (path.endsWith(".json")) {
                QJsonParseError error;
                QJsonDocument::fromJson(bytes, &error);
                // A JSON text cut off before its closing bracket does not parse, and an SVG
                // without its closing tag is not valid XML, so parsing is enough to detect a
                // partial file.
                QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(path + " is cut"));
            } else {
                QVERIFY2(QSvgRenderer(bytes).isValid(), qPrintable(path + " is cut"));
            }
            ++checked;
        }
        // A run that left no files behind would pass the loop without a single check.
        QVERIFY(checked > 0);
    }

    void togglesUseTheirActiveIcon()
    {
        const SkinSPtr skin = FhSkinBuilder::builtinSkins().first().build(icons);
        const auto full = skin->root->findById("button_fullscreen", false).dynamicCast<SkinElementSvg>();
        const auto info = skin->root->findById("button_info", false).dynamicCast<SkinElementSvg>();
        QVERIFY(full && info);
        // This piece of path goes from (9,4) down to (9,9) and left to (4,9), a corner that only
        // the active drawing of the fullscreen button may contain. It is matched as plain text, so
        // redrawing the icon means changing it here too.
        QVERIFY(full->svgActive.contains("M9 4v5H4"));
        QVERIFY(!full->svgNormal.contains("M9 4v5H4"));
        QCOMPARE(info->svgActive.contains("M12 11v6"), true);
    }
};

// Runs with a QCoreApplication and needs no display. Tests added here must therefore keep away
// from widgets, pixmaps and anything else that needs a GUI application.
QTEST_GUILESS_MAIN(TstSkinBuilder)
#include "tst_skinbuilder.moc"
