// Placeholders of a node: "$(name)" long forms, the short forms ($i, $t, $n,
// $y, $u.., $lat, $lng, $alt) and include directives. Names the node does not
// know go on to the project.

#include "fhpanoramanode.h"

#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvpanoramaproject.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace {

const QLatin1Char Dollar('$');

struct NamedField
{
    const char *name;
    int code;
};

// Node names answered from the user data (with the master's as defaults).
constexpr NamedField userdataNames[] = {
    {"ut", FhPanoramaNode::FieldTitle},       {"ud", FhPanoramaNode::FieldDescription},
    {"ua", FhPanoramaNode::FieldAuthor},      {"ue", FhPanoramaNode::FieldDateTime},
    {"uc", FhPanoramaNode::FieldCopyright},   {"us", FhPanoramaNode::FieldSource},
    {"ui", FhPanoramaNode::FieldInformation}, {"uo", FhPanoramaNode::FieldComment},
    {"ucnode", FhPanoramaNode::FieldCustomNodeId}, {"un", FhPanoramaNode::FieldCustomNodeId},
    {"utag", FhPanoramaNode::FieldTags},      {"lat", FhPanoramaNode::FieldLatitude},
    {"lng", FhPanoramaNode::FieldLongitude},  {"alt", FhPanoramaNode::FieldAltitude},
};

// Short forms of the user data, a longer name before the shorter one it begins with.
const char *const userdataShortForms[] = {"ut", "ud", "ua", "ue", "ucnode", "uc", "us", "ui", "uo", "unode", "un"};

} // namespace

QString FhPanoramaNode::expandFilename(const QString &input, bool expandUserPlaceholders) const
{
    if (input.isEmpty())
        return QString();
    QString name = input;
    if (expandUserPlaceholders)
        name = expandPlaceholders(name);
    return m_project ? m_project->expandFilename(name, expandUserPlaceholders) : name;
}

QString FhPanoramaNode::expandVariables(const QString &input) const
{
    QString text = expandIncludeDirectives(input);
    if (text.contains(Dollar)) {
        text = expandNodePlaceholders(text);
        if (m_project)
            text = m_project->expandVariables(text);
    }
    return text;
}

QString FhPanoramaNode::expandPlaceholders(const QString &input) const
{
    if (!input.contains(Dollar))
        return input;
    const QString text = expandNodePlaceholders(input);
    return m_project ? m_project->expandPlaceholders(text) : text;
}

QString FhPanoramaNode::expandIncludeDirectives(const QString &input) const
{
    static const QRegularExpression directive(QStringLiteral("<!-- @(.*?) -->"));
    QString text = input;
    // Titles and descriptions of every hotspot pass here; few hold a directive.
    qsizetype from = text.contains(QLatin1String("<!-- @")) ? 0 : text.size();
    while (from < text.size()) {
        const QRegularExpressionMatch match = directive.match(text, from);
        if (!match.hasMatch())
            break;
        const QString path = expandFilename(match.captured(1).trimmed(), true);
        QString content;
        if (FhProject::readInclude(path, m_project, &content)) {
            text.replace(match.capturedStart(0), match.capturedLength(0), content);
            // The inserted content is left to the project's pass.
            from = match.capturedStart(0) + content.size();
        } else {
            from = match.capturedEnd(0);
        }
    }
    return m_project ? m_project->userTextToHtml(text) : FhProject::userdataToHtml(text, nullptr);
}

QString FhPanoramaNode::expandNodePlaceholders(const QString &input) const
{
    if (!input.contains(Dollar))
        return input;
    QString text = input;

    for (int round = 0; round < FhProject::MaxVariableRounds; ++round) {
        const qsizetype start = text.indexOf(QLatin1String("$("));
        if (start < 0)
            break;
        const qsizetype end = text.indexOf(QLatin1Char(')'), start);
        if (end < 0) {
            text.remove(start, 2);
            continue;
        }
        const QString name = text.mid(start + 2, end - start - 2);
        text.replace(start, end - start + 1, placeholderValue(name));
    }

    const bool hasView = config() != nullptr;
    if (text.contains(QLatin1String("$i"))) {
        const QString name = hasView ? inputFilename(false) : QString();
        text.replace(QLatin1String("$i"), name.isEmpty() ? QString() : QFileInfo(name).absolutePath());
    }
    if (text.contains(QLatin1String("$t")))
        text.replace(QLatin1String("$t"), placeholderValue(QStringLiteral("t")));
    if (text.contains(QLatin1String("$n")))
        text.replace(QLatin1String("$n"), placeholderValue(QStringLiteral("n")));
    if (text.contains(QLatin1String("$y")))
        text.replace(QLatin1String("$y"), placeholderValue(QStringLiteral("y")));

    if (hasView) {
        auto replaceShortForm = [this, &text](const char *name) {
            const QString key = QLatin1Char('$') + QLatin1String(name);
            if (text.contains(key))
                text.replace(key, placeholderValue(QLatin1String(name)));
        };
        if (text.contains(QLatin1String("$u"))) {
            for (const char *name : userdataShortForms)
                replaceShortForm(name);
        }
        if (text.contains(QLatin1String("$l"))) {
            replaceShortForm("lat");
            replaceShortForm("lng");
        }
        replaceShortForm("alt");
    }
    return text;
}

QString FhPanoramaNode::placeholderValue(const QString &name) const
{
    if (name == QLatin1String("in"))
        return QFileInfo(inputFilename(false)).fileName();
    if (name == QLatin1String("ib"))
        return QFileInfo(inputFilename(false)).baseName();
    if (name == QLatin1String("id"))
        return QFileInfo(inputFilename(false)).dir().dirName();
    if (name == QLatin1String("if"))
        return inputFilename(false);
    if (name == QLatin1String("i"))
        return inputFolder(false);
    if (name == QLatin1String("t"))
        return m_inputFileTime.isValid() ? QLocale::system().toString(m_inputFileTime, QLocale::ShortFormat) : QString();
    if (name == QLatin1String("n"))
        return exportBaseName();
    if (name == QLatin1String("y"))
        return nodeId();
    if (name == QLatin1String("yi") || name == QLatin1String("yI")) {
        const int index = m_project ? m_project->indexOfNode(this) : -1;
        return QString::number(name == QLatin1String("yi") ? index : index + 1);
    }
    if (config()) {
        for (const NamedField &field : userdataNames) {
            if (name == QLatin1String(field.name))
                return userdataValue(field.code, false);
        }
    }
    return m_project ? m_project->variableValue(name) : QString();
}

void FhPanoramaNode::expandUserdata()
{
    HlvConfigPanorama *view = config();
    if (!view)
        return;
    HlvConfigPanoramaUserdata *u = view->userdata();
    u->setTitle(expandVariables(u->title()));
    u->setDescription(expandVariables(u->description()));
    u->setAuthor(expandVariables(u->author()));
    u->setDateTime(expandVariables(u->dateTime()));
    u->setCopyright(expandVariables(u->copyright()));
    u->setSource(expandVariables(u->source()));
    u->setInformation(expandVariables(u->information()));
    u->setComment(expandVariables(u->comment()));
}
