#pragma once
// Runs a generated script the way a page would: `node --check`, then the
// jsdom runner (js/runskin.mjs) with the real player runtime. Only for the
// test targets that CMake gives the node, jsdom and player paths.

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace SkinScriptRunner {

inline bool toolsPresent()
{
    return QFile::exists(QStringLiteral(HALVORA_PLAYER_SCRIPT)) && QFile::exists(QStringLiteral(HALVORA_SKIN_JS_MODULES "/jsdom/package.json"));
}

// True when node accepts the file's syntax.
inline bool syntaxOk(const QString &path)
{
    QProcess check;
    check.start(QStringLiteral(HALVORA_NODE_EXE), {QStringLiteral("--check"), path});
    if (!check.waitForFinished(60000) || check.exitStatus() != QProcess::NormalExit || check.exitCode() != 0) {
        qWarning().noquote() << "node --check:" << check.readAllStandardError();
        return false;
    }
    return true;
}

// Writes `lines` as skin.js under `dir` (numbered by `name`), checks and runs
// it; the runner's report, empty when the script did not pass or run.
inline QJsonObject run(const QDir &dir, const QString &name, const QStringList &lines, const QStringList &extra = {})
{
    const QString path = dir.filePath(name + QStringLiteral(".js"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    file.close();
    if (!syntaxOk(path))
        return {};
    QProcess node;
    node.start(QStringLiteral(HALVORA_NODE_EXE),
               QStringList{QStringLiteral(HALVORA_SKIN_JS_RUNNER), QStringLiteral("--modules"), QStringLiteral(HALVORA_SKIN_JS_MODULES),
                           QStringLiteral("--player"), QStringLiteral(HALVORA_PLAYER_SCRIPT), QStringLiteral("--skin"), path}
                   + extra);
    if (!node.waitForFinished(120000)) {
        qWarning() << "the runner did not finish";
        return {};
    }
    const QByteArray out = node.readAllStandardOutput();
    const QJsonDocument doc = QJsonDocument::fromJson(out);
    if (!doc.isObject())
        qWarning().noquote() << "runner:" << out << node.readAllStandardError();
    return doc.object();
}

// Writes a text file under `dir` and returns its path.
inline QString writeFile(const QDir &dir, const QString &name, const QString &text)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
    return path;
}

// Runs `lines` on the tour document `tour` with the script `probe` run once
// the skin is built (files under `dir` named after `name`); the runner's
// report, its "probe" the probe's value.
inline QJsonObject runProbe(const QDir &dir, const QString &name, const QStringList &lines, const QString &tour, const QString &probe)
{
    return run(dir, name, lines,
               {QStringLiteral("--tour"), writeFile(dir, name + QStringLiteral(".tour.xml"), tour), QStringLiteral("--probe"),
                writeFile(dir, name + QStringLiteral(".probe.js"), probe)});
}

// Empty when the runner reported a run without script errors and without
// player members the script names but the runtime lacks; else what it reported.
inline QByteArray runProblem(const QJsonObject &report)
{
    if (report.isEmpty())
        return "the script did not pass node --check or did not run";
    for (const char *key : {"errors", "missing"}) {
        const QJsonArray found = report.value(QLatin1StringView(key)).toArray();
        if (!found.isEmpty())
            return QByteArray(key) + ": " + QJsonDocument(found).toJson();
    }
    return {};
}

// Runs `lines` with `probe` on a tour of one panorama and compares the
// probe's value with `expected` (JSON text). Empty when they are equal; else
// the run's problem, or the value the probe gave.
inline QByteArray probeMismatch(const QDir &dir, const QString &name, const QStringList &lines, const QString &probe,
                                const QString &expected)
{
    const QJsonObject report = runProbe(dir, name, lines,
                                        QStringLiteral("<?xml version=\"1.0\"?><tour start=\"n1\"><panorama id=\"n1\"/></tour>"), probe);
    const QByteArray problem = runProblem(report);
    if (!problem.isEmpty())
        return problem;
    const QJsonValue got = report.value("probe");
    const QJsonDocument want = QJsonDocument::fromJson("[" + expected.toUtf8() + "]");
    if (want.isNull())
        return "expected value is not JSON: " + expected.toUtf8();
    if (got != want.array().at(0))
        return QJsonDocument(QJsonArray{got}).toJson(QJsonDocument::Compact);
    return {};
}

// True when the headless Chromium the test's environment names (HALVORA_CHROMIUM,
// which the build chooses; unset, the harness's own default) and the player's
// browser tools are installed. A test the build gave no browser still runs in
// the harness's, rather than skipping as if none were installed.
inline bool browserPresent()
{
    const QString browser = qEnvironmentVariable("HALVORA_CHROMIUM", QStringLiteral("/usr/bin/chromium"));
    return QFile::exists(browser) && QFile::exists(QStringLiteral(HALVORA_PLAYWRIGHT_MODULES "/playwright-core"));
}

// A page that loads the player and skin.js from its folder, builds the skin
// on a 800x600 player and reads `config`; `afterSkin` runs once the skin is built.
// The scripts of `headScripts` (paths below the page) load before the player.
inline QString skinnedPage(const QString &config, const QString &afterSkin = {}, const QStringList &headScripts = {})
{
    QString scripts;
    for (const QString &script : headScripts)
        scripts += QStringLiteral("<script src=\"%1\"></script>").arg(script);
    return QStringLiteral(
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>html,body{margin:0;height:100%;background:#000}</style></head><body>")
        + scripts + QStringLiteral(
               "<script src=\"halvora_player.js\"></script><script src=\"skin.js\"></script>"
               "<div id=\"container\" style=\"width:800px;height:600px\"></div>"
               "<script>pano=new halvoraPlayer(\"container\");skin=new halvoraSkin(pano);")
        + afterSkin + QStringLiteral("pano.readConfigUrl(\"") + config + QStringLiteral("\");</script></body></html>");
}

// Writes `lines` as skin.js under `dir`; true when node accepts it.
inline bool writeSkinScript(const QDir &dir, const QStringList &lines)
{
    writeFile(dir, QStringLiteral("skin.js"), lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    return syntaxOk(dir.filePath(QStringLiteral("skin.js")));
}

// Writes skin.js and "skinned.html" (the skinned page reading tour.xml,
// `afterSkin` run once the skin is built, `headScripts` loaded first) into a
// written tour's folder.
inline bool writeSkinnedTour(const QDir &tour, const QStringList &lines, const QString &afterSkin = {}, const QStringList &headScripts = {})
{
    if (!writeSkinScript(tour, lines))
        return false;
    writeFile(tour, QStringLiteral("skinned.html"), skinnedPage(QStringLiteral("tour.xml"), afterSkin, headScripts));
    return true;
}

// Where a screenshot or other file named `name` is kept for people to look at.
inline QString artifact(const QString &name)
{
    const QString folder = QStringLiteral(HALVORA_BINARY_DIR "/test-artifacts");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

// What a browser script printed: its JSON report on stdout.
struct BrowserRun
{
    bool finished = false;
    QByteArray output;
    QByteArray errors;
    QJsonObject report;

    // Empty when the script finished and its page reported no script error
    // and no failed request; else what it printed.
    QByteArray problem() const
    {
        if (!finished)
            return "the browser script did not finish";
        if (report.isEmpty())
            return output + errors;
        if (!report.value(QStringLiteral("errors")).toArray().isEmpty() || !report.value(QStringLiteral("failedRequests")).toArray().isEmpty())
            return output;
        return {};
    }

    // The screenshot the script saved as `name`, in RGB32.
    QImage shot(const char *name) const
    {
        return QImage(report.value(QStringLiteral("shots")).toObject().value(QLatin1StringView(name)).toString()).convertToFormat(QImage::Format_RGB32);
    }
};

// Runs one of the js/ browser scripts with the player's harness in headless Chromium.
inline BrowserRun runInBrowser(const QString &script, const QStringList &arguments)
{
    QProcess node;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HALVORA_NODE_MODULES"), QStringLiteral(HALVORA_PLAYWRIGHT_MODULES));
    node.setProcessEnvironment(env);
    node.start(QStringLiteral(HALVORA_NODE_EXE), QStringList{script, QStringLiteral("--harness"), QStringLiteral(HALVORA_PLAYER_HARNESS)} + arguments);
    BrowserRun run;
    run.finished = node.waitForFinished(180000);
    if (!run.finished)
        return run;
    run.output = node.readAllStandardOutput();
    run.errors = node.readAllStandardError();
    run.report = QJsonDocument::fromJson(run.output).object();
    return run;
}

} // namespace SkinScriptRunner
