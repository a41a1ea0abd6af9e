/*
 * Builds the complete file in memory, header first and samples after it, and returns the path it
 * was given, so a call can stand where a file name is wanted.
 */
#pragma once
// A sound file for the tours the tests write: a mono 16-bit WAV of a sine tone.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <cmath>

inline QString writeTone(const QString &path, double seconds, double hertz, int amplitude = 8000)
{
    const int rate = 8000;
    const int samples = int(seconds * rate);
    QByteArray data;
    auto put32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) data.append(char((v >> (8 * i)) & 0xff)); };
    auto put16 = [&](quint16 v) { data.append(char(v & 0xff)); data.append(char(v >> 8)); };
    data.append("RIFF");
    // Counts the bytes after this field: one second is 8000 samples, 16000 data bytes, so 16036.
    put32(36 + samples * 2);
    data.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    data.append("data");
    put32(samples * 2);
    for (int i = 0; i < samples; ++i)
        put16(quint16(qint16(amplitude * std::sin(2 * M_PI * hertz * i / rate))));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(data);
    return path;
}
