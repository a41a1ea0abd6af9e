/*
 * Turns template files into scripts, runs them and finds or installs the files themselves. Parsing
 * splits a template into a form script and an output script, and page text becomes write calls in
 * the latter, so running that script produces the page in order. The form runner yields the form,
 * whose values the caller can merge with the writer's variables and hand to the output runner.
 * Each run has its own engine, which is gone before the form or document reaches the caller. Line
 * origins recorded while parsing let a script error be traced back to the template.
 */
#include "htmltemplate.h"
#include "fhasker.h"
#include "fhexception.h"
#include "fhfolderoptions.h"
#include "fhinputfile.h"
#include "fhproject.h"
#include "fhsystem.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "htmltemplatedocument.h"
#include "htmltemplateform.h"
#include "htmltemplatenames.h"
#include "htmltemplatescript.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <memory>

// Outside any namespace, as the resource system wants it.
static void initBuiltinTemplateResources()
{
    // Resources linked in from a static library are not registered by themselves; this call makes
    // sure they are.
    Q_INIT_RESOURCE(halvora_output);
}

namespace {
enum class BlockKind { None, Form, Output };

// Four characters long; the letter after it, at offset 4, tells the kind of block, and the code
// starts at offset 5. The parser counts on these lengths.
const QString blockOpener = QStringLiteral("<?fh");
const QString blockCloser = QStringLiteral("?>");

// Page text such as say "hi" becomes document.write("say \"hi\"");. Both values go in through one
// arg() call, so a "%1" or "%2" in the page text is not taken for a placeholder.
QString writeStatement(const QString &function, const QString &piece)
{
    return QStringLiteral("document.%1(\"%2\");").arg(function, escapeTemplateText(piece));
}

} // namespace

// Only the first dot counts: "skin.min.js" gives "skin_vr.min.js".
QString htmlVrSkinFileName(const QString &skinName)
{
    const qsizetype dot = skinName.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return skinName + QStringLiteral("_vr");
    return skinName.left(dot) + QStringLiteral("_vr") + skinName.mid(dot);
}

// Scans line by line, with open and kind kept across line ends so that a block may span lines. The
// line a<?fhs x(); ?>b yields three script lines: a write of "a", the code x(); and a writeln of
// "b", each with the same template line as its origin. A block still open at the end of the text
// simply ends there.
void parseHtmlTemplate(HtmlTemplate &record, const QString &text)
{
    QStringList outputLines;
    QList<int> outputOrigins;
    QStringList formLines;
    bool open = false;
    BlockKind kind = BlockKind::None;

    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString &line = lines.at(n);
        // Each script line remembers the template line it came from.
        const auto addOutput = [&](const QString &scriptLine) {
            outputLines.append(scriptLine);
            // Both lists must grow together, as the output runner uses a script line's number to
            // find its origin. A piece holds no newline, so one entry is exactly one line of the
            // joined script.
            outputOrigins.append(int(n) + 1);
        };
        qsizetype p = 0;
        while (true) {
            if (open) {
                const qsizetype close = line.indexOf(blockCloser, p);
                const qsizetype end = close < 0 ? line.size() : close;
                if (end > p) {
                    const QString piece = line.mid(p, end - p);
                    // Code of a block of unknown kind is dropped, while its closer is still looked
                    // for.
                    if (kind == BlockKind::Form)
                        formLines.append(piece);
                    else if (kind == BlockKind::Output)
                        addOutput(piece);
                }
                if (close < 0)
                    break;
                open = false;
                p = close + 2;
                continue;
            }
            const qsizetype r = line.indexOf(blockOpener, p);
            if (r < 0) {
                // writeln is used only for text that reaches the end of the line. A blank line, or
                // one that ends with a block, adds no statement here and so no line break to the
                // page.
                if (p < line.size())
                    addOutput(writeStatement(QStringLiteral("writeln"), line.mid(p)));
                break;
            }
            if (r > p)
                addOutput(writeStatement(QStringLiteral("write"), line.mid(p, r - p)));
            // When the opener ends the line there is no letter, and the null character makes the
            // block one of unknown kind.
            const QChar letter = r + 4 < line.size() ? line.at(r + 4) : QChar();
            kind = letter == QLatin1Char('f') ? BlockKind::Form
                 : letter == QLatin1Char('s') ? BlockKind::Output
                                              : BlockKind::None;
            open = true;
            // May lie one past the line's length when the opener ends the line. indexOf() then
            // finds nothing and the test of end against p keeps mid() from being called.
            p = r + 5;
        }
    }
    record.outputScript = outputLines.join(QLatin1Char('\n'));
    record.outputScriptLines = outputOrigins;
    record.formScript = formLines.join(QLatin1Char('\n'));
}

QString escapeTemplateText(const QString &piece)
{
    QString out = piece;
    // Backslashes have to go first. Done after the quotes, the backslash just put before a quote
    // would be doubled, and that quote would end the string early. Newlines need no escape, since
    // the parser passes pieces of single lines.
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('"'), QLatin1String("\\\""));
    out.replace(QLatin1Char('\''), QLatin1String("\\'"));
    // Line and paragraph separators end a script line, so a string holding
    // them raw would not parse.
    out.replace(QChar(0x2028), QLatin1String("\\u2028"));
    out.replace(QChar(0x2029), QLatin1String("\\u2029"));
    return out;
}

int loadHtmlTemplate(HtmlTemplate &record, const QString &path)
{
    record.fileName = path;
    if (!FhInputFile::mayOpen(path))
        return 1;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 1;
    QByteArray bytes = file.readAll();
    // The text ends at the first zero byte; whatever follows it is not parsed.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    // Text mode drops carriage returns on every platform.
    bytes.replace('\r', QByteArray());
    parseHtmlTemplate(record, QString::fromUtf8(bytes));
    return 0;
}

HtmlTemplateForm *runTemplateFormScript(const HtmlTemplate &record, QSharedPointer<FhProject> project,
                                        QObject *config, QObject *output, int timeoutMs)
{
    // Held by a unique_ptr because evaluate() may throw; the form is then freed, and only a
    // finished one is released to the caller.
    auto form = std::make_unique<HtmlTemplateForm>();
    form->setProject(project);
    {
        // The inner block destroys the engine before the form is handed out, so no script can
        // reach the form after that.
        HtmlTemplateScript script(timeoutMs);
        script.exposeObject(QString::fromLatin1(HtmlTemplateNames::formGlobal), form.get());
        // Without a config the global is not set at all, so a form script can find that out with
        // typeof.
        if (config)
            script.setGlobal(QString::fromLatin1(HtmlTemplateNames::configGlobal), script.readOnlyCopy(config));
        script.setGlobal(QString::fromLatin1(HtmlTemplateNames::outputGlobal), script.readOnlyCopy(output));
        script.evaluate(record.formScript);
    }
    return form.release();
}

// Sets up the globals first and then runs the script once, since the script may read them from its
// first line. The document collects what the script writes and goes to the caller only when the
// script ran to its end; an exception frees it.
HtmlTemplateDocument *runTemplateOutputScript(const HtmlTemplate &record, const QVariantMap &formValues,
                                              QSharedPointer<FhProject> project, QObject *config,
                                              QObject *output, const QString &outputFilePath, int timeoutMs,
                                              int *failedLine)
{
    using namespace HtmlTemplateNames;
    auto document = std::make_unique<HtmlTemplateDocument>(project, outputFilePath);
    {
        HtmlTemplateScript script(timeoutMs);
        // Waiting for the user in an alert box uses no script time.
        HtmlTemplateScript *scriptPtr = &script;
        // The handler holds a plain pointer to the engine wrapper, which lives shorter than the
        // document. It is therefore taken off again before the inner block ends.
        document->setAlertHandler([scriptPtr](const QString &text) {
            scriptPtr->pauseClock();
            FhAsker::information(alertTitle, text);
            scriptPtr->resumeClock();
        });

        script.exposeObject(QString::fromLatin1(documentGlobal), document.get());
        script.setGlobal(QString::fromLatin1(configGlobal), script.readOnlyCopy(config));
        script.setGlobal(QString::fromLatin1(outputGlobal), script.readOnlyCopy(output));
        script.setGlobal(QString::fromLatin1(formValueGlobal), script.engine().toScriptValue(formValues));

        // The player configuration file as the page refers to it.
        QString configFile = output ? output->property("filename").toString() : QString();
        if (project)
            configFile = project->expandFilename(configFile, true);
        const QString pageFolder = QFileInfo(outputFilePath).absolutePath();
        // The path is made relative to the page's folder, with forward slashes as a page needs
        // them. For a page in /site and the file /site/data/pano.xml the script sees
        // "data/pano.xml", and the base set further down becomes "data".
        const QString outputFile =
            configFile.isEmpty() ? QString() : QDir::fromNativeSeparators(QDir(pageFolder).relativeFilePath(configFile));
        script.setGlobal(QString::fromLatin1(outputFileGlobal), QJSValue(outputFile));

        // A script tests typeof outputskinfile for a skin, and the truth of
        // outputvrskinfile for a VR skin.
        const auto *html = qobject_cast<const HlvConfigPanoramaOutputHtmlCss *>(output);
        const bool hasSkin = html && !html->skinFile().isEmpty();
        // Starts as false and is set as a global in either case, so a script can test it directly.
        // The skin file's global is set only when there is a skin, because a defined one would
        // already pass the typeof test.
        QJSValue vrSkinFile(false);
        if (hasSkin && html->webvr() && html->webvr()->enabled() && !html->vrSkinFile().isEmpty())
            vrSkinFile = QJSValue(htmlVrSkinFileName(html->skinOutFilename()));
        script.setGlobal(QString::fromLatin1(outputVrSkinFileGlobal), vrSkinFile);
        if (hasSkin)
            script.setGlobal(QString::fromLatin1(outputSkinFileGlobal), QJSValue(html->skinOutFilename()));
        const QString outputBase = QFileInfo(outputFile).path();
        // A file beside the page has "." as its base, and so has an empty file name, which lets a
        // script put the base before a slash without a test.
        script.setGlobal(QString::fromLatin1(outputBaseGlobal),
                         QJSValue(outputBase.isEmpty() ? QStringLiteral(".") : outputBase));

        try {
            script.evaluate(record.outputScript);
        } catch (const FhException &) {
            if (failedLine) {
                const int at = script.errorLine();
                *failedLine = at >= 1 && at <= record.outputScriptLines.size() ? record.outputScriptLines.at(at - 1) : 0;
            }
            throw;
        }
        document->setAlertHandler({});
    }
    return document.release();
}

// Looks in three places in turn: a folder chosen for sub itself, the configured template folder,
// then the application's data folder. Only the last is created when missing. When the configured
// folder lacks sub, the result is that folder itself, so a caller cannot take it for granted that
// the path ends in sub.
QDir htmlTemplateDir(const QString &sub)
{
    using namespace HtmlTemplateNames;
    // A sub folder may be found elsewhere (the program's own libraries
    // beside its own templates).
    if (const QString chosen = sub.isEmpty() ? QString() : FhFolderOptions::current().folder(templateDirKey() + QLatin1Char('/') + sub);
        !chosen.isEmpty())
        return QDir(chosen);
    const QString configured = FhFolderOptions::current().folder(templateDirKey());
    if (!configured.isEmpty()) {
        QDir dir(configured);
        // A configured folder is the user's: enter sub only when it is there.
        if (!sub.isEmpty() && dir.exists(sub))
            dir.cd(sub);
        return dir;
    }
    QDir dir = appDataFolder();
    QStringList levels{companyFolder, productFolder, templatesFolder};
    if (!sub.isEmpty())
        levels.append(sub);
    // mkpath, so a data folder that is not there yet is made as well.
    for (const QString &level : std::as_const(levels)) {
        if (!dir.exists(level))
            dir.mkpath(level);
        // Each level has to exist before it is entered, as a failed cd() would leave dir one level
        // too high for the next.
        dir.cd(level);
    }
    return dir;
}

// The fallback is returned without a test that it exists, so the caller still has to handle a file
// that will not open. An empty name leads to the folder itself, which is no file, and so ends at
// the fallback too.
QString htmlTemplateFile(const QDir &folder, const QString &name, bool package,
                         const std::function<QString(const QString &)> &expand)
{
    using namespace HtmlTemplateNames;
    QString path;
    // An expanded name is taken as the whole path and is not joined to folder, unlike a plain
    // relative name.
    if (name.contains(QLatin1Char('$')))
        path = expand ? expand(name) : name;
    else
        path = QDir::isAbsolutePath(name) ? name : folder.filePath(name);

    if (package) {
        // For a package, "tour.fht" becomes "tour_fhpkg.fht". The plain page template is not tried
        // when that is missing, as it would build a page and not a package.
        path.replace(templateSuffix, packageTemplateSuffix);
        if (!QFileInfo(path).isFile())
            path = folder.filePath(packageTemplate);
    } else if (!QFileInfo(path).isFile()) {
        path = folder.filePath(pageTemplate);
    }
    return path;
}

// insert() replaces the value of a key that is there: variables a=1, b=2 with stored b=3, c=4 give
// a=1, b=3, c=4. The map comes by value, so the caller's own stays as it was.
QVariantMap mergeHtmlTemplateValues(QVariantMap variables, const QVariantMap &storedValues)
{
    for (auto it = storedValues.constBegin(); it != storedValues.constEnd(); ++it)
        variables.insert(it.key(), it.value());
    return variables;
}

QStringList builtinHtmlTemplates()
{
    // Registered before the names are given out, so a caller can open or copy the files at once;
    // installBuiltinHtmlTemplates() relies on that.
    initBuiltinTemplateResources();
    return {HtmlTemplateNames::pageTemplate, HtmlTemplateNames::packageTemplate};
}

bool installBuiltinHtmlTemplates(const QDir &root, QStringList *errors)
{
    using namespace HtmlTemplateNames;
    bool ok = true;
    auto fail = [&](const QString &text) {
        ok = false;
        if (errors)
            errors->append(text);
    };
    // The script libraries that outputs copy live in "3rdparty"; the folder
    // is made here so the layout is complete even before they are installed.
    const QString folder = root.filePath(html5Folder);
    // Without its folders nothing can be copied, so a failure here ends the installation at once.
    for (const QString &path : {folder, root.filePath(libraryFolder)}) {
        if (!QDir().mkpath(path)) {
            fail(QCoreApplication::translate("HtmlTemplate", "Cannot create the template folder '%1'").arg(path));
            return false;
        }
    }
    for (const QString &name : builtinHtmlTemplates()) {
        const QString source = builtinFolder + QLatin1Char('/') + name;
        const QString target = folder + QLatin1Char('/') + name;
        // QFile::copy() does not overwrite, so an older copy has to go first. The result is not
        // looked at: a missing file is normal, and one that would not go makes the copy below fail
        // and be reported.
        QFile::remove(target);
        if (!QFile::copy(source, target)) {
            fail(QCoreApplication::translate("HtmlTemplate", "Cannot copy file '%1' to '%2'").arg(source, target));
            // One template that fails does not keep the next from being installed; ok stays false
            // and the reason is in errors.
            continue;
        }
        // Copies of resources are read-only; users edit their templates.
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    }
    return ok;
}
