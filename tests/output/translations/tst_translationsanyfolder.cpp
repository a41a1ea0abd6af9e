// The translation template of a project saved in a folder and under a name
// of any letters, under the C locale: it is written into that folder's
// translations folder, named after the project, with the texts as UTF-8.
#include "../fhxmltestsupport.h"
#include "fhasker.h"
#include "fhtranslationsgenerator.h"
#include "hlvpanoramaproject.h"

#include <QTest>
#include <clocale>
#include <locale>

class TstTranslationsAnyFolder : public QObject
{
    Q_OBJECT
    QTemporaryDir m_settings;

private slots:
    // Qt Test runs this once before the data rows, so both rows work under the same locale and
    // settings folder.
    void initTestCase()
    {
        // The C library and the C++ library keep separate global locales, so both are set. Under
        // "C", a path or text squeezed through the locale's narrow encoding can lose its letters,
        // which the checks below would show.
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
        FhXmlTest::initEnvironment(m_settings);
    }

    void projectTemplate_data()
    {
        QTest::addColumn<QString>("projectFile");
        QTest::newRow("accented-and-cjk") << QStringLiteral("Büro Tour 日本/proj 2/Küche 台所.hlvr");
        // In a URL, # starts the fragment and % an escape, so a path handled as an unescaped URL
        // would be cut or changed.
        QTest::newRow("emoji-and-delimiters") << QStringLiteral("Haus 🏠 #1 50% & 'x'/tour #2.hlvr");
    }
    void projectTemplate()
    {
        QFETCH(QString, projectFile);
        QTemporaryDir dir;
        const QString file = dir.filePath(projectFile);
        // Just the project's own folder is made; the translations folder below it is left to the
        // generator.
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
        project->loadProjectXml(FhXmlTest::tourXml({QStringLiteral("<id>node1</id><userdata><title>Küche 台所 🏠</title>"
                                                                   "</userdata>")},
                                                   QStringLiteral("<projectsettings><language>de</language>"
                                                                  "</projectsettings>")),
                                FhProgressSPtr());
        project->setFileName(file);
        FhTranslationsGenerator generator;
        QVERIFY(generator.generateProjectTemplate(project));
        // completeBaseName() drops the last suffix alone: "tour #2.hlvr" gives "tour #2.pot".
        const QString expected = QFileInfo(file).absolutePath() + QStringLiteral("/translations/")
                                 + QFileInfo(file).completeBaseName() + QStringLiteral(".pot");
        QCOMPARE(generator.templatePath(), expected);
        QFile pot(expected);
        QVERIFY(pot.open(QIODevice::ReadOnly));
        // Raw bytes are compared, so a template in another encoding fails.
        QVERIFY(pot.readAll().contains(QStringLiteral("msgid \"Küche 台所 🏠\"").toUtf8()));
    }
};

QTEST_GUILESS_MAIN(TstTranslationsAnyFolder)
#include "tst_translationsanyfolder.moc"
