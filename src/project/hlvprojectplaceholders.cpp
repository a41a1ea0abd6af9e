/*
 * Resolves the project's placeholders in two directions. expandForms() replaces the $ forms inside
 * a text, value() answers for a single name given without its $, and describe() goes back from a
 * text to the field that holds it. The start and master nodes are fetched anew on each call, so
 * nothing is cached between calls.
 */
#include "hlvprojectplaceholders.h"

#include "fhplaceholderbudget.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvpanoramaproject.h"

#include <QCoreApplication>

namespace {

// Letters of the user data fields, in the order they are replaced.
const QString FieldLetters = QStringLiteral("tdaecsion");

QString userdataFieldByLetter(const HlvConfigPanoramaUserdata *userdata, QChar letter)
{
    // value() passes null when the project settings are missing; "upt" then yields an empty
    // string, not "no such variable".
    if (!userdata)
        return QString();
    switch (letter.unicode()) {
    case 't': return userdata->title();
    case 'd': return userdata->description();
    case 'a': return userdata->author();
    case 'e': return userdata->dateTime();
    case 'c': return userdata->copyright();
    case 's': return userdata->source();
    case 'i': return userdata->information();
    case 'o': return userdata->comment();
    case 'n': return userdata->customNodeId();
    default: return QString();
    }
}

// The position in codes is passed to userdataFieldName() as the field code, so the order of these
// letters must match that numbering: 'd' gives 1. The letter 'n' is not in the list and takes the
// fallback, FieldCustomNodeId.
int fieldCodeByLetter(QChar letter)
{
    static const QString codes = QStringLiteral("tdaecsio");
    const qsizetype at = codes.indexOf(letter);
    return at >= 0 ? int(at) : FhPanoramaNode::FieldCustomNodeId;
}

} // namespace

HlvProjectPlaceholders::HlvProjectPlaceholders(HlvPanoramaProject &project)
    : m_project(project)
{
}

QString HlvProjectPlaceholders::expandForms(const QString &input) const
{
    if (!input.contains(QLatin1Char('$')))
        return input;
    // Lives until the function returns, so all replacements below run inside this one scope.
    FhPlaceholderBudget::Scope scope(&m_project);
    QString text = input;
    // False from put() ends the expansion: the text is returned as far as it got, with later forms
    // left in it.
    const auto put = [&text](const QString &key, const QString &value) {
        return FhPlaceholderBudget::replaceAll(text, QStringView(key), value);
    };
    const FhPanoramaNodeSPtr start = m_project.startNode();
    const FhPanoramaNodeSPtr master = m_project.masterNode();
    // The keys are replaced one after another in the same text, so a "$y" brought in by the base
    // name is replaced too.
    if (start && (!put(QStringLiteral("$n"), start->exportBaseName()) || !put(QStringLiteral("$y"), start->nodeId())))
        return text;
    if (master) {
        const bool masterView = master->config() != nullptr;
        if (masterView && text.contains(QLatin1String("$up"))) {
            for (const QChar letter : FieldLetters) {
                const QString name = QStringLiteral("up") + letter;
                if (!put(QLatin1Char('$') + name, m_project.variableValue(name)))
                    return text;
            }
        }
        // Also true for a leftover "$up" or "$uf", which does no harm: no field letter is p or f,
        // so a key such as "$ut" cannot match the start of "$upt" or "$uft". A new field letter
        // must keep clear of both.
        if (masterView && text.contains(QLatin1String("$u"))) {
            for (const QChar letter : FieldLetters) {
                const QString name = QStringLiteral("u") + letter;
                if (!put(QLatin1Char('$') + name, m_project.variableValue(name)))
                    return text;
            }
        }
        if (start) {
            for (const QChar letter : FieldLetters) {
                // The start node knows its own fields without the f: for "$uft" it is asked for
                // "ut".
                if (!put(QStringLiteral("$uf") + letter, start->placeholderValue(QStringLiteral("u") + letter)))
                    return text;
            }
        }
    }
    return text;
}

QString HlvProjectPlaceholders::describe(const QString &text) const
{
    const FhPanoramaNodeSPtr master = m_project.masterNode();
    const HlvConfigPanoramaProjectSettings *settings =
        master && master->config() ? master->config()->projectSettings() : nullptr;
    if (settings && settings->userdata()) {
        for (const QChar letter : FieldLetters) {
            // Empty text is kept from matching, or it would name the first unfilled field. When
            // several fields hold the same text, the first in FieldLetters is named.
            if (!text.isEmpty() && userdataFieldByLetter(settings->userdata(), letter) == text)
                return QCoreApplication::translate("FhPlaceholderBudget", "the project's %1")
                    .arg(FhPanoramaNode::userdataFieldName(fieldCodeByLetter(letter)));
        }
    }
    if (master)
        return master->describeText(text);
    return FhPlaceholderBudget::textBeginning(text);
}

std::optional<QString> HlvProjectPlaceholders::value(const QString &name) const
{
    const FhPanoramaNodeSPtr start = m_project.startNode();
    const FhPanoramaNodeSPtr master = m_project.masterNode();
    if (start) {
        if (name == QLatin1String("n"))
            return start->exportBaseName();
        if (name == QLatin1String("y"))
            return start->nodeId();
    }

    HlvConfigPanorama *masterView = master ? master->config() : nullptr;
    if (masterView) {
        if (name.startsWith(QLatin1Char('u'))) {
            QString rest = name.mid(1);
            const HlvConfigPanoramaUserdata *userdata = masterView->userdata();
            // "upt" loses its u and p and reads 't' from the project's user data; "ut" reads the
            // master's.
            if (rest.startsWith(QLatin1Char('p'))) {
                rest.remove(0, 1);
                userdata = masterView->projectSettings() ? masterView->projectSettings()->userdata() : nullptr;
            }
            HlvConfigPanorama *startView = start ? start->config() : nullptr;
            // The f is only taken off when the start node has a configuration. Otherwise "uft"
            // leaves "ft", fails the one-letter test below and ends as nullopt.
            if (rest.startsWith(QLatin1Char('f')) && startView) {
                rest.remove(0, 1);
                userdata = startView->userdata();
            }
            if (rest.size() == 1 && FieldLetters.contains(rest.at(0)))
                return userdataFieldByLetter(userdata, rest.at(0));
        }
        if (name == QLatin1String("lat"))
            return masterView->userdata()->latitude();
        if (name == QLatin1String("lng"))
            return masterView->userdata()->longitude();
        // Written without decimals: 12.6 becomes "13".
        if (name == QLatin1String("alt"))
            return QString::number(masterView->userdata()->altitude(), 'f', 0);
    }
    // Tells an unknown name from a known field that is blank, which returns an empty string. "n"
    // and "y" also end here when there is no start node.
    return std::nullopt;
}
