#pragma once
// Runs a generated script the way a page would: `node --check`, then the
// jsdom runner (js/runskin.mjs) with the real player runtime. Only for the
// test targets that CMake gives the node, jsdom and player paths.

#include <QDebug>
#include <QDir>
#include <QFile>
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

} // namespace SkinScriptRunner
