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

FhPlaceholderBudget::Scope::Scope(FhProject *project, const void *owner, const char *entry, const QString &input)
    : Scope(project)
{
    // Only a text that can take placeholders in is the run's to share: the
    // many that hold none cost nothing to ask again.
    if (m_outer || !m_project
        || (!input.contains(QLatin1Char('$')) && !input.contains(QLatin1String("<!-- @"))))
        return;
    QString key = QLatin1String(entry) + QLatin1Char(' ') + QString::number(quintptr(owner), 16) + QLatin1Char(' ')
        + input;
    switch (m_project->enterPlaceholderText(key)) {
    case FhProject::PlaceholderText::Outside:
        break;
    case FhProject::PlaceholderText::Refused:
        m_refusedBefore = true;
        break;
    case FhProject::PlaceholderText::Entered:
        m_key = std::move(key);
        break;
    }
}

FhPlaceholderBudget::Scope::~Scope()
{
    openScope = m_outer;
    if (!m_key.isEmpty())
        m_project->leavePlaceholderText(m_key, m_refused, m_used, m_large);
}

QString FhPlaceholderBudget::Scope::result(const QString &input, const QString &expanded,
                                           const std::function<QString()> &describe)
{
    if (m_outer)
        return expanded;
    if (m_refusedBefore)
        return input; // its sentence is the run's already
    if (!m_refused)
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
    if (scope->m_refused || scope->m_refusedBefore)
        return false;
    // The text's own budget is named when the text alone passes it; else
    // the charge is drawn from the run's at once, so texts expanded side by
    // side cannot each count on what the others are spending.
    if (bytes > MaxTextBytes - scope->m_used) {
        scope->m_refused = true;
        return false;
    }
    if (!scope->m_key.isEmpty() && !scope->m_large && bytes > LargeTextBytes - scope->m_used)
        scope->m_large = scope->m_project->openLargeText();
    if (scope->m_project && !scope->m_project->drawPlaceholders(bytes, !scope->m_key.isEmpty())) {
        scope->m_refused = true;
        scope->m_runRefused = true;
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
