// Every reader of a file that a project, a skin or a template names: a named
// pipe, an endless device, a folder or a file larger than its kind may be is
// refused at once, with a sentence saying why, and nothing is read into
// memory. One row per reader and kind of file. And every writer of a kind
// the program reads back stops where its reader would: the largest file it
// writes reads back whole, one byte more is refused before it is written.

#include "../support/residentmemory.h"
#include "../skin/model/skintestsupport.h"
#include "fhasker.h"
#include "fhhttpserver.h"
#include "fhoutputtemplatestore.h"
#include "fhtranslationsgenerator.h"
#include "skinelementtext.h"
#include "skinmodel2.h"
#include "skinvocabulary.h"
#include "fhimage.h"
#include "fhinputfile.h"
#include "fhtranslationsprocessor.h"
#include "fhxmltestsupport.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputitem.h"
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

// Travels through the test table as an int and is cast back in refusedAtOnce(), whose switch makes
// the matching file, link or folder. A new value needs a case there, and an entry in both tables
// of refusedAtOnce_data().
enum class Input { Fifo, DevZero, DevUrandom, Oversize, Folder };

// A reader: where its input lies (relative to the work folder), the kind it
// reads, and what it says about that input (empty when it took it).
struct Reader
{
    // The test makes the parent folders of this path before it calls read.
    QString input;
    // Sets the length of the oversize input: sizeCap(kind) + 1 bytes.
    FhInputFile::Kind kind;
    // Gets the work folder as well as the full path, since some readers are pointed at a folder or
    // a name and find the input by themselves.
    std::function<QString(const QString &folder, const QString &path)> read;
};

// Looks up what the project's include report says of path. The comparison is by absolute path, so
// path may be given in another form. The result is empty both when the report has no entry for
// path and when its entry carries no refusal.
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
    // Kept so that the process gets its home back below. There is no return between the change and
    // the restore, so rows that run later see the former value.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(folder));
    // Has to be asked after HOME is changed, because Qt works out this location from the
    // environment at the time of the call.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Stays when the folder or the link can't be made. It contains none of the expected reasons,
    // so a failed setup fails the row instead of passing as a refusal.
    QString warning = QStringLiteral("no data folder");
    // The whole parent folder is linked, so the server finds the input under its own file name,
    // cert.pem or key.pem. QFile::link() fails if the link's name is taken, which a new work
    // folder per row prevents.
    if (QDir().mkpath(data) && QFile::link(QFileInfo(path).absolutePath(), data + QStringLiteral("/sslserver"))) {
        // Made after the link, so that the pair is in place however early the server looks for it.
        // Just one file of the pair exists in a row, and the warning has to give the reason for
        // that one.
        FhHttpServer server;
        warning = server.tlsWarning();
    }
    qputenv("HOME", home);
    return warning;
}

// The readers by row name. A std::function can't be a column of the test table, so the table
// carries the name and the test calls this again to look the reader up. A name that isn't a key
// gives a Reader with an empty read, which throws when called.
QMap<QString, Reader> readers()
{
    QMap<QString, Reader> all;
    all.insert(QStringLiteral("node-include"),
               {QStringLiteral("text.html"), FhInputFile::Kind::Text, [](const QString &, const QString &path) {
                    Run run(singleXml(QStringLiteral("<id>node1</id>")));
                    const FhPanoramaNodeSPtr node = run.project->masterNode();
                    // The expanded text is dropped. What became of the include is taken from the
                    // project's report, so node and project includes are judged the same way.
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
               {QStringLiteral("translations/fr.po"), FhInputFile::Kind::Catalogue,
                [](const QString &folder, const QString &) {
                    // The catalogue under test is fr.po. This template is put beside it, and the
                    // processor is told the folder through the project settings rather than given
                    // the path.
                    QFile pot(folder + QStringLiteral("/translations/tour.pot"));
                    if (!pot.open(QIODevice::WriteOnly))
                        return QStringLiteral("no template");
                    pot.write("msgid \"Hall\"\nmsgstr \"\"\n");
                    // Closed before the processor runs, so that the template's bytes are on disk
                    // and not still in the buffer of QFile.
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
                    // Here the input is a member to be packed and not the package itself: the
                    // package writer has to read it, and names a refusal in its error list.
                    HtmlTemplatePackageEntry entry;
                    entry.name = QStringLiteral("member.js");
                    entry.sourcePath = path;
                    QStringList errors;
                    HtmlTemplatePackage::write(folder + QStringLiteral("/out.zip"), {entry}, FhProgressSPtr(), &errors);
                    return errors.join(QLatin1Char('\n'));
                }});
    all.insert(QStringLiteral("copied-sound-or-video"),
               {QStringLiteral("sound.mp3"), FhInputFile::Kind::Media, [](const QString &, const QString &path) {
                    // A copy is a read too: the file's content would go through the writer into
                    // the output, so the refusal is looked for among the writer's errors.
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
                                                      // Same input as the row "photo", through the second
                                                      // way into the image class, which has to refuse by
                                                      // itself without load() having run.
                                                      FhImage image;
                                                      image.loadMetadata(path);
                                                      return image.readFailure();
                                                  }});
    all.insert(QStringLiteral("project"), {QStringLiteral("tour.hlvr"), FhInputFile::Kind::Project,
                                           [](const QString &, const QString &path) {
                                               HlvPanoramaProject project;
                                               // Connected before open(), since a spy records just
                                               // what is emitted after it is made. The first
                                               // argument of the first message is the sentence;
                                               // with no message the project counts as taken.
                                               QSignalSpy said(&project, &HlvPanoramaProject::showErrorMessage);
                                               project.open(path, FhProgressSPtr(), QString());
                                               return said.isEmpty() ? QString() : said.first().first().toString();
                                           }});
    all.insert(QStringLiteral("output-template"),
               {QStringLiteral("templates/saved.fht"), FhInputFile::Kind::Project,
                [](const QString &folder, const QString &) {
                    // The store is asked by name, not by path. "saved" has to lead to
                    // templates/saved.fht, the input this row declares, or the reader would look
                    // at a file the test never made.
                    QDomDocument document;
                    QString why;
                    FhOutputTemplateStore(QDir(folder + QStringLiteral("/templates"))).read(QStringLiteral("saved"), document, &why);
                    return why;
                }});
    all.insert(QStringLiteral("server-certificate"),
               {QStringLiteral("sslserver/cert.pem"), FhInputFile::Kind::Certificate, tlsPairWarning});
    all.insert(QStringLiteral("server-private-key"),
               {QStringLiteral("sslserver/key.pem"), FhInputFile::Kind::Certificate, tlsPairWarning});
    all.insert(QStringLiteral("quicktime-movie"), {QStringLiteral("node.mov"), FhInputFile::Kind::Movie,
                                                   [](const QString &, const QString &path) {
                                                       // Filled by readNode() with its reason. The return
                                                       // value is ignored, because the test compares
                                                       // sentences.
                                                       QString detail;
                                                       QuickTimeVrPanoramaFile::readNode(
                                                           path, HlvPanoramaSPtr(new HlvPanorama()), false, nullptr,
                                                           nullptr, &detail);
                                                       return detail;
                                                   }});
    return all;
}


// A writer of a kind the program reads back: it writes the largest file of
// the row into folder and says what it refused (empty when it wrote); the
// bytes it holds against the cap; the reader of what it wrote, which says
// what it refused and gives what it read; and the sentences, for the words
// of the cap ("it would be …", "it is …").
struct Writer
{
    // The kind whose cap the test narrows around this row. Its name also has to be in kindName of
    // writerStopsWhereTheReaderWould().
    FhInputFile::Kind kind;
    QString writtenFile; // what the writer writes, relative to the folder
    // Differs from writtenFile for the translation template: the program writes demo.pot, but what
    // it reads back is the fr.po made from it.
    QString readFile;    // what the reader reads
    std::function<QString(const QString &folder)> write;
    // The number the writer compares with the cap, which need not be the size of writtenFile. For
    // the translation template it is twice the file, for the package the size of the member before
    // packing.
    std::function<qint64(const QString &folder)> measure;
    // Returns the refusal and puts what was read into content, which has to end up empty when the
    // file is refused.
    std::function<QString(const QString &folder, QString *content)> read;
    QString written; // what read() gives of what write() wrote
    // Wraps the words of the cap into the full sentence of this writer, so the test can compare
    // the message exactly and not just search it.
    std::function<QString(const QString &folder, const QString &words)> writerSaid;
    // Null where the program never reads the file back (a package goes to
    // whoever unpacks it); its writer is then the reader of its members,
    // and one it refuses is packed empty and named.
    std::function<QString(const QString &folder, const QString &words)> readerSaid;
};

QString skinPot(const QString &folder)
{
    return folder + QStringLiteral("/skins/demo_translations/demo.pot");
}

// Gives 0 for a file that doesn't exist, which the test rules out for a measured size by requiring
// it to be above 0.
qint64 fileSize(const QString &path)
{
    return QFileInfo(path).size();
}

// Gives an empty array for a file that can't be opened, the same as for an empty file.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A tour of 40 nodes, node0 to node39. The same 40 is used for the expected ids in writers() and
// as the divisor in capsHoldTheLargestFiles(), so the three have to change together.
QString projectTour()
{
    QStringList nodes;
    for (int i = 0; i < 40; ++i)
        nodes << QStringLiteral("<id>node%1</id>").arg(i);
    return tourXml(nodes);
}

// The catalogue a translator makes of a template: every text translated
// by itself, so that it holds each text twice.
QByteArray translated(const QByteArray &pot)
{
    // Copies the template line by line and replaces each empty msgstr with the msgid above it. For
    // example msgid "Hall" followed by msgstr "" becomes msgid "Hall" followed by msgstr "Hall".
    // The result stays below twice the template, because keywords and other lines aren't doubled
    // by the change.
    QByteArray po;
    QByteArrayList msgid;
    bool inMsgid = false;
    for (const QByteArray &line : pot.split('\n')) {
        if (line.startsWith("msgid ")) {
            // Skips the six characters of the keyword and its space and keeps the quoted text with
            // its quotes, so it can be put behind msgstr unchanged.
            msgid = {line.mid(6)};
            inMsgid = true;
        } else if (inMsgid && line.startsWith('"')) {
            // A long msgid goes on over further quoted lines. They are collected for the msgstr
            // and, as there is no continue here, also copied to the output below.
            msgid << line;
        } else {
            // Ends the msgid, so that quoted lines after a msgstr, such as those of the header,
            // aren't taken for part of it.
            inMsgid = false;
            // The header is the entry whose msgid is empty, so its joined parts are just a pair of
            // quotes. It keeps its msgstr. A msgid that begins with an empty line and goes on
            // below joins to something longer and is translated.
            if (line == "msgstr \"\"" && msgid.join() != "\"\"") {
                po += "msgstr " + msgid.join('\n') + '\n';
                // Leaves out the copy below, which would otherwise add the empty msgstr behind the
                // filled one.
                continue;
            }
        }
        po += line + '\n';
    }
    // A template that ends in a line break splits into a last empty piece, and the loop gives that
    // piece a break too. Taking one byte off restores the original ending: "a\n" became "a\n\n"
    // and is "a\n" again.
    po.chop(1);
    return po;
}

// The writers by row name, looked up again by each test for the same reason as readers(). The
// lambdas outlive this call, so those that need local data capture it by value.
QMap<QString, Writer> writers()
{
    QMap<QString, Writer> all;
    // The ids expected from reading the project back, in the order projectTour() wrote them, so a
    // lost or moved node shows as a difference.
    QStringList nodeIds;
    for (int i = 0; i < 40; ++i)
        nodeIds << QStringLiteral("node%1").arg(i);
    all.insert(QStringLiteral("project"),
               {FhInputFile::Kind::Project, QStringLiteral("tour.hlvr"), QStringLiteral("tour.hlvr"),
                [](const QString &folder) {
                    Run run(projectTour());
                    // Connected before the write, so that a refusal is caught. It comes as a
                    // signal; nothing else of the call is looked at.
                    QSignalSpy said(run.project.data(), &HlvPanoramaProject::showErrorMessage);
                    run.project->writeProjectFile(folder + QStringLiteral("/tour.hlvr"));
                    return said.isEmpty() ? QString() : said.first().first().toString();
                },
                [](const QString &folder) { return fileSize(folder + QStringLiteral("/tour.hlvr")); },
                [](const QString &folder, QString *content) {
                    HlvPanoramaProject project;
                    QSignalSpy said(&project, &HlvPanoramaProject::showErrorMessage);
                    project.open(folder + QStringLiteral("/tour.hlvr"), FhProgressSPtr(), QString());
                    // The ids stand for the whole project here. After a refused open the list has
                    // to be empty, which the test checks through content.
                    QStringList ids;
                    for (const FhPanoramaNodeSPtr &node : project.nodeList())
                        ids << node->nodeId();
                    *content = ids.join(QLatin1Char(' '));
                    return said.isEmpty() ? QString() : said.first().first().toString();
                },
                nodeIds.join(QLatin1Char(' ')),
                [](const QString &folder, const QString &words) {
                    return QStringLiteral("The project '%1' is not written: %2.").arg(folder + QStringLiteral("/tour.hlvr"), words);
                },
                [](const QString &, const QString &words) { return QStringLiteral("File can't be opened: %1").arg(words); }});
    // The sentence has 18 characters and is repeated 40 times, so the description has 720
    // characters.
    const QString outputBody = QStringLiteral("<title>Hall</title><description>%1</description>")
                                   .arg(QStringLiteral("A long way round. ").repeated(40));
    // The expected text goes through the same XML parser and the same text() as the file read
    // back, which joins title and description without a separator. The comparison so doesn't
    // depend on how either is laid out in the file.
    const auto outputText = [outputBody] {
        QDomDocument document;
        document.setContent(QStringLiteral("<output>%1</output>").arg(outputBody));
        return document.documentElement().text();
    };
    all.insert(QStringLiteral("output-template"),
               {FhInputFile::Kind::Project, QStringLiteral("templates/saved.fht"), QStringLiteral("templates/saved.fht"),
                [outputBody](const QString &folder) {
                    Run run(singleXml(QStringLiteral("<id>node1</id>")), outputBody);
                    QDir().mkpath(folder + QStringLiteral("/templates"));
                    QString why;
                    FhOutputTemplateStore(QDir(folder + QStringLiteral("/templates")))
                        .write(QStringLiteral("saved"), run.output->element(), &why);
                    return why;
                },
                [](const QString &folder) { return fileSize(folder + QStringLiteral("/templates/saved.fht")); },
                [](const QString &folder, QString *content) {
                    QDomDocument document;
                    QString why;
                    FhOutputTemplateStore(QDir(folder + QStringLiteral("/templates")))
                        .read(QStringLiteral("saved"), document, &why);
                    // The file name is the run's own; the rest is what was saved.
                    QDomElement element = document.documentElement();
                    // Has to go before text() is taken, because text() would put the file name in
                    // with the title and description.
                    element.removeChild(element.firstChildElement(QStringLiteral("filename")));
                    *content = element.text();
                    return why;
                },
                outputText(),
                [](const QString &, const QString &words) { return words; },
                [](const QString &, const QString &words) { return words; }});
    // Sixty different texts. They have to differ, because the translations are read back into a
    // map keyed by the text, where equal ones would fall together.
    QStringList texts;
    for (int i = 0; i < 60; ++i)
        texts << QStringLiteral("Room %1, with a view of the garden").arg(i);
    all.insert(QStringLiteral("translation-template"),
               {FhInputFile::Kind::Catalogue, QStringLiteral("skins/demo_translations/demo.pot"),
                QStringLiteral("skins/demo_translations/fr.po"),
                [texts](const QString &folder) {
                    QSharedPointer<SkinModel2> skin(new SkinModel2(QSharedPointer<FhProject>()));
                    skin->resetSkin(skin);
                    // Places the template: it is expected at skins/demo_translations/demo.pot, the
                    // path skinPot() gives. The skin itself isn't saved by this row, so its folder
                    // has to be made here.
                    skin->filePath = folder + QStringLiteral("/skins/demo.fhsk");
                    QDir().mkpath(folder + QStringLiteral("/skins"));
                    for (int i = 0; i < texts.size(); ++i)
                        SkinTest::add<SkinElementText>(skin->root, SkinKind::Text, QStringLiteral("text%1").arg(i))->text =
                            texts[i];
                    // Messages of an earlier write would otherwise still be recorded, and the last
                    // one could be taken for the refusal of this write.
                    FhAsker::clearRecorded();
                    FhTranslationsGenerator generator;
                    // The catalogue is made just after a successful write. When the template is
                    // refused, fr.po stays as the roomier write left it, and the last step of the
                    // test reads that file.
                    if (generator.generateSkinTemplate(skin)) {
                        // The translator's catalogue of it, beside it.
                        QFile po(folder + QStringLiteral("/skins/demo_translations/fr.po"));
                        if (!po.open(QIODevice::WriteOnly))
                            return QStringLiteral("no catalogue");
                        po.write(translated(bytesOf(generator.templatePath())));
                        return QString();
                    }
                    return FhAsker::recorded().isEmpty() ? QStringLiteral("not written") : FhAsker::recorded().last().text;
                },
                [](const QString &folder) {
                    // The writer allows for the translated file and not just for the template: a
                    // catalogue holds each text twice, so a template of 3000 bytes counts as 6000
                    // against the cap.
                    return 2 * fileSize(skinPot(folder));
                },
                [](const QString &folder, QString *content) {
                    // Reads the skin's catalogue through a project whose translation folder is set
                    // to the skin's. The processor then takes fr.po the way it takes the
                    // catalogues of a tour.
                    Run run(tourXml({QStringLiteral("<id>node1</id>")},
                                    QStringLiteral("<projectsettings><translationspath>%1</translationspath>"
                                                   "</projectsettings>")
                                        .arg(folder + QStringLiteral("/skins/demo_translations"))));
                    FhTranslationsProcessor processor(run.project);
                    processor.loadTranslations(nullptr);
                    QStringList pairs;
                    // An empty map when no French catalogue was taken, which leaves content empty
                    // as a refusal requires.
                    const QMap<QString, QString> french = processor.projectTranslations().value(QStringLiteral("fr"));
                    for (auto it = french.cbegin(); it != french.cend(); ++it)
                        pairs << it.key() + QLatin1Char('=') + it.value();
                    *content = pairs.join(QLatin1Char('\n'));
                    return processor.refusals().join(QLatin1Char('\n'));
                },
                [texts] {
                    QStringList pairs;
                    for (const QString &text : texts)
                        pairs << text + QLatin1Char('=') + text;
                    // The map read back runs in the order of its keys, not of the numbers: "Room
                    // 10" comes before "Room 2". Sorting puts the expected pairs in that same
                    // order.
                    pairs.sort();
                    return pairs.join(QLatin1Char('\n'));
                }(),
                [](const QString &folder, const QString &words) {
                    return QStringLiteral("The translation template '%1' is not written: translated, %2.")
                        .arg(skinPot(folder), words);
                },
                [](const QString &folder, const QString &words) {
                    return FhInputFile::sentence(folder + QStringLiteral("/skins/demo_translations/fr.po"), words);
                }});
    // 35 bytes repeated 300 times, so the member has 10500 bytes.
    const QByteArray member = QByteArray("function hall() { return 'Hall'; }\n").repeated(300);
    all.insert(QStringLiteral("package-member"),
               {FhInputFile::Kind::Package, QStringLiteral("out.zip"), QStringLiteral("out.zip"),
                [member](const QString &folder) {
                    const QString source = folder + QStringLiteral("/member.js");
                    QFile file(source);
                    if (!file.open(QIODevice::WriteOnly) || file.write(member) != member.size())
                        return QStringLiteral("no member");
                    // Has to be closed before packing, so that the package writer finds all 10500
                    // bytes on disk.
                    file.close();
                    HtmlTemplatePackageEntry entry;
                    entry.name = QStringLiteral("member.js");
                    entry.sourcePath = source;
                    QStringList errors;
                    HtmlTemplatePackage::write(folder + QStringLiteral("/out.zip"), {entry}, FhProgressSPtr(), &errors);
                    return errors.join(QLatin1Char('\n'));
                },
                [](const QString &folder) { return fileSize(folder + QStringLiteral("/member.js")); },
                [](const QString &folder, QString *content) {
                    // Opens the package for the test's sake, to see what was packed: the whole
                    // member when it was taken, an empty one when it was refused.
                    SkinZipArchive zip;
                    zip.read(folder + QStringLiteral("/out.zip"));
                    *content = QString::fromUtf8(zip.data(QStringLiteral("member.js")));
                    return zip.readError();
                },
                QString::fromUtf8(member),
                [](const QString &folder, const QString &words) {
                    return FhInputFile::sentence(folder + QStringLiteral("/member.js"), words);
                },
                nullptr});
    return all;
}

} // namespace

// Each function ending in _data fills the rows for the test of the same name, and Qt Test then
// runs that test once per row.
class TstInputReaders : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first row, so the work of these calls falls outside the time and memory
    // that refusedAtOnce() measures.
    void initTestCase()
    {
        initEnvironment(m_settings);
        skinVocabularyTables();
    }
    void refusedAtOnce_data();
    void refusedAtOnce();
    void regularFileIsRead_data();
    void regularFileIsRead();
    void capsHoldTheLargestFiles();
    void writerStopsWhereTheReaderWould_data();
    void writerStopsWhereTheReaderWould();

private:
    // A member and not a local, so that the folder handed to initEnvironment() lives as long as
    // the tests and is removed after them.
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
    // Parts of the expected sentence, looked for with contains(). The oversize part leaves out the
    // sizes, since they differ from kind to kind.
    const QMap<Input, QString> because = {{Input::Fifo, QStringLiteral("it is a named pipe, not a regular file")},
                                          {Input::DevZero, QStringLiteral("it is a device, not a regular file")},
                                          {Input::DevUrandom, QStringLiteral("it is a device, not a regular file")},
                                          {Input::Oversize, QStringLiteral(", more than the ")},
                                          {Input::Folder, QStringLiteral("it is a folder, not a file")}};
    // With 14 readers and 5 inputs this makes 70 rows less the one left out below, so 69. keys()
    // returns a list of its own, so the loop doesn't depend on the temporary map.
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
    // Makes the folders above the input but not the input itself, whose name has to be free for
    // mkfifo(), the link or the folder.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    switch (Input(input)) {
    case Input::Fifo:
        // Nothing ever writes to this pipe. Opening it for reading would wait for a writer, so a
        // reader that opens before it looks at the file type hangs here.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        break;
    case Input::DevZero:
        // A symbolic link stands in for the device, so no special rights are needed. The reader
        // has to judge what the link leads to, not the link.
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

    // Taken after the input is made, so that its making doesn't count. The growth allowed below is
    // 32 * 1024 KiB, that is 32 MiB for the whole call and not just for the input.
    const qint64 before = residentKiB();
    QElapsedTimer timer;
    timer.start();
    const QString said = r.read(work.path(), path);
    // One second is the limit for refusing. It is checked before the sentence, so a slow reader
    // fails as slow even when its reason is right.
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY2(said.contains(because), qPrintable(said));
    // Nothing of the input was read whole.
    QVERIFY2(residentKiB() - before < 32 * 1024, qPrintable(QString::number(residentKiB() - before)));
}

void TstInputReaders::regularFileIsRead_data()
{
    // The names have to be keys of readers(), where the test looks them up.
    QTest::addColumn<QString>("reader");
    // The readers whose input need not be a valid file of its format to be taken.
    for (const char *reader : {"node-include", "project-include", "translation-catalogue", "page-template",
                               "package-member", "copied-sound-or-video", "output-template"})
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
    // Writes out what QFile still holds in its buffer, so that the reader finds the file at its
    // full size.
    file.close();
    QCOMPARE(r.read(work.path(), path), QString());
}


// Each cap holds the largest file of its kind the program is meant to write.
void TstInputReaders::capsHoldTheLargestFiles()
{
    using namespace FhInputFile;
    QVERIFY(sizeCap(Kind::Project) >= LargestProjectNodes * LargestNodeXml);
    // The factor 2 is for a catalogue that holds each text as msgid and again as msgstr, as
    // translated() makes it.
    QVERIFY(sizeCap(Kind::Catalogue) >= 2 * LargestCatalogueTexts * LargestCatalogueText);
    QVERIFY(sizeCap(Kind::Package) >= LargestPackagedFile);
    // The tour of the writer table, through the program's writer: a node
    // is far below the room the largest project gives it.
    QTemporaryDir work;
    QCOMPARE(writers().value(QStringLiteral("project")).write(work.path()), QString());
    // The whole file divided by its 40 nodes, so what the file holds besides the nodes is counted
    // in each node's share.
    QVERIFY(fileSize(work.filePath(QStringLiteral("tour.hlvr"))) / 40 < LargestNodeXml);
    // The cap a test sets holds while it lives, then the stated one again.
    const qint64 stated = sizeCap(Kind::Project);
    {
        // The cap goes back when this object is destroyed, so the block around it decides how long
        // it holds. The checks after the block rely on that.
        const ScopedSizeCap small(Kind::Project, 100);
        QCOMPARE(sizeCap(Kind::Project), qint64(100));
        // The cap itself is still allowed: 100 bytes pass and 101 are refused.
        QCOMPARE(writeRefusal(100, Kind::Project), QString());
        QCOMPARE(writeRefusal(101, Kind::Project),
                 QStringLiteral("it would be 101 bytes, more than the 100 bytes a project file may be"));
    }
    QCOMPARE(sizeCap(Kind::Project), stated);
    QCOMPARE(writeRefusal(stated, Kind::Project), QString());
    // Multiplied before it is divided, so one and a half times the 120 MB cap is 180 MB. The two
    // sizes differ once rounded, so they are given in MB and not in bytes.
    QCOMPARE(writeRefusal(3 * stated / 2, Kind::Project),
             QStringLiteral("it would be 180.0 MB, more than the 120.0 MB a project file may be"));
}

// Every writer of a kind the program reads back, through its own road: a
// file at its reader's cap is written and reads back whole; with the cap one
// byte smaller, the writer refuses with a sentence before it writes (the
// last file stays) and the reader refuses that file with its own. The caps
// are set to the row's file, so the files stay small; the rule is the same
// at the stated caps.
void TstInputReaders::writerStopsWhereTheReaderWould_data()
{
    QTest::addColumn<QString>("writer");
    // The name is the key in writers() and also the row's title.
    for (const QString &writer : writers().keys())
        QTest::newRow(qPrintable(writer)) << writer;
}

void TstInputReaders::writerStopsWhereTheReaderWould()
{
    QFETCH(QString, writer);
    const Writer w = writers().value(writer);
    QTemporaryDir work;
    const QString folder = work.path();
    // Its size, written with the stated cap.
    QCOMPARE(w.write(folder), QString());
    // The size that the next two steps use as the cap, first as it is and then less one. Measuring
    // it saves the test from having to know how long each format comes out.
    const qint64 held = w.measure(folder);
    QVERIFY(held > 0);
    QVERIFY(QFileInfo(folder + QLatin1Char('/') + w.writtenFile).isFile());
    QVERIFY(QFileInfo(folder + QLatin1Char('/') + w.readFile).isFile());
    // Builds the expected words on its own instead of asking FhInputFile for them, so a change in
    // the program's wording shows up here.
    const auto words = [](const char *verb, qint64 size, qint64 cap, const QString &kind) {
        QString a = QLocale::c().formattedDataSize(size, 1, QLocale::DataSizeTraditionalFormat);
        QString b = QLocale::c().formattedDataSize(cap, 1, QLocale::DataSizeTraditionalFormat);
        // Sizes one byte apart mostly round to the same figure, which would read as nonsense. With
        // 10500 and 10499 bytes both give 10.3 kB, so the words become "10500 bytes, more than the
        // 10499 bytes".
        if (a == b) {
            a = QStringLiteral("%1 bytes").arg(QLocale::c().toString(size));
            b = QStringLiteral("%1 bytes").arg(QLocale::c().toString(cap));
        }
        QString said = QStringLiteral("%1 %2, more than the %3 %4 may be").arg(QLatin1String(verb), a, b, kind);
        // A reader says why a project's cap is what it is.
        if (qstrcmp(verb, "it is") == 0 && kind == QLatin1String("a project file"))
            said += QStringLiteral(": an open project takes up to 17 times its size in memory");
        return said;
    };
    // Has to name the kind of each row in writers(); a kind left out would give an empty name in
    // the expected sentence.
    const QMap<FhInputFile::Kind, QString> kindName = {{FhInputFile::Kind::Project, QStringLiteral("a project file")},
                                                       {FhInputFile::Kind::Catalogue, QStringLiteral("a translation catalogue")},
                                                       {FhInputFile::Kind::Package, QStringLiteral("a packaged file")}};
    {
        // The largest file: at the cap.
        const FhInputFile::ScopedSizeCap cap(w.kind, held);
        QCOMPARE(w.write(folder), QString());
        // The second write has to come out as large as the first, or held wouldn't be the exact
        // edge in the steps that follow.
        QCOMPARE(w.measure(folder), held);
        QString content;
        QCOMPARE(w.read(folder, &content), QString());
        QCOMPARE(content, w.written);
    }
    const QString writtenPath = folder + QLatin1Char('/') + w.writtenFile;
    const QString readPath = folder + QLatin1Char('/') + w.readFile;
    // Kept to show that the refused write below leaves the earlier file as it was, byte for byte.
    const QByteArray last = bytesOf(writtenPath);
    {
        // One byte past it.
        const FhInputFile::ScopedSizeCap cap(w.kind, held - 1);
        // The package: its member is one byte too large, so the writer says "it is" like a reader.
        // The package can still be opened, and its member is empty. There is no reader's sentence
        // to check, so the row ends here.
        if (!w.readerSaid) {
            QCOMPARE(w.write(folder), w.writerSaid(folder, words("it is", held, held - 1, kindName.value(w.kind))));
            QString content;
            QCOMPARE(w.read(folder, &content), QString());
            QCOMPARE(content, QString());
            return;
        }
        QCOMPARE(w.write(folder), w.writerSaid(folder, words("it would be", held, held - 1, kindName.value(w.kind))));
        QCOMPARE(bytesOf(writtenPath), last);
    }
    // What the roomier writer wrote, one byte past the reader's cap.
    const qint64 size = fileSize(readPath);
    // Set from the file that is read and not from held: for the translation template fr.po is
    // smaller than twice demo.pot, so held - 1 could still let it through.
    const FhInputFile::ScopedSizeCap cap(w.kind, size - 1);
    QString content;
    QCOMPARE(w.read(folder, &content), w.readerSaid(folder, words("it is", size, size - 1, kindName.value(w.kind))));
    // A refusal must not come with part of the content.
    QVERIFY(content.isEmpty());
}

// Runs the tests with a QCoreApplication, so no display is needed. The include after it brings in
// the code moc makes for a class with Q_OBJECT that is declared in a source file.
QTEST_GUILESS_MAIN(TstInputReaders)
#include "tst_inputreaders.moc"
