#include "fhplaceholderbudget.h"

#include "fhproject.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

thread_local FhPlaceholderBudget::Scope *openScope = nullptr;

QString budgetTr(const char *text)
{
    return QCoreApplication::translate("FhPlaceholderBudget", text);
}

QString megabytesOf(qint64 bytes)
{
    return QString::number(bytes >> 20);
}

QString reversedText(QStringView text)
{
    QString out = text.toString();
    std::reverse(out.begin(), out.end());
    return out;
}

} // namespace

FhPlaceholderBudget::Scope::Scope(FhProject *project)
    : m_outer(openScope), m_project(project)
{
    openScope = this;
}

FhPlaceholderBudget::Scope::~Scope()
{
    openScope = m_outer;
    if (!m_outer && m_project && m_used > 0)
        m_project->chargePlaceholders(m_used);
}

QString FhPlaceholderBudget::Scope::result(const QString &input, const QString &expanded,
                                           const std::function<QString()> &describe)
{
    if (m_outer || !m_refused)
        return expanded;
    if (m_project) {
        QString what = describe();
        if (!what.isEmpty())
            what[0] = what.at(0).toUpper();
        m_project->notePlaceholderRefusal(
            m_runRefused ? budgetTr("%1 is left unexpanded: with it the placeholders of one export would put in "
                              "more than %2 MB")
                               .arg(what, megabytesOf(m_project->placeholderRunBudget()))
                         : budgetTr("%1 is left unexpanded: its placeholders would put more than %2 MB into it")
                               .arg(what, megabytesOf(MaxTextBytes)));
    }
    return input;
}

bool FhPlaceholderBudget::charge(qint64 bytes)
{
    Scope *scope = openScope;
    while (scope && scope->m_outer)
        scope = scope->m_outer;
    if (!scope)
        return true; // every entry opens one: nothing here is a user's text
    if (scope->m_refused)
        return false;
    if (scope->m_room < 0) {
        // Asked when something first goes in, as most texts hold no
        // placeholder: a run's texts share what is left of its budget, and
        // a text never has more than its own.
        scope->m_room = MaxTextBytes;
        const qint64 run = scope->m_project ? scope->m_project->placeholderRoom() : -1;
        if (run >= 0 && run < MaxTextBytes) {
            scope->m_room = run;
            scope->m_runRefused = true; // what passing it would mean
        }
    }
    if (bytes > scope->m_room - scope->m_used) {
        scope->m_refused = true;
        // The text's own budget is named when the text alone passes it.
        scope->m_runRefused = scope->m_runRefused && bytes <= MaxTextBytes - scope->m_used;
        return false;
    }
    scope->m_used += bytes;
    return true;
}

bool FhPlaceholderBudget::replaceLongForms(QString &text, int rounds,
                                           const std::function<QString(const QString &)> &value)
{
    if (!text.contains(QLatin1String("$(")))
        return true;
    Scope scope(nullptr);
    // What no later round can change goes to `done`; the rest is held last
    // character first, so a value goes in front of it by an append, and the
    // next "$(" is the last "($" of it. Replacing in place moved the whole
    // tail once a round, which made a text of many placeholders quadratic.
    QString done;
    QString rest = reversedText(text);
    // Moves what comes before the "$(" whose "(" is rest[at] to `done`, but
    // a "$" before it: a value beginning with "(" makes a new "$(" of it.
    // True when that "$" was kept: it stays before what replaces the "$(".
    const auto settle = [&](qsizetype at) {
        qsizetype keep = at + 2;
        const bool dollar = keep < rest.size() && rest.at(keep) == QLatin1Char('$');
        if (dollar)
            ++keep;
        if (keep < rest.size()) {
            done += reversedText(QStringView(rest).mid(keep));
            rest.truncate(keep);
        }
        return dollar;
    };
    bool closed = true; // false once no ")" is left: later rounds only remove
    bool refused = false;
    for (int round = 0; round < rounds; ++round) {
        const qsizetype at = rest.lastIndexOf(QLatin1String("($"));
        if (at < 0)
            break;
        const bool dollar = settle(at);
        const qsizetype close = closed && at > 0 ? rest.lastIndexOf(QLatin1Char(')'), at - 1) : -1;
        if (close < 0) {
            closed = false;
            rest.truncate(at);
            if (dollar)
                rest += QLatin1Char('$');
            continue;
        }
        const QString name = reversedText(QStringView(rest).mid(close + 1, at - close - 1));
        const QString put = value(name);
        if (!charge(qint64(put.size()) * 2)) {
            refused = true;
            break;
        }
        rest.truncate(close);
        rest += reversedText(put);
        if (dollar)
            rest += QLatin1Char('$');
    }
    std::reverse(rest.begin(), rest.end());
    text = done + rest;
    return !refused;
}

bool FhPlaceholderBudget::replaceAll(QString &text, QStringView key, const QString &value)
{
    if (key.isEmpty() || !text.contains(key))
        return true;
    Scope scope(nullptr);
    if (!charge(qint64(text.count(key)) * value.size() * 2))
        return false;
    text.replace(key.toString(), value);
    return true;
}

bool FhPlaceholderBudget::replaceAll(QString &text, QLatin1StringView key, const QString &value)
{
    return replaceAll(text, QStringView(QString(key)), value);
}

QString FhPlaceholderBudget::beginningOf(const QString &text)
{
    constexpr qsizetype shown = 40;
    QString start = text.left(shown).simplified();
    if (text.size() > shown)
        start += QChar(0x2026);
    return start;
}

QString FhPlaceholderBudget::textBeginning(const QString &text)
{
    return budgetTr("a text beginning '%1'").arg(beginningOf(text));
}
