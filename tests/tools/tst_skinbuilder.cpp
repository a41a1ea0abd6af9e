// The built-in skins as the skin builder makes them and as the program
// carries them: each reads back through the skin model and writes the same
// document again, and has what every built-in skin promises (hotspot
// templates for every default skin id with a title tooltip, buttons with
// ARIA texts and keyboard access, an exposed colour scheme).

#include "fhbuiltinskins.h"
#include "skin.h"
#include "skinbuilder.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinrecords.h"
#include "skinvocabulary.h"
#include "skinziparchive.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QDir icons(QStringLiteral(HALVORA_SKIN_ICONS));

SkinSPtr emptySkin()
{
    SkinSPtr skin(new Skin(QSharedPointer<QObject>()));
    skin->selfRef = skin;
    skin->reset();
    return skin;
}

QList<SkinElementSPtr> descendants(const SkinElementSPtr &e)
{
    QList<SkinElementSPtr> all;
    for (const SkinElementSPtr &c : e->children)
        all << c << descendants(c);
    return all;
}

} // namespace

class TstSkinBuilder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initHalvoraBuiltinSkins(); }

    void skins_data()
    {
        QTest::addColumn<int>("index");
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
        QCOMPARE(b.build(icons)->save(first, false), 0);
        const SkinSPtr loaded = emptySkin();
        QCOMPARE(loaded->load(first, false), 0);
        QCOMPARE(loaded->save(second, false), 0);
        SkinZipArchive a, c;
        QCOMPARE(a.read(first), 0);
        QCOMPARE(c.read(second), 0);
        QVERIFY(!a.data("skin.xml").isEmpty());
        if (c.data("skin.xml") != a.data("skin.xml")) {
            // Both documents beside the build, for a diff.
            const QString out = QStringLiteral(HALVORA_BINARY_DIR "/test-artifacts/builtin-skins/") + QFileInfo(b.fileName).completeBaseName();
            QDir().mkpath(QFileInfo(out).absolutePath());
            for (const auto &[suffix, bytes] : {std::pair{"_written.xml", a.data("skin.xml")}, std::pair{"_again.xml", c.data("skin.xml")}}) {
                QFile f(out + suffix);
                if (f.open(QIODevice::WriteOnly))
                    f.write(bytes);
            }
        }
        QCOMPARE(QString::fromUtf8(c.data("skin.xml")), QString::fromUtf8(a.data("skin.xml")));
        for (const SkinElementSPtr &e : descendants(loaded->root)) {
            if (auto *svg = dynamic_cast<SkinElementSvg *>(e.data()))
                QVERIFY2(svg->svgNormal.startsWith("<svg"), qPrintable(e->id));
        }
    }

    // The program carries what the builder makes, under the same names.
    void embeddedSkinsMatchTheBuilder_data() { skins_data(); }
    void embeddedSkinsMatchTheBuilder()
    {
        QFETCH(int, index);
        const FhSkinBuilder::BuiltinSkin &b = FhSkinBuilder::builtinSkins().at(index);
        const QString embedded = ":/resources/" + b.fileName;
        QVERIFY2(QFile::exists(embedded), qPrintable(embedded));
        QTemporaryDir dir;
        QCOMPARE(b.build(icons)->save(dir.filePath("fresh.fhsk"), false), 0);
        const SkinSPtr fresh = emptySkin(), carried = emptySkin();
        QCOMPARE(fresh->load(dir.filePath("fresh.fhsk"), false), 0);
        QVERIFY(QFile::copy(embedded, dir.filePath("carried.fhsk")));
        QCOMPARE(carried->load(dir.filePath("carried.fhsk"), false), 0);
        SkinZipArchive none1, none2;
        QCOMPARE(QString::fromUtf8(carried->toXml(&none1)), QString::fromUtf8(fresh->toXml(&none2)));
    }

    void everyDefaultSkinIdHasATitleTooltip_data() { skins_data(); }
    void everyDefaultSkinIdHasATitleTooltip()
    {
        QFETCH(int, index);
        const SkinSPtr skin = FhSkinBuilder::builtinSkins().at(index).build(icons);
        for (const QString &id : FhSkinBuilder::defaultHotspotIds()) {
            const SkinElementSPtr hotspot = skin->root->findById(id, false);
            QVERIFY2(hotspot && hotspot->kind() == SkinKind::Hotspot, qPrintable(id));
            const auto tip = skin->root->findById(id + "_tooltip", false).dynamicCast<SkinElementText>();
            QVERIFY2(tip && tip->parentHotspot() == hotspot, qPrintable(id));
            QCOMPARE(tip->text, QStringLiteral("$hs"));
            QVERIFY(!tip->visible);
            const SkinElementSPtr marker = skin->root->findById(id + "_marker", false);
            QVERIFY(marker);
            QStringList shown;
            for (const SkinElementActionSPtr &a : marker->actions)
                shown << SkinVocabulary::keyword(SkinEnum::ActionSource, a->actionSource) + ":" + a->actionTarget;
            QVERIFY2(shown.contains("enter:" + tip->id) && shown.contains("leave:" + tip->id), qPrintable(shown.join(' ')));
        }
        const auto node = skin->root->findById("ht_node_marker", false);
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
            if (!e->id.startsWith("button_"))
                continue;
            ++buttons;
            QVERIFY2(!e->ariaLabel.isEmpty() && e->ariaRole == "button" && e->tabIndex == 0, qPrintable(e->id));
            QVERIFY2(!e->actions.isEmpty(), qPrintable(e->id));
            auto *svg = dynamic_cast<SkinElementSvg *>(e.data());
            QVERIFY(svg && !svg->svgOver.isEmpty() && svg->svgOver != svg->svgNormal);
        }
        const bool vr = FhSkinBuilder::builtinSkins().at(index).fileName.startsWith("vrskins/");
        QVERIFY(vr ? buttons == 0 : buttons >= 3);
        QStringList titles;
        for (const SkinExternalizedColor *c : skin->externalizedColors) {
            titles << c->title;
            QVERIFY(c->subColors.size() >= 2);
            for (const SkinExternalizedSubColor *s : c->subColors.mid(1))
                for (const QString &id : s->skinElements)
                    QVERIFY2(skin->root->findById(id, false), qPrintable(c->title + ": " + id));
        }
        QVERIFY(titles.contains("Panel") && titles.contains("Text"));
    }

    // Every component of the carried library reads through the skin model,
    // and each category's description names files that exist.
    void componentLibraryReadsBack_data()
    {
        QTest::addColumn<QString>("category");
        for (const char *c : {"Venis", "Feather", "Material", "Misc"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void componentLibraryReadsBack()
    {
        QFETCH(QString, category);
        const QDir folder(":/resources/skincomponents/" + category);
        QFile info(folder.filePath("info.json"));
        QVERIFY(info.open(QIODevice::ReadOnly));
        const QJsonArray list = QJsonDocument::fromJson(info.readAll()).object().value("components").toArray();
        QVERIFY(!list.isEmpty());
        QTemporaryDir dir;
        int components = 0;
        for (const QJsonValue &v : list) {
            const QString file = v.toObject().value("file").toString();
            QVERIFY2(folder.exists(file), qPrintable(file));
            QVERIFY(!v.toObject().value("description").toString().isEmpty());
            if (!file.endsWith(".fhskc"))
                continue;
            ++components;
            QVERIFY2(folder.exists(v.toObject().value("preview").toString()), qPrintable(file));
            const QString copy = dir.filePath(file);
            QVERIFY(QFile::copy(folder.filePath(file), copy));
            const SkinSPtr skin = emptySkin();
            QCOMPARE(skin->load(copy, false), 0);
            QVERIFY2(!skin->root->children.isEmpty(), qPrintable(file));
        }
        QVERIFY(components > 0);
    }

    // A toggling button shows its "_a" drawing while pressed.
    void togglesUseTheirActiveIcon()
    {
        const SkinSPtr skin = FhSkinBuilder::builtinSkins().first().build(icons);
        const auto full = skin->root->findById("button_fullscreen", false).dynamicCast<SkinElementSvg>();
        const auto info = skin->root->findById("button_info", false).dynamicCast<SkinElementSvg>();
        QVERIFY(full && info);
        QVERIFY(full->svgActive.contains("M9 4v5H4"));
        QVERIFY(!full->svgNormal.contains("M9 4v5H4"));
        QCOMPARE(info->svgActive.contains("M12 11v6"), true);
    }
};

QTEST_GUILESS_MAIN(TstSkinBuilder)
#include "tst_skinbuilder.moc"
