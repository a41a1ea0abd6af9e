#pragma once
// An HTML output template (".fht"): literal page text mixed with form blocks
// ("<?fhf ... ?>") and output blocks ("<?fhs ... ?>"). The parser turns it
// into two scripts; the runners execute them in a fresh script engine each
// time, with only the program's own objects in reach. The caller owns the
// form or document a runner returns.

#include <QDir>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class FhProject;
class HtmlTemplateDocument;
class HtmlTemplateForm;

struct HtmlTemplate
{
    // The literal text as write statements plus the output blocks, one piece a line.
    QString outputScript;
    // For each line of outputScript, the template's line (from 1) it came from.
    QList<int> outputScriptLines;
    // The code of the form blocks, one piece a line.
    QString formScript;
    // Set by the loader even when the file cannot be read.
    QString fileName;
    // Why the loader could not read it (a special file, too large); empty when it could.
    QString readError;
};

// 0 on success, 1 when the file cannot be opened (the scripts stay as they were).
int loadHtmlTemplate(HtmlTemplate &record, const QString &path);
void parseHtmlTemplate(HtmlTemplate &record, const QString &text);
// A literal piece as the body of a double-quoted script string.
QString escapeTemplateText(const QString &piece);

// Run time a script may use before it is stopped; time spent in an alert
// box does not count. Zero or less: no limit.
inline constexpr int HtmlTemplateDefaultTimeoutMs = 60000;

// Both runners throw FhException with the report text when the script ends
// with an uncaught error or runs out of time. config may be null. Before the
// output runner throws, failedLine (when given) gets the template's line the
// script stopped at, 0 when that is not known.
HtmlTemplateForm *runTemplateFormScript(const HtmlTemplate &record, QSharedPointer<FhProject> project,
                                        QObject *config, QObject *output,
                                        int timeoutMs = HtmlTemplateDefaultTimeoutMs);
HtmlTemplateDocument *runTemplateOutputScript(const HtmlTemplate &record, const QVariantMap &formValues,
                                              QSharedPointer<FhProject> project, QObject *config,
                                              QObject *output, const QString &outputFilePath,
                                              int timeoutMs = HtmlTemplateDefaultTimeoutMs,
                                              int *failedLine = nullptr);

// The VR skin script beside the skin script: "_vr" before the first dot
// ("skin.js" gives "skin_vr.js"), at the end of a name without one. The
// HTML5 writer names the file it writes the same way.
QString htmlVrSkinFileName(const QString &skinOutFilename);

// The folder of HTML templates, or its subfolder sub (see the .cpp for the rules).
QDir htmlTemplateDir(const QString &sub);

// The template file a generation uses: name is a file of folder (absolute
// names stay), or, when it holds "$", expand(name). A page falls back to
// "normal.fht" of folder; a package first tries the name with every ".fht"
// turned into "_fhpkg.fht", then "fhpkg.fht" of folder. An empty expand
// leaves the name as it is.
QString htmlTemplateFile(const QDir &folder, const QString &name, bool package,
                         const std::function<QString(const QString &)> &expand = {});

// The variables a generation's script sees: the writer's variables with the
// stored form values over them.
QVariantMap mergeHtmlTemplateValues(QVariantMap variables, const QVariantMap &storedValues);

// The built-in templates ("normal.fht", "fhpkg.fht") among the resources.
QStringList builtinHtmlTemplates();
// Copies the built-in templates into the "html5" folder of root, replacing
// older copies, and makes its "3rdparty" folder. False when a copy fails;
// errors gets the reasons.
bool installBuiltinHtmlTemplates(const QDir &root, QStringList *errors = nullptr);
