#pragma once
// FhCatalogueFolder: the translation files of one folder (its templates and
// catalogues), read as one input. Each file is held to the catalogue's cap,
// and all the files read from the folder together to totalCap(): their
// texts all go into one text of the tour, and a folder of hard links to one
// large catalogue read each name whole. Every name read is charged, a link
// as often as it is named. A file that is not UTF-8 is read all the same,
// and the author is told the catalogue and the line.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>

class FhCatalogueFolder
{
public:
    explicit FhCatalogueFolder(const QString &folder);

    // What the files read from one folder may be together: twice a
    // catalogue's cap, which holds the largest template and a catalogue
    // translated from it (every text twice) with room, and always a template
    // and its catalogue that each pass their own caps.
    static qint64 totalCap();

    // The names of its templates (*.pot) and catalogues (*.po) in the
    // folder's own order; special files are listed too, so that one is
    // named rather than silently passed over.
    QStringList templates() const;
    QStringList catalogues() const;

    // The bytes of a file of the folder; false when it is missing, refused
    // by its kind or size, or would take the folder past its total (each
    // refusal said in refusals()).
    bool read(const QString &name, QByteArray &bytes);

    // One sentence per file refused.
    QStringList refusals() const { return m_refusals; }
    // One sentence per file read whose text is not all UTF-8.
    QStringList notices() const { return m_notices; }

private:
    QDir m_dir;
    qint64 m_read = 0;
    QStringList m_refusals;
    QStringList m_notices;
};
