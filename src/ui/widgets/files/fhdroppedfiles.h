#pragma once
// What a drop of files or addresses gives the widgets that take one: every
// file field, list and canvas reads its drop here, so a web address or an
// ill-formed entry never turns into an empty or made-up path.

#include <QString>
#include <QStringList>

class QMimeData;

enum class FhDropTakes {
    LocalFiles,          // only files on this computer
    FilesOrWebAddresses, // also http(s) addresses, kept as their text
};

// The drop's first entry as a field takes it: a local file's path, or a web
// address's text where addresses are taken. Empty when the field cannot take
// it (another scheme, an empty or ill-formed entry, no entry at all).
QString droppedFile(const QMimeData *mime, FhDropTakes takes);
// Every local file the drop carries, in order; web addresses and ill-formed
// entries are left out.
QStringList droppedLocalFiles(const QMimeData *mime);
// True when droppedFile gave a web address rather than a local path.
bool isDroppedWebAddress(const QString &dropped);
