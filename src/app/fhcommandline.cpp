#include "fhcommandline.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace {

bool isImage(const QFileInfo &info, const QStringList &imageSuffixes)
{
    return imageSuffixes.contains(info.suffix().toLower());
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
                }
            } else if (second == QLatin1Char('t')) {
                if (i + 1 < args.size())
                    result.templateFile = args.at(++i);
            } else if (window && second == QLatin1Char('x')) {
                result.exportMode = true;
            } else if (window && second == QLatin1Char('s')) {
                result.serve = true;
                if (i + 1 < args.size())
                    result.serveFolder = args.at(++i);
            }
            continue;
        }

        const QFileInfo info(arg);
        if (!window) {
            result.inputs.append(info.absoluteFilePath());
            continue;
        }
        if (info.isDir()) {
            const QFileInfoList files =
                QDir(info.absoluteFilePath()).entryInfoList(QDir::Files, QDir::Name);
            for (const QFileInfo &file : files) {
                if (!isImage(file, imageSuffixes) || file.fileName().contains(QLatin1String(".preview.")))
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
    return result;
}
