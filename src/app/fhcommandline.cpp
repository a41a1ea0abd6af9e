#include "fhcommandline.h"

#include "fhnativepath.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <cstring>

namespace {

bool isImage(const QFileInfo &info, const QStringList &imageSuffixes)
{
    return imageSuffixes.contains(info.suffix().toLower());
}

// Options of the window start-up and of the main entry; a console command
// line that carries them (a droplet's, a script's) is not refused for them.
bool isWindowOption(const QString &name)
{
    static const QStringList names{QStringLiteral("cli"), QStringLiteral("nows"), QStringLiteral("foreground"),
                                   QStringLiteral("x"), QStringLiteral("s"), QStringLiteral("V")};
    return names.contains(name);
}

// Why a window option does nothing in console mode, or nothing for the
// options that apply there.
QString consoleIgnores(const QString &name)
{
    static const QList<QPair<QString, const char *>> reasons = {
        {QStringLiteral("x"), "the console export runs without a window"},
        {QStringLiteral("s"), "the built-in web server opens with the window only"},
        {QStringLiteral("nogui"), "the console export never opens a window"},
        {QStringLiteral("foreground"), "there is no progress window to bring to the front"},
        {QStringLiteral("nows"), "there is no welcome screen"},
        {QStringLiteral("askvp"), "nobody is asked in the console; each photo keeps the template's viewing parameters"},
        {QStringLiteral("askud"), "nobody is asked in the console; each photo keeps the template's user data"},
    };
    for (const auto &reason : reasons) {
        if (reason.first == name)
            return QLatin1String(reason.second);
    }
    return QString();
}

void noteIgnored(FhCommandLine &line, const QString &option, const QString &name)
{
    const QString why = consoleIgnores(name);
    if (why.isEmpty())
        return;
    const QString notice = QStringLiteral("%1 is ignored with --cli: %2").arg(option, why);
    if (!line.notices.contains(notice))
        line.notices.append(notice);
}

// The photo options, where every input is a stored project: such a project
// is exported as it is, so they would do nothing.
void noteProjectsOnly(FhCommandLine &line)
{
    if (line.inputs.isEmpty() || (line.batchFlags & BatchCreateTour))
        return;
    for (const QString &input : std::as_const(line.inputs)) {
        if (QFileInfo(input).suffix().toLower() != QLatin1String("hlvr"))
            return;
    }
    if (line.batchFlags & BatchCreateProjectFile)
        line.notices.append(QStringLiteral("--createprojectfile is ignored: it saves the project made from photos, "
                                           "and a stored project is exported as it is, not saved again"));
    if (line.batchFlags & BatchAutoLink)
        line.notices.append(QStringLiteral("--autolink is ignored: it links the nodes of a tour made from photos, "
                                           "and a stored project keeps its own links"));
}

} // namespace

FhCommandLine FhCommandLine::parse(const QStringList &args, Mode mode, const QStringList &imageSuffixes,
                                   void (*onDebug)())
{
    FhCommandLine result;
    const bool window = mode == WindowMode;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        qDebug() << "arg" << arg;
        if (arg.isEmpty())
            continue;
        if (arg.size() >= 2 && arg.at(0) == QLatin1Char('-')) {
            const QChar second = arg.at(1);
            if (second == QLatin1Char('-')) {
                const QString name = arg.mid(2).toLower();
                if (name == QLatin1String("swf")) {
                    if (i + 1 < args.size())
                        ++i;
                } else if (name == QLatin1String("askvp")) {
                    result.batchFlags |= BatchAskViewingParameters;
                } else if (name == QLatin1String("askud")) {
                    result.batchFlags |= BatchAskUserData;
                } else if (name == QLatin1String("createprojectfile")) {
                    result.batchFlags |= BatchCreateProjectFile;
                } else if (name == QLatin1String("nogui")) {
                    result.batchFlags |= BatchNoGui;
                } else if (name == QLatin1String("createtour")) {
                    result.batchFlags |= BatchCreateTour;
                } else if (name == QLatin1String("autolink")) {
                    result.batchFlags |= BatchAutoLink;
                } else if (name == QLatin1String("debug")) {
                    result.debugLog = true;
                    if (onDebug)
                        onDebug();
                } else if (window && name == QLatin1String("nows")) {
                    result.noWelcome = true;
                } else if (window && name == QLatin1String("foreground")) {
                    result.foreground = true;
                } else if (!window && !isWindowOption(name) && result.error.isEmpty()) {
                    // A mistyped option must not quietly build something else.
                    result.error = QStringLiteral("unknown option '%1'").arg(arg);
                }
                if (!window)
                    noteIgnored(result, QStringLiteral("--") + name, name);
            } else if (second == QLatin1Char('t')) {
                if (i + 1 < args.size())
                    result.templateFile = args.at(++i);
                else if (result.error.isEmpty())
                    result.error = QStringLiteral("option -t needs a template file");
            } else if (window && second == QLatin1Char('x')) {
                result.exportMode = true;
            } else if (window && second == QLatin1Char('s')) {
                result.serve = true;
                if (i + 1 < args.size())
                    result.serveFolder = args.at(++i);
            } else if (!window && !isWindowOption(arg.mid(1)) && result.error.isEmpty()) {
                result.error = QStringLiteral("unknown option '%1'").arg(arg);
            }
            if (!window)
                noteIgnored(result, QStringLiteral("-") + arg.mid(1), arg.mid(1));
            continue;
        }

        const QFileInfo info(arg);
        if (!window) {
            result.inputs.append(info.absoluteFilePath());
            continue;
        }
        if (info.isDir()) {
            for (const QString &name : FhNativePath::unrepresentableNames(info.absoluteFilePath()))
                if (imageSuffixes.contains(QFileInfo(name).suffix().toLower()))
                    result.unrepresentable.append(info.absoluteFilePath() + QLatin1Char('/') + name);
            const QFileInfoList files =
                QDir(info.absoluteFilePath()).entryInfoList(QDir::Files, QDir::Name);
            for (const QFileInfo &file : files) {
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
        result.inputs.append(info.absoluteFilePath());
        if (isImage(info, imageSuffixes))
            result.images.append(info.absoluteFilePath());
    }
    if (!window)
        noteProjectsOnly(result);
    return result;
}

const char *FhCommandLine::usage()
{
    return "Usage:\n"
           "  halvora [--nows] [-s [folder]] [-t template.hlvr] [project.hlvr | image... | folder...]\n"
           "  halvora -x [--nogui] [--foreground] [--createtour] [-t template.hlvr] project.hlvr... | image...\n"
           "  halvora --cli [--createtour] [--createprojectfile] [--autolink] [--debug] -t template.hlvr image...\n"
           "  halvora --cli project.hlvr...\n"
           "  halvora -V | -h | --help\n"
           "\n"
           "Without --cli the program opens its window, which needs a display. With --cli it\n"
           "builds and exports projects in batch, without any window: each project as it is,\n"
           "or the images from the template (-t), one tour of them all with --createtour.\n"
           "\n"
           "  --cli                export in batch, without any window\n"
           "  --createtour         one tour of all the images, instead of one export each\n"
           "  --createprojectfile  with photos: also save the project the export was made from\n"
           "  --autolink           with photos: link the tour's nodes by their GPS positions\n"
           "  --debug              write a debug log\n"
           "  -t template.hlvr     the project whose settings and outputs the images get;\n"
           "                       in the window, the project opened when nothing else is\n"
           "  -V                   print the version and exit\n"
           "  -h, --help           print this text and exit\n"
           "\n"
           "Window only:\n"
           "  -s [folder]          also open the built-in web server and serve the folder\n"
           "                       (the next argument, whatever it is); its window lists\n"
           "                       the address to open\n"
           "  --nows               no welcome screen\n"
           "  -x                   export with a progress window, then quit\n"
           "  --nogui              with -x: no progress window and no questions\n"
           "  --foreground         with -x: bring the progress window to the front\n"
           "  --askvp, --askud     ask for the viewing parameters, the user data of each image\n"
           "  --swf file           read and ignored, from older command lines\n"
           "\n"
           "With --cli the window-only options are read and ignored, each with a line on\n"
           "standard error saying why; so are --createprojectfile and --autolink when every\n"
           "input is a stored project, which is exported as it is.\n"
           "\n"
           "The built-in web server listens on 127.0.0.1 at a port the system chooses, unless\n"
           "the Settings window's Web Server page or the [webserver] group of\n"
           "~/.config/FernhollowSoftware/Halvora.conf say otherwise: port=8080 sets the port,\n"
           "localonly=false listens on every address, enablessl=true with portssl=8443 adds\n"
           "HTTPS, with cert.pem and key.pem from\n"
           "~/.local/share/FernhollowSoftware/Halvora/sslserver/.\n"
           "\n"
           "The exit code is 0 when every input was exported and 1 when one was not (a line\n"
           "on standard error says which and why).\n";
}

bool FhCommandLine::asksForHelp(int argc, const char *const *argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0)
            return true;
    }
    return false;
}

bool FhCommandLine::windowDisplayAvailable(int argc, const char *const *argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

const char *FhCommandLine::noDisplayMessage()
{
    return "halvora: the window needs a display and none is set (DISPLAY, WAYLAND_DISPLAY); "
           "to export without one use --cli (see halvora --help)\n";
}

QString FhCommandLine::userProgramPath()
{
    const QFileInfo beside(QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(programName));
    if (beside.isFile() && beside.isExecutable())
        return beside.absoluteFilePath();
    return QCoreApplication::applicationFilePath();
}
