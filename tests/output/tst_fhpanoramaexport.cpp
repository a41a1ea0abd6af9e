/*
 * Runs small projects through FhPanoramaExport and judges the outcome by return code, errors,
 * notices, files on disk and the questions that FhAsker recorded. Before each test, init() makes a
 * fresh temporary folder, points the user and template folders into it and clears the recorded
 * questions; cleanup() puts default folder options back. Most tests call makeProject(), which
 * writes and opens a project file, leaves the project in m_project and returns its first output
 * item. That item and m_project then go to a driver together, either for a whole export or,
 * through runPackageStep(), for the template step alone. The include tests write their own project
 * file, because they need a description text in it.
 */
#include "fhasker.h"
#include "fhenumtables.h"
#include "fhfolderoptions.h"
#include "fhnodeimagebackend.h"
#include "fhpanoramaexport.h"
#include "fhpanoramaexporttexts.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaoutputitem.h"
#include "hlvconfigpanoramaoutputqtvr.h"
#include "hlvpanoramaproject.h"
#include "skinfiletexts.h"
#include "skinziparchive.h"
#include "htmltemplatenames.h"
#include "htmltemplaterun.h"
#include "templatetestsupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include <sys/stat.h>

using namespace TemplateTest;

// The output driver: which road an output item takes, the page or package
// step over the output's template, and how build errors reach the user.
class tst_FhPanoramaExport : public QObject
{
    Q_OBJECT

    QScopedPointer<QTemporaryDir> m_dir;
    // makeProject() hands out a plain pointer reached through this project, so the project has to
    // stay here for as long as a test uses the item.
    HlvPanoramaProjectSPtr m_project;

    QString path(const QString &name) const { return m_dir->filePath(name); }

    // A project with one output of the given element ("htmlcss", "thumb", ...).
    HlvConfigPanoramaOutputItem *makeProject(const QString &outputXml)
    {
        // The output element is inserted as it stands, without escaping, so callers pass
        // well-formed XML. It becomes the sole child of the output element, which is why the item
        // is later looked up at index 0.
        const QByteArray text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                               "<halvoraconfig version=\"7.0.7\" rev=\"20014\"><panorama>"
                                               "<id>node1</id><input><type>auto</type></input><viewingparameter/>"
                                               "<output>%1</output></panorama></halvoraconfig>\n")
                                    .arg(outputXml)
                                    .toUtf8();
        if (!writeFile(path("project/tour.hlvr"), text))
            return nullptr;
        m_project.reset(new HlvPanoramaProject);
        m_project->open(path("project/tour.hlvr"), {}, QString());
        if (!m_project->masterNode())
            return nullptr;
        // value(0) gives a null pointer when the list is empty, where at(0) would be out of range.
        // An element that yields no item thus reaches the caller as null, like a failed write or a
        // missing master node, and the tests check for it before they go on.
        return m_project->masterNode()->config()->output()->items().value(0);
    }

    QString templateFolder() const { return path("templates/html5"); }

    // The variables are taken by value, so callers can pass a brace list while createPackage()
    // still receives a named map. An empty packagePath asks for the page step: the result then
    // lands at the page path, project/output/index.html in these tests.
    int runPackageStep(HlvConfigPanoramaOutputItem *item, QVariantMap variables, const QString &packagePath,
                       QStringList *errors = nullptr)
    {
        FhPanoramaExport driver(m_project, item);
        driver.setReporting(FhExportReporting::CallerReports);
        const int result = driver.createPackage(m_project->masterNode(), HtmlTemplateNames::html5Folder, variables,
                                                packagePath, FhProgressSPtr());
        // The driver is local and ends with this call, so its errors are copied out for callers
        // that want them.
        if (errors)
            *errors = driver.errors();
        return result;
    }

private slots:
    void initTestCase()
    {
        // Qt Test calls this once, ahead of the first init(), so no per-test folder may exist yet.
        // The enum tables and the image backend set up here serve the whole run.
        QVERIFY(m_dir.isNull());
        initEnumTables();
        FhNodeImageBackend::install();
    }

    void init()
    {
        // The old project is dropped first, because resetting m_dir deletes the previous temporary
        // folder together with the project file in it.
        m_project.reset();
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        isolateUserFolders(m_dir->path());
        // The current options are copied, changed in one key and set again, so the other settings
        // keep their values.
        FhFolderOptions folders = FhFolderOptions::current();
        folders.chosen.insert(HtmlTemplateNames::templateDirKey(), path("templates"));
        FhFolderOptions::setCurrent(folders);
        // The template folder exists but is empty. A test that writes no template into it
        // therefore sees what the export does with an empty folder.
        QDir().mkpath(templateFolder());
        // Recorded questions would otherwise carry over from an earlier test and upset the checks
        // that expect exactly one or none.
        FhAsker::clearRecorded();
    }

    void cleanup()
    {
        // The options are global and would otherwise still name a template folder inside this
        // test's temporary folder.
        FhFolderOptions::setCurrent(FhFolderOptions());
    }

    void roadByItemType_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<int>("exportOutput");
        QTest::addColumn<int>("exportHtml5");
        // The two entry points answer differently for the same item: exportOutput() returns 1 for
        // this thumb and -1 for the animation below, while exportHtml5() returns 2 for both.
        QTest::newRow("image-output-is-no-html5") << QStringLiteral("<thumb><filename>a.jpg</filename></thumb>")
                                                  << 1 << 2;
        QTest::newRow("animation-without-sequence-fails")
            << QStringLiteral("<animation><filename>a.mp4</filename></animation>") << -1 << 2;
    }
    void roadByItemType()
    {
        QFETCH(QString, xml);
        QFETCH(int, exportOutput);
        QFETCH(int, exportHtml5);
        HlvConfigPanoramaOutputItem *item = makeProject(xml);
        QVERIFY(item);
        FhPanoramaExport driver(m_project, item);
        driver.setReporting(FhExportReporting::CallerReports);
        QCOMPARE(driver.exportOutput(FhProgressSPtr(), QString()), exportOutput);
        // Errors are read between the two calls, so they come from exportOutput() and not from the
        // exportHtml5() call that follows on the same driver. Both present rows expect a failure;
        // a row expecting 0 would skip this check.
        if (exportOutput != 0)
            QVERIFY(!driver.errors().isEmpty());
        QCOMPARE(driver.exportHtml5(FhProgressSPtr(), QString()), exportHtml5);
    }

    void retiredKindHasNoGenerator()
    {
        // The returned item is just checked and not kept: the call is there to fill m_project with
        // an open project for the driver below.
        QVERIFY(makeProject(QStringLiteral("<htmlcss><filename>o/p.xml</filename></htmlcss>")));
        QDomDocument doc;
        doc.setContent(QStringLiteral("<qtvr><filename>a.mov</filename></qtvr>"));
        // This item is built straight from a DOM element and lives on the stack, outside the
        // project's own list of outputs. The driver gets its address, so it is declared before the
        // driver and outlives it.
        HlvConfigPanoramaOutputQtvr retired(doc.documentElement());
        FhPanoramaExport driver(m_project, &retired);
        QCOMPARE(driver.exportOutput(FhProgressSPtr(), QString()), -1);
        QCOMPARE(driver.exportHtml5(FhProgressSPtr(), QString()), 2);
    }

    void projectGone()
    {
        HlvConfigPanoramaOutputItem *item = makeProject(QStringLiteral("<htmlcss><filename>o/p.xml</filename></htmlcss>"));
        QVERIFY(item);
        FhPanoramaExport driver(m_project, item);
        const HlvPanoramaProjectSPtr keep = m_project;
        Q_UNUSED(keep);
        // The item is valid and still held by m_project; what is missing is the project pointer.
        // The three entry points all answer 1 here, in contrast to the -1 and 2 that an item
        // without a generator gives.
        FhPanoramaExport orphan(HlvPanoramaProjectSPtr(), item);
        QCOMPARE(orphan.exportOutput(FhProgressSPtr(), QString()), 1);
        QCOMPARE(orphan.exportHtml5(FhProgressSPtr(), QString()), 1);
        QCOMPARE(orphan.exportTransformation(FhProgressSPtr()), 1);
    }

    void cancelledBuildWritesNoPage()
    {
        // A usable template is in place, so the page's absence at the end comes from the cancel
        // and not from a lack of input.
        QVERIFY(writeFile(templateFolder() + "/normal.fht", "<p>page</p>"));
        HlvConfigPanoramaOutputItem *item =
            makeProject(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        QVERIFY(item);
        FhPanoramaExport driver(m_project, item);
        driver.setReporting(FhExportReporting::CallerReports);
        const FhProgressSPtr progress(new FhProgress);
        // The cancel is set before the export starts, so the driver meets it at its first look at
        // the progress.
        progress->setCanceled(true);
        QCOMPARE(driver.exportOutput(progress, QString()), 1);
        QVERIFY(!QFile::exists(path("project/output/index.html")));
        // Leaving early must also end the progress; otherwise it would still count as running
        // after the export has returned.
        QVERIFY(!progress->isRunning());
    }

    void pageStep_data()
    {
        QTest::addColumn<QString>("templateText");
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QString>("page");
        // The two rows share one template and differ in the stored form values. With an empty map
        // the script sees the caller's "WRITER"; with _fh_panorama stored as "FORM", the stored
        // value wins over the caller's and the page reads FORM.
        QTest::newRow("writer-variable-reaches-script")
            << QStringLiteral("<p><?fhs document.write(formvalue['_fh_panorama']); ?></p>") << QVariantMap()
            << QStringLiteral("<p>WRITER</p>");
        QTest::newRow("form-value-replaces-variable")
            << QStringLiteral("<p><?fhs document.write(formvalue['_fh_panorama']); ?></p>")
            << QVariantMap{{"_fh_panorama", "FORM"}} << QStringLiteral("<p>FORM</p>");
    }
    void pageStep()
    {
        QFETCH(QString, templateText);
        QFETCH(QVariantMap, stored);
        QFETCH(QString, page);
        QVERIFY(writeFile(templateFolder() + "/mytour.fht", templateText.toUtf8()));
        HlvConfigPanoramaOutputItem *item = makeProject(QStringLiteral(
            "<htmlcss><filename>output/pano.xml</filename><html><template>mytour.fht</template></html></htmlcss>"));
        QVERIFY(item);
        // The form values sit in the "values" map of the item's html part. They must be stored
        // before the package step runs, since that step merges them with the variables passed in.
        item->html()->setMap("values", stored);
        QCOMPARE(runPackageStep(item, {{"_fh_panorama", "WRITER"}}, QString()), 0);
        // The page is named index.html and lies beside pano.xml, whatever the template is called.
        // Trimming lets a line break at the end of the page pass.
        QCOMPARE(QString::fromUtf8(readFile(path("project/output/index.html"))).trimmed(), page);
        // The written page must also be entered in the item's file registry, under its full path.
        QVERIFY(item->fileRegistry().allFiles().contains(path("project/output/index.html")));
    }

    void builtInTemplateWhenFolderIsEmpty()
    {
        HlvConfigPanoramaOutputItem *item =
            makeProject(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        QVERIFY(item);
        // Nothing was written to the template folder, so the page has to come from the built-in
        // template. It is recognised by the player script it names.
        QCOMPARE(runPackageStep(item, {{"_fh_panorama", "<tour/>"}}, QString()), 0);
        const QString page = QString::fromUtf8(readFile(path("project/output/index.html")));
        QVERIFY2(page.contains(QStringLiteral("halvora_player.js")), qPrintable(page));
    }

    void disabledPageWritesNothing()
    {
        QVERIFY(writeFile(templateFolder() + "/normal.fht", "<p>page</p>"));
        HlvConfigPanoramaOutputItem *item = makeProject(QStringLiteral(
            "<htmlcss><filename>output/pano.xml</filename><html><enabled>0</enabled></html></htmlcss>"));
        QVERIFY(item);
        // A page that is switched off is a success with nothing to do, not an error, hence 0. The
        // template above would have produced a page without the enabled element.
        QCOMPARE(runPackageStep(item, {}, QString()), 0);
        QVERIFY(!QFile::exists(path("project/output/index.html")));
    }

    void templateErrorFailsTheOutput()
    {
        QVERIFY(writeFile(templateFolder() + "/normal.fht", "<?fhs throw new Error('broken template'); ?>"));
        HlvConfigPanoramaOutputItem *item =
            makeProject(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        QVERIFY(item);
        QStringList errors;
        const int result = runPackageStep(item, {}, QString(), &errors);
        QVERIFY(result != 0);
        QVERIFY2(errors.join('\n').contains(QStringLiteral("broken template")), qPrintable(errors.join('\n')));
        QVERIFY(!QFile::exists(path("project/output/index.html")));
        // The template error travels two ways: into the driver's error list, and as one question
        // with the template error title. The question is recorded although runPackageStep() sets
        // CallerReports, so that setting does not silence template errors.
        const QList<FhAsker::Request> asked = FhAsker::recorded();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().title, HtmlTemplateNames::errorTitle);
    }

    void packageTemplateChoice_data()
    {
        QTest::addColumn<bool>("ownPackageTemplate");
        QTest::addColumn<QString>("marker");
        QTest::newRow("own-package-template-first") << true << QStringLiteral("OWN");
        QTest::newRow("falls-back-to-fhpkg") << false << QStringLiteral("DEFAULT");
    }
    void packageTemplateChoice()
    {
        QFETCH(bool, ownPackageTemplate);
        QFETCH(QString, marker);
        // The script sends its output to the entry index.html and adds a second entry, data/a.txt.
        // The marker put in for %1 stands after the script, so it becomes the text of index.html
        // and tells which package template ran.
        const QString packageScript = QStringLiteral("<?fhs document.zipoutput('index.html'); "
                                                     "document.createutf8file('data/a.txt', 'A'); ?>%1");
        QVERIFY(writeFile(templateFolder() + "/mytour.fht", "<p>page</p>"));
        if (ownPackageTemplate)
            QVERIFY(writeFile(templateFolder() + "/mytour_fhpkg.fht", packageScript.arg("OWN").toUtf8()));
        // The general fhpkg.fht is written in both rows. In the first row it competes with
        // mytour_fhpkg.fht, whose name is the page template's base name plus _fhpkg, and must
        // lose; in the second it is the one package template there.
        QVERIFY(writeFile(templateFolder() + "/fhpkg.fht", packageScript.arg("DEFAULT").toUtf8()));
        HlvConfigPanoramaOutputItem *item = makeProject(QStringLiteral(
            "<htmlcss><filename>output/pano.xml</filename><html><template>mytour.fht</template></html></htmlcss>"));
        QVERIFY(item);
        const QString package = path("export/tour.fhpkg");
        QCOMPARE(runPackageStep(item, {}, package), 0);
        QVERIFY(QFile::exists(package));
        // With a package path given, the page goes into the archive alone and no loose copy
        // appears in the output folder.
        QVERIFY(!QFile::exists(path("project/output/index.html")));
        const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
        // The skip ends the test here, so without unzip the row still proves that the package
        // exists and no loose page was written, but not what the archive holds.
        if (unzip.isEmpty())
            QSKIP("unzip is not installed");
        QProcess test;
        // The -t option checks the archive's entries and exits with 0 when they are intact; -p
        // further down writes one entry to standard output, from where its text is compared.
        test.start(unzip, {"-t", package});
        QVERIFY(test.waitForFinished(30000));
        QCOMPARE(test.exitCode(), 0);
        QProcess page;
        page.start(unzip, {"-p", package, "index.html"});
        QVERIFY(page.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(page.readAllStandardOutput()).trimmed(), marker);
    }

    void packageWithoutPathLandsOnThePage()
    {
        QVERIFY(writeFile(templateFolder() + "/normal.fht",
                          "<?fhs document.zipoutput('index.html'); ?>PAGE"));
        HlvConfigPanoramaOutputItem *item =
            makeProject(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        QVERIFY(item);
        QCOMPARE(runPackageStep(item, {}, QString()), 0);
        // The archive itself sits at the page path.
        QVERIFY(readFile(path("project/output/index.html")).startsWith("PK"));
    }

    // A package cancelled while it is written: the cancel is said by the
    // run, not as a template that failed with a bare code.
    void cancelledPackageIsNoTemplateFailure()
    {
        QVERIFY(writeFile(templateFolder() + "/normal.fht", "<?fhs document.zipoutput('index.html'); ?>PAGE"));
        HlvConfigPanoramaOutputItem *item =
            makeProject(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        QVERIFY(item);
        FhPanoramaExport driver(m_project, item);
        driver.setReporting(FhExportReporting::CallerReports);
        const FhProgressSPtr progress(new FhProgress);
        progress->setCanceled(true);
        QVariantMap variables;
        // The result is cast to int because QCOMPARE wants both sides of the same type and
        // createPackage() returns an int.
        QCOMPARE(driver.createPackage(m_project->masterNode(), HtmlTemplateNames::html5Folder, variables, QString(),
                                      progress),
                 int(HtmlTemplateRun::Canceled));
        // A cancel leaves the error list empty: the return code alone tells the caller, and no
        // half-written file remains at the page path.
        QCOMPARE(driver.errors(), QStringList());
        QVERIFY(!QFile::exists(path("project/output/index.html")));
    }

    // A skin that could not be read gave its own line and a line with the
    // writer's code beside it, counted as two faults; a cut-off document or
    // one nested too deep said only that the skin could not be opened.
    void refusedSkinIsOneLineThatSaysWhy_data()
    {
        QTest::addColumn<QByteArray>("document"); // empty: no skin file
        QTest::addColumn<QString>("expected");    // %1: the skin file
        QTest::newRow("missing-skin") << QByteArray() << "Skin error: '%1' does not exist.";
        // The texts are compared as beginnings, so this row stops before the parser's own reason,
        // which may then be worded freely.
        QTest::newRow("cut-off-document")
            << QByteArray("<skin>\n<width>5</width>\n<elements>")
            << "'%1': the skin.xml in it is broken. Skin error: ";
        QByteArray deep("<skin>");
        for (int i = 0; i < 300; ++i)
            deep += "<element>";
        QTest::newRow("nested-too-deep") << deep << "'%1': the skin.xml in it is broken. Skin error: Elements nested too deeply (line 1)";
    }
    void refusedSkinIsOneLineThatSaysWhy()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, expected);
        const QString skin = path("skins/design.fhsk");
        // The missing-skin row has an empty document, so no archive is written, but the project
        // below still names the path.
        if (!document.isEmpty()) {
            QDir().mkpath(path("skins"));
            SkinZipArchive archive;
            archive.addFile(document, QString::fromLatin1(SkinFileTexts::documentEntry));
            QCOMPARE(archive.write(skin), 0);
        }
        HlvConfigPanoramaOutputItem *item = makeProject(
            QStringLiteral("<htmlcss><filename>output/pano.xml</filename><skinfile>%1</skinfile></htmlcss>").arg(skin));
        QVERIFY(item);
        FhPanoramaExport driver(m_project, item);
        driver.setReporting(FhExportReporting::CallerReports);
        QVERIFY(driver.exportOutput(FhProgressSPtr(), QString()) != 0);
        const QStringList errors = driver.errors();
        // Exactly one error is expected, and further down it must hold no line break, so a second
        // message can't hide inside the first.
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(expected.arg(skin)), qPrintable(errors.first()));
        QVERIFY2(!errors.first().contains(QLatin1Char('\n')), qPrintable(errors.first()));
        QVERIFY(!QFile::exists(path("project/output/pano.xml")));
    }

    // A received project's texts may include any readable file: the export
    // names each one, warns of one outside the project's folder, and
    // refuses one that is no regular file.
    void includedFilesAreNamed_data()
    {
        QTest::addColumn<QString>("included"); // relative to the work folder
        QTest::addColumn<bool>("outside");
        QTest::addColumn<bool>("pipe");
        QTest::newRow("inside-the-project-folder") << "project/texts/hall.html" << false << false;
        QTest::newRow("outside-the-project-folder") << "elsewhere/id_rsa" << true << false;
        QTest::newRow("named-pipe") << "project/texts/pipe.html" << false << true;
    }
    void includedFilesAreNamed()
    {
        QFETCH(QString, included);
        QFETCH(bool, outside);
        QFETCH(bool, pipe);
        const QString file = path(included);
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        // mkfifo() takes a byte path, so the name is encoded as Qt encodes file names for the
        // system. The mode 0600 lets the owner read and write, so the refusal is not down to
        // missing permissions.
        if (pipe)
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        else
            QVERIFY(writeFile(file, "INCLUDED TEXT"));
        // The include mark is written with escaped angle brackets. Unescaped, the XML parser would
        // drop it as a comment; escaped, the description's text becomes the mark with the file's
        // path in it.
        const QByteArray text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                               "<halvoraconfig version=\"7.0.7\" rev=\"20014\"><panorama>"
                                               "<id>node1</id><input><type>auto</type></input><viewingparameter/>"
                                               "<userdata><description>&lt;!-- @%1 --&gt;</description></userdata>"
                                               "<output><htmlcss><filename>output/pano.xml</filename></htmlcss></output>"
                                               "</panorama></halvoraconfig>\n")
                                    .arg(file)
                                    .toUtf8();
        QVERIFY(writeFile(path("project/tour.hlvr"), text));
        m_project.reset(new HlvPanoramaProject);
        m_project->open(path("project/tour.hlvr"), {}, QString());
        QVERIFY(m_project->masterNode());
        HlvConfigPanoramaOutputItem *item = m_project->masterNode()->config()->output()->items().value(0);
        QVERIFY(item);
        FhPanoramaExport driver(m_project, item);
        driver.setReporting(FhExportReporting::CallerReports);
        // Opening a pipe for reading normally waits until something opens it for writing, and
        // nothing does so here. The export therefore has to recognise the pipe before it opens it.
        QElapsedTimer timer;
        timer.start();
        driver.exportOutput(FhProgressSPtr(), QString());
        QVERIFY2(timer.elapsed() < 10000, "the export waited on the include");
        const QString shown = QDir::toNativeSeparators(file);
        if (pipe) {
            QVERIFY2(driver.errors().contains(
                         QStringLiteral("File '%1' can't be opened: it is a named pipe, not a regular file").arg(file)),
                     qPrintable(driver.errors().join(QLatin1Char('\n'))));
            // The pipe row ends with its error; the notices below concern files that were really
            // included.
            return;
        }
        QVERIFY2(driver.notices().contains(QStringLiteral("Included in the tour: %1").arg(shown)),
                 qPrintable(driver.notices().join(QLatin1Char('\n'))));
        const QString warning = QStringLiteral("The file '%1' is included in the tour although it lies outside the "
                                               "project's folder '%2'")
                                    .arg(shown, QDir::toNativeSeparators(path("project")));
        // One comparison covers both rows: the warning must be there for elsewhere/id_rsa and must
        // be absent for project/texts/hall.html, while the notice above is due in both.
        QCOMPARE(driver.notices().contains(warning), outside);
    }

    // Includes that multiply (a file named many times through another) stop
    // at one budget for the export: the include left out is named among the
    // errors, and the export is no success, so the console exits with 1.
    void includesPastTheBudgetFailTheExport_data()
    {
        QTest::addColumn<int>("times"); // that mid.html names the 1 MiB big.html
        QTest::addColumn<bool>("refused");
        // Each mention pulls in 1 MiB, so 100 mentions add up to about 100 MiB from one small
        // file, and 3 to about 3 MiB. The rows thus expect the budget to lie between these sizes.
        QTest::newRow("a-hundred-times") << 100 << true;
        QTest::newRow("three-times-within") << 3 << false;
    }
    void includesPastTheBudgetFailTheExport()
    {
        QFETCH(int, times);
        QFETCH(bool, refused);
        QVERIFY(QDir().mkpath(path("project/texts")));
        QVERIFY(writeFile(path("project/texts/big.html"), QByteArray(1 << 20, 'x')));
        QVERIFY(writeFile(path("project/texts/mid.html"),
                          QByteArray("<!-- @" + QFile::encodeName(path("project/texts/big.html")) + " -->").repeated(times)));
        const QByteArray text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                               "<halvoraconfig version=\"7.0.7\" rev=\"20014\"><panorama>"
                                               "<id>node1</id><input><type>auto</type></input><viewingparameter/>"
                                               "<userdata><description>&lt;!-- @%1 --&gt;</description></userdata>"
                                               "<output><htmlcss><filename>output/pano.xml</filename></htmlcss></output>"
                                               "</panorama></halvoraconfig>\n")
                                    .arg(path("project/texts/mid.html"))
                                    .toUtf8();
        QVERIFY(writeFile(path("project/tour.hlvr"), text));
        m_project.reset(new HlvPanoramaProject);
        m_project->open(path("project/tour.hlvr"), {}, QString());
        QVERIFY(m_project->masterNode());
        HlvConfigPanoramaOutputItem *item = m_project->masterNode()->config()->output()->items().value(0);
        QVERIFY(item);
        FhPanoramaExport driver(m_project, item);
        driver.setReporting(FhExportReporting::CallerReports);
        // ignoreMessage() also demands the message: if the export prints no matching warning, the
        // test fails. It has to be set up before the export runs.
        if (refused)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is left out"));
        driver.exportOutput(FhProgressSPtr(), QString());
        // The sentence comes from the same function that words the error, so a change of wording
        // needs no change here. It names big.html, the file left out, and not mid.html that asks
        // for it.
        const QString sentence = FhProject::includeBudgetText(path("project/texts/big.html"));
        QCOMPARE(driver.errors().contains(sentence), refused);
        if (!refused)
            QVERIFY2(driver.errors().isEmpty(), qPrintable(driver.errors().join(QLatin1Char('\n'))));
        // A refused include also keeps pano.xml from being written, so an incomplete tour is not
        // left behind as if it were finished.
        QCOMPARE(QFile::exists(path("project/output/pano.xml")), !refused);
    }

    void buildErrorSummary_data()
    {
        QTest::addColumn<bool>("noGui");
        QTest::newRow("window-road-asks-once") << false;
        QTest::newRow("no-gui-writes-one-warning") << true;
    }
    void buildErrorSummary()
    {
        QFETCH(bool, noGui);
        HlvConfigPanoramaOutputItem *item =
            makeProject(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        QVERIFY(item);
        FhPanoramaExport driver(m_project, item);
        // The reporting mode decides who speaks: RunReports leads to one question through FhAsker,
        // CallerReports to one warning in the log and no question.
        driver.setReporting(noGui ? FhExportReporting::CallerReports : FhExportReporting::RunReports);
        const QStringList errors{"first", "second", "third"};
        // The three errors must arrive as a single message joined by line breaks. Three separate
        // warnings would not match this text, and the test would fail.
        if (noGui)
            QTest::ignoreMessage(QtWarningMsg, "first\nsecond\nthird");
        driver.reportErrors(errors);
        const QList<FhAsker::Request> asked = FhAsker::recorded();
        if (noGui) {
            QVERIFY(asked.isEmpty());
        } else {
            QCOMPARE(asked.size(), 1);
            // The question opens with the number of errors, 3 for this list, and ends with the
            // errors in their given order; what stands between is left open.
            QVERIFY(asked.first().text.startsWith(QStringLiteral("3 errors occurred during build.")));
            QVERIFY(asked.first().text.endsWith(QStringLiteral("first\nsecond\nthird")));
        }
    }
};

QTEST_GUILESS_MAIN(tst_FhPanoramaExport)
#include "tst_fhpanoramaexport.moc"
