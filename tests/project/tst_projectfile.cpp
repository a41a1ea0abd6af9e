// Reading, migrating and writing project files: return codes and messages,
// the revision table, files of older releases, relocation of file names,
// the tour conversion, and saving that never loses the previous file.

#include "fhasker.h"
#include "fhfolderoptions.h"
#include "fhinputfile.h"
#include "fhpanoramaelementclip.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvpanoramaprojectfile.h"
#include "projectfiletestsupport.h"

#include <QDomDocument>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sys/resource.h>
#endif

using namespace ProjectFileTest;

namespace {
// HALVORA_TEST_DATA has to expand to a string literal, since it is joined with the path at compile
// time. The data it points to is read in place, so a test that saves beside such a file copies it
// into m_work first, as oldRevisionRoundTrip does.
QString fixture(const QString &name)
{
    return QStringLiteral(HALVORA_TEST_DATA "/project/file/") + name;
}

// A file that can't be opened gives the same empty array as an empty file, so a caller learns of
// it only by comparing with the bytes it expects.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening for writing empties a file that is already there, so the data rows can use one name
// again. The folder has to exist, as QFile creates none. The file is closed when f goes out of
// scope, so a caller can open it at once.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Reads the DOM directly instead of the typed output objects, so a test sees what the migrations
// wrote into the document. A missing element is a null QDomElement whose text is empty, so "" as
// an expected value means that nothing was filled in. Of several outputs with the same tag the
// first one is read.
QString outputText(const HlvPanoramaProjectSPtr &project, const QString &tag, const QString &key)
{
    const QDomElement output = project->masterNode()->config()->output()->element();
    return output.firstChildElement(tag).firstChildElement(key).text();
}

// Takes the first argument of each recorded signal, the message, in the order of emission. The
// second argument, a flag, is left to the tests that look at it.
QStringList messages(const QSignalSpy &spy)
{
    QStringList out;
    for (const QList<QVariant> &args : spy)
        out << args.at(0).toString();
    return out;
}
} // namespace

// Qt Test runs the slots in the order they are declared and feeds each function the rows of its
// _data partner. init() and cleanup() run around each row, so window mode and the asker's record
// start the same everywhere, while the two temporary folders last for the whole run.
class tst_ProjectFile : public QObject
{
    Q_OBJECT
    QTemporaryDir m_settings;
    // Shared by all the tests and deleted with the test object. Files of earlier rows are still
    // there, so a row that needs a file of its own puts the row's tag or a folder of its own into
    // the path.
    QTemporaryDir m_work;

private slots:
    // A failed check here stops the whole run, so no test works with a folder that could not be
    // created.
    void initTestCase()
    {
        initEnvironment(m_settings);
        QVERIFY(m_work.isValid());
    }
    // Window mode is the starting point because loading stamps the document in that mode; a test
    // about the console switches it off itself. The asker's record is emptied so that
    // versionMigrations counts the questions of its own row.
    void init()
    {
        setWindowMode(true);
        FhAsker::clearRecorded();
    }
    // Runs after a row that failed as well, where the test function returned early, so a mode set
    // inside a test does not outlast it.
    void cleanup() { setWindowMode(false); }

    void parseResults_data();
    void parseResults();
    void failedOpenKeepsProject_data();
    void failedOpenKeepsProject();
    void nulCharactersAreDropped();
    void fileReadsAsItsText_data();
    void fileReadsAsItsText();
    void textIsChargedAsItReads_data();
    void textIsChargedAsItReads();
    void sizeCapIsSaid_data();
    void sizeCapIsSaid();
    void layouts_data();
    void layouts();
    void revisionDefaults_data();
    void revisionDefaults();
    void losslessVideoQualityIsKept();
    void retiredOutputs_data();
    void retiredOutputs();
    void versionMigrations_data();
    void versionMigrations();
    void newProjectTemplate();
    void oldRevisionRoundTrip();
    void oldClipsOfUnknownNodesAreNamed_data();
    void oldClipsOfUnknownNodesAreNamed();
    void saveStampsAndEncodes();
    void skinFileNames_data();
    void skinFileNames();
    void saveAsRelocatesFileNames();
    void saveAsOutOfAnUnwritableFolderTakesTheOutput();
    void failedSaveKeepsNamesAndFile();
    void projectBaseName_data();
    void projectBaseName();
    void convertToTour_data();
    void convertToTour();
    void createAndInsertNodes();
    void backgroundSoundIsNotDuplicated();
};

void tst_ProjectFile::parseResults_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");
    QTest::newRow("well-formed-project") << singleXml("<id>node1</id>") << 0 << "";
    QTest::newRow("not-well-formed") << "<halvoraconfig><panorama></halvoraconfig>" << -2 << "Line 1, Column";
    QTest::newRow("other-root") << "<skin><panorama/></skin>" << -3 << "Error: No configuration node!";
    QTest::newRow("no-master-panorama") << "<halvoraconfig><tour/></halvoraconfig>" << -4
                                        << "Error: No master panorama element found!";
    // Refused while reading, before a DOM of 200,000 levels is built.
    QTest::newRow("nested-too-deeply")
        << "<halvoraconfig>\n<panorama>\n" + QStringLiteral("<userdata>").repeated(200000) + "</halvoraconfig>" << -2
        << "Error: Elements nested too deeply (line 3)";
    QTest::newRow("entity-declarations")
        << "<!DOCTYPE halvoraconfig [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
           "<halvoraconfig><panorama><id>&b;</id></panorama></halvoraconfig>"
        << -2 << "Error: Entity declarations are not allowed (line 1)";
    // The cut at 60 characters leaves the root element open. Just the word "Line" is expected,
    // since the exact position depends on the text singleXml puts around the content.
    QTest::newRow("truncated") << singleXml("<id>node1</id>").left(60) << -2 << "Line";
}

void tst_ProjectFile::parseResults()
{
    QFETCH(QString, text);
    QFETCH(int, result);
    QFETCH(QString, message);
    HlvPanoramaProject project;
    QSignalSpy errors(&project, &HlvPanoramaProject::showErrorMessage);
    QCOMPARE(project.loadProjectXml(text, FhProgressSPtr()), result);
    // A load that succeeds must say nothing, so the row ends here; the checks below read the first
    // recorded message, which would not exist.
    if (message.isEmpty()) {
        QCOMPARE(errors.count(), 0);
        return;
    }
    QCOMPARE(errors.count(), 1);
    QVERIFY2(errors.at(0).at(0).toString().contains(message), qPrintable(errors.at(0).at(0).toString()));
    // The flag is true for a load that failed. The notices about dropped outputs and clips, which
    // come with result 0, carry false, and so does the message of a failed save.
    QCOMPARE(errors.at(0).at(1).toBool(), true);
    if (result == -2)
        QVERIFY(errors.at(0).at(0).toString().startsWith(QStringLiteral("Error: ")));
}

void tst_ProjectFile::failedOpenKeepsProject_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("result");
    // Empty content means that no file is written at all, so the open fails with -1 before there
    // is anything to parse.
    QTest::newRow("missing-file") << QByteArray() << -1;
    QTest::newRow("broken-xml") << QByteArray("<halvoraconfig><tour>") << -2;
    QTest::newRow("foreign-root") << QByteArray("<html/>") << -3;
    QTest::newRow("no-master") << QByteArray("<halvoraconfig/>") << -4;
    QTest::newRow("depth-bomb") << "<halvoraconfig><panorama>" + QByteArray("<a>").repeated(200000) << -2;
    QTest::newRow("entity-bomb") << QByteArray("<!DOCTYPE x [<!ENTITY e \"e\">]><halvoraconfig><panorama>&e;"
                                               "</panorama></halvoraconfig>")
                                 << -2;
    // The bad bytes stand where an element name belongs, which makes the markup unreadable. Bad
    // bytes inside text do not refuse a file: they load as U+FFFD, as fileReadsAsItsText shows.
    QTest::newRow("invalid-utf8") << QByteArray("<\xff\xfe/>") << -2;
    QTest::newRow("truncated-project") << QByteArray("<halvoraconfig><panorama><id>n") << -2;
}

// Opens a good tour of two nodes, then a bad file with the same project object. The failed open
// has to report its code and one message and leave the tour as it was.
void tst_ProjectFile::failedOpenKeepsProject()
{
    QFETCH(QByteArray, content);
    QFETCH(int, result);
    const QString good = m_work.filePath(QStringLiteral("good.hlvr"));
    QVERIFY(writeFile(good, tourXml({"<id>node1</id>", "<id>node2</id>"}).toUtf8()));
    HlvPanoramaProject project;
    QCOMPARE(project.open(good, FhProgressSPtr(), QString()), 0);
    // The state is kept as text because copies of a QDomDocument share one tree: a kept document
    // would change along with the project and the comparison below could not fail.
    const QString before = project.document().toString(2);

    const QString bad = m_work.filePath(QStringLiteral("bad-%1.hlvr").arg(QString::fromLatin1(QTest::currentDataTag())));
    if (!content.isEmpty())
        QVERIFY(writeFile(bad, content));
    // Connected after the good open, so the count below is that of the failed one alone.
    QSignalSpy errors(&project, &HlvPanoramaProject::showErrorMessage);
    QCOMPARE(project.open(bad, FhProgressSPtr(), QString()), result);
    QCOMPARE(errors.count(), 1);
    if (result == -1)
        QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("File can't be opened: No such file or directory"));
    // The open project is neither damaged nor emptied by the failed open.
    QCOMPARE(project.document().toString(2), before);
    QCOMPARE(project.fileName(), good);
    QCOMPARE(project.nodeCount(), 2);
    // QDom compares identity here, not content. A node still pointing into a document that was
    // swapped out would look right when read, but edits to it would not reach the document that is
    // saved.
    QCOMPARE(project.nodeAt(1)->config()->node().ownerDocument(), project.document());
}

// Puts one NUL into the title and one near the start of the markup. The result must equal the
// document of the clean text, so the characters are dropped and not replaced by others. result
// starts at 1, which is no success, so a load that leaves it unset is noticed.
void tst_ProjectFile::nulCharactersAreDropped()
{
    QString text = singleXml(QStringLiteral("<id>node1</id><userdata><title>Ha</title></userdata>"));
    const QString clean = text;
    text.insert(text.indexOf(QStringLiteral("Ha")) + 1, QChar(0));
    text.insert(5, QChar(0));
    int result = 1;
    HlvPanoramaProjectSPtr dirty = loadXml(text, &result);
    QCOMPARE(result, 0);
    QCOMPARE(dirty->document().toString(2), loadXml(clean)->document().toString(2));
    QCOMPARE(dirty->nodeAt(0)->config()->userdata()->title(), QStringLiteral("Ha"));
}

// Each row is a file as bytes with the title it must give. The accented letter is two bytes in
// UTF-8, c3 a9, so a file read in another encoding would show in the title.
void tst_ProjectFile::fileReadsAsItsText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("title");
    // A hex escape in a C++ literal takes in every hex digit that follows it. \xa9 ends properly
    // here because "<" comes next; text beginning with a letter from a to f would need a split
    // literal.
    const QByteArray body = "<halvoraconfig><panorama><id>n</id><userdata><title>Ha\xc3\xa9</title></userdata>"
                            "</panorama></halvoraconfig>";
    const QString accented = QStringLiteral("Ha\u00e9");
    QTest::newRow("no-declaration") << body << accented;
    QTest::newRow("declared-utf8") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body << accented;
    QTest::newRow("declared-utf8-single-quotes") << "<?xml version='1.0' encoding = 'utf-8'?>" + body << accented;
    QTest::newRow("declared-without-encoding") << "<?xml version=\"1.0\"?>" + body << accented;
    // Read as UTF-8 whatever the declaration says, as the program always has.
    QTest::newRow("declared-latin1") << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + body << accented;
    QTest::newRow("byte-order-mark") << "\xef\xbb\xbf" + body << accented;
    // QByteArray::replace works in place, so a copy of body is changed and the later row still
    // gets the whole text. A lone e9 starts a sequence that "<" does not continue, so it decodes
    // to a single U+FFFD.
    QTest::newRow("bytes-that-are-no-utf8") << QByteArray(body).replace("\xc3\xa9", "\xe9")
                                            << QStringLiteral("Ha\ufffd");
    // The length 3 is needed: without it the constructor would stop at the NUL and give just "H".
    // The second NUL goes in at offset 3, in the middle of the root element's name, so the title
    // and the markup are both covered.
    QTest::newRow("nul-bytes") << QByteArray(body).replace("Ha", QByteArray("H\0a", 3)).insert(3, '\0') << accented;
}

// A file read as text is charged as the UTF-8 it reads as, not by its own
// bytes: a byte of Latin-1 is the three of a U+FFFD once read, and the
// project's cap is of what the open project is made from.
void tst_ProjectFile::textIsChargedAsItReads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("read"); // its size read as UTF-8, its declaration naming UTF-8
    QTest::addColumn<int>("capDelta"); // the cap: the larger of that and the file's size, and this
    QTest::addColumn<bool>("opens");
    // Decodes and encodes again, which is the size being charged: a byte that is no UTF-8 counts
    // three afterwards, a valid sequence counts as it is.
    const auto readSize = [](const QByteArray &bytes) { return int(QString::fromUtf8(bytes).toUtf8().size()); };
    const QByteArray head = "<halvoraconfig><panorama><id>n</id><userdata><title>";
    const QByteArray tail = "</title></userdata></panorama></halvoraconfig>";
    // The 3000 bytes of e9 become 3000 times U+FFFD, or 9000 bytes, so the text read is 6000 bytes
    // larger than the file. A cap one byte below the read size is thus still far above the file's
    // own size, and a refusal can come from the read size alone.
    const QByteArray latin1 = head + QByteArray(3000, '\xe9') + tail;
    QTest::newRow("latin1-at-its-size-read") << latin1 << readSize(latin1) << 0 << true;
    QTest::newRow("latin1-a-byte-past-it") << latin1 << readSize(latin1) << -1 << false;
    const QByteArray declared = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + latin1;
    // The declaration is charged as if it named UTF-8: "ISO-8859-1" has 10 characters and "UTF-8"
    // has 5, so the expected size is 5 less than what readSize gives for these bytes.
    QTest::newRow("declared-latin1-a-byte-past-it")
        << declared << readSize(declared) - int(qstrlen("ISO-8859-1") - qstrlen("UTF-8")) << -1 << false;
    // UTF-8 with a byte order mark reads as the bytes it is, but for the mark.
    const QByteArray marked = "\xef\xbb\xbf" + head + QString(3000, QChar(0xe9)).toUtf8() + tail;
    // The mark's three bytes are not part of the text, so the read size is the file's less 3. The
    // cap then comes from the file's size, the larger of the two, and the file just fits.
    QTest::newRow("byte-order-mark-at-its-size") << marked << int(marked.size()) - 3 << 0 << true;
}

void tst_ProjectFile::textIsChargedAsItReads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, read);
    QFETCH(int, capDelta);
    QFETCH(bool, opens);
    // The cap is replaced for as long as this object lives, so it has to be declared before the
    // open and stay in scope. Taking the larger of the two sizes lets the file's own bytes
    // through; with capDelta -1 a text that grew on reading is then one byte too large.
    const FhInputFile::ScopedSizeCap cap(FhInputFile::Kind::Project, qMax<qint64>(read, bytes.size()) + capDelta);
    const QString path = m_work.filePath(QStringLiteral("%1.hlvr").arg(QLatin1String(QTest::currentDataTag())));
    QVERIFY(writeFile(path, bytes));
    HlvPanoramaProject project;
    QSignalSpy errors(&project, &HlvPanoramaProject::showErrorMessage);
    // A text over the cap gives -1, the code of a file that can't be opened, and not the -2 of a
    // text that can't be parsed.
    QCOMPARE(project.open(path, FhProgressSPtr(), QString()), opens ? 0 : -1);
    if (opens) {
        QCOMPARE(messages(errors), QStringList());
        QCOMPARE(project.nodeAt(0)->config()->userdata()->title().size(), 3000);
        return;
    }
    // The wording comes from the same function the size refusal uses, so what this pins down is
    // the number: the size as read, not the size on disk.
    QCOMPARE(messages(errors), QStringList{QStringLiteral("File can't be opened: read as UTF-8 text, %1")
                                               .arg(FhInputFile::writeRefusal(read, FhInputFile::Kind::Project))});
    QCOMPARE(project.nodeCount(), 0);
}

// Loads the same bytes twice, once as a decoded string and once as a file, and compares code and
// document. The fixed title is checked as well, since two loads could agree on a wrong reading.
void tst_ProjectFile::fileReadsAsItsText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, title);
    // A file opens as its text, taken as UTF-8, loads.
    HlvPanoramaProject text;
    const int textResult = text.loadProjectXml(QString::fromUtf8(bytes), FhProgressSPtr());
    const QString path = m_work.filePath(QStringLiteral("%1.hlvr").arg(QLatin1String(QTest::currentDataTag())));
    QVERIFY(writeFile(path, bytes));
    HlvPanoramaProject opened;
    QSignalSpy errors(&opened, &HlvPanoramaProject::showErrorMessage);
    QCOMPARE(opened.open(path, FhProgressSPtr(), QString()), textResult);
    QCOMPARE(messages(errors), QStringList());
    QCOMPARE(opened.document().toString(2), text.document().toString(2));
    QCOMPARE(opened.nodeAt(0)->config()->userdata()->title(), title);
}

void tst_ProjectFile::sizeCapIsSaid_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("message");
    const qint64 cap = FhInputFile::sizeCap(FhInputFile::Kind::Project);
    // The figures in the row below are spelled out, so the cap behind them is pinned first: 120 x
    // 1,048,576 = 125,829,120, and one byte more is the 125829121 of the message.
    QCOMPARE(cap, qint64(120) << 20);
    // Read, and refused only for what it holds (nothing but NUL bytes).
    QTest::newRow("at-the-cap") << cap << QStringLiteral("Error: ");
    QTest::newRow("one-byte-over") << cap + 1
                                   << QStringLiteral("File can't be opened: it is 125829121 bytes, more than the "
                                                     "125829120 bytes a project file may be: an open project takes up to 17 times its "
                                                     "size in memory");
}

void tst_ProjectFile::sizeCapIsSaid()
{
    QFETCH(qint64, size);
    QFETCH(QString, message);
    const QString path = m_work.filePath(QStringLiteral("large.hlvr"));
    {
        // Sparse: the size costs no disk.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(size));
    }
    HlvPanoramaProject project;
    QSignalSpy errors(&project, &HlvPanoramaProject::showErrorMessage);
    // Over the cap the open stops with -1. At the cap the file is read, but a file stretched by
    // resize() reads as NUL bytes, which are dropped, so no markup is left and the parser gives
    // -2.
    QCOMPARE(project.open(path, FhProgressSPtr(), QString()), size > FhInputFile::sizeCap(FhInputFile::Kind::Project) ? -1 : -2);
    QCOMPARE(errors.count(), 1);
    const QString said = errors.at(0).at(0).toString();
    // A message starting with "File" is the complete sentence and must match exactly. The other
    // row gives just the prefix "Error: ", since the parser's own words follow it.
    QVERIFY2(message.startsWith(QStringLiteral("File")) ? said == message : said.startsWith(message), qPrintable(said));
    QFile::remove(path);
}

void tst_ProjectFile::layouts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("startId");
    QTest::addColumn<QString>("currentId");
    QTest::newRow("two-root-panoramas-use-first")
        << "<halvoraconfig><panorama><id>a</id></panorama><panorama><id>b</id></panorama></halvoraconfig>"
        << QStringList{"a"} << "a" << "a";
    // The start node and the current node are separate: <start> picks n2 as the start, while the
    // current node after loading is still the first in the list.
    QTest::newRow("tour-with-start") << tourXml({"<id>n1</id>", "<id>n2</id>"}, QString()).replace("</tour>", "<start>n2</start></tour>")
                                     << QStringList{"n1", "n2"} << "n2" << "n1";
    QTest::newRow("unknown-start-id") << tourXml({"<id>n1</id>"}).replace("</tour>", "<start>zz</start></tour>")
                                      << QStringList{"n1"} << "n1" << "n1";
    // The master panorama has the id "master" but is not one of the tour's nodes, so naming it
    // counts like an unknown id and the first node becomes the start.
    QTest::newRow("start-naming-master") << tourXml({"<id>n1</id>", "<id>n2</id>"}).replace("</tour>", "<start>master</start></tour>")
                                         << QStringList{"n1", "n2"} << "n1" << "n1";
    QTest::newRow("tour-without-nodes") << tourXml({}) << QStringList{} << "" << "";
    // A missing id and an empty one are treated alike. The numbers go on after the one in use:
    // node4 is taken, so the next two become node5 and node6.
    QTest::newRow("empty-ids-numbered") << tourXml({"<id>node4</id>", "", "<id></id>"})
                                        << QStringList{"node4", "node5", "node6"} << "node4" << "node4";
}

void tst_ProjectFile::layouts()
{
    QFETCH(QString, text);
    QFETCH(QStringList, ids);
    QFETCH(QString, startId);
    QFETCH(QString, currentId);
    int result = 1;
    HlvPanoramaProjectSPtr project = loadXml(text, &result);
    QCOMPARE(result, 0);
    QStringList got;
    for (const FhPanoramaNodeSPtr &node : project->nodeList()) {
        got << node->nodeId();
        // The lookup by id has to give the very node of the list, including ids that were handed
        // out while loading.
        QCOMPARE(project->nodeById(node->nodeId()), node);
    }
    QCOMPARE(got, ids);
    QVERIFY(project->masterNode());
    QCOMPARE(project->startNode() ? project->startNode()->nodeId() : QString(), startId);
    QCOMPARE(project->currentNode() ? project->currentNode()->nodeId() : QString(), currentId);
    // The second root panorama becomes no node, but its element stays in the document, so saving
    // does not lose it.
    if (text.contains(QLatin1String("<panorama><id>b</id>")))
        QVERIFY(project->document().toString().contains(QLatin1String("<id>b</id>")));
}

// An empty expected value means the default is not filled in. Revision 15300 gets every default,
// 16000 no longer gets the tile name but still the rest, and 16997 gets none, so the defaults do
// not share one limit.
void tst_ProjectFile::revisionDefaults_data()
{
    QTest::addColumn<QString>("rootAttributes");
    QTest::addColumn<QString>("tileName");
    QTest::addColumn<QString>("thumbType");
    QTest::addColumn<QString>("htmlPreview");
    QTest::addColumn<QString>("animationWidth");
    const QString tiles = QStringLiteral("tiles/$n/cf_%c/l_%l/c_%x/tile_%y.jpg");
    QTest::newRow("no-rev-gets-every-default") << "" << tiles << "angular" << "grayscale" << "640";
    QTest::newRow("rev-15300-gets-every-default") << " rev=\"15300\"" << tiles << "angular" << "grayscale" << "640";
    QTest::newRow("rev-16000-keeps-tile-name") << " rev=\"16000\"" << "" << "angular" << "grayscale" << "640";
    QTest::newRow("rev-16997-gets-none") << " rev=\"16997\"" << "" << "" << "" << "";
    QTest::newRow("unparsable-rev-counts-as-0") << " rev=\"abc\"" << tiles << "angular" << "grayscale" << "640";
}

void tst_ProjectFile::revisionDefaults()
{
    QFETCH(QString, rootAttributes);
    QFETCH(QString, tileName);
    QFETCH(QString, thumbType);
    QFETCH(QString, htmlPreview);
    QFETCH(QString, animationWidth);
    // The thumb output already has a width, which shows that a default fills a gap and does not
    // overwrite: 64 stays while the missing height becomes 100. The other two outputs lack the
    // values the rows ask for.
    const QString outputs = QStringLiteral(
        "<output><htmlcss><filename>o/index.html</filename></htmlcss>"
        "<thumb><width>64</width></thumb><animation/></output>");
    HlvPanoramaProjectSPtr project =
        loadXml(singleXml(QStringLiteral("<id>n</id>") + outputs, QStringLiteral(" version=\"7.0.7\"") + rootAttributes));
    QCOMPARE(outputText(project, "htmlcss", "leveltilefilename"), tileName);
    QCOMPARE(outputText(project, "thumb", "leveltilefilename"), tileName);
    QCOMPARE(outputText(project, "thumb", "type"), thumbType);
    QCOMPARE(outputText(project, "thumb", "width"), QStringLiteral("64"));
    QCOMPARE(outputText(project, "thumb", "height"), thumbType.isEmpty() ? QString() : QStringLiteral("100"));
    QCOMPARE(outputText(project, "htmlcss", "preview"), htmlPreview);
    QCOMPARE(outputText(project, "animation", "width"), animationWidth);
    const QDomElement transition = project->masterNode()->config()->output()->element()
                                       .firstChildElement("htmlcss").firstChildElement("transition");
    // Expected along with the preview default: a file that gets "grayscale" also gets its
    // transition switched off, and a file of revision 16997 gets neither.
    QCOMPARE(transition.firstChildElement("enabled").text(), htmlPreview.isEmpty() ? QString() : QStringLiteral("0"));
    // The migrations alone do not make the project modified.
    QVERIFY(!project->isModified());
}

// The two animation outputs hold different values, so the test would notice a load that rewrites
// "lossless" as well as one that gives both outputs the same quality.
void tst_ProjectFile::losslessVideoQualityIsKept()
{
    HlvPanoramaProjectSPtr project = loadXml(singleXml(
        "<id>n</id><output><animation><videoquality>lossless</videoquality></animation>"
        "<animation><videoquality>high</videoquality></animation></output>"));
    const QDomElement output = project->masterNode()->config()->output()->element();
    QCOMPARE(output.firstChildElement("animation").firstChildElement("videoquality").text(), QStringLiteral("lossless"));
    QCOMPARE(output.lastChildElement("animation").firstChildElement("videoquality").text(), QStringLiteral("high"));
}

void tst_ProjectFile::retiredOutputs_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("message");
    QTest::newRow("flash") << "flash"
                           << "This project contains a flash output.\nFlash output is no longer supported and will be "
                              "removed from the project when you save it.";
    QTest::newRow("qtvr") << "qtvr"
                          << "This project contains a QuicktimeVR output.\nQuicktimeVR output is no longer supported "
                             "and will be removed from the project when you save it.";
}

void tst_ProjectFile::retiredOutputs()
{
    QFETCH(QString, tag);
    QFETCH(QString, message);
    setWindowMode(false); // also in console mode
    HlvPanoramaProject project;
    QSignalSpy errors(&project, &HlvPanoramaProject::showErrorMessage);
    // The thumb output stands beside the retired one to show that just the retired one goes: one
    // item must be left.
    const QString text = singleXml(QStringLiteral("<id>n</id><output><%1/><thumb/></output>").arg(tag));
    QCOMPARE(project.loadProjectXml(text, FhProgressSPtr()), 0);
    QCOMPARE(messages(errors), QStringList{message});
    QCOMPARE(errors.at(0).at(1).toBool(), false);
    // Dropping an output counts as an unsaved change even though the load succeeded, while the
    // defaults of an old revision leave the project unmodified.
    QVERIFY(project.hasUnsavedChanges());
    QCOMPARE(project.masterNode()->config()->output()->items().size(), 1);
    // The search text has no closing bracket, so it would find the element as <flash/> as well as
    // <flash>.
    QVERIFY(!project.projectToString().contains(QStringLiteral("<%1").arg(tag)));
}

// The major number decides: a missing version and 6 are migrated, 7 is left alone, and 8 is left
// alone too but brings up the warning. The console rows expect the same migration as the window
// rows.
void tst_ProjectFile::versionMigrations_data()
{
    QTest::addColumn<bool>("windowMode");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<bool>("migrated");
    // The console exports an older file as the window does; only the
    // stamp of the version that read it is the window's alone.
    QTest::newRow("console-mode-migrates-as-the-window") << false << "" << false << true;
    QTest::newRow("console-mode-major-6-migrates") << false << "6.2.1" << false << true;
    QTest::newRow("no-version-counts-as-0") << true << "" << false << true;
    QTest::newRow("major-6-migrates") << true << "6.5.0" << false << true;
    QTest::newRow("same-major-untouched") << true << "7.0.0" << false << false;
    QTest::newRow("newer-major-warns-through-asker") << true << "8.0.1" << true << false;
}

void tst_ProjectFile::versionMigrations()
{
    QFETCH(bool, windowMode);
    QFETCH(QString, version);
    QFETCH(bool, warned);
    QFETCH(bool, migrated);
    // Set before the load, because the stamp checked at the end is given while the document is
    // read.
    setWindowMode(windowMode);
    const QString attributes = version.isEmpty() ? QString() : QStringLiteral(" version=\"%1\"").arg(version);
    HlvPanoramaProjectSPtr project = loadXml(tourXml(
        {"<id>node1</id>", "<id>node2</id><viewingparameter><fov><start>55</start></fov></viewingparameter>"},
        "<userdata><title>T</title><comment>C</comment><usealtitude>1</usealtitude></userdata>"
        "<output><htmlcss><fovmode>horizontal</fovmode></htmlcss><htmlcss/></output>",
        attributes));
    // The warning never blocks: without a handler the asker answers at once.
    QCOMPARE(FhAsker::recorded().size(), warned ? 1 : 0);
    if (warned)
        QVERIFY(FhAsker::recorded().first().text.contains(QStringLiteral("created with a newer version of Halvora")));

    HlvConfigPanoramaProjectSettings *settings = project->projectSettings();
    // The tour's master carries the user data and the project settings start without any, so text
    // found here was moved up by the migration. An untouched file of version 7 leaves them empty.
    QCOMPARE(settings->userdata()->title(), migrated ? QStringLiteral("T") : QString());
    QCOMPARE(settings->userdata()->comment(), migrated ? QStringLiteral("C") : QString());
    QCOMPARE(settings->useNodeAltitude(), migrated);
    QCOMPARE(settings->getString("fovmode"), migrated ? QStringLiteral("horizontal") : QString());
    QCOMPARE(project->fovMode(), migrated ? 1 : 2);
    const QDomElement fov1 = project->nodeAt(0)->config()->element().firstChildElement("viewingparameter").firstChildElement("fov");
    const QDomElement fov2 = project->nodeAt(1)->config()->element().firstChildElement("viewingparameter").firstChildElement("fov");
    // Node1 has no field of view and gets 70 and 120 written into its element. Node2 brings its
    // own start of 55, which must survive in migrated and untouched files alike.
    QCOMPARE(fov1.firstChildElement("start").text(), migrated ? QStringLiteral("70") : QString());
    QCOMPARE(fov1.firstChildElement("max").text(), migrated ? QStringLiteral("120") : QString());
    QCOMPARE(fov2.firstChildElement("start").text(), QStringLiteral("55"));

    const QDomElement root = project->document().documentElement();
    // In console mode the attributes stay as they were in the file: the row with 6.2.1 still says
    // 6.2.1 although its content was migrated.
    QCOMPARE(root.attribute("rev"), windowMode ? QStringLiteral("20014") : QString());
    QCOMPARE(root.attribute("version"), windowMode ? QStringLiteral("7.0.7") : version);
}

void tst_ProjectFile::newProjectTemplate()
{
    HlvPanoramaProject project;
    QSignalSpy errors(&project, &HlvPanoramaProject::showErrorMessage);
    QCOMPARE(project.open(HlvPanoramaProject::newProjectTemplatePath(), FhProgressSPtr(), QStringLiteral("*")), 0);
    QCOMPARE(errors.count(), 0);
    // Opened with "*" as the third argument, the project takes no file name from the template.
    // With an empty one it takes the path it was opened from, as failedOpenKeepsProject shows.
    QVERIFY(project.fileName().isEmpty());
    QVERIFY(!project.isTour());
    QCOMPARE(project.nodeCount(), 1);
    QCOMPARE(project.nodeAt(0)->nodeId(), QStringLiteral("node1"));
    QCOMPARE(project.masterNode(), project.nodeAt(0));
    HlvConfigPanorama *master = project.masterNode()->config();
    QCOMPARE(master->animations().size(), 1);
    QCOMPARE(master->animations().first()->title(), QStringLiteral("Animation01"));
    QVERIFY(!master->animations().first()->sequence());
    const QString text = project.document().toString(2);
    QVERIFY(text.contains(QStringLiteral("<!-- Halvora project file  -->")));
    QVERIFY(text.contains(QStringLiteral("<hotspots")));
    QVERIFY(!project.isModified());
}

void tst_ProjectFile::oldRevisionRoundTrip()
{
    // A copy beside which the saved file is written, so relative names stay relative.
    QDir().mkpath(m_work.filePath(QStringLiteral("old")));
    const QString copy = m_work.filePath(QStringLiteral("old/rev15000_tour.hlvr"));
    // QFile::copy does not overwrite, so a file already at that path would make it fail.
    QFile::remove(copy);
    QVERIFY(QFile::copy(fixture("rev15000_tour.hlvr"), copy));
    HlvPanoramaProject project;
    QSignalSpy errors(&project, &HlvPanoramaProject::showErrorMessage);
    QCOMPARE(project.open(copy, FhProgressSPtr(), QString()), 0);

    // Ids, start node and the link of the hotspot without link type.
    QCOMPARE(project.nodeCount(), 2);
    QCOMPARE(project.nodeAt(1)->nodeId(), QStringLiteral("node2"));
    QCOMPARE(project.startNode(), project.nodeAt(0));
    // value(0) gives a null pointer for an empty list and qobject_cast passes null on, so a
    // missing hotspot fails the check below instead of crashing the test.
    auto *point = qobject_cast<FhPanoramaElementPointHotspot *>(project.nodeAt(0)->elements().value(0));
    QVERIFY(point);
    QCOMPARE(point->linkType(), int(HotspotLinkNode));

    // Clips moved to their node, the playing order to sequence elements.
    HlvConfigPanorama *node1 = project.nodeAt(0)->config();
    QCOMPARE(node1->clips().size(), 1);
    HlvConfigPanoramaAnimationClip *clip = node1->clips().first();
    QCOMPARE(clip->title(), QStringLiteral("Intro"));
    QCOMPARE(clip->length(), 40);
    QCOMPARE(clip->keyframes().size(), 3);
    QCOMPARE(clip->keyframes().at(1)->valueIn()->value(), 80.0);
    QCOMPARE(clip->keyframes().at(2)->keyframeProperty(), int(KeyframePropertyProjection));
    QCOMPARE(clip->keyframes().at(2)->value(), 4.0);
    bool clipElement = false;
    for (FhPanoramaElement *e : project.nodeAt(0)->elements())
        clipElement = clipElement || qobject_cast<FhPanoramaElementClip *>(e);
    QVERIFY(clipElement);
    HlvConfigPanoramaAnimation *animation = project.masterNode()->config()->animationByTitle("Animation01");
    QCOMPARE(animation->sequenceElements().size(), 1);
    QCOMPARE(animation->sequenceElements().first()->nodeId(), QStringLiteral("node1"));
    QCOMPARE(animation->sequenceElements().first()->transitionType(), int(TransitionCrossDissolve));
    // The older layout has to be emptied as well as copied. A clip left on the animation would
    // exist twice, here and on its node.
    QVERIFY(!animation->sequence());
    QVERIFY(animation->clips().isEmpty());

    // The clip of the node that is gone is named; outputs: Flash reported
    // and dropped, defaults of the revision, quality kept.
    QCOMPARE(messages(errors).size(), 2);
    QCOMPARE(messages(errors).first(),
             QStringLiteral("This project's animation contains clips of nodes that are not in the tour: 'Lost' (node "
                            "'node9').\nThese clips are left out and will be removed from the project when you save "
                            "it."));
    QVERIFY(messages(errors).last().startsWith(QStringLiteral("This project contains a flash output.")));
    // outputText takes a shared pointer, but the project lives on the stack. The deleter that does
    // nothing keeps the temporary pointer from destroying it.
    QCOMPARE(outputText(QSharedPointer<HlvPanoramaProject>(&project, [](HlvPanoramaProject *) {}), "htmlcss",
                        "levelswitchbiashidpi"),
             QStringLiteral("0.4"));
    QCOMPARE(project.projectSettings()->getString("fovmode"), QStringLiteral("horizontal"));
    QCOMPARE(project.projectSettings()->userdata()->title(), QStringLiteral("Old Tour"));
    auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(project.nodeAt(0)->elements().value(1));
    QVERIFY(media);
    QCOMPARE(media->urlSafeFilename(), QStringLiteral("wind gust.mp3"));

    const QString saved = m_work.filePath(QStringLiteral("old/roundtrip.hlvr"));
    QCOMPARE(project.save(saved, FhProgressSPtr()), 0);
    const QByteArray bytes = readAll(saved);
    QVERIFY(bytes.contains("<urlsafefilename>wind gust.mp3</urlsafefilename>"));
    QVERIFY(bytes.contains("<videoquality>lossless</videoquality>"));
    QVERIFY(!bytes.contains("<flash>"));
    QVERIFY(bytes.contains("<filename>images/hall.jpg</filename>"));

    HlvPanoramaProject again;
    QCOMPARE(again.open(saved, FhProgressSPtr(), QString()), 0);
    // Reading the saved file and writing it again must give the same text, and without unsaved
    // changes. The migrations are thus finished after one save and do not run on their own result.
    QCOMPARE(again.projectToString(), QString::fromUtf8(bytes));
    QVERIFY(!again.hasUnsavedChanges());
}

// A clip of the older layout whose node id names no node is left out on
// open, and the clips left out are named in one notice; the others move.
void tst_ProjectFile::oldClipsOfUnknownNodesAreNamed_data()
{
    QTest::addColumn<QStringList>("clips"); // "title|nodeid", in the file's order
    QTest::addColumn<QString>("named");     // empty: no notice
    QTest::addColumn<int>("moved");
    QTest::newRow("one-of-two-unknown") << QStringList{"Intro|node1", "Lost|node9"} << "'Lost' (node 'node9')" << 1;
    QTest::newRow("two-unknown-named-once")
        << QStringList{"Lost|node9", "Intro|node1", "Gone|attic"} << "'Lost' (node 'node9'), 'Gone' (node 'attic')"
        << 1;
    QTest::newRow("all-known-says-nothing") << QStringList{"Intro|node1", "Outro|node2"} << "" << 2;
}

// Builds the older layout, where the clips sit in the animation with a node id and the sequence
// refers to them by title, and loads it as a file of version 6.5.0. The notice must not count as
// an error, so its flag is false.
void tst_ProjectFile::oldClipsOfUnknownNodesAreNamed()
{
    QFETCH(QStringList, clips);
    QFETCH(QString, named);
    QFETCH(int, moved);
    QString animation = QStringLiteral("<animation><title>Animation01</title>");
    QString sequence = QStringLiteral("<sequence>");
    for (const QString &clip : std::as_const(clips)) {
        // "Lost|node9" becomes a clip with title Lost and node id node9 plus a sequence element
        // naming Lost. The title comes first in the row but second in the markup, hence the
        // swapped arguments.
        const QStringList parts = clip.split(QLatin1Char('|'));
        animation += QStringLiteral("<clip><nodeid>%1</nodeid><title>%2</title><length>10</length></clip>")
                         .arg(parts.at(1), parts.at(0));
        sequence += QStringLiteral("<element><cliptitle>%1</cliptitle></element>").arg(parts.at(0));
    }
    animation += sequence + QStringLiteral("</sequence></animation>");
    HlvPanoramaProject project;
    QSignalSpy errors(&project, &HlvPanoramaProject::showErrorMessage);
    QCOMPARE(project.loadProjectXml(tourXml({QStringLiteral("<id>node1</id>"), QStringLiteral("<id>node2</id>")},
                                            animation, QStringLiteral(" version=\"6.5.0\" rev=\"15000\"")),
                                    FhProgressSPtr()),
             0);
    if (named.isEmpty()) {
        QCOMPARE(messages(errors), QStringList());
    } else {
        QCOMPARE(messages(errors),
                 QStringList{QStringLiteral("This project's animation contains clips of nodes that are not in the "
                                            "tour: %1.\nThese clips are left out and will be removed from the "
                                            "project when you save it.")
                                 .arg(named)});
        QCOMPARE(errors.first().at(1).toBool(), false);
    }
    QCOMPARE(project.nodeAt(0)->config()->clips().size() + project.nodeAt(1)->config()->clips().size(), moved);
    // The sequence shrinks with the clips: of three clips with two unknown nodes, one clip and one
    // sequence element are left, so no element refers to a clip that is gone.
    QCOMPARE(project.masterNode()->config()->animationByTitle("Animation01")->sequenceElements().size(), moved);
}

void tst_ProjectFile::saveStampsAndEncodes()
{
    // In console mode loading leaves the old stamps alone, so the new version and revision found
    // in the file below must have come from the save.
    setWindowMode(false);
    HlvPanoramaProjectSPtr project = loadXml(singleXml(
        QStringLiteral("<id>n</id><userdata><title>Caf\u00e9 \u00fc</title></userdata>"),
        QStringLiteral(" version=\"6.0.0\" rev=\"12\"")));
    QSignalSpy saved(project.data(), &HlvPanoramaProject::panoramaProjectSaved);
    QSignalSpy before(project.data(), &HlvPanoramaProject::beforeSave);
    const QString file = m_work.filePath(QStringLiteral("stamp.hlvr"));
    QCOMPARE(project->save(file, FhProgressSPtr()), 0);
    QCOMPARE(saved.count(), 1);
    QCOMPARE(before.count(), 1);
    const QByteArray bytes = readAll(file);
    QDomDocument doc;
    QVERIFY(doc.setContent(bytes));
    QCOMPARE(doc.documentElement().attribute("rev"), QStringLiteral("20014"));
    QCOMPARE(doc.documentElement().attribute("version"), QStringLiteral("7.0.7"));
    // The accented letters have to be in the file as plain UTF-8 bytes, not as character
    // references, which the parsed document above could not tell apart.
    QVERIFY(bytes.contains("Caf\xc3\xa9 \xc3\xbc"));
    QVERIFY(bytes.contains("\n  <panorama>\n    <id>n</id>"));
    QCOMPARE(project->fileName(), file);
    QVERIFY(!project->isModified());
    project->nodeAt(0)->config()->userdata()->setAuthor(QStringLiteral("x"));
    QVERIFY(project->isModified());
}

// USERSKINS and PROJECT stand for folders whose paths are not known until the run; skinFileNames
// puts them in. The expected names are what is left after a save: the bare name for a skin in the
// user's folder, $d for one below the project.
void tst_ProjectFile::skinFileNames_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("user-skin-folder-by-bare-name") << "USERSKINS/simplex.fhsk" << "simplex.fhsk";
    QTest::newRow("bare-name-without-suffix") << "simplex" << "simplex.fhsk";
    QTest::newRow("project-folder-as-d") << "PROJECT/skins/own.fhsk" << "$d/skins/own.fhsk";
    // Backslashes read as "/", as the export has always read them.
    QTest::newRow("d-with-backslashes") << "$d\\skins\\own" << "$d/skins/own.fhsk";
}

void tst_ProjectFile::skinFileNames()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    const QString skins = m_work.filePath(QStringLiteral("userskins"));
    const QString projectDir = m_work.filePath(QStringLiteral("skinproj"));
    QDir().mkpath(skins);
    QDir().mkpath(projectDir);
    // The folder options are shared by the whole process. They are changed before the save, which
    // is what shortens the skin's name, and set back to the defaults at the end for the tests that
    // follow.
    FhFolderOptions folders = FhFolderOptions::current();
    folders.chosen.insert(QStringLiteral("general/skin/dir"), skins);
    FhFolderOptions::setCurrent(folders);
    stored.replace(QStringLiteral("USERSKINS"), skins).replace(QStringLiteral("PROJECT"), projectDir);
    HlvPanoramaProjectSPtr project = loadXml(singleXml(
        QStringLiteral("<id>n</id><output><htmlcss><skinfile>%1</skinfile></htmlcss></output>").arg(stored.toHtmlEscaped())));
    QCOMPARE(project->save(projectDir + QStringLiteral("/p.hlvr"), FhProgressSPtr()), 0);
    auto *html = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(project->masterNode()->config()->output()->items().first());
    QVERIFY(html);
    QCOMPARE(html->skinFile(), expected);
    FhFolderOptions::setCurrent(FhFolderOptions());
}

// Saves a project from a into a/sub, so a relative name needs one "../" more to reach the same
// file. Names with $d and web addresses must come through unchanged.
void tst_ProjectFile::saveAsRelocatesFileNames()
{
    const QString a = m_work.filePath(QStringLiteral("reloc/a"));
    const QString b = m_work.filePath(QStringLiteral("reloc/a/sub"));
    QDir().mkpath(b);
    const QString body = QStringLiteral(
        "<id>n</id><input><filename>img/hall.jpg</filename><videofile>$d/v.mp4</videofile></input>"
        "<hotspots><hotspot><type>point</type><linktype>video</linktype><linksubtype>videourl</linksubtype>"
        "<url>clips/walk.mp4</url><customimage>img/icon.png</customimage></hotspot>"
        "<hotspot><type>point</type><linktype>pdf</linktype><url>https://example.org/a.pdf</url></hotspot></hotspots>");
    const QString first = a + QStringLiteral("/p.hlvr");
    QVERIFY(writeFile(first, singleXml(body).toUtf8()));
    HlvPanoramaProject project;
    QCOMPARE(project.open(first, FhProgressSPtr(), QString()), 0);
    QSignalSpy basePath(&project, &HlvPanoramaProject::basePathChanged);
    QCOMPARE(project.save(b + QStringLiteral("/p2.hlvr"), FhProgressSPtr()), 0);
    QCOMPARE(basePath.count(), 1);
    HlvConfigPanoramaInput *input = project.nodeAt(0)->config()->input();
    QCOMPARE(input->filename(), QStringLiteral("../img/hall.jpg"));
    QCOMPARE(input->videoFile(), QStringLiteral("$d/v.mp4"));
    auto *video = qobject_cast<FhPanoramaElementPointHotspot *>(project.nodeAt(0)->elements().at(0));
    // The hotspot's url keeps its text while the custom image of the same hotspot is rebased: the
    // two fields follow different rules, though both hold relative paths here.
    QCOMPARE(video->url(), QStringLiteral("clips/walk.mp4"));
    QCOMPARE(video->customImage(), QStringLiteral("../img/icon.png"));
    auto *web = qobject_cast<FhPanoramaElementPointHotspot *>(project.nodeAt(0)->elements().at(1));
    QCOMPARE(web->url(), QStringLiteral("https://example.org/a.pdf"));
}

// A copy saved out of a folder this user may not write (as a read-only
// mount is for everyone) writes its output beside itself: the output's name
// stays "output/pano.xml"; it used to be rebased into the folder it came
// from ("../ro/output/pano.xml"), which no Generate could write. A copy out
// of a writable folder keeps naming the output it had.
void tst_ProjectFile::saveAsOutOfAnUnwritableFolderTakesTheOutput()
{
    const passwd *nobody = getpwnam("nobody");
    // Root is needed to hand folders to another user and to become that user. Root itself is not
    // bound by folder permissions, so the save has to run as somebody else to meet an unwritable
    // folder.
    if (geteuid() != 0 || !nobody)
        QSKIP("needs root and the user nobody");
    QTemporaryDir dir(QStringLiteral("/tmp/tst_projectfile-XXXXXX"));
    // QTemporaryDir creates its folder for the owner alone. The child running as nobody has to
    // pass through it to reach the three folders, so reading and entering are opened to others,
    // but not writing.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                  | QFileDevice::ReadOther | QFileDevice::ExeOther));
    const QString body = QStringLiteral("<id>n</id><output><htmlcss><filename>output/pano.xml</filename></htmlcss></output>");
    const QString readOnly = dir.filePath(QStringLiteral("ro"));
    const QString writable = dir.filePath(QStringLiteral("rw"));
    const QString mine = dir.filePath(QStringLiteral("mine"));
    for (const QString &folder : {readOnly, writable, mine})
        QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeFile(readOnly + QStringLiteral("/p.hlvr"), singleXml(body).toUtf8()));
    QVERIFY(writeFile(writable + QStringLiteral("/p.hlvr"), singleXml(body).toUtf8()));
    // The folder ro is not handed over and stays root's, so nobody can read the project in it but
    // create nothing there.
    QCOMPARE(::chown(QFile::encodeName(writable).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    QCOMPARE(::chown(QFile::encodeName(mine).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    // Opens the project in a child process and gives back the output name it ends up with. A
    // process of its own is needed because giving up root can't be undone, and the parent needs
    // root for the second call.
    const auto savedAs = [&](const QString &from) {
        int out[2];
        if (pipe(out) != 0)
            return QString();
        const pid_t child = fork();
        if (child == 0) {
            ::close(out[0]);
            // The order matters: the groups and the group id have to change while the process is
            // still root, since after setuid it may no longer change them.
            if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
                _exit(1);
            HlvPanoramaProject project;
            // Says how far the child got. A failed open or save reaches the parent as this text
            // and shows up in its comparison, where a failed check inside the child would not.
            QByteArray said = "not opened";
            if (project.open(from + QStringLiteral("/p.hlvr"), FhProgressSPtr(), QString()) == 0) {
                said = "not saved";
                if (project.save(mine + QStringLiteral("/copy.hlvr"), FhProgressSPtr()) == 0)
                    said = project.masterNode()->config()->output()->items().first()->filename().toUtf8();
            }
            (void)::write(out[1], said.constData(), size_t(said.size()));
            // _exit skips the destructors and exit handlers. A normal exit could let the child's
            // copies of the temporary folders delete what the parent is still using.
            _exit(0);
        }
        ::close(out[1]);
        QByteArray said;
        char buffer[512];
        // The loop ends at end of file, which comes once the child is gone and the parent has
        // closed its own writing end. Reading before waitpid means the child can't hang on a full
        // pipe.
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, n);
        ::close(out[0]);
        int status = 0;
        waitpid(child, &status, 0);
        return QString::fromUtf8(said);
    };
    QCOMPARE(savedAs(readOnly), QStringLiteral("output/pano.xml"));
    QCOMPARE(savedAs(writable), QStringLiteral("../rw/output/pano.xml"));
}

void tst_ProjectFile::failedSaveKeepsNamesAndFile()
{
    const QString dir = m_work.filePath(QStringLiteral("keep"));
    QDir().mkpath(dir);
    const QString file = dir + QStringLiteral("/p.hlvr");
    const QByteArray original = singleXml(QStringLiteral(
        "<id>n</id><input><filename>img/hall.jpg</filename></input>")).toUtf8();
    QVERIFY(writeFile(file, original));
    HlvPanoramaProject project;
    QCOMPARE(project.open(file, FhProgressSPtr(), QString()), 0);

    QSignalSpy errors(&project, &HlvPanoramaProject::showErrorMessage);
    // The save does not create missing folders, so the file can't be created there and the result
    // is -1.
    const QString unwritable = m_work.filePath(QStringLiteral("no-such-folder/deeper/p.hlvr"));
    QCOMPARE(project.save(unwritable, FhProgressSPtr()), -1);
    QCOMPARE(messages(errors),
             QStringList{QStringLiteral("Error creating file '%1'!\nNo such file or directory").arg(unwritable)});
    QCOMPARE(errors.at(0).at(1).toBool(), false);
    QCOMPARE(project.fileName(), file);
    // The project still belongs to its old folder, so a name already rebased for the failed target
    // would now point to the wrong place.
    QCOMPARE(project.nodeAt(0)->config()->input()->filename(), QStringLiteral("img/hall.jpg"));

    // A disk that fills up while the file is written: the old file stays whole.
#ifdef Q_OS_UNIX
    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the file size limit raises SIGXFSZ, which ends the process by default. Ignored,
    // it turns into a failing write, much like a full disk.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Just the soft limit is lowered, to 64 bytes, which is less than the project needs. The hard
    // limit stays, so the old value can be set again without special rights.
    small.rlim_cur = 64;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    errors.clear();
    const int result = project.save(QString(), FhProgressSPtr());
    // Limit and handler go back before the first comparison: a failed check returns at once and
    // would leave the rest of the run, and any log file, under the 64 bytes.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    QCOMPARE(result, -1);
    QCOMPARE(messages(errors), QStringList{QStringLiteral("Error creating file '%1'!").arg(file)});
    QCOMPARE(readAll(file), original);
    // An empty name saves to the project's own file. With the limit gone the same save succeeds,
    // so the failure left the project usable, and the file differs from before because a save adds
    // its stamps.
    QCOMPARE(project.save(QString(), FhProgressSPtr()), 0);
    QVERIFY(readAll(file) != original);
#endif
}

// An unsaved project takes its name from its content: one node gives its input's base name, a tour
// the folder of the start node's input, and no nodes give "unknown". A file name comes first and
// counts up to its first dot, so my.tour.hlvr gives "my".
void tst_ProjectFile::projectBaseName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unsaved-one-node") << singleXml("<id>n</id><input><filename>/data/pics/hall.jpg</filename></input>") << ""
                                      << "hall";
    QTest::newRow("unsaved-no-nodes") << tourXml({}) << "" << "unknown";
    QTest::newRow("unsaved-tour-start-folder")
        << tourXml({"<id>a</id><input><filename>/data/house/a.jpg</filename></input>",
                    "<id>b</id><input><filename>/data/house/b.jpg</filename></input>"})
        << "" << "house";
    QTest::newRow("saved-up-to-first-dot") << tourXml({}) << "/x/my.tour.hlvr" << "my";
}

void tst_ProjectFile::projectBaseName()
{
    QFETCH(QString, text);
    QFETCH(QString, fileName);
    QFETCH(QString, expected);
    HlvPanoramaProjectSPtr project = loadXml(text);
    if (!fileName.isEmpty())
        project->setFileName(fileName);
    QCOMPARE(project->projectBaseName(false), expected);
}

void tst_ProjectFile::convertToTour_data()
{
    QTest::addColumn<bool>("toMaster");
    QTest::newRow("content-stays-on-node") << false;
    QTest::newRow("content-goes-to-master") << true;
}

void tst_ProjectFile::convertToTour()
{
    QFETCH(bool, toMaster);
    HlvPanoramaProjectSPtr project = loadXml(singleXml(QStringLiteral(
        "<id></id><input><filename>hall.jpg</filename></input>"
        "<hotspots><hotspot><type>point</type><id>Point01</id></hotspot></hotspots>"
        "<output><htmlcss/></output>")));
    const FhPanoramaNodeSPtr node = project->nodeAt(0);
    // The first call converts. The second finds a tour already there and returns false, so a tour
    // is not converted twice.
    QVERIFY(project->convertToTour(toMaster));
    QVERIFY(!project->convertToTour(toMaster));
    QVERIFY(project->isTour());
    QCOMPARE(project->nodeAt(0), node);
    QCOMPARE(project->masterNode()->nodeId(), QStringLiteral("master"));
    // The node came with an empty id, which is not enough inside a tour, so the conversion has to
    // give it one.
    QVERIFY(!node->nodeId().isEmpty());
    QCOMPARE(node->elements().size(), toMaster ? 0 : 1);

    const QString text = project->projectToString();
    // Reads the written text back, so the checks below are about the document and not just the
    // objects in memory. The output moves to the master in both rows and the input stays with the
    // node; the hotspots follow toMaster.
    HlvPanoramaProjectSPtr reread = loadXml(text);
    QCOMPARE(reread->nodeCount(), 1);
    QCOMPARE(reread->nodeAt(0)->nodeId(), node->nodeId());
    QCOMPARE(reread->nodeAt(0)->config()->hotspotCount(), toMaster ? 0 : 1);
    QCOMPARE(reread->masterNode()->config()->hotspotCount(), toMaster ? 1 : 0);
    QCOMPARE(reread->masterNode()->config()->output()->items().size(), 1);
    QCOMPARE(reread->nodeAt(0)->config()->output()->items().size(), 0);
    QCOMPARE(reread->nodeAt(0)->config()->input()->filename(), QStringLiteral("hall.jpg"));
    // The master element follows the tour element.
    const QDomElement root = reread->document().documentElement();
    QCOMPARE(root.firstChildElement().tagName(), QStringLiteral("tour"));
    QCOMPARE(root.lastChildElement().tagName(), QStringLiteral("panorama"));
}

void tst_ProjectFile::createAndInsertNodes()
{
    HlvPanoramaProject project;
    // The first node of an empty project is its own master and makes no tour. It takes the second
    // node to turn the project into one, with a master apart from the two nodes.
    const FhPanoramaNodeSPtr first = project.createNode();
    QVERIFY(!project.isTour());
    QCOMPARE(project.masterNode(), first);
    QCOMPARE(first->nodeId(), QStringLiteral("node1"));
    const FhPanoramaNodeSPtr second = project.createNode();
    QVERIFY(project.isTour());
    QCOMPARE(project.nodeCount(), 2);
    QCOMPARE(second->nodeId(), QStringLiteral("node2"));

    // The element is made by the project's own document, because QDom nodes belong to the document
    // that created them. It keeps its id node7 on insertion.
    QDomElement stored = project.document().createElement(QStringLiteral("panorama"));
    QDomElement id = project.document().createElement(QStringLiteral("id"));
    id.appendChild(project.document().createTextNode(QStringLiteral("node7")));
    stored.appendChild(id);
    const FhPanoramaNodeSPtr inserted = project.insertNode(stored, 0);
    QCOMPARE(project.nodeAt(0), inserted);

    HlvPanoramaProjectSPtr reread = loadXml(project.projectToString());
    QStringList ids;
    for (const FhPanoramaNodeSPtr &n : reread->nodeList())
        ids << n->nodeId();
    // Node7 was inserted at index 0 after the others were created, so finding it first shows that
    // the element took the same place in the document as the node in the list.
    QCOMPARE(ids, (QStringList{"node7", "node1", "node2"}));
}

void tst_ProjectFile::backgroundSoundIsNotDuplicated()
{
    // The node's background sound comes from "backgroundfile"; writing it back
    // as a sound item too would add one more background at every load.
    QString text = singleXml(QStringLiteral(
        "<id>n</id><sounds><backgroundfile>bg.mp3</backgroundfile>"
        "<sound><type>audio</type><id>Element01</id><filename>birds.mp3</filename></sound></sounds>"));
    // The second round loads what the first one wrote. A background written back as a sound item
    // too would then be counted as a second background.
    for (int round = 0; round < 2; ++round) {
        HlvPanoramaProjectSPtr project = loadXml(text);
        int backgrounds = 0;
        int media = 0;
        for (FhPanoramaElement *e : project->nodeAt(0)->elements()) {
            if (auto *m = qobject_cast<FhPanoramaElementPinnedMedia *>(e)) {
                ++media;
                backgrounds += m->isBackgroundSound() ? 1 : 0;
            }
        }
        QCOMPARE(backgrounds, 1);
        // The background sound and birds.mp3 make two, while the text has a single <sound>, since
        // the background is written as <backgroundfile> alone.
        QCOMPARE(media, 2);
        text = project->projectToString();
        QCOMPARE(text.count(QStringLiteral("<sound>")), 1);
        QVERIFY(text.contains(QStringLiteral("<backgroundfile>bg.mp3</backgroundfile>")));
    }
}

// Runs on a QCoreApplication, so the tests need no display. The moc file has to be included
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_ProjectFile)
#include "tst_projectfile.moc"
