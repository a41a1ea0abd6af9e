/*
 * Turns a project's user texts into HTML, fills in placeholders and include directives, converts
 * file names between stored and absolute form, and tells by a hash whether the document changed.
 * User text goes through Markdown first, then includes, then placeholders. During an export run,
 * which startIncludeRun opens and takeIncludeReport closes, all threads share one set of included
 * texts and budgets. That state is guarded by m_includeMutex, and threads waiting for a text or
 * for the large text slot sleep on m_placeholderTextLeft.
 */
#include "fhproject.h"

#include "fhinputfile.h"
#include "fhplaceholderbudget.h"
#include "fhstoredname.h"
#include "fhsystem.h"
#include "fhxmlwriting.h"
#include "hlvpanoramaprojectfile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QLocale>
#include <QRegularExpression>

#include <cmark.h>

#include <utility>

namespace {

// cmark's smart punctuation (CMARK_OPT_SMART).
constexpr int MarkdownOptions = 1024;

const QLatin1Char Slash('/');

QString withTrailingSlash(QString path)
{
    if (!path.isEmpty() && !path.endsWith(Slash))
        path += Slash;
    return path;
}

const QRegularExpression &includePattern()
{
    // The lazy group ends at the first " -->", so two directives on one line are two matches.
    static const QRegularExpression re(QStringLiteral("<!-- @(.*?) -->"));
    return re;
}

} // namespace

FhProject::FhProject() = default;

FhProject::~FhProject() = default;

void FhProject::setBasePath(const QString &path)
{
    QString p = withTrailingSlash(path);
    const QString projectFile = fileName();
    if (!projectFile.isEmpty()) {
        const QFileInfo info(projectFile);
        // The file name is appended so that the folder can be cut off again below. For a project
        // file /a/b/x and the path /a/b/img this gives "img/x" and stores "img"; the project's own
        // folder gives "." and is stored as empty. A folder two or more levels up keeps the path
        // as given.
        const QString rel = info.dir().relativeFilePath(p + info.fileName());
        if (!rel.startsWith(QLatin1String("../.."))) {
            p = QFileInfo(rel).path();
            if (p == QLatin1String("."))
                p.clear();
        }
    }
    m_basePath = p;
}

QString FhProject::basePath(bool absolute)
{
    if (!absolute)
        return m_basePath;
    const QString stored = withTrailingSlash(m_basePath);
    const QString projectFile = fileName();
    // An empty stored path counts as relative, so a project file /a/b/x then gives "/a/b/".
    if (QDir::isRelativePath(stored) && !projectFile.isEmpty())
        return withTrailingSlash(QFileInfo(projectFile).absolutePath()) + stored;
    return stored;
}

int FhProject::open(const QString &, FhProgressSPtr, const QString &)
{
    return 1;
}

int FhProject::save(const QString &, FhProgressSPtr)
{
    return 1;
}

// The scope is opened before the conversion, so placeholders in include paths are charged to this
// text too. The scope inside expandPlaceholders is then a nested one, and a refusal is answered
// here, with the input unconverted.
QString FhProject::expandVariables(const QString &input)
{
    if (input.isEmpty())
        return input;
    FhPlaceholderBudget::Scope scope(this, this, "base variables", input);
    // The base pass, whatever a subclass adds to its own placeholders: the
    // subclass expands those before the text becomes HTML.
    return scope.result(input, FhProject::expandPlaceholders(userTextToHtml(input)),
                        [&input] { return FhPlaceholderBudget::textBeginning(input); });
}

QString FhProject::expandPlaceholders(const QString &input)
{
    if (input.isEmpty())
        return input;
    FhPlaceholderBudget::Scope scope(this, this, "base placeholders", input);
    QString text = input;
    const auto expanded = [&] {
        // The long forms go first, so a short form inside one of their values is still replaced
        // below. The lambda stops at the first refusal.
        if (!FhPlaceholderBudget::replaceLongForms(text, MaxVariableRounds,
                                                   [this](const QString &name) { return variableValue(name); }))
            return false;
        QString base = basePath(true);
        const QString baseName = projectBaseName(false);
        if (!baseName.isEmpty()) {
            base = withTrailingSlash(base);
            if (!FhPlaceholderBudget::replaceAll(text, QLatin1String("$n"), baseName)
                || !FhPlaceholderBudget::replaceAll(text, QLatin1String("$p"), baseName)
                || !FhPlaceholderBudget::replaceAll(text, QLatin1String(HlvProjectFile::projectFolderMark), base)
                || !FhPlaceholderBudget::replaceAll(text, QLatin1String("$d"), base)
                || !FhPlaceholderBudget::replaceAll(text, QLatin1String("$f"), base + baseName))
                return false;
        }
        // The time stamp is formatted only for a text that holds "$t".
        return !text.contains(QLatin1String("$t"))
            || FhPlaceholderBudget::replaceAll(text, QLatin1String("$t"), timeStampText());
    };
    // The return value is not needed: the refusal is recorded in the thread's outermost scope,
    // whose result() gives the input back in place of the half-expanded text.
    expanded();
    return scope.result(input, text, [&input] { return FhPlaceholderBudget::textBeginning(input); });
}

QString FhProject::userTextToHtml(const QString &text)
{
    if (text.isEmpty())
        return text;
    // "$(*title)" becomes "$(;title)" before the Markdown step, where "*" marks emphasis and could
    // be taken out of the placeholder.
    static const QRegularExpression starVariable(QStringLiteral("\\$\\(\\*(\\S+)\\)"));
    QString rewritten = text;
    rewritten.replace(starVariable, QStringLiteral("$(;\\1)"));
    return userdataToHtml(rewritten, this);
}

QString FhProject::variableValue(const QString &name)
{
    QString base = basePath(true);
    const QString baseName = projectBaseName(false);
    if (!baseName.isEmpty()) {
        if (name == QLatin1String("n") || name == QLatin1String("p"))
            return baseName;
        base = withTrailingSlash(base);
        if (name == QLatin1String("d"))
            return base;
        if (name == QLatin1String("f"))
            return base + baseName;
    }
    if (name == QLatin1String("t"))
        return timeStampText();
    // An unknown name gives an empty value, so its long form disappears from the text.
    return QString();
}

// The flag does two things: it expands placeholders, and it has the base path made absolute. Empty
// input, or a text that expands to nothing, gives a null string.
QString FhProject::expandFilename(const QString &input, bool expand)
{
    if (input.isEmpty())
        return QString();
    // A name stored with '\' between its folders reads as one with '/'.
    QString text = FhStoredName::read(input);
    if (expand) {
        text = expandPlaceholders(text);
        if (text.isEmpty())
            return QString();
    }
    // Tested after the expansion, since a placeholder can bring in the scheme. Such an address is
    // returned without a base path.
    if (!text.contains(QLatin1String("://")))
        text = absoluteFilename(text, expand);
    return text;
}

QString FhProject::projectBaseName(bool)
{
    return QString();
}

// Absolute names, and any name while there is no base path, come back as read. With the base
// /a/b/, "img/p.jpg" becomes /a/b/img/p.jpg.
QString FhProject::absoluteFilename(const QString &stored, bool absoluteBase)
{
    const QString text = FhStoredName::read(stored);
    if (text.isEmpty() || QDir::isAbsolutePath(text))
        return text;
    const QString base = basePath(absoluteBase);
    if (base.isEmpty())
        return text;
    return QFileInfo(withTrailingSlash(QDir(base).absolutePath()) + text).absoluteFilePath();
}

QString FhProject::relativeFilename(const QString &text)
{
    const QString base = basePath(true);
    const QString rel = QDir(base).relativeFilePath(text);
    // At most one level up is stored as relative: for the base /a/b, /a/c/x.jpg becomes
    // "../c/x.jpg", while /d/x.jpg would need "../../d/x.jpg" and stays absolute. A base starting
    // with ":" is a Qt resource path and is never used for this.
    if (!base.isEmpty() && !base.startsWith(QLatin1Char(':')) && base != QLatin1String(".")
        && QDir::isAbsolutePath(base) && !rel.startsWith(QLatin1String("../..")))
        return rel;
    return text;
}

namespace {
// A device that hashes what is written to it.
class HashingDevice : public QIODevice
{
public:
    HashingDevice()
        : m_hash(QCryptographicHash::Blake2b_256)
    {
        // Opened here because QIODevice refuses writes to a device that is not open.
        open(QIODevice::WriteOnly);
    }
    QByteArray result() const { return m_hash.result(); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        m_hash.addData(QByteArrayView(data, size));
        // Reporting the full size tells the writer that everything was taken; the bytes themselves
        // are not kept.
        return size;
    }

private:
    QCryptographicHash m_hash;
};
} // namespace

QByteArray FhProject::snapshotOf(const QDomDocument &document)
{
    // The text as the project file has it, hashed as it is written: no text
    // of the whole document beside it (a large tour's is twice its file).
    // Only ever compared with another snapshot of this build: BLAKE2b hashes
    // the text of a large tour five times as fast as SHA-256 did.
    HashingDevice hashing;
    FhXmlWriting::write(&hashing, document, 2);
    return hashing.result();
}

void FhProject::markUnmodified()
{
    m_snapshot = snapshotOf(m_document);
}

bool FhProject::isModified()
{
    // Before the first markUnmodified() there is no snapshot, and the project counts as
    // unmodified. Otherwise each call writes out and hashes the whole document, so its cost grows
    // with the project.
    return !m_snapshot.isEmpty() && m_snapshot != snapshotOf(m_document);
}

bool FhProject::isEmpty()
{
    return true;
}

QImage FhProject::previewImage(int width, int height, FhProgressSPtr)
{
    // Filled: unset pixels would differ from run to run.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::black);
    return image;
}

QString FhProject::fileName() const
{
    return m_fileName;
}

void FhProject::setFileName(const QString &name)
{
    m_fileName = name;
}

QString FhProject::timeStampText() const
{
    if (!m_timeStamp.isValid())
        return QString();
    // The format is the system locale's, so the same time can read differently on another machine.
    return QLocale::system().toString(m_timeStamp, QLocale::ShortFormat);
}

QString FhProject::userdataToHtml(const QString &input, FhProject *project)
{
    if (input.isEmpty())
        return input;
    QString text = input;

    if (text.startsWith(QLatin1String("<!-- /"))) {
        // A leading "<!-- /" comment is a marker and is cut off: "<!-- /md -->Hi" leaves "Hi",
        // which is then converted as Markdown. Without a closing "-->" only the "<!" goes, so the
        // rest is no longer an HTML comment that would swallow the text.
        const qsizetype close = text.indexOf(QLatin1String("-->"));
        const bool markdown = text.startsWith(QLatin1String("<!-- /mv")) || text.startsWith(QLatin1String("<!-- /md"));
        if (close < 0) {
            text.remove(0, 2);
        } else {
            text.remove(0, close + 3);
            if (markdown)
                text = QStringLiteral("<div class=\"fhmarkdown\">") + markdownToHtml(text) + QStringLiteral("</div>");
        }
    }

    // Includes are expanded after the Markdown step, so the included text goes in as it stands,
    // not converted.
    QStringList openFiles;
    return expandIncludes(text, project, openFiles);
}

QString FhProject::expandIncludes(const QString &input, FhProject *project, QStringList &openFiles)
{
    // Within an export run the run's budget and texts hold; otherwise this
    // text has a budget of its own.
    if (project) {
        QMutexLocker lock(&project->m_includeMutex);
        if (project->m_includeRunOpen) {
            // Released first because takeInclude locks the same mutex, which is not recursive.
            lock.unlock();
            return expandIncludes(input, project, openFiles, project->m_includeRun);
        }
    }
    IncludeRun own;
    return expandIncludes(input, project, openFiles, own);
}

QString FhProject::includeBudgetText(const QString &path)
{
    return QCoreApplication::translate("FhProject",
                                       "The include '%1' is left out: with it the text included in one export "
                                       "would pass %2 MB")
        .arg(QDir::toNativeSeparators(path))
        .arg(MaxIncludedBytes >> 20);
}

// Gives the text of one include and charges it to the run; false when it cannot be read or would
// pass the budget. The charge is made per insertion, so a file put in twice counts twice although
// it is kept once.
bool FhProject::takeInclude(const QString &path, FhProject *project, IncludeRun &run, QString *content)
{
    // The run's texts are shared by the export's threads.
    QMutex *const mutex = project && &run == &project->m_includeRun ? &project->m_includeMutex : nullptr;
    bool known = false;
    {
        const QMutexLocker lock(mutex);
        known = run.texts.contains(path);
    }
    if (!known) {
        // Read outside the lock: another thread may read it meanwhile; the
        // first text kept is the one every insertion of the run takes.
        IncludeRun::Text read;
        QString text;
        if (readInclude(path, project, &text)) {
            read.bytes = text.toUtf8().size();
            // A null text marks a file that could not be read, so an empty file needs a non-null
            // empty string. The failure is kept too, and later directives for that path do not try
            // the file again in this run.
            read.text = text.isNull() ? QString(QLatin1String("")) : text;
        }
        const QMutexLocker lock(mutex);
        if (!run.texts.contains(path))
            run.texts.insert(path, read);
    }
    // Carried out of the locked block because noteInclude takes the same mutex and would deadlock
    // inside it.
    bool over = false;
    {
        const QMutexLocker lock(mutex);
        const IncludeRun::Text &kept = run.texts[path];
        if (kept.text.isNull())
            return false;
        over = run.used + kept.bytes > MaxIncludedBytes;
        if (!over) {
            // Check and charge happen under one lock, so two threads cannot both spend the same
            // remainder.
            run.used += kept.bytes;
            *content = kept.text;
            return true;
        }
    }
    // Left out, and said: the export names it and fails.
    if (project)
        project->noteInclude(QFileInfo(path).absoluteFilePath(), includeBudgetText(path));
    return false;
}

// openFiles is the chain of files being expanded, outermost first. When a includes b and b
// includes a, the chain is a, b at the second directive for a, which is therefore kept as text. An
// include that is not taken leaves an empty string in place of its directive.
QString FhProject::expandIncludes(const QString &input, FhProject *project, QStringList &openFiles, IncludeRun &run)
{
    QString text = input;
    qsizetype from = 0;
    while (true) {
        const QRegularExpressionMatch match = includePattern().match(text, from);
        if (!match.hasMatch())
            break;
        QString path = match.captured(1).trimmed();
        if (project)
            path = project->expandFilename(path, true);

        if (openFiles.contains(path) || openFiles.size() >= MaxIncludeDepth) {
            // Expanding it again would never end: keep the directive as text.
            from = match.capturedEnd(0);
            continue;
        }

        QString content;
        if (takeInclude(path, project, run, &content)) {
            openFiles.append(path);
            content = expandIncludes(content, project, openFiles, run);
            // Only files still open count as a cycle, so the same file may be included again
            // further on.
            openFiles.removeLast();
        }
        text.replace(match.capturedStart(0), match.capturedLength(0), content);
        // Continues behind the inserted text, which the recursion has already expanded. Searching
        // it again would find a directive kept there because of a cycle, and since its file is no
        // longer open, expand it once more.
        from = match.capturedStart(0) + content.size();
    }
    return text;
}

// An empty path or a missing file gives false without a note; a file that exists is noted with an
// empty refusal when read, else with the reason.
bool FhProject::readInclude(const QString &path, FhProject *project, QString *content)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    QByteArray bytes;
    QString why;
    const bool read = FhInputFile::read(path, FhInputFile::Kind::Text, &bytes, &why);
    if (project)
        project->noteInclude(QFileInfo(path).absoluteFilePath(), read ? QString() : FhInputFile::sentence(path, why));
    if (read && content)
        *content = QString::fromUtf8(bytes);
    return read;
}

// Each path has one entry, in order of first use. An empty refusal means the file was put in, and
// the first real refusal stays.
void FhProject::noteInclude(const QString &path, const QString &refusal)
{
    const QMutexLocker lock(&m_includeMutex);
    if (m_includePaths.contains(path)) {
        // A file first put in and then left out for the budget is reported
        // as left out.
        for (IncludedFile &file : m_includes)
            if (file.path == path && file.refusal.isEmpty())
                file.refusal = refusal;
        return;
    }
    m_includePaths.insert(path);
    m_includes.append({path, refusal});
}

void FhProject::startIncludeRun()
{
    const QMutexLocker lock(&m_includeMutex);
    m_includePaths.clear();
    m_includes.clear();
    m_placeholderRefusals.clear();
    m_includeRun = IncludeRun();
    m_includeRun.placedBudget = placeholderRunBudget();
    m_includeRunOpen = true;
    m_placeholderTextLeft.notify_all(); // a text still waited for is no longer this run's
}

qint64 FhProject::placeholderRunBudget() const
{
    const qint64 file = m_fileName.isEmpty() ? 0 : QFileInfo(m_fileName).size();
    // An unsaved project counts as size 0 and gets the minimum.
    return qMax(MinPlaceholderRunBytes, PlaceholderRunFactor * file);
}

// Has to be asked before takeIncludeReport(), which resets the figures.
FhProject::PlaceholderCost FhProject::placeholderRunCost()
{
    const QMutexLocker lock(&m_includeMutex);
    if (!m_includeRunOpen)
        return {};
    return {m_includeRun.placed, m_includeRun.mostHeld};
}

// The caller that gets Entered must call leavePlaceholderText() with the same key, or threads
// asking for that text wait until the run ends.
FhProject::PlaceholderText FhProject::enterPlaceholderText(const QString &key)
{
    QMutexLocker lock(&m_includeMutex);
    if (!m_includeRunOpen)
        return PlaceholderText::Outside;
    // The writers of one export ask for the same texts side by side: one
    // expands it, and the others learn from it whether it is refused.
    while (m_includeRunOpen && m_includeRun.expanding.contains(key))
        m_placeholderTextLeft.wait(m_includeMutex);
    // The wait can also end because the run was closed, and then there is nothing left to enter.
    if (!m_includeRunOpen)
        return PlaceholderText::Outside;
    if (m_includeRun.refusedTexts.contains(key))
        return PlaceholderText::Refused;
    m_includeRun.expanding.insert(key);
    return PlaceholderText::Entered;
}

void FhProject::leavePlaceholderText(const QString &key, bool refused, qint64 held, bool large)
{
    {
        const QMutexLocker lock(&m_includeMutex);
        // A new or closed run has an empty set. The held bytes and the large slot then belong to
        // another run, so they must not be touched.
        if (!m_includeRun.expanding.remove(key))
            return; // the run ended meanwhile
        if (refused)
            m_includeRun.refusedTexts.insert(key);
        m_includeRun.held -= held;
        if (large)
            m_includeRun.largeTextOpen = false;
    }
    // Wakes all waiters, since they wait for different keys or for the large slot; each checks its
    // own condition again.
    m_placeholderTextLeft.notify_all();
}

// Outside a run nothing is limited. With a budget of 100 and 90 placed, 10 more are granted and 11
// refused, and a refusal charges nothing. The placed total only grows during a run, while the held
// bytes are given back by leavePlaceholderText().
bool FhProject::drawPlaceholders(qint64 bytes, bool held)
{
    const QMutexLocker lock(&m_includeMutex);
    if (!m_includeRunOpen)
        return true;
    if (bytes > m_includeRun.placedBudget - m_includeRun.placed)
        return false;
    m_includeRun.placed += bytes;
    if (held) {
        m_includeRun.held += bytes;
        m_includeRun.mostHeld = qMax(m_includeRun.mostHeld, m_includeRun.held);
    }
    return true;
}

// True means the caller now has the run's single slot and must hand it back by passing large to
// leavePlaceholderText(). False means there is no run and nothing to return.
bool FhProject::openLargeText()
{
    QMutexLocker lock(&m_includeMutex);
    // The text that holds it expands on without waiting for anything.
    while (m_includeRunOpen && m_includeRun.largeTextOpen)
        m_placeholderTextLeft.wait(m_includeMutex);
    if (!m_includeRunOpen)
        return false;
    m_includeRun.largeTextOpen = true;
    return true;
}

void FhProject::notePlaceholderRefusal(const QString &sentence)
{
    const QMutexLocker lock(&m_includeMutex);
    if (m_includeRunOpen && !m_placeholderRefusals.contains(sentence))
        m_placeholderRefusals.append(sentence);
}

// Takes the sentences out of the project. Ending the run does not clear them, so they can still be
// fetched after takeIncludeReport(), until the next run starts.
QStringList FhProject::takePlaceholderRefusals()
{
    const QMutexLocker lock(&m_includeMutex);
    return std::exchange(m_placeholderRefusals, {});
}

// Closes the run as well as giving its report. The flag is cleared before the wake-up, so waiting
// threads find the run closed and go on without it.
QList<FhProject::IncludedFile> FhProject::takeIncludeReport()
{
    const QMutexLocker lock(&m_includeMutex);
    m_includePaths.clear();
    m_includeRun = IncludeRun();
    m_includeRunOpen = false;
    m_placeholderTextLeft.notify_all();
    return std::exchange(m_includes, {});
}

QDir FhProject::autobackupDir()
{
    QDir dir = appDataFolder();
    const QString company = QStringLiteral("FernhollowSoftware");
    const QString backups = QStringLiteral("Autobackup");
    // QDir::cd fails on a missing folder and leaves the directory unchanged, so each level is
    // created on first use and then entered.
    if (!dir.cd(company)) {
        dir.mkpath(company);
        dir.cd(company);
    }
    if (!dir.cd(backups)) {
        dir.mkpath(backups);
        dir.cd(backups);
    }
    return dir;
}

QString markdownToHtml(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // The length is in UTF-8 bytes, not characters. cmark allocates the result and leaves it to
    // the caller, so it is copied into a QString before free().
    char *html = cmark_markdown_to_html(utf8.constData(), size_t(utf8.size()), MarkdownOptions);
    if (!html)
        return QString();
    const QString result = QString::fromUtf8(html);
    free(html);
    return result;
}
