// Opening a project where a step of the reading throws (here a listener of
// the load): the open fails with one sentence naming the file and the
// cause, and nothing ends.
#include "fhenumtables.h"
#include "hlvpanoramaproject.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>
#include <stdexcept>

class tst_OpenThrowingReader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initEnumTables(); }

    void openSaysWhichFileAndWhy()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Büro Tour 日本/proj 2/tour.hlvr"));
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig version=\"7.0.7\" rev=\"20014\">"
                "<panorama><id>node1</id><input><type>auto</type></input></panorama></halvoraconfig>\n");
        f.close();
        HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
        bool fault = true;
        connect(project.data(), &HlvPanoramaProject::afterLoad, this, [&fault] {
            if (fault)
                throw std::runtime_error("the reader gave up");
        });
        QSignalSpy said(project.data(), &HlvPanoramaProject::showErrorMessage);
        QCOMPARE(project->open(file, {}, QString()), -1);
        QCOMPARE(said.size(), 1);
        QCOMPARE(said.first().first().toString(), QStringLiteral("could not read '%1': the reader gave up").arg(file));
        // Without the fault the same file opens.
        fault = false;
        QCOMPARE(project->open(file, {}, QString()), 0);
        QVERIFY(project->masterNode());
    }
};

QTEST_GUILESS_MAIN(tst_OpenThrowingReader)
#include "tst_openthrowingreader.moc"
