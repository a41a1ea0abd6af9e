// A droplet is made whole or the dialog says why and stays open: a launcher
// or template that could not be written is never reported as made.
#include "dialogcreatedroplet.h"
#include "dialogtestproject.h"
#include "fhasker.h"
#include "filesizelimit.h"
#include "uitestsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QtTest>

// Each row breaks one write on purpose while the real dialog creates a droplet, then checks that
// the dialog stays open and reports one critical message. The row's fault name steers the whole
// test: it picks the droplet's name, whether a project is opened, whether a folder blocks the
// launcher's path and which size limit holds during the click. The message is read from what
// FhAsker recorded, so init clears that list before each row.
class tst_DialogCreateDroplet : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { DialogTest::initEnvironment(); }
    void init() { FhAsker::clearRecorded(); }

    void notWritten_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("said");
        // Without a project only the launcher is written: the disk cuts it short.
        QTest::newRow("launcher-cut-short") << "launcher-cut-short" << "The droplet could not be written";
        QTest::newRow("launcher-name-taken-by-a-folder") << "launcher-folder" << "The droplet could not be written";
        QTest::newRow("template-cut-short") << "template-cut-short" << "The droplet's template could not be written";
    }
    void notWritten()
    {
        QFETCH(QString, fault);
        QFETCH(QString, said);
        const QString name = QStringLiteral("Drop ") + fault;
        const QString launcher = DialogCreateDroplet::launcherPath(name);
        QVERIFY(QDir().mkpath(QFileInfo(launcher).absolutePath()));
        // A folder already at the launcher's own path makes the write fail without any size limit.
        if (fault == QLatin1String("launcher-folder"))
            QVERIFY(QDir().mkpath(launcher));
        FhPanoProjectController controller;
        HlvPanoramaProjectSPtr project;
        // With a project the droplet also needs a template, so this row reaches the second write.
        if (fault == QLatin1String("template-cut-short")) {
            QVERIFY(DialogTest::openProject(controller, QDir::current().filePath("tour.hlvr"),
                                            DialogTest::tourXml({QString()}), false));
            project = controller.project();
        }
        DialogCreateDroplet dialog(project, nullptr);
        dialog.show();
        QTest::keyClicks(dialog.nameEdit(), name);
        {
            // The limit lives just for this block; the project file above is written before it
            // applies.
            const FhTest::FileSizeLimit limit(fault.endsWith(QLatin1String("cut-short")) ? 64 : 0);
            QVERIFY(FhTest::clickButton(&dialog, "Create"));
        }
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        const QList<FhAsker::Request> asked = FhAsker::recorded();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().icon, FhAsker::Critical);
        QVERIFY2(asked.first().text.startsWith(said), qPrintable(asked.first().text));
        // In the folder row the test itself put something at that path, so absence can be checked
        // in the cut-short rows alone.
        if (fault != QLatin1String("launcher-folder"))
            QVERIFY(!QFileInfo(launcher).exists());
    }
};

QTEST_MAIN(tst_DialogCreateDroplet)
#include "tst_dialogcreatedroplet.moc"
