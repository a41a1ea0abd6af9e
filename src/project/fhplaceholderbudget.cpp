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
    // Between them stand `dollars` "$" characters: the run just before the
    // "$(" being expanded. A value beginning with "(", or a "$(" removed
    // before a "(", makes a new "$(" of the run's last one, and the run can
    // be taken one "$" a round that way, so none of it is settled yet.
    QString done;
    QString rest = reversedText(text);
    qsizetype dollars = 0;
    bool closed = true; // false once no ")" is left: later rounds only remove
    bool refused = false;
    for (int round = 0; round < rounds; ++round) {
        if (dollars == 0 || rest.isEmpty() || rest.back() != QLatin1Char('(')) {
            const qsizetype at = rest.lastIndexOf(QLatin1String("($"));
            if (at < 0)
                break;
            // What stands between the run and this "$(" is settled, and the
            // run with it, unless it is all "$".
            qsizetype run = 0;
            while (at + 2 + run < rest.size() && rest.at(at + 2 + run) == QLatin1Char('$'))
                ++run;
            if (at + 2 + run < rest.size()) {
                done += QString(dollars, QLatin1Char('$'));
                done += reversedText(QStringView(rest).mid(at + 2 + run));
                dollars = 0;
            }
            dollars += run + 1;
            rest.truncate(at + 1);
        }
        // The "$(" is the run's last "$" and the "(" that ends `rest`.
        --dollars;
        rest.chop(1);
        const qsizetype close = closed && !rest.isEmpty() ? rest.lastIndexOf(QLatin1Char(')')) : -1;
        if (close < 0) {
            closed = false;
            continue;
        }
        const QString name = reversedText(QStringView(rest).mid(close + 1));
        const QString put = value(name);
        if (!charge(qint64(put.size()) * 2)) {
            // The text stays as this round found it.
            rest += QLatin1Char('(');
            ++dollars;
            refused = true;
            break;
        }
        rest.truncate(close);
        rest += reversedText(put);
    }
    std::reverse(rest.begin(), rest.end());
    text = done + QString(dollars, QLatin1Char('$')) + rest;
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
