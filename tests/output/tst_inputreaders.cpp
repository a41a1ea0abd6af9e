// Every reader of a file that a project, a skin or a template names: a named
// pipe, an endless device, a folder or a file larger than its kind may be is
// refused at once, with a sentence saying why, and nothing is read into
// memory. One row per reader and kind of file.

#include "fhhttpserver.h"
#include "fhimage.h"
#include "fhinputfile.h"
#include "fhtranslationsprocessor.h"
#include "fhxmltestsupport.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "htmltemplate.h"
#include "hlvpanorama.h"
#include "htmltemplatepackage.h"
#include "quicktimevrpanoramafile.h"
#include "skinziparchive.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include <sys/stat.h>

using namespace FhXmlTest;

namespace {

enum class Input { Fifo, DevZero, DevUrandom, Oversize, Folder };

// Resident memory of this process in kB.
qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// A reader: where its input lies (relative to the work folder), the kind it
// reads, and what it says about that input (empty when it took it).
struct Reader
{
    QString input;
    FhInputFile::Kind kind;
    std::function<QString(const QString &folder, const QString &path)> read;
};

QString refusalNoted(HlvPanoramaProject &project, const QString &path)
{
    for (const FhProject::IncludedFile &file : project.takeIncludeReport()) {
        if (file.path == QFileInfo(path).absoluteFilePath())
            return file.refusal;
    }
    return QString();
}

// What the web server says of its certificate and key, read from the
// folder of path: its data folder's "sslserver" is made a link to it, below a
// home in folder so that no real home is touched.
QString tlsPairWarning(const QString &folder, const QString &path)
{
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(folder));
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QString warning = QStringLiteral("no data folder");
    if (QDir().mkpath(data) && QFile::link(QFileInfo(path).absolutePath(), data + QStringLiteral("/sslserver"))) {
        FhHttpServer server;
        warning = server.tlsWarning();
    }
    qputenv("HOME", home);
    return warning;
}

QMap<QString, Reader> readers()
{
    QMap<QString, Reader> all;
    all.insert(QStringLiteral("node-include"),
               {QStringLiteral("text.html"), FhInputFile::Kind::Text, [](const QString &, const QString &path) {
                    Run run(singleXml(QStringLiteral("<id>node1</id>")));
                    const FhPanoramaNodeSPtr node = run.project->masterNode();
                    node->expandVariables(QStringLiteral("<!-- @%1 -->").arg(path));
                    return refusalNoted(*run.project, path);
                }});
    all.insert(QStringLiteral("project-include"),
               {QStringLiteral("text.html"), FhInputFile::Kind::Text, [](const QString &, const QString &path) {
                    Run run(singleXml(QStringLiteral("<id>node1</id>")));
                    FhProject::userdataToHtml(QStringLiteral("a <!-- @%1 --> b").arg(path), run.project.data());
                    return refusalNoted(*run.project, path);
                }});
    all.insert(QStringLiteral("translation-catalogue"),
               {QStringLiteral("translations/fr.po"), FhInputFile::Kind::Text,
                [](const QString &folder, const QString &) {
                    QFile pot(folder + QStringLiteral("/translations/tour.pot"));
                    if (!pot.open(QIODevice::WriteOnly))
                        return QStringLiteral("no template");
                    pot.write("msgid \"Hall\"\nmsgstr \"\"\n");
                    pot.close();
                    Run run(tourXml({QStringLiteral("<id>node1</id>")},
                                    QStringLiteral("<projectsettings><translationspath>%1</translationspath>"
                                                   "</projectsettings>")
                                        .arg(folder + QStringLiteral("/translations"))));
                    FhTranslationsProcessor processor(run.project);
                    processor.loadTranslations(run.output.get());
                    return processor.refusals().join(QLatin1Char('\n'));
                }});
    all.insert(QStringLiteral("skin"), {QStringLiteral("skin.fhsk"), FhInputFile::Kind::Skin,
                                        [](const QString &, const QString &path) {
                                            SkinZipArchive archive;
                                            archive.read(path);
                                            return archive.readError();
                                        }});
    all.insert(QStringLiteral("page-template"), {QStringLiteral("page.html"), FhInputFile::Kind::Text,
                                                 [](const QString &, const QString &path) {
                                                     HtmlTemplate record;
                                                     loadHtmlTemplate(record, path);
                                                     return record.readError;
                                                 }});
    all.insert(QStringLiteral("package-member"),
               {QStringLiteral("member.js"), FhInputFile::Kind::Package, [](const QString &folder, const QString &path) {
                    HtmlTemplatePackageEntry entry;
                    entry.name = QStringLiteral("member.js");
                    entry.sourcePath = path;
                    QStringList errors;
                    HtmlTemplatePackage::write(folder + QStringLiteral("/out.zip"), {entry}, FhProgressSPtr(), &errors);
                    return errors.join(QLatin1Char('\n'));
                }});
    all.insert(QStringLiteral("copied-sound-or-video"),
               {QStringLiteral("sound.mp3"), FhInputFile::Kind::Media, [](const QString &, const QString &path) {
                    Run run(singleXml(QStringLiteral("<id>node1</id>")));
                    run.writer->copyOutputFile(path, QStringLiteral("media/sound.mp3"), true);
                    return run.writer->errors().join(QLatin1Char('\n'));
                }});
    all.insert(QStringLiteral("photo"), {QStringLiteral("photo.jpg"), FhInputFile::Kind::Image,
                                         [](const QString &, const QString &path) {
                                             FhImage image;
                                             image.load(path, FhProgressSPtr());
                                             return image.readFailure();
                                         }});
    all.insert(QStringLiteral("photo-metadata"), {QStringLiteral("photo.jpg"), FhInputFile::Kind::Image,
                                                  [](const QString &, const QString &path) {
                                                      FhImage image;
                                                      image.loadMetadata(path);
                                                      return image.readFailure();
                                                  }});
    all.insert(QStringLiteral("project"), {QStringLiteral("tour.hlvr"), FhInputFile::Kind::Project,
                                           [](const QString &, const QString &path) {
                                               HlvPanoramaProject project;
                                               QSignalSpy said(&project, &HlvPanoramaProject::showErrorMessage);
                                               project.open(path, FhProgressSPtr(), QString());
                                               return said.isEmpty() ? QString() : said.first().first().toString();
                                           }});
    all.insert(QStringLiteral("server-certificate"),
               {QStringLiteral("sslserver/cert.pem"), FhInputFile::Kind::Certificate, tlsPairWarning});
    all.insert(QStringLiteral("server-private-key"),
               {QStringLiteral("sslserver/key.pem"), FhInputFile::Kind::Certificate, tlsPairWarning});
    all.insert(QStringLiteral("quicktime-movie"), {QStringLiteral("node.mov"), FhInputFile::Kind::Movie,
                                                   [](const QString &, const QString &path) {
                                                       QString detail;
                                                       QuickTimeVrPanoramaFile::readNode(
                                                           path, HlvPanoramaSPtr(new HlvPanorama()), false, nullptr,
                                                           nullptr, &detail);
                                                       return detail;
                                                   }});
    return all;
}

} // namespace

class TstInputReaders : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(m_settings); }
    void refusedAtOnce_data();
    void refusedAtOnce();
    void regularFileIsRead_data();
    void regularFileIsRead();

private:
    QTemporaryDir m_settings;
};

void TstInputReaders::refusedAtOnce_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<int>("input");
    QTest::addColumn<QString>("because");
    const QList<std::pair<const char *, Input>> inputs = {{"fifo", Input::Fifo},
                                                          {"dev-zero", Input::DevZero},
                                                          {"dev-urandom", Input::DevUrandom},
                                                          {"oversize", Input::Oversize},
                                                          {"folder", Input::Folder}};
    const QMap<Input, QString> because = {{Input::Fifo, QStringLiteral("it is a named pipe, not a regular file")},
                                          {Input::DevZero, QStringLiteral("it is a device, not a regular file")},
                                          {Input::DevUrandom, QStringLiteral("it is a device, not a regular file")},
                                          {Input::Oversize, QStringLiteral(", more than the ")},
                                          {Input::Folder, QStringLiteral("it is a folder, not a file")}};
    for (const QString &reader : readers().keys()) {
        for (const auto &[name, input] : inputs) {
            // A folder named like a catalogue is no catalogue: the listing leaves it out.
            if (reader == QLatin1String("translation-catalogue") && input == Input::Folder)
                continue;
            QTest::newRow(qPrintable(reader + QLatin1Char('-') + QLatin1String(name)))
                << reader << int(input) << because.value(input);
        }
    }
}

void TstInputReaders::refusedAtOnce()
{
    QFETCH(QString, reader);
    QFETCH(int, input);
    QFETCH(QString, because);
    const Reader r = readers().value(reader);
    QTemporaryDir work;
    const QString path = work.filePath(r.input);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    switch (Input(input)) {
    case Input::Fifo:
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        break;
    case Input::DevZero:
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        break;
    case Input::DevUrandom:
        QVERIFY(QFile::link(QStringLiteral("/dev/urandom"), path));
        break;
    case Input::Oversize: {
        // Sparse: one byte past the cap costs no disk.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(FhInputFile::sizeCap(r.kind) + 1));
        break;
    }
    case Input::Folder:
        QVERIFY(QDir().mkpath(path));
        break;
    }

    const qint64 before = residentKiB();
    QElapsedTimer timer;
    timer.start();
    const QString said = r.read(work.path(), path);
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY2(said.contains(because), qPrintable(said));
    // Nothing of the input was read whole.
    QVERIFY2(residentKiB() - before < 32 * 1024, qPrintable(QString::number(residentKiB() - before)));
}

void TstInputReaders::regularFileIsRead_data()
{
    QTest::addColumn<QString>("reader");
    // The readers whose input need not be a valid file of its format to be taken.
    for (const char *reader : {"node-include", "project-include", "translation-catalogue", "page-template",
                               "package-member", "copied-sound-or-video"})
        QTest::newRow(reader) << QString::fromLatin1(reader);
}

void TstInputReaders::regularFileIsRead()
{
    QFETCH(QString, reader);
    const Reader r = readers().value(reader);
    QTemporaryDir work;
    const QString path = work.filePath(r.input);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // At the cap of text, which every kind takes.
    file.write(QByteArray(int(FhInputFile::sizeCap(FhInputFile::Kind::Text)), 'x'));
    file.close();
    QCOMPARE(r.read(work.path(), path), QString());
}

QTEST_GUILESS_MAIN(TstInputReaders)
#include "tst_inputreaders.moc"
