// End to end: a node converted in the Convert Panorama dialog and saved is
// exported by the program in console mode from its new files.

#include "../dialogs/dialogtestproject.h"
#include "dialogpanoconvert.h"

#include <QComboBox>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace DialogTest;

// Drives the whole chain for one node: convert in the dialog, save the project, then let a
// separate process export from what is on disk.
class TestConvertExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(); }
    void convertedNodeExports_data();
    void convertedNodeExports();

private:
    FhTest::IsolatedSettings m_settings;
};

// The type is the text of an entry in the dialog's type box. The second column is one file the
// conversion must leave; for the cube faces that is the first face, standing for the set.
void TestConvertExport::convertedNodeExports_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("written");
    QTest::newRow("cross") << "Horizontal Cross" << "a_cube.tif";
    QTest::newRow("cube-faces") << "Cube Faces" << "a_cube_0.tif";
}

void TestConvertExport::convertedNodeExports()
{
    QFETCH(QString, type);
    QFETCH(QString, written);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.path() + QStringLiteral("/p");
    QVERIFY(writeImage(folder + QStringLiteral("/a.jpg"), pattern(256, 128)));
    FhPanoProjectControllerSPtr controller(new FhPanoProjectController);
    const QString projectFile = folder + QStringLiteral("/project.hlvr");
    QVERIFY(openProject(*controller, projectFile,
                        tourXml({QStringLiteral("<id>n1</id><input><filename>a.jpg</filename></input>")},
                                QStringLiteral("<output><thumb><type>equirectangular</type><width>128</width>"
                                               "<filename>out/$n.png</filename></thumb></output>")),
                        true));
    controller->project()->setCurrentNodeIndex(0);
    {
        // The block destroys the dialog before the project is saved and exported.
        DialogPanoConvert dialog(controller, controller->project()->nodeAt(0), nullptr);
        dialog.show();
        dialog.typeCombo()->setCurrentIndex(dialog.typeCombo()->findText(type));
        dialog.sizeSpin()->setValue(64);
        QVERIFY(FhTest::clickButton(&dialog, QStringLiteral("Convert")));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QVERIFY(QFileInfo::exists(folder + QLatin1Char('/') + written));
    // The export runs in another process and sees just the stored project, so the converted input
    // must be saved first; 0 means success.
    QCOMPARE(controller->project()->save(projectFile, FhProgressSPtr()), 0);
    // The source is gone: the export can only read the converted files.
    QVERIFY(QFile::remove(folder + QStringLiteral("/a.jpg")));

    QProcess halvora;
    // Home and config lie in the temporary folder, which keeps the user's own settings out of the
    // run. A platform plugin chosen for this test process is not handed on either.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path() + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + QStringLiteral("/config"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    halvora.setProcessEnvironment(env);
    halvora.setWorkingDirectory(folder);
    halvora.start(QStringLiteral(HALVORA_EXECUTABLE), {QStringLiteral("--cli"), projectFile});
    // This also fails when the program could not be started.
    QVERIFY(halvora.waitForFinished(120000));
    QVERIFY2(halvora.exitCode() == 0, halvora.readAllStandardError().constData());
    const QDir out(folder + QStringLiteral("/out"));
    const QStringList files = out.entryList(QDir::Files);
    // One node and one output give one picture, and an equirectangular width of 128 implies a
    // height of 64.
    QCOMPARE(files.size(), 1);
    QCOMPARE(QImage(out.filePath(files.first())).size(), QSize(128, 64));
}

QTEST_MAIN(TestConvertExport)
#include "tst_convertexport.moc"
