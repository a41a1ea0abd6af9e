/*
 * Turns the program's arguments into one FhCommandLine, driven by a single table of options that
 * also produces the help text. Parsing goes through the line twice: the first pass splits it into
 * option occurrences and plain words, and only when all of it is read is the mode known. The
 * second pass applies each option or notes why it does nothing in that mode, and then the
 * conflicts are settled and the words become absolute input paths. Outside window mode a last
 * check refuses a line that leaves nothing to export. Nothing is printed while parsing; errors and
 * notices are kept in the result until refuseUsage or sayNotices writes them.
 */
#include "fhcommandline.h"

#include "fhconsolestop.h"
#include "fhnativepath.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

namespace {

using O = FhOption;

// These reasons begin with a space or a colon because noticeFor puts them straight after "is
// ignored".
constexpr const char *consoleNoWindow = " with --cli: it is one of Qt's window options, and the console opens no window";
// The window reason of the options that only shape an export; they work with -x and --cli alike,
// so they need no other reason.
constexpr const char *notExported = " without -x or --cli: the window exports nothing by itself";

// Qt's own options of a window start: Qt takes them (and their values) from
// the arguments; they are here so that no mode takes them for inputs.
#define FH_QT_OPTION(name, value)                                                                                   \
    O{O::QtWindow, name, nullptr, value ? O::Required : O::NoArgument, value, "value", O::InWindow | O::InExport,     \
      nullptr, nullptr, nullptr, consoleNoWindow, 0}

// After the help text each row holds three reasons, for the window, -x and --cli in that order,
// null where the option applies. A row whose modes are 0 applies nowhere: it is still recognised,
// its value is still taken, and a notice is given. A row without help text is listed among Qt's
// options at the end of the usage. The order of the rows is the order of the help, and find
// returns the first row that matches.
const QList<FhOption> optionTable = {
    {O::Cli, "--cli", nullptr, O::NoArgument, nullptr, nullptr, O::Everywhere, "export in batch, without any window",
     nullptr, nullptr, nullptr, 0},
    {O::Export, "-x", nullptr, O::NoArgument, nullptr, nullptr, O::InWindow | O::InExport,
     "export with a progress window, then quit", nullptr, nullptr,
     " with --cli: the console export runs without a window", 0},
    {O::Template, "-t", nullptr, O::Required, "template.hlvr", "template file", O::Everywhere,
     "the project whose settings and outputs the photos get, each photo exported as a project of its name "
     "beside it would be; in the window, the project opened when nothing else is",
     nullptr, nullptr, nullptr, 0},
    {O::CreateTour, "--createtour", nullptr, O::NoArgument, nullptr, nullptr, O::InExport | O::InConsole,
     "one tour of all the photos, instead of one export each", notExported, nullptr, nullptr, BatchCreateTour},
    {O::CreateProjectFile, "--createprojectfile", nullptr, O::NoArgument, nullptr, nullptr,
     O::InExport | O::InConsole, "with photos: also save the project the export was made from", notExported, nullptr,
     nullptr, BatchCreateProjectFile},
    {O::AutoLink, "--autolink", nullptr, O::NoArgument, nullptr, nullptr, O::InExport | O::InConsole,
     "with photos: link the tour's nodes by their GPS positions", notExported, nullptr, nullptr, BatchAutoLink},
    {O::NoGui, "--nogui", nullptr, O::NoArgument, nullptr, nullptr, O::InExport,
     "no progress window and no questions", " without -x: it is for the export of -x, and this start opens the window",
     nullptr, " with --cli: the console export never opens a window", BatchNoGui},
    {O::Foreground, "--foreground", nullptr, O::NoArgument, nullptr, nullptr, O::InExport,
     "bring the progress window to the front", " without -x: there is no progress window to bring to the front",
     nullptr, " with --cli: there is no progress window to bring to the front", 0},
    {O::Debug, "--debug", nullptr, O::NoArgument, nullptr, nullptr, O::Everywhere,
     "write a debug log, ./halvora.log", nullptr, nullptr, nullptr, 0},
    {O::Serve, "-s", nullptr, O::Optional, "folder", "folder", O::InWindow,
     "also open the built-in web server and serve the folder (the next argument, whatever it is); its window "
     "lists the address to open",
     nullptr, " with -x: the built-in web server opens with the window only",
     " with --cli: the built-in web server opens with the window only", 0},
    {O::NoWelcome, "--nows", nullptr, O::NoArgument, nullptr, nullptr, O::InWindow, "no welcome screen", nullptr,
     " with -x: there is no welcome screen", " with --cli: there is no welcome screen", 0},
    {O::AskViewingParameters, "--askvp", nullptr, O::NoArgument, nullptr, nullptr, 0,
     "read and ignored: each photo keeps the template's viewing parameters",
     ": nobody is asked; each photo keeps the template's viewing parameters",
     ": nobody is asked; each photo keeps the template's viewing parameters",
     " with --cli: nobody is asked in the console; each photo keeps the template's viewing parameters", 0},
    {O::AskUserData, "--askud", nullptr, O::NoArgument, nullptr, nullptr, 0,
     "read and ignored: each photo keeps the template's user data",
     ": nobody is asked; each photo keeps the template's user data",
     ": nobody is asked; each photo keeps the template's user data",
     " with --cli: nobody is asked in the console; each photo keeps the template's user data", 0},
    {O::Swf, "--swf", nullptr, O::Required, "file", "file", 0, "read and ignored, from older command lines",
     ": it comes from older command lines and does nothing now",
     ": it comes from older command lines and does nothing now",
     ": it comes from older command lines and does nothing now", 0},
    {O::Version, "-V", nullptr, O::NoArgument, nullptr, nullptr, O::Everywhere, "print the version and exit",
     nullptr, nullptr, nullptr, 0},
    {O::Help, "-h", "--help", O::NoArgument, nullptr, nullptr, O::Everywhere, "print this text and exit", nullptr,
     nullptr, nullptr, 0},
    FH_QT_OPTION("-platform", "name"),
    FH_QT_OPTION("-platformpluginpath", "path"),
    FH_QT_OPTION("-platformtheme", "name"),
    FH_QT_OPTION("-plugin", "name"),
    FH_QT_OPTION("-display", "name"),
    FH_QT_OPTION("-geometry", "geometry"),
    FH_QT_OPTION("-qwindowgeometry", "geometry"),
    FH_QT_OPTION("-qwindowtitle", "title"),
    FH_QT_OPTION("-qwindowicon", "file"),
    FH_QT_OPTION("-style", "name"),
    FH_QT_OPTION("-stylesheet", "file"),
    FH_QT_OPTION("-session", "id"),
    FH_QT_OPTION("-reverse", nullptr),
    FH_QT_OPTION("-widgetcount", nullptr),
    FH_QT_OPTION("-nograb", nullptr),
    FH_QT_OPTION("-dograb", nullptr),
};
#undef FH_QT_OPTION

// The first option wins and the second is dropped, wherever they stand on the command line. Both
// names must be in optionTable, because parse uses the rows it finds for them without a null
// check.
const QList<FhOptionConflict> conflictTable = {
    {"--nogui", "--foreground", "there is no progress window to bring to the front"},
};

// Goes by the name alone and opens nothing: "Hall.JPG" gives "jpg". The list must therefore hold
// its suffixes in lower case and without the dot.
bool isImage(const QFileInfo &info, const QStringList &imageSuffixes)
{
    return imageSuffixes.contains(info.suffix().toLower());
}

// Also by name alone, so a project that does not exist counts as one here.
bool isProject(const QString &input)
{
    return QFileInfo(input).suffix().toLower() == QLatin1String("hlvr");
}

// Decides how names() compares: "--cli" is long, while "-x" and Qt's "-style" are short.
bool isLong(const char *name)
{
    return name[0] == '-' && name[1] == '-';
}

// Long options in any case, as stored droplet lines write them; short ones
// and Qt's exactly (-v is not -V); Qt takes its own with two dashes too.
bool names(const char *name, const QString &word)
{
    // Most rows have no alias, and find passes that null on.
    if (!name)
        return false;
    // "--CreateTour" is thus the same option as "--createtour".
    if (isLong(name))
        return word.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    return word == QLatin1String(name);
}

// For --nows in export mode this gives "--nows is ignored with -x: there is no welcome screen". It
// is meant for an option that does not apply in the mode; for one that does, the reason would be
// empty.
QString noticeFor(const FhOption &option, int mode)
{
    return QLatin1String(option.name) + QStringLiteral(" is ignored") + option.ignoredWhy(mode);
}

// An option given several times is reported once, and the notices keep the order in which they
// first arose.
void note(FhCommandLine &line, const QString &notice)
{
    if (!line.notices.contains(notice))
        line.notices.append(notice);
}

// The photo options, where every input is a stored project: such a project
// is exported as it is, so they would do nothing.
void noteProjectsOnly(FhCommandLine &line)
{
    // Without inputs the loop below would find nothing that is not a project, and the notices
    // would speak of stored projects that nobody named.
    if (line.inputs.isEmpty() || (line.batchFlags & BatchCreateTour))
        return;
    // A single input of another kind is enough to keep quiet, since the options may then have
    // something to do.
    for (const QString &input : std::as_const(line.inputs)) {
        if (!isProject(input))
            return;
    }
    // Only the notice is added; the bits stay set in batchFlags.
    if (line.batchFlags & BatchCreateProjectFile)
        note(line, QStringLiteral("--createprojectfile is ignored: it saves the project made from photos, "
                                  "and a stored project is exported as it is, not saved again"));
    if (line.batchFlags & BatchAutoLink)
        note(line, QStringLiteral("--autolink is ignored: it links the nodes of a tour made from photos, "
                                  "and a stored project keeps its own links"));
}

// Gives 'a.jpg', 'b.jpg' for two names and an empty text for none.
QString quotedList(const QStringList &names)
{
    QStringList quoted;
    for (const QString &name : names)
        quoted.append(QLatin1Char('\'') + name + QLatin1Char('\''));
    return quoted.join(QStringLiteral(", "));
}

// What makes a batch command line export nothing it names, or nothing.
QString nothingToExport(const FhCommandLine &line, const QStringList &photos, const QStringList &imageSuffixes)
{
    // The first reason that fits is the one told, so the checks go from the most basic to the more
    // particular. With no inputs at all, the answer depends on what else was asked for.
    if (line.inputs.isEmpty()) {
        if (line.batchFlags & BatchCreateTour)
            return QStringLiteral("--createtour needs the photos of the tour");
        if (!line.templateFile.isEmpty())
            return QStringLiteral("no photos given for the template '%1'").arg(line.templateFile);
        return QStringLiteral("nothing to export: name a project, or photos with a template (-t)");
    }
    // From here on there is at least one input.
    if (line.templateFile.isEmpty() && (line.batchFlags & BatchCreateTour))
        return QStringLiteral("--createtour needs a template (-t template.hlvr)");
    // This catches a line such as "-t hall.jpg", where a photo was put in the place of the
    // project.
    if (!line.templateFile.isEmpty() && isImage(QFileInfo(line.templateFile), imageSuffixes))
        return QStringLiteral("the template '%1' is a photo; -t takes a project (.hlvr) whose settings the photos get")
            .arg(line.templateFile);
    // One project among the inputs lets the line pass: "hall.jpg tour.hlvr" without -t is not
    // refused here, while "hall.jpg notes.txt" is, and only hall.jpg is named. Inputs that are
    // neither photos nor projects are not judged here.
    if (line.templateFile.isEmpty() && !photos.isEmpty()
        && std::none_of(line.inputs.cbegin(), line.inputs.cend(), isProject))
        return QStringLiteral("a photo needs a template (-t template.hlvr): %1").arg(quotedList(photos));
    // An empty text means there is something to export; parse stores it as the error, which then
    // stays empty.
    return QString();
}

// One use of an option on the command line, kept until the mode is known.
struct Occurrence
{
    // Points into optionTable, which is constant and outlives every parse, so two occurrences of
    // one option can be recognised by comparing pointers, even when one used the alias.
    const FhOption *option;
    // Empty for an option that takes no value, and for -s as the last argument.
    QString value;
};

} // namespace

// Whatever is neither console nor export mode counts as the window. With modes 0 the answer is
// false in each of the three.
bool FhOption::appliesIn(int mode) const
{
    const int bit = mode == FhCommandLine::ConsoleMode ? InConsole
                    : mode == FhCommandLine::ExportMode ? InExport
                                                        : InWindow;
    return (modes & bit) != 0;
}

// The text to put after "is ignored", or an empty one when the option applies in this mode.
QString FhOption::ignoredWhy(int mode) const
{
    if (appliesIn(mode))
        return QString();
    const char *why = mode == FhCommandLine::ConsoleMode ? ignoredInConsole
                      : mode == FhCommandLine::ExportMode ? ignoredInExport
                                                          : ignoredInWindow;
    // A row may lack a reason for a mode it does not apply to; the notice then simply ends after
    // "is ignored".
    return QLatin1String(why ? why : "");
}

// The table is filled when this file's static objects are initialised, so a static initialiser in
// another file must not rely on it.
const QList<FhOption> &FhCommandLine::options()
{
    return optionTable;
}

const QList<FhOptionConflict> &FhCommandLine::conflicts()
{
    return conflictTable;
}

// Returns a pointer into the table, or null for an unknown word.
const FhOption *FhCommandLine::find(const QString &word)
{
    for (const FhOption &option : optionTable) {
        if (names(option.name, word) || names(option.alias, word))
            return &option;
        // Cuts one dash off, so "--style" is compared as "-style". That comparison is exact:
        // "--Style" stays unknown.
        if (option.id == FhOption::QtWindow && word.startsWith(QLatin1String("--")) && names(option.name, word.mid(1)))
            return &option;
    }
    return nullptr;
}

// Starting as a window leaves the choice of mode to the arguments: --cli or -x can still change
// it.
FhCommandLine FhCommandLine::parse(const QStringList &args, const QStringList &imageSuffixes)
{
    return parse(args, WindowMode, imageSuffixes);
}

// Of the startup modes only ConsoleMode has an effect: it fixes the mode whatever the arguments
// say. onDebug may be null; otherwise it is called in the middle of the reading, at the first
// --debug, so what it sets up is in place while the later arguments are read.
FhCommandLine FhCommandLine::parse(const QStringList &args, Mode startup, const QStringList &imageSuffixes,
                                   void (*onDebug)())
{
    FhCommandLine result;
    // Keeps the first error only. Reading goes on after it, so that the mode and a later -h or -V
    // are still found.
    const auto fail = [&result](const QString &error) {
        if (!result.error.isEmpty())
            return;
        result.error = error;
        result.errorShowsUsage = true;
    };

    // The words, read once: every option by the table, its value taken
    // whether or not the option applies here, so it is never an input.
    QList<Occurrence> read;
    // Kept as typed, because whether a folder is opened up depends on a mode that is not known
    // yet.
    QStringList words;
    bool optionsEnded = false;
    bool cli = false, exportOption = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        qDebug() << "arg" << arg;
        // A lone "-" is an input, and an empty argument is dropped, even after "--".
        if (optionsEnded || arg.size() < 2 || arg.at(0) != QLatin1Char('-')) {
            if (!arg.isEmpty())
                words.append(arg);
            continue;
        }
        // Only the first "--" ends the options; a second one is caught by the test above and
        // becomes an input.
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        const FhOption *option = find(arg);
        if (!option) {
            // A mistyped option must not quietly build something else.
            fail(QStringLiteral("unknown option '%1'").arg(arg));
            continue;
        }
        Occurrence occurrence{option, QString()};
        // The next argument is the value even if it looks like an option: "-t -x" names a template
        // "-x" and asks for no export.
        if (option->argument == FhOption::Required) {
            if (i + 1 >= args.size()) {
                fail(QStringLiteral("option %1 needs a %2").arg(QLatin1String(option->name), QLatin1String(option->valueWhat)));
                continue;
            }
            occurrence.value = args.at(++i);
            if (occurrence.value.isEmpty()) {
                fail(QStringLiteral("option %1 needs a %2, and the one given is empty")
                         .arg(QLatin1String(option->name), QLatin1String(option->valueWhat)));
                continue;
            }
        } else if (option->argument == FhOption::Optional && i + 1 < args.size()) {
            // The same holds for an optional value: "-s tour.hlvr" serves that path and opens no
            // project. Only as the last argument does -s stand without a value.
            occurrence.value = args.at(++i);
        }
        // Two values leave no way to tell which was meant, so this is an error even when they are
        // equal or the option does nothing in this mode. Options without a value may be repeated.
        if (option->takesValue()) {
            for (const Occurrence &earlier : std::as_const(read)) {
                if (earlier.option != option)
                    continue;
                fail(QStringLiteral("option %1 is given twice ('%2', '%3'); it takes one %4")
                         .arg(QLatin1String(option->name), earlier.value, occurrence.value,
                              QLatin1String(option->valueWhat)));
                break;
            }
        }
        // Acted on at once rather than in the second pass, which is possible because --debug
        // applies in every mode. The test of debugLog keeps onDebug to one call.
        if (option->id == FhOption::Debug && !result.debugLog) {
            result.debugLog = true;
            if (onDebug)
                onDebug();
        }
        // Gathered over the whole line, so it does not matter where --cli and -x stand.
        cli |= option->id == FhOption::Cli;
        exportOption |= option->id == FhOption::Export;
        read.append(occurrence);
    }

    // Console comes before export, and export before the window. "-x --cli" is therefore a console
    // run, and the pass below then notes -x as ignored.
    result.mode = (startup == ConsoleMode || cli) ? ConsoleMode : exportOption ? ExportMode : WindowMode;
    result.exportMode = result.mode == ExportMode;

    // What each option does here, or why it does nothing.
    QList<FhOption::Id> applied;
    // A second pass, because an option early on the line may be ruled out by a --cli at its end.
    for (const Occurrence &occurrence : std::as_const(read)) {
        const FhOption &option = *occurrence.option;
        if (!option.appliesIn(result.mode)) {
            note(result, noticeFor(option, result.mode));
            continue;
        }
        // Holds only options that took effect, so one that is already ignored cannot cause a
        // conflict below.
        applied.append(option.id);
        // Options without a batch bit carry 0 here and change nothing.
        result.batchFlags |= option.batchFlag;
        switch (option.id) {
        case FhOption::Template:
            result.templateFile = occurrence.value;
            break;
        case FhOption::Serve:
            result.serve = true;
            result.serveFolder = occurrence.value;
            break;
        case FhOption::Foreground:
            result.foreground = true;
            break;
        case FhOption::NoWelcome:
            result.noWelcome = true;
            break;
        case FhOption::Version:
            result.version = true;
            break;
        case FhOption::Help:
            result.help = true;
            break;
        default:
            break;
        }
    }
    // Settled after all options were applied, so the outcome does not depend on their order on the
    // line.
    for (const FhOptionConflict &conflict : conflictTable) {
        const FhOption *first = find(QLatin1String(conflict.first));
        const FhOption *second = find(QLatin1String(conflict.second));
        if (!applied.contains(first->id) || !applied.contains(second->id))
            continue;
        // Takes the loser's batch bit back. For --foreground that bit is 0, so this line changes
        // nothing and its own field has to be reset below. "-x --nogui --foreground" ends with
        // BatchNoGui set and foreground false.
        result.batchFlags &= ~second->batchFlag;
        if (second->id == FhOption::Foreground)
            result.foreground = false;
        note(result, QStringLiteral("%1 is ignored with %2: %3")
                         .arg(QLatin1String(conflict.second), QLatin1String(conflict.first), QLatin1String(conflict.why)));
    }

    // Used only to name the photos when an export is refused.
    QStringList photos;
    for (const QString &arg : std::as_const(words)) {
        const QFileInfo info(arg);
        // In the console a folder stays one input and is not listed here; images and
        // unrepresentable stay empty in this mode.
        if (result.mode == ConsoleMode) {
            result.inputs.append(info.absoluteFilePath());
            if (isImage(info, imageSuffixes))
                photos.append(info.absoluteFilePath());
            continue;
        }
        // A folder stands for the photos directly in it, by name; subfolders and projects are left
        // out. A folder without photos adds no input, so -x on it alone ends as "nothing to
        // export".
        if (info.isDir()) {
            // Only names with a photo's suffix are kept; files of other kinds would not have been
            // taken anyway.
            for (const QString &name : FhNativePath::unrepresentableNames(info.absoluteFilePath()))
                if (imageSuffixes.contains(QFileInfo(name).suffix().toLower()))
                    result.unrepresentable.append(info.absoluteFilePath() + QLatin1Char('/') + name);
            const QFileInfoList files = QDir(info.absoluteFilePath()).entryInfoList(QDir::Files, QDir::Name);
            for (const QFileInfo &file : files) {
                // Skips names such as "hall.preview.jpg", but only while listing a folder: named
                // directly on the line, such a file is taken.
                if (!isImage(file, imageSuffixes) || file.fileName().contains(QLatin1String(".preview.")))
                    continue;
                // Listed with a replacement letter, such a name opens no file.
                if (file.fileName().contains(QChar::ReplacementCharacter) && !QFileInfo::exists(file.absoluteFilePath()))
                    continue;
                result.inputs.append(file.absoluteFilePath());
                result.images.append(file.absoluteFilePath());
            }
            continue;
        }
        // Whether the file exists is not checked here, so a missing one becomes an input too.
        result.inputs.append(info.absoluteFilePath());
        if (isImage(info, imageSuffixes))
            result.images.append(info.absoluteFilePath());
    }
    // For -x the photos found in folders count as well, not just those named on the line.
    if (result.mode == ExportMode)
        photos = result.images;

    // The window may start with no inputs at all, so none of this concerns it.
    if (result.mode != WindowMode) {
        noteProjectsOnly(result);
        // Asked for the version or the usage, nothing is exported.
        if (result.error.isEmpty() && !result.version && !result.help) {
            // Reached only without an earlier error, which this assignment would otherwise
            // replace. What it reports is not a malformed option, so the usage is not printed with
            // it.
            result.error = nothingToExport(result, photos, imageSuffixes);
            result.errorShowsUsage = false;
        }
    }
    return result;
}

// Expects error to be set. It prints the notices, then the error, then the usage if the error
// calls for it, and returns the exit code; ending the program is left to the caller.
int FhCommandLine::refuseUsage() const
{
    sayNotices();
    std::fprintf(stderr, "halvora: %s\n", qPrintable(error));
    if (errorShowsUsage)
        std::fputs(usage(), stderr);
    std::fflush(stderr);
    return usageExitCode;
}

void FhCommandLine::sayNotices() const
{
    // The text goes through "%s" because it holds names from the command line, and a percent sign
    // in one must not be read as a format.
    for (const QString &notice : notices)
        std::fprintf(stderr, "halvora: %s\n", qPrintable(notice));
    std::fflush(stderr);
}

namespace {

// The modes an option applies to, as the help says them.
QString modeNames(const FhOption &option)
{
    // Empty for an option that applies nowhere; buildUsage then leaves out the parentheses.
    QStringList modes;
    if (option.modes & FhOption::InWindow)
        modes.append(QStringLiteral("window"));
    if (option.modes & FhOption::InExport)
        modes.append(QStringLiteral("-x"));
    if (option.modes & FhOption::InConsole)
        modes.append(QStringLiteral("--cli"));
    return modes.join(QStringLiteral(", "));
}

// Gives "-h, --help", "-t template.hlvr" or "-s [folder]", the brackets marking a value that may
// be missing.
QString optionWithValue(const FhOption &option)
{
    QString text = QLatin1String(option.name);
    if (option.alias)
        text += QStringLiteral(", ") + QLatin1String(option.alias);
    if (option.argument == FhOption::Required)
        text += QLatin1Char(' ') + QLatin1String(option.valueName);
    else if (option.argument == FhOption::Optional)
        text += QStringLiteral(" [") + QLatin1String(option.valueName) + QLatin1Char(']');
    return text;
}

// Words filled into lines of at most 80 columns, each after indent.
QString wrapped(const QString &text, int indent, int firstColumn)
{
    // firstColumn is where the caller's text already ends. While column equals indent no word
    // stands on the line, so the next one gets neither a space nor a break before it.
    QString out;
    int column = firstColumn;
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &word : words) {
        // With column at 75, a word of 4 letters still fits (75 + 1 + 4 = 80) and one of 5 starts
        // a new line. A word too long for any line is put out whole.
        if (column > indent && column + 1 + word.size() > 80) {
            out += QLatin1Char('\n') + QString(indent, QLatin1Char(' '));
            column = indent;
        } else if (column > indent) {
            out += QLatin1Char(' ');
            ++column;
        }
        out += word;
        column += int(word.size());
    }
    return out;
}

// Lays the usage out from optionTable, so a new row with a help text appears in it by itself; the
// synopsis lines at the top are written by hand.
QByteArray buildUsage()
{
    QString text = QStringLiteral(
        "Usage:\n"
        "  halvora [--nows] [-s [folder]] [-t template.hlvr] [--] [project.hlvr | image... | folder...]\n"
        "  halvora -x [--nogui] [--foreground] [--createtour] [--createprojectfile] [--autolink] -t template.hlvr "
        "image...\n"
        "  halvora -x [--nogui] [--foreground] project.hlvr...\n"
        "  halvora --cli [--createtour] [--createprojectfile] [--autolink] [--debug] -t template.hlvr image...\n"
        "  halvora --cli project.hlvr...\n"
        "  halvora -V | -h | --help\n"
        "\n"
        "Without --cli the program opens its window, which needs a display. With --cli it\n"
        "builds and exports projects in batch, without any window: each project as it is,\n"
        "or the images from the template (-t), one tour of them all with --createtour.\n"
        "-x does the same with a progress window, and never opens the project window.\n"
        "\n"
        "Options, each with the modes it applies to (the window, -x, --cli):\n");
    constexpr int helpColumn = 23;
    QStringList qtOptions;
    for (const FhOption &option : optionTable) {
        // These are Qt's options, gathered for the paragraph after the list.
        if (!option.help) {
            // Kept on one line with its value.
            qtOptions.append(optionWithValue(option).replace(QLatin1Char(' '), QChar::Nbsp));
            continue;
        }
        QString line = QStringLiteral("  ") + optionWithValue(option);
        const QString modes = modeNames(option);
        const QString help = QLatin1String(option.help) + (modes.isEmpty() ? QString() : QStringLiteral(" (") + modes + QLatin1Char(')'));
        // At least one space must remain before the help column. "  --createprojectfile" has 21
        // characters and gets 2 spaces; from 23 characters on, the option has a line to itself and
        // the help starts on the next.
        if (line.size() + 1 > helpColumn) {
            text += line + QLatin1Char('\n');
            line = QString(helpColumn, QLatin1Char(' '));
        } else {
            line += QString(helpColumn - line.size(), QLatin1Char(' '));
        }
        text += line + wrapped(help, helpColumn, helpColumn) + QLatin1Char('\n');
    }
    // wrapped splits at plain spaces only, so the no-break spaces hold "-style name" together;
    // they must be turned back after the wrapping, not before.
    text += QStringLiteral("\n")
            + wrapped(QStringLiteral("Qt's own window options go to Qt (window, -x): ") + qtOptions.join(QStringLiteral(", "))
                          + QLatin1Char('.'),
                      0, 0)
                  .replace(QChar::Nbsp, QLatin1Char(' '))
            + QLatin1Char('\n');
    text += QStringLiteral(
        "\n"
        "An option that does nothing where it is given is read with its value, and a line\n"
        "on standard error says why; so are --createprojectfile and --autolink when every\n"
        "input is a stored project, which is exported as it is. An option that takes a\n"
        "value takes one; after -- every argument is an input, \"-hall.jpg\" too.\n"
        "\n"
        "The built-in web server listens on 127.0.0.1 at a port the system chooses, unless\n"
        "the Settings window's Web Server page or the [webserver] group of\n"
        "~/.config/FernhollowSoftware/Halvora.conf say otherwise: port=8080 sets the port,\n"
        "localonly=false listens on every address, enablessl=true with portssl=8443 adds\n"
        "HTTPS, with cert.pem and key.pem from\n"
        "~/.local/share/FernhollowSoftware/Halvora/sslserver/.\n"
        "\n"
        "Exit codes:\n");
    // Each code with what it means, the text after its column.
    const auto code = [&text](const char *number, const QString &meaning) {
        // The number is padded on the right to 9 characters, which with the 2 leading spaces makes
        // the 11 columns given to wrapped. A longer number or another width would put the
        // following lines out of line.
        text += QStringLiteral("  %1").arg(QLatin1String(number), -9) + wrapped(meaning, 11, 11) + QLatin1Char('\n');
    };
    code("0", QStringLiteral("every input was exported"));
    code("1", QStringLiteral("an input was not exported, or a step asked for was not done; the last line on "
                             "standard error says which: \"cannot export 'input': why\" for an input not exported, "
                             "\"'input' exported, not linked: why\" for a tour written without the links --autolink "
                             "asked for"));
    code("2", QStringLiteral("a usage error: an unknown or ill-formed option, one that takes one value given twice, or "
                             "nothing to export; nothing was read or written"));
    // The signal names are asked for rather than written out, so the help follows the list in
    // FhConsoleStopSignals. They are filled in before the wrapping, which can then break between
    // them.
    code("128 + n", QStringLiteral("signal n stopped the run before its output was complete (143 for SIGTERM); the "
                                   "previous output is put back as it was. Every signal whose default would end the "
                                   "program stops a run so: %1; SIGKILL ends it at once, and the next run on the "
                                   "folder puts the previous output back")
                        .arg(FhConsoleStopSignals::names()));
    return text.toUtf8();
}

} // namespace

const char *FhCommandLine::usage()
{
    // Built at the first call and kept until the program ends, so the returned pointer stays valid
    // and callers do not free it.
    static const QByteArray text = buildUsage();
    return text.constData();
}

// Does a full parse, so "-h" counts only where it is really an option: not as the value in "-t
// -h", and not after "--". An error elsewhere on the line does not hide it. The empty suffix list
// means no file is recognised as a photo, which makes no difference to the answer.
bool FhCommandLine::asksForHelp(int argc, const char *const *argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    return parse(args, {}).help;
}

bool FhCommandLine::windowDisplayAvailable(int argc, const char *const *argv)
{
    // A platform named on the command line is enough, since it may be one that needs no display;
    // its value is not looked at.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    // A variable that is set but empty counts as unset. No connection to the display is tried, so
    // true means only that one is named.
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Already has the program's prefix and a line end, so it can be printed as it is.
const char *FhCommandLine::noDisplayMessage()
{
    return "halvora: the window needs a display and none is set (DISPLAY, WAYLAND_DISPLAY); "
           "to export without one use --cli (see halvora --help)\n";
}

// Needs the QCoreApplication object, from which both paths come. An executable file called
// programName in the running program's folder is preferred; without one, the answer is the running
// program itself.
QString FhCommandLine::userProgramPath()
{
    const QFileInfo beside(QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(programName));
    if (beside.isFile() && beside.isExecutable())
        return beside.absoluteFilePath();
    return QCoreApplication::applicationFilePath();
}
