#pragma once
// The one grammar of the program's command line, shared by the console and the
// window start-ups; the console start-up uses the subset marked below.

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

struct FhCommandLine
{
    enum Mode { ConsoleMode, WindowMode };

    int batchFlags = 0;
    QString templateFile;
    bool exportMode = false;   // window mode only
    bool serve = false;        // window mode only
    QString serveFolder;       // window mode only
    bool foreground = false;   // window mode only
    bool noWelcome = false;    // window mode only
    bool debugLog = false;     // "--debug" was read; the log handler is installed by the caller's hook
    QStringList inputs;        // absolute paths, command-line order
    QStringList images;        // window mode: the inputs with an image suffix
    // Window mode: photos of a folder given whose names are not valid UTF-8,
    // by their bytes (escaped); they are left out of the inputs.
    QStringList unrepresentable;
    // Console mode: what is wrong with the command line (an unknown option, an
    // option without its value), empty when nothing is.
    QString error;
    // Console mode: the options read that do not apply there, each with why
    // ("-x is ignored with --cli: ..."), in command-line order, once each.
    QStringList notices;

    // Walks args (without the program name). onDebug is called when "--debug" is
    // read, so the caller can switch the message handler at exactly that point.
    static FhCommandLine parse(const QStringList &args, Mode mode,
                               const QStringList &imageSuffixes, void (*onDebug)() = nullptr);

    // The text "-h" and "--help" print, the README's usage.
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
