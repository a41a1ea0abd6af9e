/*
 * Reads gettext catalogues and converts between their notation and plain text. Both readPoFile
 * overloads cut the input into lines with forEachLine and feed them to a PoReader, which gathers
 * msgid and msgstr and stores an entry once its msgstr ends. The overloads differ in the view they
 * walk, UTF-16 text or bytes, and in how a quoted part becomes a QString. The remaining functions
 * keep no state between calls and serve the language tag, the UTF-8 check, the escaping and the
 * numbering of placeholders.
 */
#include "fhpofile.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace FhPo {

namespace {

enum class State { None, InMsgid, InMsgstr };

// The few spellings a line is judged by, for text and for bytes alike.
bool begins(QStringView line, const char *prefix)
{
    return line.startsWith(QLatin1StringView(prefix));
}

bool begins(QByteArrayView line, const char *prefix)
{
    return line.startsWith(prefix);
}

// The state of a read: the entry being read and where each line goes.
class PoReader
{
public:
    explicit PoReader(std::function<bool(const QString &)> wanted) : m_wanted(std::move(wanted)) {}

    // One line without its line feed; `quoted` gives the text between its
    // first and last double quote, read only when the line adds to a text.
    template<class Line, class Quoted>
    void line(const Line &text, const Quoted &quoted)
    {
        // A comment leaves the state alone, so a quoted line after it still continues the text
        // before it.
        if (begins(text, "#"))
            return;
        // Stays None for a line that is neither a known keyword nor a quoted continuation, so
        // quoted lines after a blank line are dropped.
        State next = State::None;
        const bool id = begins(text, "msgid ");
        const bool str = !id && begins(text, "msgstr ");
        if (id)
            next = State::InMsgid;
        else if (str)
            next = State::InMsgstr;
        else if (begins(text, "\""))
            next = m_state;

        // An entry is complete when its msgstr gives way to something else. This comes before the
        // clearing below, which would wipe the msgid still to be stored.
        if (next != m_state && m_state == State::InMsgstr)
            store();
        if (id)
            m_msgid.clear();
        else if (str)
            m_msgstr.clear();

        if (next == State::InMsgid)
            m_msgid += unescapePoString(quoted());
        else if (next == State::InMsgstr)
            m_msgstr += unescapePoString(quoted());
        m_state = next;
    }

    QMap<QString, QString> finish()
    {
        // A bare keyword line ends the last entry like any other keyword.
        if (m_state == State::InMsgstr)
            store();
        return std::move(m_result);
    }

private:
    void store()
    {
        // An entry with an empty translation is stored too. Both texts are cleared even when the
        // entry is skipped, so a msgstr without a msgid of its own stores nothing.
        if (!m_msgid.isEmpty() && (!m_wanted || m_wanted(m_msgid)))
            m_result.insert(m_msgid, m_msgstr);
        m_msgid.clear();
        m_msgstr.clear();
    }

    std::function<bool(const QString &)> m_wanted;
    QMap<QString, QString> m_result;
    QString m_msgid;
    QString m_msgstr;
    State m_state = State::None;
};

// Each line of `text` without its line feed and a carriage return before it.
template<class View, class Put>
void forEachLine(View text, Put &&put)
{
    // Content ending in a line feed yields one last empty line, and empty content yields a single
    // empty line.
    while (true) {
        const qsizetype end = text.indexOf(decltype(text.front())('\n'));
        View line = end < 0 ? text : text.first(end);
        if (!line.isEmpty() && line.back() == decltype(text.front())('\r'))
            line.chop(1);
        put(line);
        if (end < 0)
            return;
        text = text.sliced(end + 1);
    }
}

} // namespace

QMap<QString, QString> readPoFile(const QString &content)
{
    PoReader reader({});
    forEachLine(QStringView(content), [&](QStringView line) {
        reader.line(line, [&] {
            // Taking the outermost quotes keeps escaped ones inside the text. With a single quote
            // on the line, first equals last and the text is empty.
            const qsizetype first = line.indexOf(QLatin1Char('"'));
            const qsizetype last = line.lastIndexOf(QLatin1Char('"'));
            return first < 0 || last <= first ? QString() : line.sliced(first + 1, last - first - 1).toString();
        });
    });
    return reader.finish();
}

QMap<QString, QString> readPoFile(const QByteArray &bytes, const std::function<bool(const QString &)> &wanted)
{
    PoReader reader(wanted);
    forEachLine(QByteArrayView(bytes), [&](QByteArrayView line) {
        reader.line(line, [&] {
            // A double quote is one byte in UTF-8, never part of a longer character.
            const qsizetype first = line.indexOf('"');
            const qsizetype last = line.lastIndexOf('"');
            return first < 0 || last <= first ? QString() : QString::fromUtf8(line.sliced(first + 1, last - first - 1));
        });
    });
    return reader.finish();
}

QString poLanguage(const QString &content, const QString &fileName)
{
    QString language;
    const QLatin1String key("\"Language:");
    const qsizetype at = content.indexOf(key);
    if (at >= 0) {
        const qsizetype start = at + key.size();
        // The value ends at the backslash of the \n written inside the quotes, so "Language:
        // pt_BR\n" gives pt_BR. Without that backslash, or with an empty value, the file name
        // decides.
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
    // For sr_RS@latin the captures are sr, _RS and latin, which end as sr-Latn-RS. In de_DE.UTF-8
    // the codeset is matched but not captured.
    const QRegularExpressionMatch m = form.match(name.trimmed());
    if (!m.hasMatch())
        return QString(name).replace(QLatin1Char('_'), QLatin1Char('-'));
    QStringList parts{m.captured(1).toLower()};
    QString script;
    QStringList rest;
    for (const QString &sub : m.captured(2).split(QRegularExpression(QStringLiteral("[-_]")), Qt::SkipEmptyParts)) {
        // A part of four that starts with a letter counts as the script only directly after the
        // language, so zh_hans_cn gives zh-Hans-CN.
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
    // A script written in the name itself outranks one named by the modifier.
    if (script.isEmpty())
        script = scripts.value(modifier);
    if (!script.isEmpty())
        parts << script;
    // A language tag has its script before the region and the variant after it, hence this order.
    parts << rest;
    if (variants.contains(modifier))
        parts << modifier;
    return parts.join(QLatin1Char('-'));
}

QString poLanguage(const QByteArray &bytes, const QString &fileName)
{
    // Only the header's value is taken as text.
    const QByteArrayView key("\"Language:");
    const qsizetype at = bytes.indexOf(key);
    const qsizetype end = at >= 0 ? bytes.indexOf('\\', at + key.size()) : -1;
    // With empty content the text overload goes by the file name.
    if (end < 0)
        return poLanguage(QString(), fileName);
    const qsizetype start = at + key.size();
    // The short header is rebuilt as text so that the trimming and the fallback for an empty value
    // stay in the other overload.
    return poLanguage(QStringLiteral("\"Language:") + QString::fromUtf8(bytes.mid(start, end - start)) + QLatin1Char('\\'),
                      fileName);
}

qsizetype firstLineNotUtf8(const QByteArray &bytes)
{
    if (bytes.isValidUtf8())
        return 0;
    qsizetype number = 0;
    qsizetype found = 0;
    // A line feed byte is never part of a longer UTF-8 character, so cutting there splits none.
    // The walk goes on after a hit, but the first number is kept.
    forEachLine(QByteArrayView(bytes), [&](QByteArrayView line) {
        ++number;
        if (!found && !line.isValidUtf8())
            found = number;
    });
    return found;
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
        // Steps onto the escaped character, so two backslashes and an n give a backslash and an n,
        // not a line feed.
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
        // Replacing every occurrence at once gives a repeated placeholder one number: "$(a) of
        // $(b), $(a)" becomes "%1 of %2, %1". The search may start at the front again, since what
        // was replaced no longer holds "$(".
        text.replace(placeholder, QLatin1Char('%') + QString::number(n));
        ++n;
    }
    return text == QLatin1String("%1");
}

} // namespace FhPo
