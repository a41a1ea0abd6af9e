#pragma once
// FhProject: the base of an open project. Holds the project document, the
// project file name and the text snapshot taken at the last save, and defines
// the virtual operations that turn file names between relative and absolute
// form, expand user variables and turn user texts into HTML. The project
// class overrides several of them; every operation calls the others through
// the virtual table, so an override changes the base algorithms too.
//
// The same unit holds the backup folder, the Markdown converter used by
// editors outside the project; the sound-file dialog helpers it gathers
// (fhsoundfile.h) for the panels that include it.

#include "fhprogress.h"
#include "fhsoundfile.h"

#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QHash>
#include <QStringList>

#include <condition_variable>

class FhProject : public QObject
{
    Q_OBJECT
public:
    // Include directives nested deeper than this stay as text, so a file that
    // includes itself (directly or through others) cannot expand without end.
    static constexpr int MaxIncludeDepth = 16;
    // Rounds of "$(name)" replacement before the rest is left as it stands.
    static constexpr int MaxVariableRounds = 1000;
    // Text all include directives of one export run (or one text outside a
    // run) may put in, each insertion counted: a file named many times, or
    // through levels that name it many times, cannot multiply past this.
    static constexpr qint64 MaxIncludedBytes = qint64(8) << 20;

    FhProject();
    ~FhProject() override;

    // Base folder of relative file names. The base stores the folder relative
    // to the project file when it lies in its folder or one level above.
    virtual void setBasePath(const QString &path);
    virtual QString basePath(bool absolute);
    // Base forms do nothing and report 1; the project class reads and writes files.
    virtual int open(const QString &fileName, FhProgressSPtr progress, const QString &newFileName);
    virtual int save(const QString &fileName, FhProgressSPtr progress);
    // User text to HTML, then the placeholders of expandPlaceholders.
    virtual QString expandVariables(const QString &text);
    // "$(name)" and the short forms $n $p $d $f $t alone: no Markdown, no
    // include directives, so a file name reads no file and keeps its markup.
    virtual QString expandPlaceholders(const QString &text);
    // Markdown marker, "$(*name)" and include directives (see userdataToHtml).
    virtual QString userTextToHtml(const QString &text);
    virtual QString variableValue(const QString &name);
    // Placeholders expanded when expand is set, then made absolute unless it is a URL.
    virtual QString expandFilename(const QString &text, bool expand);
    virtual QString projectBaseName(bool withPath);
    virtual QString absoluteFilename(const QString &text, bool absoluteBase);
    // Relative when the file lies in the base folder or one level above it.
    virtual QString relativeFilename(const QString &text);
    virtual void markUnmodified();
    virtual bool isModified();
    virtual bool isEmpty();
    // A new image of that size whose pixels are not filled.
    virtual QImage previewImage(int width, int height, FhProgressSPtr progress = FhProgressSPtr());
    virtual QString fileName() const;
    virtual void setFileName(const QString &name);

    QDomDocument &document() { return m_document; }
    const QDomDocument &document() const { return m_document; }
    // The digest of the document's text when it was last marked unmodified
    // (empty before); a digest, not the text: a large tour's text held for
    // the comparison grew with every node.
    QByteArray snapshot() const { return m_snapshot; }
    static QByteArray snapshotOf(const QDomDocument &document);

    // The HTML form of a user text: a leading "<!-- /md" or "<!-- /mv"
    // comment turns the rest from Markdown into HTML, other "<!-- /" comments
    // are dropped, and "<!-- @file -->" directives are replaced by the file's
    // content (names expanded through the project when one is given).
    static QString userdataToHtml(const QString &text, FhProject *project);
    // Folder for automatic project and skin backups; created when missing.
    static QDir autobackupDir();

    // A file an include directive named, and why it was not read (empty
    // when its text went in), so an export can name what a project pulls in.
    struct IncludedFile
    {
        QString path;
        QString refusal;
    };
    // The content of an include directive's file: false when the file is
    // missing or refused (a special file, a folder, larger than a text may
    // be); every file that exists is noted on the project's include report.
    static bool readInclude(const QString &path, FhProject *project, QString *content);
    // An export run starts: from here to the next takeIncludeReport() every
    // include file is read once and all insertions share MaxIncludedBytes.
    void startIncludeRun();
    // The files noted since the last call, each once, in the order first
    // named; the run (if one was started) ends.
    QList<IncludedFile> takeIncludeReport();
    // The sentence of an include left out for the budget.
    static QString includeBudgetText(const QString &path);
    // What the placeholders of all texts of one export run may put in, in
    // bytes of text held (FhPlaceholderBudget): 64 MiB, or 8 times the
    // project file where that is more, as a project's texts are used in
    // several files of its tour.
    static constexpr qint64 MinPlaceholderRunBytes = qint64(64) << 20;
    static constexpr qint64 PlaceholderRunFactor = 8;
    qint64 placeholderRunBudget() const;
    // What the placeholders of the open run have cost so far, in bytes of
    // text held: all they put in (what the texts refused spent before they
    // were refused too), and the most the texts being expanded held at once;
    // nothing outside a run.
    struct PlaceholderCost
    {
        qint64 put = 0;
        qint64 mostHeld = 0;
    };
    PlaceholderCost placeholderRunCost();
    // The sentences of the texts the run's placeholders were refused for,
    // each once, in the order first met; the list is emptied.
    QStringList takePlaceholderRefusals();

protected:
    // The include pass of userdataToHtml. A directive naming a file that is
    // already being expanded, or nested deeper than MaxIncludeDepth, is left
    // in the text as it stands.
    static QString expandIncludes(const QString &text, FhProject *project, QStringList &openFiles);
    // What one run of includes holds: each file's text as first read (null:
    // not read) and the bytes put in so far.
    struct IncludeRun
    {
        struct Text {
            QString text;   // null: the file was not read
            qint64 bytes = 0; // its UTF-8 size, what each insertion costs
        };
        QHash<QString, Text> texts;
        qint64 used = 0;
        qint64 placed = 0; // what the run's placeholders put in
        qint64 placedBudget = MinPlaceholderRunBytes;
        QSet<QString> expanding; // the texts being expanded now, on any thread
        QSet<QString> refusedTexts;
        qint64 held = 0; // what the texts being expanded have put in
        qint64 mostHeld = 0;
        bool largeTextOpen = false; // a text past LargeTextBytes is being expanded
    };
    // The time stamp formatted for the variable "t"; empty while it is unset.
    QString timeStampText() const;

    QByteArray m_snapshot;
    QDomDocument m_document;
    QString m_basePath;
    QString m_fileName;
    // Formatted by the variable "t"; nothing sets it yet, so it stays invalid.
    QDateTime m_timeStamp;

private:
    friend class FhPlaceholderBudget;
    void noteInclude(const QString &path, const QString &refusal);
    // A text's expansion begins (FhPlaceholderBudget::Scope): outside a run
    // it is the text's alone; within one, a text being expanded on another
    // thread is waited for, and a text refused before is refused again.
    enum class PlaceholderText { Outside, Refused, Entered };
    PlaceholderText enterPlaceholderText(const QString &key);
    // `held`: what the text put in; `large`: it had the run's large text.
    void leavePlaceholderText(const QString &key, bool refused, qint64 held, bool large);
    // Takes `bytes` from what the run's placeholders may still put in; false,
    // nothing taken, when that is less. True outside a run. `held`: by a text
    // entered, which gives it back when it leaves.
    bool drawPlaceholders(qint64 bytes, bool held);
    // One text at a time may hold more than LargeTextBytes within a run, so
    // what the run holds at once is one text's budget whatever the cores;
    // waits for the text before to leave. False outside a run.
    bool openLargeText();
    // Kept within a run only: outside one the text alone is refused.
    void notePlaceholderRefusal(const QString &sentence);
    QStringList m_placeholderRefusals;
    // Texts are expanded on the export's worker threads too.
    QMutex m_includeMutex;
    // With m_includeMutex; waits by the mutex's own lock and unlock, which a
    // thread checker sees, where QWaitCondition's are inside Qt.
    std::condition_variable_any m_placeholderTextLeft;
    QList<IncludedFile> m_includes;
    QSet<QString> m_includePaths;
    bool m_includeRunOpen = false;
    IncludeRun m_includeRun;
    static QString expandIncludes(const QString &text, FhProject *project, QStringList &openFiles, IncludeRun &run);
    // The file's text within the run (read once), or false; the budget taken.
    static bool takeInclude(const QString &path, FhProject *project, IncludeRun &run, QString *content);
};

// Markdown to HTML with smart punctuation; used by the skin editor's fields too.
QString markdownToHtml(const QString &text);
