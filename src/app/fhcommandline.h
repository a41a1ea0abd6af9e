#pragma once
// The one grammar of the program's command line: every option is declared
// once in options() (name, argument, the modes it applies to, what it does),
// and parse(), the usage text and the refusal of a usage error all read that
// table, for the window, the export of -x and the console alike.

#include <QList>
#include <QString>
#include <QStringList>

// Batch flags handed to runBatchExport; the values are part of stored droplet
// command lines and must not change.
enum FhBatchFlag {
    BatchAskViewingParameters = 1,
    BatchAskUserData = 2,
    BatchCreateProjectFile = 4,
    BatchNoGui = 8,
    BatchCreateTour = 16,
    BatchAutoLink = 32,
};

// One option of the table.
struct FhOption
{
    // What reading the option does; QtWindow: one of Qt's own options,
    // which Qt takes from the arguments itself.
    enum Id { Cli, Export, Version, Help, Template, CreateTour, CreateProjectFile, AutoLink, NoGui, Foreground,
              AskViewingParameters, AskUserData, Debug, Serve, NoWelcome, Swf, QtWindow };
    enum Argument { NoArgument, Required, Optional };
    // Where an option applies, as bits of FhCommandLine::Mode.
    enum Modes { InWindow = 1, InExport = 2, InConsole = 4, Everywhere = 7 };

    Id id;
    const char *name;      // as typed: "-t", "--createtour"; long names in any case
    const char *alias;     // a second name of the same option ("--help"), or nullptr
    Argument argument;
    const char *valueName; // "template.hlvr" in the help, nullptr without argument
    const char *valueWhat; // what the argument is, in a refusal: "template file"
    int modes;             // Modes it applies to
    const char *help;      // what it does, for --help; nullptr for Qt's window options
    // Why it does nothing in the modes it does not apply to, after "is
    // ignored" (" with --cli: the console export runs without a window").
    const char *ignoredInWindow;
    const char *ignoredInExport;
    const char *ignoredInConsole;
    int batchFlag;         // the FhBatchFlag it sets, 0 for none

    bool takesValue() const { return argument != NoArgument; }
    bool appliesIn(int mode) const;
    // The text after the name when the option does nothing in the mode,
    // empty where it applies.
    QString ignoredWhy(int mode) const;
};

// Two options that apply alone, where the second does nothing beside the first.
struct FhOptionConflict
{
    const char *first;
    const char *second;
    const char *why; // after "<second> is ignored with <first>: "
};

struct FhCommandLine
{
    // The way the process runs: the project window, the export of -x, or the
    // console export of --cli. As a start-up, WindowMode is the window
    // program, which runs as the arguments say (-x, --cli).
    enum Mode { ConsoleMode, WindowMode, ExportMode };

    Mode mode = WindowMode;
    int batchFlags = 0;
    QString templateFile;
    bool exportMode = false;   // mode == ExportMode
    bool serve = false;        // window mode only
    QString serveFolder;       // window mode only
    bool foreground = false;   // export mode only
    bool noWelcome = false;    // window mode only
    bool debugLog = false;     // "--debug" was read; the log handler is installed by the caller's hook
    bool version = false;      // "-V" was read
    bool help = false;         // "-h" or "--help" was read
    QStringList inputs;        // absolute paths, command-line order
    QStringList images;        // window and export mode: the inputs with an image suffix
    // Window mode: photos of a folder given whose names are not valid UTF-8,
    // by their bytes (escaped); they are left out of the inputs.
    QStringList unrepresentable;
    // What makes the command line a usage error (an unknown or ill-formed
    // option, one that takes one value given twice, nothing to export),
    // the first one found; empty when nothing is.
    QString error;
    // Whether the usage follows the error: the error is about an option.
    bool errorShowsUsage = false;
    // The options read that do not apply in this mode, each with why
    // ("-x is ignored with --cli: ..."), in command-line order, once each.
    QStringList notices;

    // Every option the program takes, in the order --help lists them.
    static const QList<FhOption> &options();
    // The pairs where the second option does nothing beside the first.
    static const QList<FhOptionConflict> &conflicts();
    // The option a word names ("--CreateTour", "-t"), or nullptr.
    static const FhOption *find(const QString &word);

    // Walks args (without the program name). onDebug is called when "--debug" is
    // read, so the caller can switch the message handler at exactly that point.
    static FhCommandLine parse(const QStringList &args, Mode startup,
                               const QStringList &imageSuffixes, void (*onDebug)() = nullptr);
    // As the entry point reads its arguments (without the program name):
    // the mode as they say.
    static FhCommandLine parse(const QStringList &args, const QStringList &imageSuffixes);

    // The exit code of a usage error, as the help and the README say.
    static constexpr int usageExitCode = 2;
    // Says the error on standard error (with the usage after an option's
    // error) and returns usageExitCode.
    int refuseUsage() const;
    // Says each notice on standard error, one line each.
    void sayNotices() const;

    // The text "-h" and "--help" print, the README's usage, built from the table.
    static const char *usage();
    // Whether the arguments (without the program name) ask for the usage.
    static bool asksForHelp(int argc, const char *const *argv);
    // Whether the window start-up has a display to open its window on: a
    // platform chosen (QT_QPA_PLATFORM, "-platform") or an X or Wayland
    // display named in the environment.
    static bool windowDisplayAvailable(int argc, const char *const *argv);
    // The one line window mode says when it has none.
    static const char *noDisplayMessage();

    // The program users run links no window library; it hands window mode to
    // this one beside it.
    static constexpr const char *programName = "halvora";
    static constexpr const char *windowProgramName = "halvora-window";
    // What a launcher or script should run: the program beside this process's
    // executable when there is one (the window program is not started
    // directly), else this process's own.
    static QString userProgramPath();
};
