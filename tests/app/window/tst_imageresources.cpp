// Every image the program's sources load as ":/images/…" is a resource of a
// library the program links, and decodes: a name no .qrc provides leaves the
// button, tab or panorama marker that shows it blank without any warning.
// The names are read from the sources themselves, so a new literal is checked
// the day it is written; names built with arg() are expanded from the table
// below, and a pattern the table does not know fails until it is added.

#include "dlgpanoabout.h"
#include "fhresources.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The arguments each ":/images/…%1…" literal is filled with in the code.
QMap<QString, QList<QStringList>> patternArguments()
{
    const auto singles = [](const QStringList &names) {
        QList<QStringList> rows;
        for (const QString &name : names)
            rows.append(QStringList{name});
        return rows;
    };
    // The panorama viewer's marker families: normal, locked and active.
    const QStringList markers = {"patch",        "hotspot",      "sound_source", "video_source",
                                 "web_source",   "image_source", "lensflare"};
    // The elements table's kind icons, dark and light theme.
    QList<QStringList> listIcons;
    for (const char *kind : {"list_patch", "list_point_hs", "list_polygon_hs", "list_sound", "list_image",
                             "list_video", "list_web_element", "list_lensflare", "list_map", "list_clip"}) {
        listIcons.append({QString::fromLatin1(kind), QString()});
        listIcons.append({QString::fromLatin1(kind), QStringLiteral("_white")});
    }
    return {
        {":/images/%1%2.png", listIcons},
        // Compass letters, the element handles and the tool palette toggle.
        {":/images/%1.png", singles({"north", "east", "west", "south", "resizehandle", "rotatexhandle",
                                     "rotateyhandle", "rotatezhandle", "video_pinning_bg", "Tool_show",
                                     "Tool_hide"})},
        {":/images/%1_red.png", singles(markers)},
        {":/images/%1_red_locked.png", singles(markers)},
        {":/images/%1_blue.png", singles(markers)},
        // The skin tree's element kinds.
        {":/images/element_%1.png",
         singles({"text", "rectangle", "scrollarea", "external", "seekbar", "pdf", "map", "image", "button",
                  "nodeimage", "container", "cloner", "svg", "lottie", "hotspot", "marker", "timer", "video",
                  "code"})},
        // The Street View dock's counters, drawn light on a dark theme.
        {":/images/photos_%1.png", singles({"dark", "light"})},
        {":/images/views_%1.png", singles({"dark", "light"})},
    };
}

// Each ":/images/…" literal of the sources, with the first file naming it.
QMap<QString, QString> imageLiterals()
{
    // Also matches a literal inside an escaped HTML attribute (src=\":/…\").
    static const QRegularExpression literal(QStringLiteral("\":/images/([^\"\\\\]+)"));
    const QString sourceDir = QStringLiteral(HALVORA_SOURCE_DIR "/src");
    QMap<QString, QString> found;
    QDirIterator it(sourceDir, {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.ui")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch &m : literal.globalMatch(text)) {
            const QString name = QStringLiteral(":/images/") + m.captured(1);
            if (!found.contains(name))
                found.insert(name, path.mid(sourceDir.size() + 1));
        }
    }
    return found;
}

} // namespace

class TestImageResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void namedImageIsResource_data();
    void namedImageIsResource();
    void everyPatternIsExpanded();
    void aboutBoxShowsTheProgramsLegalPage();
};

void TestImageResources::initTestCase()
{
    // The scan must have found the sources, or every row below passes vacuously.
    const int found = imageLiterals().size();
    QVERIFY2(found > 50, qPrintable(QStringLiteral("found only %1 image names under %2/src")
                                        .arg(found)
                                        .arg(QStringLiteral(HALVORA_SOURCE_DIR))));
}

void TestImageResources::namedImageIsResource_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QString>("usedIn");
    const QMap<QString, QList<QStringList>> patterns = patternArguments();
    // One row per image, whether the code names it or builds its name.
    QMap<QString, QString> names;
    const QMap<QString, QString> literals = imageLiterals();
    for (auto it = literals.cbegin(); it != literals.cend(); ++it) {
        if (!it.key().contains(QLatin1Char('%'))) {
            names.insert(it.key(), it.value());
            continue;
        }
        for (const QStringList &args : patterns.value(it.key())) {
            QString name = it.key();
            for (const QString &arg : args)
                name = name.arg(arg);
            if (!names.contains(name))
                names.insert(name, it.value());
        }
    }
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        QTest::newRow(qPrintable(it.key())) << it.key() << it.value();
}

void TestImageResources::namedImageIsResource()
{
    QFETCH(QString, resource);
    QFETCH(QString, usedIn);
    QVERIFY2(QFile::exists(resource),
             qPrintable(QStringLiteral("%1 (used in %2) is in no linked .qrc").arg(resource, usedIn)));
    const QImage image(resource);
    QVERIFY2(!image.isNull(), qPrintable(QStringLiteral("%1 does not decode as an image").arg(resource)));
}

void TestImageResources::everyPatternIsExpanded()
{
    const QMap<QString, QList<QStringList>> patterns = patternArguments();
    const QMap<QString, QString> literals = imageLiterals();
    QStringList unknown;
    for (auto it = literals.cbegin(); it != literals.cend(); ++it) {
        if (it.key().contains(QLatin1Char('%')) && !patterns.contains(it.key()))
            unknown.append(QStringLiteral("%1 (%2)").arg(it.key(), it.value()));
    }
    QVERIFY2(unknown.isEmpty(),
             qPrintable(QStringLiteral("add the names these build to the table: ") + unknown.join(QStringLiteral(", "))));
}

void TestImageResources::aboutBoxShowsTheProgramsLegalPage()
{
    // The window library carries a short page of its own for builds without the
    // application's resources; linked with them, the full page must win.
    initHalvoraResources();
    const QString text = DlgPanoAbout::legalText();
    QVERIFY2(text.contains(QLatin1String("Libraries and licences")), qPrintable(text.left(200)));
}

QTEST_MAIN(TestImageResources)
#include "tst_imageresources.moc"
