#pragma once
// Shared pieces of the animation export tests: a fake FFmpeg script that
// records its arguments and ends with a chosen exit code, and a progress
// sink that remembers its labels and errors.

#include "fhprogress.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace AnimationTest {

// A shell script standing in for FFmpeg: writes each argument on a line of
// argsFile, prints FFmpeg-like lines, sleeps sleepSeconds, exits with code.
// With emptyVideo it first creates the .mp4 it is given, empty, as a real
// encoder does before it fails.
inline QString writeFakeFfmpeg(const QString &folder, int exitCode, double sleepSeconds = 0.0,
                               bool emptyVideo = false)
{
    const QString path = folder + QStringLiteral("/fake-ffmpeg-%1.sh").arg(exitCode);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(QStringLiteral("#!/bin/sh\n"
                              "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"%1/args.txt\"\n"
                              "echo '---' >> \"%1/args.txt\"\n"
                              "%4"
                              "echo '  Duration: 00:00:10.00, start: 0.000000, bitrate: N/A'\n"
                              "echo '    Stream #0:0: Video: h264, yuv420p, 64x32, 25 fps, 25 tbr, 12800 tbn'\n"
                              "printf 'frame=  125 fps= 60 q=-1.0 size=N/A time=00:00:05.00 bitrate=N/A\\r'\n"
                              "sleep %2\n"
                              "echo 'last words of the fake'\n"
                              "exit %3\n")
                   .arg(folder)
                   .arg(sleepSeconds)
                   .arg(exitCode)
                   .arg(emptyVideo ? QStringLiteral("for a in \"$@\"; do last=\"$a\"; done\n"
                                                    "case \"$last\" in *.mp4) : > \"${last#file:}\";; esac\n")
                                   : QString())
                   .toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The argument lists of every call of the fake, oldest first.
inline QList<QStringList> fakeCalls(const QString &folder)
{
    QFile file(folder + QStringLiteral("/args.txt"));
    QList<QStringList> calls;
    if (!file.open(QIODevice::ReadOnly))
        return calls;
    QStringList current;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line == QLatin1String("---")) {
            calls.append(current);
            current.clear();
        } else if (!line.isEmpty()) {
            current.append(line);
        }
    }
    return calls;
}

class RecordingProgress : public FhProgress
{
public:
    void setLabel(const QString &label) override
    {
        labels.append(label);
        FhProgress::setLabel(label);
    }
    void setError(const QString &error) override
    {
        errors.append(error);
        FhProgress::setError(error);
    }
    QStringList labels;
    QStringList errors;
};

} // namespace AnimationTest
