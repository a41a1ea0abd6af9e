#pragma once

// Runs the gettext tools on written templates and catalogues, as translators do.

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace GettextTest {

inline bool installed()
{
    return !QStandardPaths::findExecutable(QStringLiteral("msgfmt")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("msginit")).isEmpty();
}

// Runs a gettext tool; returns its error output, empty when it succeeded.
inline QString run(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(tool), arguments);
    if (!process.waitForFinished(30000))
        return tool + QStringLiteral(" did not finish");
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return tool + QStringLiteral(": ") + QString::fromUtf8(process.readAllStandardError());
    return QString();
}

// msgfmt's full check of a template or catalogue.
inline QString check(const QString &path)
{
    return run(QStringLiteral("msgfmt"), {QStringLiteral("--check"), QStringLiteral("-o"), QStringLiteral("/dev/null"), path});
}

// A catalogue for the locale made from the template with msginit.
inline QString init(const QString &templatePath, const QString &locale, const QString &cataloguePath)
{
    return run(QStringLiteral("msginit"), {QStringLiteral("--no-translator"), QStringLiteral("-l"), locale,
                                           QStringLiteral("-i"), templatePath, QStringLiteral("-o"), cataloguePath});
}

inline QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Fills in translations the way a catalogue editor does. Ids and translations
// are given escaped, as they stand in the file; an id may be wrapped over
// several lines there. False when an id is missing.
inline bool translate(const QString &cataloguePath, const QList<QPair<QString, QString>> &translations)
{
    QStringList lines = readText(cataloguePath).split(QLatin1Char('\n'));
    const auto quoted = [](const QString &line) { return line.mid(line.indexOf(QLatin1Char('"')) + 1).chopped(1); };
    for (const auto &[id, str] : translations) {
        bool found = false;
        for (qsizetype i = 0; i < lines.size() && !found; ++i) {
            if (!lines.at(i).startsWith(QLatin1String("msgid \"")))
                continue;
            QString text = quoted(lines.at(i));
            qsizetype next = i + 1;
            while (next < lines.size() && lines.at(next).startsWith(QLatin1Char('"')))
                text += quoted(lines.at(next++));
            if (text == id && next < lines.size() && lines.at(next) == QLatin1String("msgstr \"\"")) {
                lines[next] = QStringLiteral("msgstr \"%1\"").arg(str);
                found = true;
            }
        }
        if (!found)
            return false;
    }
    QFile file(cataloguePath);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(lines.join(QLatin1Char('\n')).toUtf8()) >= 0;
}

} // namespace GettextTest
