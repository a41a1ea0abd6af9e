#pragma once
// The in-memory skin document: canvas settings, the element tree below
// `root`, and the skin-wide sounds, variables, files and named colours.
//
// A skin is owned through a shared pointer by its document object, which
// hands the skin a weak reference to itself (`selfRef`) and then resets it;
// the skin passes that pointer to every element and sound it creates. The
// skin owns `root` (and so the whole tree) and deletes the records of its
// five lists when it is reset and when it is destroyed.

#include "skinelement.h"

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>

class SkinSound;
class SkinVariable;
class SkinExternalFile;
class SkinLocalFile;
class SkinExternalizedColor;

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
    // Does nothing until `selfRef` is set.
    void reset();

    // Deletes the records of the five lists and empties them.
    void deleteRecords();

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
    SkinElementSPtr root;
    QList<SkinSound *> sounds;
    QList<SkinVariable *> variables;
    QList<SkinExternalFile *> externalFiles;
    QList<SkinLocalFile *> localFiles;
    QList<SkinExternalizedColor *> externalizedColors;
};
