#pragma once
// The in-memory skin document: canvas settings, the element tree below
// `root`, and the skin-wide sounds, variables, files and named colours.
//
// A skin is owned through a shared pointer by its document object, which
// hands the skin a weak reference to itself (`selfRef`) and then resets it;
// the skin passes that pointer to every element and sound it creates. The
// skin owns `root` (and so the whole tree) and deletes the records of its
// five lists when it is reset and when it is destroyed.
// Its stored form is the view HlvConfigSkin (views/).

#include "skinelement.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QWeakPointer>

class SkinSound;
class SkinVariable;
class SkinExternalFile;
class SkinLocalFile;
class SkinExternalizedColor;
class QDomDocument;
class SkinZipArchive;

class Skin
{
public:
    // `owner` is the project the skin belongs to (may be null); kept weakly.
    explicit Skin(QSharedPointer<QObject> owner);
    Skin(const Skin &) = delete;
    Skin &operator=(const Skin &) = delete;
    virtual ~Skin();

    // An empty design: 640 by 480, grid 1, the default style sheet, a new
    // root element and no records. Margins, language, notes and version stay.
    // Does nothing until `selfRef` is set. The editor's document also drops
    // its editing state here.
    virtual void reset();

    // Deletes the records of the five lists and empties them.
    void deleteRecords();

    // The skin file: 0 read, -2 when its "skin.xml" cannot be parsed (then
    // the skin is unchanged but `filePath` names the file), -5 when the
    // archive is damaged or crafted (then nothing changed).
    virtual int load(const QString &path, bool showMessages);
    // Why the last load refused the archive (-5), empty otherwise.
    QString loadError;
    // 0 written, 1 the file could not be opened, 2 not all bytes were
    // written, 4 refused before writing, as larger than a skin file may be
    // (saveError says why). The old file is replaced only by a complete new one.
    virtual int save(const QString &path, bool rememberPath);
    // The sentence for the last refused save, empty otherwise.
    QString saveError;
    // What the last save that wrote had to change to be read back (characters
    // a file cannot hold), as one sentence; empty otherwise.
    QString saveWarning;
    // Replaces this skin's content by a deep copy of `other` (written to
    // skin XML in memory and read back).
    virtual void copyFrom(Skin &other);

    // The skin document; assets go into `archive`, or travel as base64
    // text when it is null (then sounds carry no bytes).
    QByteArray toXml(SkinZipArchive *archive);
    // The same as a document, not yet written out.
    QDomDocument toDocument(SkinZipArchive *archive);
    // 0 read, -2 when the text does not parse.
    int fromXml(QByteArray xml, SkinZipArchive *archive);
    // The same; a parse message names `sourcePath`, the skin file it came from.
    int fromXml(QByteArray xml, SkinZipArchive *archive, const QString &sourcePath);

    // The tree's pointer of an element, searched breadth first; null when
    // the element is not in the tree.
    SkinElementSPtr findElement(const SkinElement *element) const;
    // Every element of a kind, the root included, in file-naming order.
    QList<SkinElementSPtr> elementsOfKind(int kind) const;
    // Gives every element but the root a unique `fileBaseName`.
    void assignFileBaseNames();
    // Gives every element but the root a unique `codeName`, breadth first:
    // the lower-cased id made an identifier, then "0", "1" ... when taken.
    void assignCodeNames();
    SkinVariable *findVariable(const QString &name) const;
    // Sets a flag when a YouTube or Vimeo video element must be driven
    // through that service's player interface; never clears one. With
    // `only` set, only that video element counts as a video.
    void videoServicesUsed(bool &youTube, bool &vimeo, SkinElementSPtr only) const;
    // The elements that markers and maps name as their clone templates.
    QSet<SkinElementSPtr> cloneTemplates() const;
    // Recomputes `isCloneTemplate` on every element.
    void markMarkerTemplates();
    // The style sheets of the code elements' headers, simplified.
    QString codeElementStyles() const;

    // The canvas size; elements in percent follow it.
    void setSize(int newWidth, int newHeight);
    void setHeight(int newHeight);

    // The style sheet of a new skin, also the reader's default.
    static QString defaultStylesheet();

    int width = 640;
    int height = 480;
    int marginLeft = 0;
    int marginTop = 0;
    int marginRight = 0;
    int marginBottom = 0;
    QString language;
    QString embeddedStylesheet = defaultStylesheet();
    QString skinNotes;
    QWeakPointer<Skin> selfRef;
    QWeakPointer<QObject> owner;
    QString filePath;
    int grid = 1;
    int version = 4; // a reader keeps what it read; writers always write 4
    bool showMessages = false;
    bool changedByLoad = false;
    // "type" texts of elements the last read did not know, each once; those
    // elements are kept and written back as they were read.
    QStringList unknownKinds;
    SkinElementSPtr root;
    QList<SkinSound *> sounds;
    QList<SkinVariable *> variables;
    QList<SkinExternalFile *> externalFiles;
    QList<SkinLocalFile *> localFiles;
    QList<SkinExternalizedColor *> externalizedColors;
};
