// What each kind of input costs the console at the sizes a hostile file or
// a large tour brings, with a fresh home and the bundled template: a title
// whose placeholders double each round, a project of accented text in UTF-8
// and in Latin-1, a folder of hard links to one large catalogue, a skin
// archive whose entries declare 2 GiB, and a skin of 200 screen-sized
// pictures. Each row gives the time, the peak, the peak above the
// template's own run of one photo and that over the input's bytes, and its
// bound; exits 1 when a row passes its bound. The suite's cost table
// (tst_inputcost) holds the same rows at modest sizes. Run by hand:
// bench_console_inputcost --help; the inputs are made in a temporary folder.

#include "consolebench.h"
#include "inputcostkinds.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>

namespace {

const QString SourceDir = QStringLiteral(HALVORA_SOURCE_DIR);

struct Row
{
    const char *kind;
    // Makes the input in the work folder; the bytes the bound is of.
    std::function<qint64(const QDir &work)> make;
    double memoryPerByte; // of the peak above the template's own run
    qint64 slackMiB;
    double secondsPerMiB; // of the wall time above it
    double secondsSlack;
};

} // namespace

int main(int argc, char **argv)
{
    // The skin's pictures are encoded by Qt's image writers.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Time and peak RSS of the console with hostile and large inputs, against their bounds."));
    parser.addHelpOption();
    const QCommandLineOption only(QStringLiteral("kind"), QStringLiteral("Run only this row."), QStringLiteral("kind"));
    parser.addOption(only);
    parser.process(app);

    const auto projectWith = [](const QDir &work, const QByteArray &xml) {
        InputCostKinds::writeBytes(work.filePath(QStringLiteral("project.hlvr")), xml);
        return QFileInfo(work.filePath(QStringLiteral("project.hlvr"))).size();
    };
    const qint64 MiB = qint64(1) << 20;
    const QList<Row> rows = {
        {"placeholders",
         [&](const QDir &work) { return projectWith(work, InputCostKinds::growingTitleProject(SourceDir, 100000)); },
         64, 32, 0, 2},
        {"utf8-text",
         [&](const QDir &work) {
             return projectWith(work, InputCostKinds::project(SourceDir, "<comment>"
                                                                             + QString(40 * MiB, QChar(0xe9)).toUtf8()
                                                                             + "</comment>"));
         },
         17, 32, 1, 2},
        // Charged as the UTF-8 it reads as: three bytes a Latin-1 byte.
        {"latin1-text",
         [&](const QDir &work) {
             const qint64 characters = 30 * MiB;
             return projectWith(work, InputCostKinds::project(SourceDir, "<comment>" + QByteArray(characters, '\xe9')
                                                                             + "</comment>"))
                    + 2 * characters;
         },
         17, 32, 1, 2},
        {"catalogues",
         [&](const QDir &work) {
             projectWith(work, InputCostKinds::project(SourceDir, {}, "<translationspath>translations</translationspath>"));
             return InputCostKinds::writeCatalogueFolder(work.filePath(QStringLiteral("translations")), 250 * MiB, 4);
         },
         4, 64, 1, 5},
        {"skin-archive",
         [&](const QDir &work) {
             const QByteArray bytes = InputCostKinds::declaringSkin(4, 512 * MiB);
             InputCostKinds::writeBytes(work.filePath(QStringLiteral("declaring.fhsk")), bytes);
             projectWith(work, InputCostKinds::project(SourceDir, {}, {}, work.filePath(QStringLiteral("declaring.fhsk"))));
             return qint64(bytes.size());
         },
         64, 32, 0, 1},
        {"skin-pictures",
         [&](const QDir &work) {
             const QString skin = work.filePath(QStringLiteral("pictures.fhsk"));
             InputCostKinds::writePictureSkin(skin, 200, QSize(3840, 2160));
             projectWith(work, InputCostKinds::project(SourceDir, {}, {}, skin));
             return QFileInfo(skin).size();
         },
         64, 96, 0, 120},
    };

    QTextStream out(stdout);
    // The template's own run: its project of one photo.
    QTemporaryDir baseDir;
    ConsoleBench::makeHome(baseDir.path());
    const QDir baseWork(baseDir.filePath(QStringLiteral("work")));
    InputCostKinds::writePhoto(baseWork.filePath(QStringLiteral("photo.jpg")));
    projectWith(baseWork, InputCostKinds::project(SourceDir));
    const ConsoleBench::Result base =
        ConsoleBench::runTimed(baseDir.path(), {QStringLiteral("--cli"), QStringLiteral("project.hlvr")});
    out << QString::asprintf("the bundled template's run: %.2f s, %ld MiB, exit %d\n", base.seconds, base.peakMiB,
                             base.exitCode);
    out << "kind            input MiB  seconds  peak MiB  above MiB  above/input  bound MiB  exit\n";
    out.flush();
    int failed = 0;
    for (const Row &row : rows) {
        if (parser.isSet(only) && parser.value(only) != QLatin1String(row.kind))
            continue;
        QTemporaryDir dir;
        ConsoleBench::makeHome(dir.path());
        const QDir work(dir.filePath(QStringLiteral("work")));
        InputCostKinds::writePhoto(work.filePath(QStringLiteral("photo.jpg")));
        const qint64 input = row.make(work);
        const ConsoleBench::Result r =
            ConsoleBench::runTimed(dir.path(), {QStringLiteral("--cli"), QStringLiteral("project.hlvr")});
        const double inputMiB = double(input) / double(MiB);
        const long above = r.peakMiB - base.peakMiB;
        const double bound = row.memoryPerByte * inputMiB + double(row.slackMiB);
        const double seconds = r.seconds - base.seconds;
        const double secondsBound = row.secondsPerMiB * inputMiB + row.secondsSlack;
        const bool over = double(above) > bound || seconds > secondsBound;
        failed += over;
        out << QString::asprintf("%-14s  %9.1f  %7.2f  %8ld  %9ld  %11.2f  %9.0f  %4d%s\n", row.kind, inputMiB,
                                 r.seconds, r.peakMiB, above, inputMiB > 0 ? double(above) / inputMiB : 0.0, bound,
                                 r.exitCode, over ? "  past the bound" : "");
        out.flush();
    }
    return failed > 0 ? 1 : 0;
}
