// Project-level placeholders: the start node's name and id, the master
// node's, the project's and the start node's user data fields, then the
// base expansion.

#include "hlvpanoramaproject.h"

#include "fhplaceholderbudget.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramauserdata.h"

#include <QCoreApplication>

namespace {

// Letters of the user data fields, in the order they are replaced.
const QString FieldLetters = QStringLiteral("tdaecsion");

// Gives an empty string for missing user data as well as for an unknown letter, so callers may
// pass a null view.
QString userdataFieldByLetter(const HlvConfigPanoramaUserdata *userdata, QChar letter)
{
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

// Turns a field letter into the code that userdataFieldName() takes, by its position: 't' gives 0,
// 'e' gives 3, 'o' gives 7. The order of the string therefore has to match those codes. 'n', like
// any letter not in the string, gives FieldCustomNodeId.
int fieldCodeByLetter(QChar letter)
{
    static const QString codes = QStringLiteral("tdaecsio");
    const qsizetype at = codes.indexOf(letter);
    return at >= 0 ? int(at) : FhPanoramaNode::FieldCustomNodeId;
}

} // namespace

QString HlvPanoramaProject::expandVariables(const QString &input)
{
    // Opened before the expansion starts, so the replacements made in expandProjectForms() run
    // while this scope exists.
    FhPlaceholderBudget::Scope scope(this);
    // The project's forms are replaced first and the base class works on the result, so
    // placeholders that came in with a node name or user data field reach the base expansion too.
    return scope.result(input, FhProject::expandVariables(expandProjectForms(input)),
                        [this, &input] { return describeText(input); });
}

QString HlvPanoramaProject::expandPlaceholders(const QString &input)
{
    FhPlaceholderBudget::Scope scope(this);
    return scope.result(input, FhProject::expandPlaceholders(expandProjectForms(input)),
                        [this, &input] { return describeText(input); });
}

// Replaces the forms one after another in the same text, so a value put in early is searched again
// by the later passes: a project title holding "$ut" gets the master's title there. When a
// replacement reports false, the text is returned as far as it got.
QString HlvPanoramaProject::expandProjectForms(const QString &input)
{
    if (!input.contains(QLatin1Char('$')))
        return input;
    FhPlaceholderBudget::Scope scope(this);
    QString text = input;
    const auto put = [&text](const QString &key, const QString &value) {
        return FhPlaceholderBudget::replaceAll(text, QStringView(key), value);
    };
    const FhPanoramaNodeSPtr start = startNode();
    if (start && (!put(QStringLiteral("$n"), start->exportBaseName()) || !put(QStringLiteral("$y"), start->nodeId())))
        return text;
    if (m_masterNode) {
        // The "$up" and "$u" passes need the master's view, because without it variableValue()
        // would hand these names to the base class.
        const bool masterView = m_masterNode->config() != nullptr;
        // Looking for the common beginning first saves nine field lookups on text without such
        // forms. "$upt" is left alone by the "$u" pass, as 'p' is not a field letter.
        if (masterView && text.contains(QLatin1String("$up"))) {
            for (const QChar letter : FieldLetters) {
                const QString name = QStringLiteral("up") + letter;
                if (!put(QLatin1Char('$') + name, variableValue(name)))
                    return text;
            }
        }
        if (masterView && text.contains(QLatin1String("$u"))) {
            for (const QChar letter : FieldLetters) {
                const QString name = QStringLiteral("u") + letter;
                if (!put(QLatin1Char('$') + name, variableValue(name)))
                    return text;
            }
        }
        if (start) {
            for (const QChar letter : FieldLetters) {
                // The start node is asked for its own field under the node's name for it: "$uft"
                // here is "ut" there.
                if (!put(QStringLiteral("$uf") + letter, start->placeholderValue(QStringLiteral("u") + letter)))
                    return text;
            }
        }
    }
    return text;
}

// Names where a text came from, trying the project's user data, then the master node, and falling
// back to the beginning of the text itself. When two fields hold the same text, the one earlier in
// FieldLetters is named.
QString HlvPanoramaProject::describeText(const QString &text) const
{
    const HlvConfigPanoramaProjectSettings *settings =
        m_masterNode && m_masterNode->config() ? m_masterNode->config()->projectSettings() : nullptr;
    if (settings && settings->userdata()) {
        for (const QChar letter : FieldLetters) {
            // Empty text is skipped, as it would match the first unfilled field.
            if (!text.isEmpty() && userdataFieldByLetter(settings->userdata(), letter) == text)
                return QCoreApplication::translate("FhPlaceholderBudget", "the project's %1")
                    .arg(FhPanoramaNode::userdataFieldName(fieldCodeByLetter(letter)));
        }
    }
    if (m_masterNode)
        return m_masterNode->describeText(text);
    return FhPlaceholderBudget::textBeginning(text);
}

// Looks up one name, given without its '$'. Names not resolved here, including those that need a
// start node or master view the project lacks, go on to the base class.
QString HlvPanoramaProject::variableValue(const QString &name)
{
    if (name == QLatin1String("i"))
        return inputFolder(false);
    if (name == QLatin1String("t"))
        return timeStampText();

    const FhPanoramaNodeSPtr start = startNode();
    if (start) {
        if (name == QLatin1String("n"))
            return start->exportBaseName();
        if (name == QLatin1String("y"))
            return start->nodeId();
    }

    HlvConfigPanorama *masterView = m_masterNode ? m_masterNode->config() : nullptr;
    if (masterView) {
        // Strips the prefix letters until one field letter is left and picks the user data on the
        // way: "ut" reads the master's title, "upt" the project's, "uft" the start node's.
        if (name.startsWith(QLatin1Char('u'))) {
            QString rest = name.mid(1);
            const HlvConfigPanoramaUserdata *userdata = masterView->userdata();
            if (rest.startsWith(QLatin1Char('p'))) {
                rest.remove(0, 1);
                userdata = masterView->projectSettings() ? masterView->projectSettings()->userdata() : nullptr;
            }
            HlvConfigPanorama *startView = start ? start->config() : nullptr;
            // Without a start view the 'f' stays, so "uft" leaves "ft", fails the length test
            // below and ends in the base class.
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
        // Written without decimals: 412.7 gives "413".
        if (name == QLatin1String("alt"))
            return QString::number(masterView->userdata()->altitude(), 'f', 0);
    }
    return FhProject::variableValue(name);
}
