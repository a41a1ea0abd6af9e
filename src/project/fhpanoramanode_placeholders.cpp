// Placeholders of a node: "$(name)" long forms, the short forms ($i, $t, $n,
// $y, $u.., $lat, $lng, $alt) and include directives. Names the node does not
// know go on to the project.

#include "fhpanoramanode.h"

#include "fhplaceholderbudget.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvpanoramaproject.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace {

// Long and short forms both begin with this character, so a text without it can skip the
// placeholder passes.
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

// The node's placeholders go first, so for a name known to both, the node's value wins over the
// project's. Without a project the name comes back after the node's pass alone, and unchanged when
// user placeholders are not wanted.
QString FhPanoramaNode::expandFilename(const QString &input, bool expandUserPlaceholders) const
{
    if (input.isEmpty())
        return QString();
    QString name = input;
    if (expandUserPlaceholders)
        name = expandPlaceholders(name);
    return m_project ? m_project->expandFilename(name, expandUserPlaceholders) : name;
}

// Includes come first so that placeholders inside an included file are expanded too, and the node
// comes before the project so that its values win. The test for "$" is made on the text after
// inclusion, since the input itself may hold none.
QString FhPanoramaNode::expandVariables(const QString &input) const
{
    FhPlaceholderBudget::Scope scope(m_project, this, "node variables", input);
    QString text = expandIncludeDirectives(input);
    if (text.contains(Dollar)) {
        text = expandNodePlaceholders(text);
        if (m_project)
            text = m_project->expandVariables(text);
    }
    return scope.result(input, text, [this, &input] { return describeText(input); });
}

QString FhPanoramaNode::expandPlaceholders(const QString &input) const
{
    // This early return also avoids opening a budget scope for plain names.
    if (!input.contains(Dollar))
        return input;
    FhPlaceholderBudget::Scope scope(m_project, this, "node placeholders", input);
    QString text = expandNodePlaceholders(input);
    if (m_project)
        text = m_project->expandPlaceholders(text);
    return scope.result(input, text, [this, &input] { return describeText(input); });
}

QString FhPanoramaNode::userdataFieldName(int code)
{
    // An unknown code yields the neutral word "text" rather than an empty string, so a message
    // built from it stays readable.
    const char *name = "text";
    switch (code) {
    case FieldTitle: name = "title"; break;
    case FieldDescription: name = "description"; break;
    case FieldAuthor: name = "author"; break;
    case FieldDateTime: name = "date and time"; break;
    case FieldCopyright: name = "copyright"; break;
    case FieldSource: name = "source"; break;
    case FieldInformation: name = "information"; break;
    case FieldComment: name = "comment"; break;
    case FieldLatitude: name = "latitude"; break;
    case FieldLongitude: name = "longitude"; break;
    case FieldAltitude: name = "altitude"; break;
    case FieldCustomNodeId: name = "custom node id"; break;
    case FieldTags: name = "tags"; break;
    default: break;
    }
    return QCoreApplication::translate("FhPlaceholderBudget", name);
}

QString FhPanoramaNode::describeText(const QString &text) const
{
    // Fields are compared as stored, so a match needs the unexpanded text. The order matters when
    // two fields are alike: if title and description are equal, the title is named.
    static constexpr int fields[] = {FieldTitle, FieldDescription, FieldAuthor, FieldDateTime, FieldCopyright,
                                     FieldSource, FieldInformation, FieldComment, FieldCustomNodeId, FieldTags};
    // For the master node this stays null, so the call to the master's describeText further down
    // goes one level deep and ends there.
    const FhPanoramaNodeSPtr master = m_project && !isMaster() ? m_project->masterNode() : FhPanoramaNodeSPtr();
    for (const int code : fields) {
        // An empty text would match the first empty field, so it goes straight to the general
        // wording.
        if (text.isEmpty())
            break;
        if (userdataField(code) == text)
            return isMaster() ? QCoreApplication::translate("FhPlaceholderBudget", "the %1 of the master node")
                                    .arg(userdataFieldName(code))
                              : QCoreApplication::translate("FhPlaceholderBudget", "the %1 of node '%2'")
                                    .arg(userdataFieldName(code), nodeId());
        // The master's field is considered only where the node's own is empty, which is when the
        // node falls back on it.
        if (master && userdataField(code).isEmpty() && master->userdataField(code) == text)
            return master->describeText(text);
    }
    const QString beginning = FhPlaceholderBudget::beginningOf(text);
    return isMaster() ? QCoreApplication::translate("FhPlaceholderBudget", "a text of the master node beginning '%1'")
                            .arg(beginning)
                      : QCoreApplication::translate("FhPlaceholderBudget", "a text of node '%1' beginning '%2'")
                            .arg(nodeId(), beginning);
}

QString FhPanoramaNode::expandIncludeDirectives(const QString &input) const
{
    // The shortest match keeps two directives on one line apart. The dot does not match a line
    // break, so a directive must stand on a single line.
    static const QRegularExpression directive(QStringLiteral("<!-- @(.*?) -->"));
    QString text = input;
    // Titles and descriptions of every hotspot pass here; few hold a directive.
    qsizetype from = text.contains(QLatin1String("<!-- @")) ? 0 : text.size();
    while (from < text.size()) {
        const QRegularExpressionMatch match = directive.match(text, from);
        if (!match.hasMatch())
            break;
        // The path may itself hold placeholders. Trimming allows a space after the "@".
        const QString path = expandFilename(match.captured(1).trimmed(), true);
        QString content;
        if (FhProject::readInclude(path, m_project, &content)) {
            // The search resumes behind the inserted text: with a directive at 10 and 300
            // characters of content it goes on at 310. Directives inside the content are therefore
            // not followed here, and a file that includes itself cannot loop.
            text.replace(match.capturedStart(0), match.capturedLength(0), content);
            // The inserted content is left to the project's pass.
            from = match.capturedStart(0) + content.size();
        } else {
            // A directive whose file cannot be read stays in the text. Stepping past it is needed,
            // or the same match would be found forever.
            from = match.capturedEnd(0);
        }
    }
    // The conversion to HTML runs even when no directive was found, and after the inclusion, so
    // included text is converted as well.
    return m_project ? m_project->userTextToHtml(text) : FhProject::userdataToHtml(text, nullptr);
}

QString FhPanoramaNode::expandNodePlaceholders(const QString &input) const
{
    if (!input.contains(Dollar))
        return input;
    FhPlaceholderBudget::Scope scope(m_project, this, "node own placeholders", input);
    QString text = input;
    // A false return means a replacement was refused and only stops the remaining steps early. The
    // text to hand back is settled by scope.result.
    const auto expanded = [&] {
        // Long forms go first, so short forms that arrive inside their values are still caught by
        // the steps below. The number of rounds is capped because a value may name further
        // placeholders.
        if (!FhPlaceholderBudget::replaceLongForms(text, FhProject::MaxVariableRounds,
                                                   [this](const QString &name) { return placeholderValue(name); }))
            return false;
        const bool hasView = config() != nullptr;
        const auto put = [&text](const QString &key, const QString &value) {
            return FhPlaceholderBudget::replaceAll(text, QStringView(key), value);
        };
        const auto putForm = [&](const char *name) {
            const QString key = Dollar + QLatin1String(name);
            // The value is worked out only when the key occurs in the text, which spares needless
            // look-ups.
            return !text.contains(key) || put(key, placeholderValue(QLatin1String(name)));
        };
        // Since "$i" is replaced here, names that begin with i, such as "in" or "ib", are reached
        // through the long form, as in "$(in)".
        if (text.contains(QLatin1String("$i"))) {
            const QString name = hasView ? inputFilename(false) : QString();
            if (!put(QStringLiteral("$i"), name.isEmpty() ? QString() : QFileInfo(name).absolutePath()))
                return false;
        }
        // These run once and before the user data forms, so a "$n" brought in by the value of
        // "$ut" is not expanded again in this pass.
        if (!putForm("t") || !putForm("n") || !putForm("y"))
            return false;
        // Without a view the user data forms are left standing in the text for the project's pass.
        if (!hasView)
            return true;
        if (text.contains(QLatin1String("$u"))) {
            for (const char *name : userdataShortForms) {
                if (!putForm(name))
                    return false;
            }
        }
        if (text.contains(QLatin1String("$l")) && (!putForm("lat") || !putForm("lng")))
            return false;
        return putForm("alt");
    };
    expanded();
    return scope.result(input, text, [this, &input] { return describeText(input); });
}

// For the input /tour/harbour/pano.left.jpg, "in" gives pano.left.jpg, "ib" gives pano (cut at the
// first dot), "id" gives harbour and "if" the whole name. User placeholders in the input name are
// left unexpanded.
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
    // The time is empty until an input file time has been set, and its form follows the system's
    // locale.
    if (name == QLatin1String("t"))
        return m_inputFileTime.isValid() ? QLocale::system().toString(m_inputFileTime, QLocale::ShortFormat) : QString();
    if (name == QLatin1String("n"))
        return exportBaseName();
    if (name == QLatin1String("y"))
        return nodeId();
    // "yi" counts from 0 and "yI" from 1, so the third node gives 2 and 3. Without a project they
    // give -1 and 0.
    if (name == QLatin1String("yi") || name == QLatin1String("yI")) {
        const int index = m_project ? m_project->indexOfNode(this) : -1;
        return QString::number(name == QLatin1String("yi") ? index : index + 1);
    }
    if (config()) {
        // A name found here ends the search even if its value is empty; the project is not asked.
        // The value is taken unexpanded, leaving nested placeholders to the caller's limited
        // rounds.
        for (const NamedField &field : userdataNames) {
            if (name == QLatin1String(field.name))
                return userdataValue(field.code, false);
        }
    }
    return m_project ? m_project->variableValue(name) : QString();
}

void FhPanoramaNode::expandUserdata()
{
    // The results overwrite the texts in the view, so the placeholders are gone from it
    // afterwards. The title goes first, so a description holding "$ut" receives the finished
    // title, while a title holding "$ud" receives the description as it was.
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
