// The project base: where relative file names point, how variables and user
// texts expand, and the helpers that sit beside it.

#include "fhproject.h"
#include "ownsettings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The macro has to be a string literal, because the compiler joins it to the text beside it. The
// include tests use this folder as the project's base path, so names such as inner.html are looked
// up in it.
const QString ModelData = QStringLiteral(HALVORA_TEST_DATA "/project/model");

// A project whose base name and variable values the test chooses.
class NamedProject : public FhProject
{
public:
    // Returned whatever the bool argument is. An empty value stands for a project without a base
    // name, which changes how short and long variables expand.
    QString baseName;
    // While this is empty, the name "loop" goes to the base class like every other name.
    QString loopValue;
    QString projectBaseName(bool) override { return baseName; }
    QString variableValue(const QString &name) override
    {
        if (!loopValue.isEmpty() && name == QLatin1String("loop"))
            return loopValue;
        return FhProject::variableValue(name);
    }
};

// Opening with WriteOnly truncates, so a second call on the same path replaces the content. The
// file is closed when f goes out of scope, so a caller can have the project read it straight away.
// A failed open or a short write gives false.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

} // namespace

// QtTest runs each private slot as a test and feeds a slot such as setBasePath once per row of
// setBasePath_data. Each test builds its own project, so the settings folder is the only state
// held in the object.
class tst_FhProject : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before the other slots and runs none of them if it fails, so no test
    // starts without the temporary settings folder.
    void initTestCase()
    {
        QVERIFY(m_settingsDir.isValid());
        OwnSettings::use(m_settingsDir, QStringLiteral("tst_fhproject"));
    }

    void setBasePath_data()
    {
        QTest::addColumn<QString>("projectFile");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("absolute");

        // The stored form of a relative path has no trailing slash, while the absolute form ends
        // in one.
        QTest::newRow("folder-inside-project-is-relative") << "/t/p/a.hlvr" << "/t/p/img" << "img" << "/t/p/img/";
        // One step up is still stored as relative. The absolute form is the project folder with
        // the stored path appended, and the ".." is not resolved.
        QTest::newRow("sibling-of-project-folder-is-relative") << "/t/p/a.hlvr" << "/t/shared" << "../shared" << "/t/p/../shared/";
        // Reaching /x from /t/p would take "../../x". That is more than one step up, so the
        // absolute path is stored, with a slash added.
        QTest::newRow("two-levels-up-stays-absolute") << "/t/p/a.hlvr" << "/x" << "/x/" << "/x/";
        // An empty stored path therefore means the project folder once a file name is set. Without
        // a file name, as in the last row, it stays empty in both forms.
        QTest::newRow("project-folder-itself-is-empty") << "/t/p/a.hlvr" << "/t/p" << "" << "/t/p/";
        QTest::newRow("unsaved-project-keeps-path") << "" << "/a/b" << "/a/b/" << "/a/b/";
        QTest::newRow("unsaved-empty-stays-empty") << "" << "" << "" << "";
    }

    void setBasePath()
    {
        QFETCH(QString, projectFile);
        QFETCH(QString, path);
        QFETCH(QString, stored);
        QFETCH(QString, absolute);

        FhProject project;
        // The project's folder comes from this file name. With an empty name there is nothing to
        // be relative to, and both forms keep the given path.
        project.setFileName(projectFile);
        project.setBasePath(path);
        QCOMPARE(project.basePath(false), stored);
        QCOMPARE(project.basePath(true), absolute);
    }

    void relativeFilename_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expected");

        QTest::newRow("in-project-folder") << "/t/p/a.jpg" << "a.jpg";
        QTest::newRow("below-project-folder") << "/t/p/img/a.jpg" << "img/a.jpg";
        // The limit is the same as for the base path: one ".." at most. From /t/p, /t/a.jpg
        // becomes ../a.jpg, but /a.jpg would need two steps and stays absolute.
        QTest::newRow("in-parent-folder") << "/t/a.jpg" << "../a.jpg";
        QTest::newRow("below-parent-folder") << "/t/q/r/s.jpg" << "../q/r/s.jpg";
        QTest::newRow("two-folders-up-stays-absolute") << "/a.jpg" << "/a.jpg";
        QTest::newRow("other-tree-stays-absolute") << "/x/y/z.jpg" << "/x/y/z.jpg";
    }

    void relativeFilename()
    {
        QFETCH(QString, file);
        QFETCH(QString, expected);

        FhProject project;
        project.setFileName(QStringLiteral("/t/p/a.hlvr"));
        project.setBasePath(QStringLiteral("/t/p"));
        QCOMPARE(project.relativeFilename(file), expected);
    }

    void relativeFilenameWithoutBase()
    {
        FhProject project;
        QCOMPARE(project.relativeFilename(QStringLiteral("/t/p/a.jpg")), QStringLiteral("/t/p/a.jpg"));
        // The ":/" prefix marks a path in Qt's resource system. A file directly below such a base
        // is still returned whole, not shortened to a.jpg.
        project.setBasePath(QStringLiteral(":/resources"));
        QCOMPARE(project.relativeFilename(QStringLiteral(":/resources/a.jpg")), QStringLiteral(":/resources/a.jpg"));
    }

    void absoluteAndExpandedFilename_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expand");
        QTest::addColumn<QString>("expected");

        QTest::newRow("relative-resolves-against-project") << true << "img/a.jpg" << true << "/t/p/img/a.jpg";
        // The joined path /t/p/../shared/a.jpg is cleaned to /t/shared/a.jpg, whereas
        // basePath(true) keeps the ".." in its result.
        QTest::newRow("parent-relative-is-cleaned") << true << "../shared/a.jpg" << true << "/t/shared/a.jpg";
        QTest::newRow("absolute-unchanged") << true << "/x/a.jpg" << false << "/x/a.jpg";
        QTest::newRow("url-unchanged") << true << "https://example.com/a.jpg" << false << "https://example.com/a.jpg";
        QTest::newRow("url-with-expansion-unchanged") << true << "https://example.com/a.jpg" << true << "https://example.com/a.jpg";
        QTest::newRow("unsaved-relative-unchanged") << false << "img/a.jpg" << false << "img/a.jpg";
        QTest::newRow("empty-gives-empty") << true << "" << true << "";
        // $(d) gives /t/p/ with its slash, so the text becomes /t/p/a.jpg. That is already
        // absolute and must not be joined to the project folder again, so expansion has to come
        // before the path is resolved.
        QTest::newRow("variables-expand-first") << true << "$(d)a.jpg" << true << "/t/p/a.jpg";
        // Names older versions stored with '\\' read as every name does.
        QTest::newRow("backslashed-relative-resolves") << true << "..\\assets\\music.mp3" << true << "/t/assets/music.mp3";
        // Expansion is off in this row, so turning backslashes into slashes does not depend on it.
        // The leading one becomes "/", which makes the name absolute.
        QTest::newRow("backslashed-absolute-resolves") << true << "\\srv\\shoot\\music.mp3" << false << "/srv/shoot/music.mp3";
        QTest::newRow("backslashed-unsaved-relative") << false << "img\\a.jpg" << false << "img/a.jpg";
    }

    void absoluteAndExpandedFilename()
    {
        QFETCH(bool, saved);
        QFETCH(QString, text);
        QFETCH(bool, expand);
        QFETCH(QString, expected);

        NamedProject project;
        project.baseName = QStringLiteral("a");
        if (saved) {
            project.setFileName(QStringLiteral("/t/p/a.hlvr"));
            project.setBasePath(QStringLiteral("/t/p"));
        } else {
            // An unsaved project here has no file name, no base path and no base name, so a
            // relative name has nothing to resolve against.
            project.baseName.clear();
        }
        QCOMPARE(project.expandFilename(text, expand), expected);
    }

    void expandVariables_data()
    {
        QTest::addColumn<QString>("baseName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        // Only the two characters "$(" go and the rest of the text is kept. In the next row the
        // closed $(n) before the open one still expands.
        QTest::newRow("unclosed-bracket-drops-only-the-opener") << "tour" << "$(a" << "a";
        QTest::newRow("last-unclosed-opener-dropped") << "tour" << "$(n) and $(x" << "tour and x";
        QTest::newRow("unknown-name-is-empty") << "tour" << "[$(zz)]" << "[]";
        // $(d) ends in a slash and $(f) is that folder followed by the base name, without the
        // .hlvr suffix.
        QTest::newRow("long-forms-of-base-name") << "tour" << "$(n)|$(p)|$(d)|$(f)" << "tour|tour|/t/p/|/t/p/tour";
        // The short $d followed by "/x" gives /t/p/x, with no doubled slash.
        QTest::newRow("short-forms-of-base-name") << "tour" << "$n $p $d/x $f" << "tour tour /t/p/x /t/p/tour";
        // Without a base name the short forms stay in the text as written, while the long forms in
        // the next row become empty. That holds for the folder too, although the file name is set.
        QTest::newRow("no-base-name-leaves-short-forms") << "" << "$n $d" << "$n $d";
        QTest::newRow("no-base-name-long-forms-empty") << "" << "[$(n)$(d)]" << "[]";
        // Both forms of the unset time stamp vanish, the short one included, so "at $t$(t)."
        // leaves "at .".
        QTest::newRow("unset-time-stamp-is-empty") << "tour" << "at $t$(t)." << "at .";
        // The star turns into a semicolon, giving the name ";x". No value is known for it, so the
        // result is empty.
        QTest::newRow("star-form-becomes-semicolon-name") << "tour" << "$(*x)" << "";
    }

    void expandVariables()
    {
        QFETCH(QString, baseName);
        QFETCH(QString, text);
        QFETCH(QString, expected);

        NamedProject project;
        project.baseName = baseName;
        project.setFileName(QStringLiteral("/t/p/a.hlvr"));
        project.setBasePath(QStringLiteral("/t/p"));
        QCOMPARE(project.expandVariables(text), expected);
    }

    void expandVariablesStopsOnSelfProducingValues()
    {
        NamedProject project;
        // The value contains its own variable, so expansion alone would never finish: $(loop)
        // becomes x$(loop), then xx$(loop), and so on.
        project.loopValue = QStringLiteral("x$(loop)");
        const QString result = project.expandVariables(QStringLiteral("$(loop)"));
        // Each round adds one "x"; after the bound the rest stays as it is.
        QCOMPARE(result, QString(FhProject::MaxVariableRounds, QLatin1Char('x')) + QStringLiteral("$(loop)"));
    }

    void userTextToHtml_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        // The marker and the line break after it are dropped, and the rest is converted and put in
        // a div. The converter ends its output with a line break, which is why one stands before
        // the closing tag.
        QTest::newRow("markdown-marker-converts-with-wrapper")
            << "<!-- /md -->\n# Title" << "<div class=\"fhmarkdown\"><h1>Title</h1>\n</div>";
        QTest::newRow("mv-marker-converts-too") << "<!-- /mv -->*a*" << "<div class=\"fhmarkdown\"><p><em>a</em></p>\n</div>";
        // Straight quotes become curly ones and "--" becomes an en dash. The expected text needs
        // fromUtf8 because it holds characters outside ASCII.
        QTest::newRow("smart-punctuation-is-on")
            << "<!-- /md -->\"q\" -- x" << QString::fromUtf8("<div class=\"fhmarkdown\"><p>\u201cq\u201d \u2013 x</p>\n</div>");
        // Text after any other marker is not converted, so the asterisks survive.
        QTest::newRow("other-marker-comment-only-removed") << "<!-- /note -->*kept*" << "*kept*";
        // Without a closing "-->" there is no comment to remove. Only "<!" is dropped, and the
        // remaining text shows up as it is.
        QTest::newRow("unclosed-marker-loses-two-characters") << "<!-- /md no end" << "-- /md no end";
        QTest::newRow("plain-text-unchanged") << "plain *text*" << "plain *text*";
        // Only the spelling changes here. The variable is left in the text, since this conversion
        // does not expand variables.
        QTest::newRow("star-variable-rewritten") << "a $(*ut) b" << "a $(;ut) b";
        QTest::newRow("missing-include-becomes-empty") << "[<!-- @missing_file.html -->]" << "[]";
    }

    void userTextToHtml()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);

        FhProject project;
        QCOMPARE(project.userTextToHtml(text), expected);
    }

    void includeDirectives_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("file-content-replaces-directive") << "[<!-- @inner.html -->]" << "[inner]";
        QTest::newRow("blanks-around-name-trimmed") << "[<!-- @  inner.html  -->]" << "[inner]";
        QTest::newRow("nested-includes-expand") << "<!-- @notes.html -->" << "Notes: inner!";
        // A file that is still being expanded is not entered again. Its text "S" appears once and
        // the inner directive remains as text, which ends the recursion.
        QTest::newRow("self-include-stops-and-keeps-directive") << "<!-- @self.html -->" << "S<!-- @self.html -->";
        QTest::newRow("include-cycle-stops-at-open-file")
            << "<!-- @cycle_a.html -->" << "AB<!-- @cycle_a.html -->";
        // Naming a file twice side by side is no cycle, because the first insertion is finished
        // before the second begins.
        QTest::newRow("two-directives-both-expand") << "<!-- @inner.html -->-<!-- @inner.html -->" << "inner-inner";
    }

    void includeDirectives()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);

        FhProject project;
        project.setFileName(ModelData + QStringLiteral("/a.hlvr"));
        project.setBasePath(ModelData);
        QCOMPARE(project.userTextToHtml(text), expected);
    }

    // Every insertion of one run (or of one text outside a run) shares one
    // budget: a file named many times, directly or through an include that
    // names it many times, stops at it, and the include left out is named.
    void includeBudget_data()
    {
        QTest::addColumn<QStringList>("files"); // "name=size" of 'x', or "name=@other*count"
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QStringList>("leftOut"); // in the order first named
        const qint64 mib = qint64(1) << 20;
        QTest::newRow("a-big-file-once") << QStringList{"big.html=3145728"} << "<!-- @big.html -->" << 3 * mib << QStringList();
        // Two copies make 6 MiB and fit, but the third does not. Its directive leaves nothing
        // behind, so the size is exactly the two copies.
        QTest::newRow("a-big-file-three-times")
            << QStringList{"big.html=3145728"} << "<!-- @big.html --><!-- @big.html --><!-- @big.html -->" << 6 * mib
            << QStringList{"big.html"};
        // The directive text of mid.html counts as well: 100 times 18 characters is 1800 bytes, on
        // top of seven copies of 1 MiB.
        QTest::newRow("a-hundred-times-through-an-include")
            << QStringList{"one.html=1048576", "mid.html=@one.html*100"} << "<!-- @mid.html -->"
            << 7 * mib << QStringList{"one.html"}; // mid.html's own bytes leave no room for an eighth
        // 81 copies of 102400 bytes make 8294400 bytes, and the next copy is refused. mid.html is
        // refused as well and comes first in the report, because top.html names it before
        // small.html is met.
        QTest::newRow("two-levels-of-a-hundred")
            << QStringList{"small.html=102400", "mid.html=@small.html*100", "top.html=@mid.html*100"}
            << "<!-- @top.html -->" << qint64(81 * 102400) << QStringList{"mid.html", "small.html"};
        QTest::newRow("many-small-within")
            << QStringList{"small.html=10240", "mid.html=@small.html*50"} << "<!-- @mid.html -->" << qint64(50 * 10240)
            << QStringList();
    }

    void includeBudget()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, text);
        QFETCH(QStringList, leftOut);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const QString &file : std::as_const(files)) {
            const QString name = file.section(QLatin1Char('='), 0, 0);
            // For "mid.html=@one.html*100" the spec is "@one.html*100", which writes the directive
            // for one.html 100 times. For "one.html=1048576" it is a plain byte count.
            const QString spec = file.section(QLatin1Char('='), 1);
            QByteArray content;
            if (spec.startsWith(QLatin1Char('@')))
                content = QByteArray("<!-- @" + spec.mid(1).section(QLatin1Char('*'), 0, 0).toUtf8() + " -->")
                              .repeated(spec.section(QLatin1Char('*'), 1).toInt());
            else
                content = QByteArray(spec.toInt(), 'x');
            QVERIFY(writeFile(dir.filePath(name), content));
        }
        for (const bool inRun : {true, false}) {
            // A new project for each mode keeps the budget and the report of the first pass out of
            // the second. Both modes must give the same size and the same refusals.
            FhProject project;
            project.setFileName(dir.filePath(QStringLiteral("a.hlvr")));
            project.setBasePath(dir.path());
            if (inRun)
                project.startIncludeRun();
            const QString result = project.userTextToHtml(text);
            // QTEST fetches the "size" column itself, so there is no QFETCH for it. The cast is
            // needed because the compared types must match. The content is ASCII, so characters
            // and bytes count the same.
            QTEST(qint64(result.size()), "size");
            QVERIFY(result.size() <= FhProject::MaxIncludedBytes);
            // A file has one entry however often it is named. In the row with 100 directives,
            // one.html is inserted 7 times and refused 93 times, yet its refusal is listed once.
            QStringList refusals;
            for (const FhProject::IncludedFile &file : project.takeIncludeReport())
                if (!file.refusal.isEmpty())
                    refusals.append(file.refusal);
            QStringList expected;
            for (const QString &name : std::as_const(leftOut))
                expected.append(FhProject::includeBudgetText(QFileInfo(dir.filePath(name)).absoluteFilePath()));
            QCOMPARE(refusals, expected);
        }
    }

    // Within an export run a file is read once, whatever names it later;
    // outside one (the window's texts) every text reads it anew.
    void includeIsReadOncePerRun()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("f.html"));
        QVERIFY(writeFile(file, "one"));
        FhProject project;
        project.setFileName(dir.filePath(QStringLiteral("a.hlvr")));
        project.setBasePath(dir.path());
        const QString text = QStringLiteral("[<!-- @f.html -->]");
        project.startIncludeRun();
        QCOMPARE(project.userTextToHtml(text), QStringLiteral("[one]"));
        // The file on disk now differs from what the run has read, so the next "[one]" can only
        // come from the kept content.
        QVERIFY(writeFile(file, "two"));
        QCOMPARE(project.userTextToHtml(text), QStringLiteral("[one]"));
        // Two texts named the file, but the report holds a single entry for it.
        QCOMPARE(project.takeIncludeReport().size(), 1);
        project.startIncludeRun();
        QCOMPARE(project.userTextToHtml(text), QStringLiteral("[two]"));
        // Taking the report ends the run. No new run is started after it, so the next text reads
        // the file from disk again.
        project.takeIncludeReport();
        QVERIFY(writeFile(file, "three"));
        QCOMPARE(project.userTextToHtml(text), QStringLiteral("[three]"));
    }

    void includeDepthIsBounded()
    {
        // A long chain of distinct files: expansion stops at the depth bound
        // and leaves the next directive in place.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The extra files make sure that the file named at the bound exists. A missing one would
        // be replaced by nothing, and the kept directive could not be told apart from that case.
        const int files = FhProject::MaxIncludeDepth + 4;
        for (int i = 0; i < files; ++i) {
            const QByteArray content = QByteArray::number(i) + "<!-- @f" + QByteArray::number(i + 1) + ".html -->";
            QVERIFY(writeFile(dir.filePath(QStringLiteral("f%1.html").arg(i)), content));
        }
        FhProject project;
        project.setFileName(dir.filePath(QStringLiteral("a.hlvr")));
        project.setBasePath(dir.path());
        const QString result = project.userTextToHtml(QStringLiteral("<!-- @f0.html -->"));
        QString expected;
        // With a bound of 3, for example, the result would be 012 followed by the directive for
        // f3.html. Unlike an include over the budget, the one beyond the depth stays in the text.
        for (int i = 0; i < FhProject::MaxIncludeDepth; ++i)
            expected += QString::number(i);
        expected += QStringLiteral("<!-- @f%1.html -->").arg(FhProject::MaxIncludeDepth);
        QCOMPARE(result, expected);
    }

    void staticConversionWithoutProject()
    {
        QCOMPARE(FhProject::userdataToHtml(QString(), nullptr), QString());
        // The Markdown marker works without a project, since nothing in this text needs a folder.
        QCOMPARE(FhProject::userdataToHtml(QStringLiteral("<!-- /md -->x"), nullptr),
                 QStringLiteral("<div class=\"fhmarkdown\"><p>x</p>\n</div>"));
        // The bare converter adds no div. The wrapper comes from userdataToHtml.
        QCOMPARE(markdownToHtml(QStringLiteral("**b**")), QStringLiteral("<p><strong>b</strong></p>\n"));
    }

    void modifiedState()
    {
        FhProject project;
        QVERIFY(project.document().setContent(QStringLiteral("<halvoraconfig><a>1</a></halvoraconfig>")));
        QVERIFY2(!project.isModified(), "no snapshot yet: never modified");
        project.markUnmodified();
        QVERIFY(!project.isModified());
        QCOMPARE(project.snapshot(), FhProject::snapshotOf(project.document()));
        // A digest of the text, whatever the size of the project.
        QCOMPARE(project.snapshot().size(), 32);
        // QDom nodes share their data with the document, so setting the text of the a element from
        // 1 to 2 changes the project itself. The digest then no longer matches the snapshot.
        project.document().documentElement().firstChildElement().firstChild().setNodeValue(QStringLiteral("2"));
        QVERIFY(project.isModified());
        // Marking again replaces the snapshot, so the text with 2 is now the unmodified state.
        project.markUnmodified();
        QVERIFY(!project.isModified());
    }

    void baseOperations()
    {
        FhProject project;
        QVERIFY(project.isEmpty());
        // The base class returns 1 from both open and save, even with a null progress pointer.
        QCOMPARE(project.open(QStringLiteral("/none.hlvr"), FhProgressSPtr(), QString()), 1);
        QCOMPARE(project.save(QStringLiteral("/none.hlvr"), FhProgressSPtr()), 1);
        QCOMPARE(project.projectBaseName(true), QString());
        // Only size and format are checked here, not the pixels.
        const QImage image = project.previewImage(32, 16);
        QCOMPARE(image.size(), QSize(32, 16));
        QCOMPARE(image.format(), QImage::Format_ARGB32);
    }

    void autobackupDirIsCreated()
    {
        const QDir dir = FhProject::autobackupDir();
        QVERIFY(dir.exists());
        QCOMPARE(dir.dirName(), QStringLiteral("Autobackup"));
        QVERIFY(dir.absolutePath().endsWith(QStringLiteral("/FernhollowSoftware/Autobackup")));
        // The second call finds the folders that the first one made.
        QCOMPARE(FhProject::autobackupDir().absolutePath(), dir.absolutePath());
    }

    void soundFileFilters()
    {
        // The order of the suffixes matters, as the pattern and the dialog filter repeat it.
        // Adding a format changes all three expected values.
        QCOMPARE(FhSoundFile::supportedSuffixes(), QStringList({"mp3", "ogg", "ac3"}));
        QCOMPARE(FhSoundFile::filePatterns(), QStringLiteral("*.mp3 *.ogg *.ac3"));
        QCOMPARE(FhSoundFile::fileDialogFilter(), QStringLiteral("Sound Files (*.mp3 *.ogg *.ac3);; All Files(*.*)"));
    }

private:
    // Lives as long as the test object, so the settings folder is there for every test and is
    // removed with it.
    QTemporaryDir m_settingsDir;
};

// Runs the tests with a QCoreApplication only, so they need no display. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_FhProject)
#include "tst_fhproject.moc"
