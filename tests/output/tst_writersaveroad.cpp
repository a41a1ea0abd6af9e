// Every writer of an output commits through the save road: a write the disk
// cuts short (here a file-size limit) is reported and leaves the old file as
// it was, with nothing beside it. One row per writer.
#include "fhfileregistry.h"
#include "htmltemplaterun.h"
#include "javascriptskin.h"
#include "quicktimefile.h"
#include "templatetestsupport.h"

#include <QtTest>

#include <csignal>
#include <functional>
#include <sys/resource.h>

using namespace TemplateTest;

namespace {

// Runs a template whose output block is script, writing its page to
// folder/index.html; true when it reports a failed write.
bool templateRunFails(const QString &folder, const QString &script)
{
    const QString file = folder + QStringLiteral("/tpl/html5/t.fht");
    // This write already runs under the 64-byte limit, because the test calls failsCutShort after
    // lowering it. The template must therefore stay within 64 bytes: the writeln script makes 44
    // bytes, the createfile one 63. That is why the 4000 characters come from repeat() and are not
    // spelled out.
    if (!writeFile(file, ("<?fhs\n" + script + "\n?>").toUtf8()))
        return false;
    FhFileRegistry registry;
    HtmlTemplateRunRequest request;
    request.templateFile = file;
    request.templateFolder = folder + QStringLiteral("/tpl/html5");
    request.templateRoot = folder + QStringLiteral("/tpl");
    request.pageFilePath = folder + QStringLiteral("/out/index.html");
    request.project = makeProject(folder + QStringLiteral("/project"));
    request.registry = &registry;
    const HtmlTemplateRunResult result = HtmlTemplateRun::run(request);
    return result.code == HtmlTemplateRun::PageNotWritable || result.code == HtmlTemplateRun::FileNotWritten;
}

struct Writer
{
    // Must name the very file failsCutShort writes, since the test puts the old content there and
    // checks it afterwards.
    QString target; // below the folder
    std::function<bool(const QString &folder)> failsCutShort;
};

const QHash<QString, Writer> &writers()
{
    static const QHash<QString, Writer> table{
        {QStringLiteral("template-page"),
         {QStringLiteral("out/index.html"),
          [](const QString &folder) { return templateRunFails(folder, QStringLiteral("document.writeln('x'.repeat(4000));")); }}},
        {QStringLiteral("template-file"),
         {QStringLiteral("out/data/big.txt"),
          [](const QString &folder) {
              return templateRunFails(folder, QStringLiteral("document.createfile('data/big.txt', 'x'.repeat(4000));"));
          }}},
        {QStringLiteral("skin-script"),
         {QStringLiteral("out/skin.js"),
          [](const QString &folder) {
              JavaScriptSkin skin(SkinSPtr(), QString(), false);
              skin.outputFolder = folder + QStringLiteral("/out");
              skin.files.insert(QStringLiteral("skin.js"), QByteArray(4000, 'x'));
              // Both signs are required: a false return and exactly one warning.
              return !skin.outputFiles(nullptr) && skin.warnings.size() == 1;
          }}},
        {QStringLiteral("quicktime-movie"),
         {QStringLiteral("out/movie.mov"),
          [](const QString &folder) {
              QuickTimeFile movie;
              movie.createMovie();
              return movie.save(folder + QStringLiteral("/out/movie.mov")) == QuickTimeFile::CannotOpen;
          }}},
    };
    return table;
}

} // namespace

class tst_WriterSaveRoad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        isolateUserFolders(m_home.path());
    }

    void cutShortKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("writer");
        QStringList names = writers().keys();
        // QHash keys come in no fixed order; sorting keeps the row order the same from run to run.
        names.sort();
        for (const QString &name : std::as_const(names))
            QTest::newRow(qPrintable(name)) << name;
    }
    void cutShortKeepsTheOldFile()
    {
        QFETCH(QString, writer);
        // value() returns a copy; binding it to a const reference keeps that copy alive to the end
        // of the function.
        const Writer &w = writers().value(writer);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString target = dir.filePath(w.target);
        QVERIFY(writeFile(target, "OLD"));
        // Hidden files are listed too, so that a leftover temporary file with a dot name shows up
        // in the comparison below.
        const QStringList before = QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden);

        // The disk takes 64 bytes of each file, then refuses.
        struct rlimit saved;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with
        // an error the writer can report.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        // Only the soft limit drops. The hard limit stays, so an unprivileged process may raise
        // the soft one again.
        small.rlim_cur = 64;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        // The result is kept and checked later: QVERIFY returns from the function on failure,
        // which here would leave the limit in force for the rows that follow.
        const bool reported = w.failsCutShort(dir.path());
        // The limit goes back before the signal handler, so no write can meet the limit with the
        // default action restored.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(reported);
        QCOMPARE(readFile(target), QByteArray("OLD"));
        QCOMPARE(QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden), before);
    }

private:
    QTemporaryDir m_home;
};

QTEST_GUILESS_MAIN(tst_WriterSaveRoad)
#include "tst_writersaveroad.moc"
