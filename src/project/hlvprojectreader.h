#pragma once
// HlvProjectReader: the project file's reader. Turns the bytes of a project
// file (or a project's text) into a document, says why it cannot in the
// sentence the user is shown, and finds the document's master panorama and
// tour; bringUpToDate then makes what earlier revisions wrote the current
// layout, once the project holds the document. The reader touches no
// project state of its own: the project adopts the document it gives
// (HlvPanoramaProject::adoptProjectDocument), and the record of the
// project's file, which only the project holds, is handed in.

#include <QByteArray>
#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include "fhprogress.h"

struct FhXmlReadError;
class HlvPanoramaProject;
class HlvProjectDiskRecord;

class HlvProjectReader
{
    // The sentences are the project's, in its translation context.
    Q_DECLARE_TR_FUNCTIONS(HlvPanoramaProject)

public:
    // The title of the animation the project starts with.
    static QString defaultAnimationTitle();
    // The new-project template of the resources.
    static QString newProjectTemplatePath();
    // The sentence of a parse error: "Error: %1\nLine %2, Column %3", or
    // "Error: %1" when the message names its line itself.
    static QString parseErrorText(const FhXmlReadError &error);

    // HlvPanoramaProject::open, reopenProjectXml and loadProjectXml: the
    // project adopts what was read, and is told it was opened under the
    // name (open: the record notes what the file held).
    static int open(HlvPanoramaProject &project, HlvProjectDiskRecord &disk, const QString &fileName,
                    FhProgressSPtr progress, const QString &fileNameToSet);
    static int reopen(HlvPanoramaProject &project, const QString &xmlText, const QString &fileName,
                      FhProgressSPtr progress);
    static int load(HlvPanoramaProject &project, const QString &xmlText, FhProgressSPtr progress);

    // Reads the file's bytes: false, with the sentence, when the file is
    // refused or cannot be opened (code -1).
    bool readFile(const QString &fileName);
    // The digest of the bytes readFile read (HlvProjectDiskRecord's).
    QByteArray readDigest() const { return m_digest; }
    // Parses what readFile read into document(), letting the bytes go:
    // false, with the code (-1 too large once read as text, -2 not well
    // formed) and the sentence.
    bool parseFile();
    // Parses the text into document(): false with -2 and the sentence.
    bool parseText(const QString &xmlText);

    // The master panorama and tour elements of document(): false, with -3 (no
    // "halvoraconfig" root) or -4 (no master panorama) and the sentence.
    bool findParts();
    QDomDocument document() const { return m_document; }
    QDomElement masterElement() const { return m_master; }
    QDomElement tourElement() const { return m_tour; }

    int code() const { return m_code; }
    QString error() const { return m_error; }

    // What earlier revisions wrote, in the current layout, in the project
    // that adopted the document: clips and their order, retired outputs,
    // URL-safe copy names, what files before major version 7 kept
    // elsewhere, defaults older revisions relied on. warnNewer: tell the
    // user when the file is of a newer major version.
    static void bringUpToDate(HlvPanoramaProject &project, bool warnNewer);

    // Tells the project the reason a read failed; the code.
    int report(HlvPanoramaProject &project) const;

private:
    bool fail(int code, const QString &error);
    static int finishReopen(HlvPanoramaProject &project, int result, const QString &fileName);

    QString m_fileName;
    QByteArray m_bytes;
    QByteArray m_digest;
    QDomDocument m_document;
    QDomElement m_master;
    QDomElement m_tour;
    int m_code = 0;
    QString m_error;
};
