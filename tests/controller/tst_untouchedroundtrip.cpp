// What the author did not touch stays as it was: undoing every step of an
// edit gives back the document as it was read (no empty property left
// behind), and a project this build saved, opened and saved again with one
// field changed differs from the first file in that field alone.

#include "commandtestproject.h"
#include "copyuserdatatotournodesundocommand.h"
#include "fhcommandsupport.h"
#include "fhprojectsettings.h"
#include "fhuserdata.h"
#include "hlvconfigpanoramauserdata.h"
#include "modifyprojectsettingsundocommand.h"
#include "modifyuserdataundocommand.h"

#include <QTest>
#include <QUndoStack>

using namespace CommandTestProject;

namespace {

// A node without user data of its own, a tour whose master holds the
// default animation with its clip order, empty template values and tag
// colours: the elements a round trip used to move or leave behind.
const QString tourText = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour>"
    "<panorama><id>n1</id><input><type>auto</type></input>"
    "<animation><title>Animation01</title></animation>"
    "<clip><title>Clip01</title><nodeid>n1</nodeid><length>50</length>"
    "<keyframe><time>0</time><value>10</value><property>pan</property></keyframe></clip></panorama>"
    "<panorama><id>n2</id><userdata><title>Garden</title><tagcolors><value id=\"red\">x</value></tagcolors></userdata>"
    "</panorama></tour>"
    "<panorama><id>master</id><animation><title>Animation01</title>"
    "<sequenceelement><nodeid>n1</nodeid><cliptitle>Clip01</cliptitle></sequenceelement></animation>"
    "<output><htmlcss><filename>out/pano.xml</filename><skinconfiguration><value id=\"css\"></value>"
    "<value id=\"width\">5</value></skinconfiguration></htmlcss></output></panorama></halvoraconfig>\n");

QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The lines of a text but those holding the tag.
QStringList linesBut(const QString &text, const QString &tag)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    lines.removeIf([&tag](const QString &line) { return line.contains(QLatin1Char('<') + tag); });
    return lines;
}

} // namespace

class tst_UntouchedRoundTrip : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment(m_settings);
        // The version a saved file names; an older one is migrated as it opens.
        QCoreApplication::setApplicationVersion(QStringLiteral("7.0.7"));
        QVERIFY(m_dir.isValid());
    }

    void undoGivesBackTheDocument_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::newRow("title-of-a-node-without-user-data") << "node-title";
        QTest::newRow("title-copied-to-a-node-without-user-data") << "copy-title";
        QTest::newRow("tour-language-and-title") << "project-settings";
    }

    void undoGivesBackTheDocument()
    {
        QFETCH(QString, edit);
        HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
        QCOMPARE(project->loadProjectXml(tourText, FhProgressSPtr()), 0);
        const QString before = saved(project);
        const FhPanoramaNodeSPtr node = project->nodeById(QStringLiteral("n1"));
        QVERIFY(node);
        QUndoStack stack;
        if (edit == QLatin1String("node-title")) {
            auto *record = new FhUserdata(FhCommandSupport::userdataView(node));
            record->title = QStringLiteral("Hall");
            stack.push(new ModifyUserdataUndoCommand(project, node, record));
        } else if (edit == QLatin1String("copy-title")) {
            FhUserdata source;
            source.title = QStringLiteral("Hall");
            stack.push(new CopyUserdataToTourNodesUndoCommand(project, node, &source, UserdataTitle));
        } else {
            auto *settings = new FhProjectSettings;
            settings->readFromConfig(project->masterNode());
            settings->title = QStringLiteral("Old Town");
            settings->language = QStringLiteral("de");
            stack.push(new ModifyProjectSettingsUndoCommand(project, settings));
        }
        QVERIFY(saved(project) != before);
        stack.undo();
        QCOMPARE(saved(project), before);
        // And redo once more gives the edit back.
        stack.redo();
        QVERIFY(saved(project) != before);
    }

    void resavedFileDiffersInTheEditAlone_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("bundled-template") << QStringLiteral(HALVORA_SOURCE_DIR "/samples/template.hlvr");
        QTest::newRow("tour-with-animation-and-maps") << QString();
    }

    void resavedFileDiffersInTheEditAlone()
    {
        QFETCH(QString, source);
        const QString first = m_dir.filePath(QStringLiteral("first.hlvr"));
        const QString second = m_dir.filePath(QStringLiteral("second.hlvr"));
        {
            HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
            project->setImageLoadingSuspended(true);
            if (source.isEmpty())
                QCOMPARE(project->loadProjectXml(tourText, FhProgressSPtr()), 0);
            else
                QCOMPARE(project->open(source, FhProgressSPtr(), first), 0);
            QCOMPARE(project->save(first, FhProgressSPtr()), 0);
        }
        HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
        project->setImageLoadingSuspended(true);
        QCOMPARE(project->open(first, FhProgressSPtr(), first), 0);
        QVERIFY(!project->isModified());
        const FhPanoramaNodeSPtr node = project->nodeList().value(0);
        QVERIFY(node);
        QUndoStack stack;
        auto *record = new FhUserdata(FhCommandSupport::userdataView(node));
        record->author = QStringLiteral("Ann");
        stack.push(new ModifyUserdataUndoCommand(project, node, record));
        QCOMPARE(project->save(second, FhProgressSPtr()), 0);
        const QString a = fileText(first);
        const QString b = fileText(second);
        QVERIFY(b.contains(QStringLiteral("<author>Ann</author>")));
        QCOMPARE(linesBut(b, QStringLiteral("author")).join(QLatin1Char(10)), linesBut(a, QStringLiteral("author")).join(QLatin1Char(10)));
    }

private:
    QTemporaryDir m_settings;
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(tst_UntouchedRoundTrip)
#include "tst_untouchedroundtrip.moc"
