#pragma once
// FhPlaceholderBudget: what placeholders put into a text, charged as it goes
// in, and the one road every placeholder replacement takes. The expansion of
// one text (its node's placeholders, the project's, the names in its include
// directives) may put in at most MaxTextBytes; within an export run all texts
// together at most the run's budget (FhProject::placeholderRunBudget), which
// each charge draws from as it is made, on whatever thread. A text past
// either is refused whole: its expansion gives it back as it came, and the
// run is told why in a sentence naming the text. A text refused once in a
// run is given back at once when it is asked again, and one asked on two
// threads at once is expanded on one while the other waits, so what a run
// spends on texts that grow without end is what their distinct texts cost,
// whatever the cores and however many writers ask; and one text at a time
// grows past LargeTextBytes, so what a run holds at once is one text's
// budget. A title holding its own placeholder twice doubles with each
// round; a round count alone let a 100 KB project write pages of 200 MB.

#include <QString>
#include <QStringView>

#include <functional>

class FhProject;

class FhPlaceholderBudget
{
public:
    // What the placeholders of one text may put in, in bytes of text held
    // (two a character): far beyond any title, description or path.
    static constexpr qint64 MaxTextBytes = qint64(1) << 20;
    // Past this, a text of an export run is expanded while no other is past
    // it (FhProject::openLargeText): far beyond any title as well.
    static constexpr qint64 LargeTextBytes = qint64(64) << 10;

    // Opened by each entry of placeholder expansion. The first on a thread
    // holds the text's budget and answers for the text; those opened inside
    // it (the project's pass within a node's, a name within a directive)
    // charge the same budget. `owner` (the node or project expanding) and
    // `entry` (a name of the entry function) with the input name the text
    // within a run; an entry that only ever runs inside another passes none.
    class Scope
    {
    public:
        explicit Scope(FhProject *project);
        Scope(FhProject *project, const void *owner, const char *entry, const QString &input);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

        // The expansion's answer: `expanded` when nothing was refused or the
        // scope is not the text's own; else `input`, the refusal told to the
        // project in a sentence naming the text, which `describe` gives
        // ("the title of node 'node1'") only when it is needed.
        QString result(const QString &input, const QString &expanded, const std::function<QString()> &describe);

    private:
        friend class FhPlaceholderBudget;
        Scope *m_outer;
        FhProject *m_project;
        QString m_key;      // the text within its run; empty: not the run's to share
        qint64 m_used = 0;
        bool m_refused = false;
        bool m_runRefused = false; // the run's budget, not the text's, was passed
        bool m_refusedBefore = false; // the run refused this text already
        bool m_large = false; // holds the run's one large text
    };

    // Charges the thread's open text with `bytes`; false once a budget is
    // passed, and from then on, when nothing more is to be put in.
    static bool charge(qint64 bytes);

    // The long forms: at most `rounds` times the first "$(" and the first ")"
    // after it are replaced by value(name), the two characters "$(" removed
    // when no ")" follows; each search starts again where the text can have
    // changed, so a value holding "$(" is expanded too. Linear in the text it
    // makes. False (text as far as it got) when refused.
    static bool replaceLongForms(QString &text, int rounds, const std::function<QString(const QString &)> &value);
    // Every `key` replaced by `value`, charged before anything is replaced;
    // false, the text unchanged, when refused.
    static bool replaceAll(QString &text, QStringView key, const QString &value);
    static bool replaceAll(QString &text, QLatin1StringView key, const QString &value);

    // The first characters of a text, on one line, for a describe function
    // that finds no field holding it to name it by.
    static QString beginningOf(const QString &text);
    // "a text beginning '…'"
    static QString textBeginning(const QString &text);
};
