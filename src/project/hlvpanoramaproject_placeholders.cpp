// Project-level placeholders: the start node's name and id, the master
// node's, the project's and the start node's user data fields, then the
// base expansion.

#include "hlvpanoramaproject.h"

#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramauserdata.h"

namespace {

// Letters of the user data fields, in the order they are replaced.
const QString FieldLetters = QStringLiteral("tdaecsion");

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

} // namespace

QString HlvPanoramaProject::expandVariables(const QString &input)
{
    return FhProject::expandVariables(expandProjectForms(input));
}

QString HlvPanoramaProject::expandPlaceholders(const QString &input)
{
    return FhProject::expandPlaceholders(expandProjectForms(input));
}

QString HlvPanoramaProject::expandProjectForms(const QString &input)
{
    QString text = input;
    const FhPanoramaNodeSPtr start = startNode();
    if (start) {
        text.replace(QLatin1String("$n"), start->exportBaseName());
        text.replace(QLatin1String("$y"), start->nodeId());
    }
    if (m_masterNode) {
        const bool masterView = m_masterNode->config() != nullptr;
        if (masterView && text.contains(QLatin1String("$up"))) {
            for (const QChar letter : FieldLetters) {
                const QString name = QStringLiteral("up") + letter;
                text.replace(QLatin1Char('$') + name, variableValue(name));
            }
        }
        if (masterView && text.contains(QLatin1String("$u"))) {
            for (const QChar letter : FieldLetters) {
                const QString name = QStringLiteral("u") + letter;
                text.replace(QLatin1Char('$') + name, variableValue(name));
            }
        }
        if (start) {
            for (const QChar letter : FieldLetters)
                text.replace(QStringLiteral("$uf") + letter, start->placeholderValue(QStringLiteral("u") + letter));
        }
    }
    return text;
}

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
        if (name.startsWith(QLatin1Char('u'))) {
            QString rest = name.mid(1);
            const HlvConfigPanoramaUserdata *userdata = masterView->userdata();
            if (rest.startsWith(QLatin1Char('p'))) {
                rest.remove(0, 1);
                userdata = masterView->projectSettings() ? masterView->projectSettings()->userdata() : nullptr;
            }
            HlvConfigPanorama *startView = start ? start->config() : nullptr;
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
        if (name == QLatin1String("alt"))
            return QString::number(masterView->userdata()->altitude(), 'f', 0);
    }
    return FhProject::variableValue(name);
}
