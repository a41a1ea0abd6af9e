/*
 * Runs output scripts through HtmlTemplateRun::run() in a temporary folder tree and compares the
 * result with what is then on disk. run() of the test class wraps the script as a template file
 * and fills the request; a case reads back the code, errors, written files or package entries. A
 * script that calls zipoutput() gets one ZIP package, and otherwise the page and its files are
 * written below "out". init() rebuilds the tree, project and registry and clears the FhAsker
 * record before each case, so cases do not depend on their order.
 */
#include "fhasker.h"
#include "fhfileregistry.h"
#include "fhprogress.h"
#include "htmltemplatedocument.h"
#include "htmltemplaterun.h"
#include "../templatetestsupport.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

#include <QtTest>

using namespace TemplateTest;

// The HTML page step: what lands on disk or in the package request, and what
// a template from elsewhere may not do there.
class tst_HtmlTemplateRun : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    QSharedPointer<FhProject> m_project;
    // Handed to the request as a raw pointer, so it has to outlive the run.
    std::unique_ptr<FhFileRegistry> m_registry;

    // Takes relative names only: QTemporaryDir::filePath() returns an empty string for an absolute
    // one.
    QString path(const QString &relative) const { return m_root.filePath(relative); }

    // Runs an output script (the text of an output block) as the template
    // "tpl/html5/t.fht", writing the page "out/index.html".
    HtmlTemplateRunResult run(const QString &script, const QVariantMap &stored = {},
                              const QString &packagePath = QString(), FhProgressSPtr progress = {})
    {
        const QString file = path("tpl/html5/t.fht");
        // Overwrites t.fht on each call. The text goes out as UTF-8, so scripts may hold any
        // letters.
        writeFile(file, ("<?fhs\n" + script + "\n?>").toUtf8());
        HtmlTemplateRunRequest request;
        request.templateFile = file;
        request.templateFolder = path("tpl/html5");
        // One level above the template's own folder. This is what lets a script take files from
        // tpl/3rdparty, next to html5.
        request.templateRoot = path("tpl");
        request.pageFilePath = path("out/index.html");
        request.storedValues = stored;
        request.project = m_project;
        request.registry = m_registry.get();
        request.packageFilePath = packagePath;
        request.progress = progress;
        return HtmlTemplateRun::run(request);
    }

private slots:
    void init()
    {
        // The record is static and outlives a case; the error and alert cases count on exactly one
        // entry.
        FhAsker::clearRecorded();
        // Removes the root folder itself along with its content, which is why it is created again
        // right after.
        QDir(m_root.path()).removeRecursively();
        QDir().mkpath(m_root.path());
        QVERIFY(writeFile(path("tpl/html5/logo.png"), "LOGO"));
        // Outside the template folder but below the template root, so it is a permitted source.
        QVERIFY(writeFile(path("tpl/3rdparty/lib.js"), "LIB"));
        // Outside both the template root and the output, so the cases use it as the file that must
        // be neither read nor changed.
        QVERIFY(writeFile(path("secret.txt"), "SECRET"));
        QDir().mkpath(path("out"));
        m_project = makeProject(path("project"));
        m_registry = std::make_unique<FhFileRegistry>();
    }

    void pageAndFilesWritten()
    {
        const HtmlTemplateRunResult result =
            run("document.writeln('<p>K\\u00e4se</p>');"
                "document.addfile('logo.png', 'img/logo.png');"
                "document.addfile(document.expandOutputFilename('../tpl/3rdparty/lib.js'));"
                "document.createutf8file('data/info.json', '{}');"
                "document.addPreviewImage('preview.png', 8, 4);");
        QCOMPARE(result.code, int(HtmlTemplateRun::Ok));
        QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.join('\n')));
        QVERIFY(!result.package);
        QCOMPARE(readFile(path("out/index.html")), QString::fromUtf8("<p>K\xc3\xa4se</p>\n").toUtf8());
        QCOMPARE(readFile(path("out/img/logo.png")), QByteArray("LOGO"));
        // addfile() got no target here, so the file lands in the page's folder under its bare
        // name.
        QCOMPARE(readFile(path("out/lib.js")), QByteArray("LIB"));
        QCOMPARE(readFile(path("out/data/info.json")), QByteArray("{}"));
        QVERIFY(QImage(path("out/preview.png")).size() == QSize(8, 4));
        // The page comes first, then the files in the order of the calls. The registry must list
        // the same paths in the same order.
        const QStringList expected{path("out/index.html"), path("out/img/logo.png"), path("out/lib.js"),
                                   path("out/data/info.json"), path("out/preview.png")};
        QCOMPARE(result.writtenFiles, expected);
        QCOMPARE(m_registry->allFiles(), expected);
    }

    // A template asking for a preview picture beyond the image budget gets a
    // clear error instead of a rendering of that size.
    void oversizedPreviewImageRefused_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        // 100000 x 100000 is 10,000,000,000 pixels, which a 32-bit product would wrap to
        // 1,410,065,408. The size check must calculate wider than int.
        QTest::newRow("hundred-thousand-square") << 100000 << 100000;
        // Each side fits an int by itself; only the product, 4,000,000,000, goes past the 32-bit
        // signed range.
        QTest::newRow("one-side-huge") << 2000000000 << 2;
    }
    void oversizedPreviewImageRefused()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        const HtmlTemplateRunResult result =
            run(QStringLiteral("document.writeln('x'); document.addPreviewImage('preview.jpg', %1, %2);").arg(w).arg(h));
        QCOMPARE(result.code, int(HtmlTemplateRun::ScriptFailed));
        // The expected text comes from the same function and limit as the real message, so a
        // changed limit or wording needs no edit here.
        const QString text = HtmlTemplateDocument::previewImageTooLargeText(w, h, HtmlTemplateDocument::previewImageByteLimit());
        QVERIFY2(result.errors.size() == 1 && result.errors.first().contains(text), qPrintable(result.errors.join('\n')));
        QVERIFY(!QFile::exists(path("out/preview.jpg")));
    }

    // A file the template names as its own target is left as it is.
    void sourceThatIsItsTargetIsNotCopied()
    {
        // Source and target are the same path. Clearing the target before copying would destroy
        // the only copy.
        QVERIFY(writeFile(path("out/same.txt"), "KEEP"));
        const HtmlTemplateRunResult result = run("document.addfile(document.expandOutputFilename('same.txt'));");
        QCOMPARE(result.code, int(HtmlTemplateRun::Ok));
        QCOMPARE(readFile(path("out/same.txt")), QByteArray("KEEP"));
        // Though nothing was copied, the file still counts as part of the output.
        QVERIFY(result.writtenFiles.contains(path("out/same.txt")));
    }

    // Targets stay inside the page's folder: no "..", no absolute names.
    void targetsOutsideTheOutputAreRefused_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("victim");
        QTest::newRow("created-file-above") << "document.createfile('../evil.txt', 'x')" << "evil.txt";
        QTest::newRow("copied-file-above") << "document.addfile('logo.png', '../evil.txt')" << "evil.txt";
        // From out, "a" goes down one level and the two ".." go up two, ending at the root:
        // looking only at the start of the name would miss it.
        QTest::newRow("dot-dot-inside-the-name") << "document.createutf8file('a/../../evil.txt', 'x')" << "evil.txt";
        QTest::newRow("absolute-target") << "document.createfile(ROOT + '/evil.txt', 'x')" << "evil.txt";
        // After C++ and script unescaping the name is ..\evil.txt, so a backslash has to count as
        // a separator on all platforms.
        QTest::newRow("backslash-dot-dot") << "document.createfile('..\\\\evil.txt', 'x')" << "evil.txt";
        QTest::newRow("overwrite-a-file-above") << "document.createfile('../secret.txt', 'gone')" << "secret.txt";
    }
    void targetsOutsideTheOutputAreRefused()
    {
        QFETCH(QString, call);
        QFETCH(QString, victim);
        // Taken before the run, so the same comparison serves secret.txt, which exists, and
        // evil.txt, which does not.
        const QByteArray before = readFile(path(victim));
        // ROOT is declared in the script for the row with the absolute target. The ok.txt call
        // comes after the refused one on purpose of order: it must still be carried out.
        const HtmlTemplateRunResult result =
            run("var ROOT = " + QString("'%1'").arg(m_root.path()) + "; " + call + "; document.createfile('ok.txt', 'ok');");
        QCOMPARE(result.code, int(HtmlTemplateRun::FileRefused));
        QCOMPARE(result.errors.size(), 1);
        QCOMPARE(readFile(path(victim)), before);
        // The rest of the page is still written.
        QCOMPARE(readFile(path("out/ok.txt")), QByteArray("ok"));
    }

    // Sources come from the template folders, the output, or a file the
    // user named in the form.
    void sourcesOutsideTheFoldersAreRefused_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("link");
        // From tpl/html5 the two ".." lead to the root, one level above the permitted tpl folder.
        QTest::newRow("dot-dot-out-of-the-template-folder") << "../../secret.txt" << false;
        QTest::newRow("absolute-path-elsewhere") << "ROOT/secret.txt" << false;
        // By name the link lies inside the template folder; only its resolved target shows that it
        // leads out.
        QTest::newRow("link-in-the-template-folder-leading-out") << "sneaky.txt" << true;
    }
    void sourcesOutsideTheFoldersAreRefused()
    {
        QFETCH(QString, source);
        QFETCH(bool, link);
        // Made here and not in the _data slot, which runs before init() and would see its files
        // wiped.
        if (link)
            QVERIFY(QFile::link(path("secret.txt"), path("tpl/html5/sneaky.txt")));
        source.replace("ROOT", m_root.path());
        const HtmlTemplateRunResult result = run(QString("document.addfile('%1', 'copy.txt');").arg(source));
        QCOMPARE(result.code, int(HtmlTemplateRun::FileRefused));
        QVERIFY(!QFileInfo::exists(path("out/copy.txt")));
    }

    void userNamedFileIsAllowed()
    {
        // Lies outside the template root and the output, just like secret.txt. It is allowed
        // because the stored form value names it.
        QVERIFY(writeFile(path("styles/my.css"), "CSS"));
        const HtmlTemplateRunResult result =
            run("document.addfile(document.expandFilename(formvalue.css), 'styles.css');",
                {{"css", path("styles/my.css")}});
        QCOMPARE(result.code, int(HtmlTemplateRun::Ok));
        QCOMPARE(readFile(path("out/styles.css")), QByteArray("CSS"));
    }

    // Replacing a target removes only what lies in the output folder: a
    // link is removed as a link, a linked folder cannot be written through.
    void nothingOutsideTheOutputIsDeleted()
    {
        // Two kinds of link: a file link as the target itself, and a folder link on the way to the
        // target.
        QVERIFY(QFile::link(path("secret.txt"), path("out/link.txt")));
        QDir().mkpath(path("elsewhere"));
        QVERIFY(QFile::link(path("elsewhere"), path("out/linkdir")));
        const HtmlTemplateRunResult result =
            run("document.addfile('logo.png', 'link.txt'); document.createfile('linkdir/x.txt', 'x');");
        // The refusal comes from linkdir/x.txt; the replacement of link.txt succeeds.
        QCOMPARE(result.code, int(HtmlTemplateRun::FileRefused));
        QCOMPARE(readFile(path("secret.txt")), QByteArray("SECRET"));
        // The link was replaced by a real file. Writing through it would have put LOGO into
        // secret.txt.
        QVERIFY(!QFileInfo(path("out/link.txt")).isSymLink());
        QCOMPARE(readFile(path("out/link.txt")), QByteArray("LOGO"));
        QVERIFY(QDir(path("elsewhere")).isEmpty());
    }

    // A missing source is reported, and the old file is kept rather than
    // deleted for nothing.
    void missingSourceIsReported()
    {
        QVERIFY(writeFile(path("out/old.txt"), "OLD"));
        const HtmlTemplateRunResult result = run("document.addfile('gone.txt', 'old.txt');");
        // A missing source has a code of its own, apart from FileRefused for a path that is not
        // permitted.
        QCOMPARE(result.code, int(HtmlTemplateRun::FileNotWritten));
        QCOMPARE(result.errors.size(), 1);
        QCOMPARE(readFile(path("out/old.txt")), QByteArray("OLD"));
    }

    // A template error fails the output, through the asker and the error
    // list; no page is written.
    void scriptErrorFailsTheOutput()
    {
        // Part of the page already exists as text when the script fails. It must be dropped, not
        // written as half a page.
        const HtmlTemplateRunResult result = run("document.write('half'); undefinedFunction();");
        QCOMPARE(result.code, int(HtmlTemplateRun::ScriptFailed));
        QCOMPARE(result.errors.size(), 1);
        QVERIFY(result.errors.first().startsWith("Template script:\nException: ReferenceError"));
        QVERIFY(!QFileInfo::exists(path("out/index.html")));
        const QList<FhAsker::Request> recorded = FhAsker::recorded();
        QCOMPARE(recorded.size(), 1);
        QCOMPARE(recorded.first().title, QStringLiteral("Template Error"));
        QCOMPARE(recorded.first().icon, FhAsker::Warning);
        // The user is shown the same text that the caller finds in the error list.
        QCOMPARE(recorded.first().text, result.errors.first());
        QVERIFY(m_registry->allFiles().isEmpty());
    }

    void missingTemplateOrProjectFailsTheOutput_data()
    {
        QTest::addColumn<bool>("withProject");
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<int>("code");
        QTest::newRow("template-missing") << true << "none.fht" << int(HtmlTemplateRun::TemplateMissing);
        QTest::newRow("project-gone") << false << "t.fht" << int(HtmlTemplateRun::ProjectGone);
    }
    void missingTemplateOrProjectFailsTheOutput()
    {
        QFETCH(bool, withProject);
        QFETCH(QString, templateName);
        QFETCH(int, code);
        // Written for both rows, so the project-gone row finds its template and can fail only for
        // the project.
        QVERIFY(writeFile(path("tpl/html5/t.fht"), "page"));
        // Built by hand because run() always names t.fht and passes the project, the two things
        // varied here.
        HtmlTemplateRunRequest request;
        request.templateFile = path("tpl/html5/" + templateName);
        request.templateFolder = path("tpl/html5");
        request.pageFilePath = path("out/index.html");
        if (withProject)
            request.project = m_project;
        const HtmlTemplateRunResult result = HtmlTemplateRun::run(request);
        QCOMPARE(result.code, code);
        QCOMPARE(result.errors.size(), 1);
        QVERIFY(!QFileInfo::exists(path("out/index.html")));
    }

    // Console mode: an alert is recorded and never waits.
    void alertsAreRecorded()
    {
        const HtmlTemplateRunResult result = run("document.alert('note'); document.write('x');");
        QCOMPARE(result.code, int(HtmlTemplateRun::Ok));
        // An alert is reported twice, in the result's messages and in the FhAsker record, and does
        // not turn the code into an error.
        QCOMPARE(result.messages, QStringList{"note"});
        QCOMPARE(FhAsker::recorded().size(), 1);
        QCOMPARE(FhAsker::recorded().first().title, QStringLiteral("HTML"));
    }

    // Package mode writes no page; the package holds the page first, then
    // the files in order, each checked like a target.
    void packageRequest()
    {
        // Lies in the output folder, which makes it a permitted source for the package.
        QVERIFY(writeFile(path("out/pano.xml"), "<tour/>"));
        QVERIFY(writeFile(path("out/tour.fhpkg"), "OLD PACKAGE"));
        FhProgressSPtr progress(new FhProgress);
        // Of the calls below three go wrong: gone.png does not exist, ../outside.txt leaves the
        // output, and secret.txt is not a permitted source.
        const HtmlTemplateRunResult result =
            run(QStringLiteral("document.write('PAGE'); document.zipoutput('index.html');"
                "document.addfile(document.expandOutputFilename('pano.xml'));"
                "document.createutf8file('fhinfo.json', '{}');"
                "document.addfile('gone.png', 'missing.png');"
                "document.createfile('../outside.txt', 'x');"
                "document.addfile(ROOTSECRET, 'secret.txt');")
                .replace(QStringLiteral("ROOTSECRET"), "'" + path("secret.txt") + "'"),
            {}, path("out/tour.fhpkg"), progress);
        QVERIFY(result.package);
        QVERIFY(!QFileInfo::exists(path("out/index.html")));
        QCOMPARE(result.packageFilePath, path("out/tour.fhpkg"));
        QStringList names;
        for (const HtmlTemplatePackageEntry &entry : result.packageEntries)
            names << entry.name;
        // A missing source still gives its (empty) entry; refused ones none.
        QCOMPARE(names, (QStringList{"index.html", "pano.xml", "fhinfo.json", "missing.png"}));
        QCOMPARE(result.packageEntries.at(0).data, QByteArray("PAGE"));
        // Compared as canonical paths, since the two spellings of one file may differ, for example
        // through a linked temporary folder.
        QCOMPARE(QFileInfo(result.packageEntries.at(1).sourcePath).canonicalFilePath(),
                 QFileInfo(path("out/pano.xml")).canonicalFilePath());
        QCOMPARE(result.packageEntries.at(2).data, QByteArray("{}"));
        QVERIFY(result.packageEntries.at(3).sourcePath.isEmpty());
        QVERIFY(result.packageEntries.at(3).data.isEmpty());
        // The missing source comes first in the script and the two refusals after it; the code
        // stays FileNotWritten.
        QCOMPARE(result.code, int(HtmlTemplateRun::FileNotWritten));
        QCOMPARE(result.errors.size(), 3);

        // The ZIP file, deflated, in that order.
        QuaZip zip(path("out/tour.fhpkg"));
        // The text "OLD PACKAGE" is no ZIP archive, so a successful open also shows that the old
        // file was replaced.
        QVERIFY(zip.open(QuaZip::mdUnzip));
        QStringList packed;
        QList<QByteArray> contents;
        for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
            QuaZipFileInfo64 info;
            QVERIFY(zip.getCurrentFileInfo(&info));
            // Holds for the empty missing.png too; entries without data are not stored by another
            // method.
            QCOMPARE(int(info.method), int(Z_DEFLATED));
            packed << info.name;
            QuaZipFile file(&zip);
            QVERIFY(file.open(QIODevice::ReadOnly));
            contents << file.readAll();
        }
        QCOMPARE(packed, names);
        QCOMPARE(contents, (QList<QByteArray>{"PAGE", "<tour/>", "{}", QByteArray()}));
        QCOMPARE(progress->label(), QStringLiteral("Creating package"));
        // One step per entry, the empty one included: four entries, maximum 4 and value 4 at the
        // end.
        QCOMPARE(progress->maximum(), 4);
        QCOMPARE(progress->value(), 4);
        // The package is built under this name beside the target, and nothing of it may stay
        // behind.
        QVERIFY(!QFileInfo::exists(path("out/tour.fhpkg.part")));
    }

    // Without a package path the package takes the page's place.
    void packageAtThePagePath()
    {
        // The empty name means the page gets no entry, so the written 'P' does not appear. With no
        // package path in the request, the ZIP is written to out/index.html.
        const HtmlTemplateRunResult result = run("document.write('P'); document.zipoutput('');"
                                                 "document.createfile('a.txt', 'A');");
        QCOMPARE(result.code, int(HtmlTemplateRun::Ok));
        QCOMPARE(result.packageFilePath, path("out/index.html"));
        QuaZip zip(path("out/index.html"));
        QVERIFY(zip.open(QuaZip::mdUnzip));
        // No page entry when the script names none.
        QCOMPARE(zip.getFileNameList(), QStringList{"a.txt"});
    }

    // A cancelled package leaves the older one as it was.
    void cancelledPackageKeepsTheOldOne()
    {
        QVERIFY(writeFile(path("out/tour.fhpkg"), "OLD PACKAGE"));
        FhProgressSPtr progress(new FhProgress);
        // Set before the run starts, so the package is cancelled before it can be finished.
        progress->setCanceled(true);
        const HtmlTemplateRunResult result =
            run("document.zipoutput('index.html'); document.createfile('a.txt', 'A');", {}, path("out/tour.fhpkg"),
                progress);
        QCOMPARE(result.code, int(HtmlTemplateRun::Canceled));
        // The old package may be replaced only after the new one is complete.
        QCOMPARE(readFile(path("out/tour.fhpkg")), QByteArray("OLD PACKAGE"));
        QVERIFY(!QFileInfo::exists(path("out/tour.fhpkg.part")));
    }

    void safeRelativeNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << "a.txt" << true;
        QTest::newRow("subfolder") << "img/a.png" << true;
        // ".." counts only as a whole path part; inside a longer name such as "a..b" or "..c" it
        // is ordinary text.
        QTest::newRow("dots-in-a-name") << "a..b/..c" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("parent") << "../a" << false;
        QTest::newRow("parent-after-folder") << "a/../../b" << false;
        QTest::newRow("parent-with-backslash") << "a\\..\\..\\b" << false;
        QTest::newRow("absolute") << "/etc/a" << false;
        QTest::newRow("backslash-root") << "\\a" << false;
        // On Windows "C:a" is relative to the current folder of drive C, so it would leave the
        // output without any slash or "..".
        QTest::newRow("drive-letter") << "C:a" << false;
    }
    void safeRelativeNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        // The call gets the name alone, so links on disk need the separate handling seen in
        // nothingOutsideTheOutputIsDeleted().
        QCOMPARE(HtmlTemplateRun::isSafeRelativeName(name), safe);
    }
};

// Runs with a QCoreApplication; QImage, used to check the preview picture, works without a GUI
// application.
QTEST_GUILESS_MAIN(tst_HtmlTemplateRun)
#include "tst_htmltemplaterun.moc"
