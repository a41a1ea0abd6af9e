#pragma once
// FhHtmlPlayerFiles: the player runtime copied into every HTML5 output, from
// the runtime source the settings name (else the embedded one), with a
// header naming the program, the version stamp filled in and whole-line
// comments removed; an unchanged file is left alone.

#include <QByteArray>
#include <QString>

class FhHtmlPanorama;

class FhHtmlPlayerFiles
{
public:
    explicit FhHtmlPlayerFiles(FhHtmlPanorama &writer);

    // Source of the player runtime: the settings "html5/player/<version>",
    // then "html5/player", then the embedded resource.
    static QString sourcePath();
    // Bytes of "halvora_player.js" made from the runtime's text.
    static QByteArray scriptBytes(const QString &runtimeText);
    // The same from the runtime file's bytes (UTF-8).
    static QByteArray scriptBytes(const QByteArray &runtimeBytes);

    // Writes the player script beside the page (or the configuration), with
    // a writer error when the runtime cannot be read or the file written.
    void write();

private:
    FhHtmlPanorama &m_writer;
};
