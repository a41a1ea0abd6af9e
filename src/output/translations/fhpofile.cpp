#include "fhpofile.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace FhPo {

namespace {

enum class State { None, InMsgid, InMsgstr };

// The text between the first and the last double quote of the line, when
// both exist and differ.
QString quotedPart(const QString &line)
{
    const qsizetype first = line.indexOf(QLatin1Char('"'));
    const qsizetype last = line.lastIndexOf(QLatin1Char('"'));
    if (first < 0 || last <= first)
        return QString();
    return line.mid(first + 1, last - first - 1);
}

} // namespace

QMap<QString, QString> readPoFile(const QString &content)
{
    QMap<QString, QString> result;
    QStringList lines = content.split(QLatin1Char('\n'));
    // A bare keyword line ends the last entry like any other keyword.
    lines.append(QStringLiteral("msgid"));

    QString msgid;
    QString msgstr;
    State state = State::None;
    for (QString line : std::as_const(lines)) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QLatin1Char('#')))
            continue;
        State next = State::None;
        if (line.startsWith(QLatin1String("msgid ")))
            next = State::InMsgid;
        else if (line.startsWith(QLatin1String("msgstr ")))
            next = State::InMsgstr;
        else if (line.startsWith(QLatin1Char('"')))
            next = state;

        if (next != state && state == State::InMsgstr) {
            if (!msgid.isEmpty())
                result.insert(msgid, msgstr);
            msgid.clear();
            msgstr.clear();
        }
        if (line.startsWith(QLatin1String("msgid ")))
            msgid.clear();
        else if (line.startsWith(QLatin1String("msgstr ")))
            msgstr.clear();

        if (next == State::InMsgid)
            msgid += unescapePoString(quotedPart(line));
        else if (next == State::InMsgstr)
            msgstr += unescapePoString(quotedPart(line));
        state = next;
    }
    return result;
}

QString poLanguage(const QString &content, const QString &fileName)
{
    QString language;
    const QLatin1String key("\"Language:");
    const qsizetype at = content.indexOf(key);
    if (at >= 0) {
        const qsizetype start = at + key.size();
        const qsizetype end = content.indexOf(QLatin1Char('\\'), start);
        if (end >= 0)
            language = content.mid(start, end - start).trimmed();
    }
    if (language.isEmpty()) {
        language = fileName.section(QLatin1Char('/'), -1);
        if (language.endsWith(QLatin1String(".po"), Qt::CaseInsensitive))
            language.chop(3);
    }
    return localeToLanguageTag(language);
}

QString localeToLanguageTag(const QString &name)
{
    // language[_territory][.codeset][@modifier]; a tag with hyphens passes as it is.
    static const QRegularExpression form(QStringLiteral("^([A-Za-z]{2,8})((?:[-_][A-Za-z0-9]{1,8})*)(?:\\.[^@]*)?(?:@([A-Za-z0-9]+))?.*$"));
    const QRegularExpressionMatch m = form.match(name.trimmed());
    if (!m.hasMatch())
        return QString(name).replace(QLatin1Char('_'), QLatin1Char('-'));
    QStringList parts{m.captured(1).toLower()};
    QString script;
    QStringList rest;
    for (const QString &sub : m.captured(2).split(QRegularExpression(QStringLiteral("[-_]")), Qt::SkipEmptyParts)) {
        if (sub.size() == 4 && sub.at(0).isLetter() && parts.size() == 1 && script.isEmpty() && rest.isEmpty())
            script = sub.left(1).toUpper() + sub.mid(1).toLower();
        else if ((sub.size() == 2 && sub.at(0).isLetter()) || (sub.size() == 3 && sub.at(0).isDigit()))
            rest << sub.toUpper();
        else
            rest << sub.toLower();
    }
    // gettext names a script, or a variant, by the modifier; other modifiers (@euro) say
    // nothing of the language.
    static const QHash<QString, QString> scripts{{QStringLiteral("latin"), QStringLiteral("Latn")},
                                                 {QStringLiteral("cyrillic"), QStringLiteral("Cyrl")},
                                                 {QStringLiteral("devanagari"), QStringLiteral("Deva")},
                                                 {QStringLiteral("arabic"), QStringLiteral("Arab")},
                                                 {QStringLiteral("adlam"), QStringLiteral("Adlm")},
                                                 {QStringLiteral("shaw"), QStringLiteral("Shaw")}};
    static const QStringList variants{QStringLiteral("valencia"), QStringLiteral("saaho")};
    const QString modifier = m.captured(3).toLower();
    if (script.isEmpty())
        script = scripts.value(modifier);
    if (!script.isEmpty())
        parts << script;
    parts << rest;
    if (variants.contains(modifier))
        parts << modifier;
    return parts.join(QLatin1Char('-'));
}

QString unescapePoString(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        if (++i >= text.size())
            break;
        switch (text.at(i).unicode()) {
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 't': out += QLatin1Char('\t'); break;
        default: out += text.at(i); break;
        }
    }
    return out;
}

QString escapePoString(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\t': out += QLatin1String("\\t"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        default: out += c; break;
        }
    }
    return out;
}

bool numberPlaceholders(QString &text)
{
    qsizetype position = 0;
    int n = 1;
    for (;;) {
        const qsizetype open = text.indexOf(QLatin1String("$("), position);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(QLatin1Char(')'), open);
        if (close < 0)
            break;
        const QString placeholder = text.mid(open, close - open + 1);
        text.replace(placeholder, QLatin1Char('%') + QString::number(n));
        ++n;
    }
    return text == QLatin1String("%1");
}

} // namespace FhPo
