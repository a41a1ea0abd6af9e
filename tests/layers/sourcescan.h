// What the whole-tree checks share: the code of a source with its comments
// and string literals blanked, and the small trees their self-checks write.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

namespace SourceScan {

// The code of a C++ source with its comments, and its string literals when
// asked, blanked in place so that a finding still names its line and column.
inline QString blanked(const QString &text, bool strings)
{
    static const QRegularExpression noise(QStringLiteral("//[^\\n]*|/\\*.*?\\*/|\"(?:\\\\.|[^\"\\\\\\n])*\""),
                                          QRegularExpression::DotMatchesEverythingOption);
    QString code = text;
    QRegularExpressionMatchIterator it = noise.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (!strings && m.captured().startsWith(QLatin1Char('"')))
            continue;
        QString blank = m.captured();
        for (QChar &c : blank)
            if (c != QLatin1Char('\n'))
                c = QLatin1Char(' ');
        code.replace(m.capturedStart(), m.capturedLength(), blank);
    }
    return code;
}

// The code without comments and string literals.
inline QString withoutCommentsAndStrings(const QString &text)
{
    return blanked(text, true);
}

// The same with the string literals kept, for rules that are a string.
inline QString withoutComments(const QString &text)
{
    return blanked(text, false);
}

inline void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

} // namespace SourceScan
