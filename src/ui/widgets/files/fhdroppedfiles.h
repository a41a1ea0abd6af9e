#pragma once
// What a drop of files or addresses gives the widgets that take one: every
// file field, list and canvas reads its drop here, so a web address or an
// ill-formed entry never turns into an empty or made-up path.

#include <QString>
#include <QStringList>

class QMimeData;

enum class FhDropTakes {
    LocalFiles,          // only files on this computer
    FilesOrWebAddresses, // also http(s) addresses, as a field can open them
    FilesOrLinks,        // also links of other kinds (mail, FTP ...), not scripts
};

// The first entry of a drop as a widget takes it: a local file's path or an
// address's text; both empty when the widget cannot take it (a kind it does
// not take, an empty or ill-formed entry, no entry at all).
struct FhDroppedItem
{
    QString path;
    QString address;
    bool isEmpty() const { return path.isEmpty() && address.isEmpty(); }
    QString text() const { return path.isEmpty() ? address : path; }
};
FhDroppedItem droppedItem(const QMimeData *mime, FhDropTakes takes);
// The first entry's path or address, empty when the widget cannot take it.
QString droppedFile(const QMimeData *mime, FhDropTakes takes);
// Every local file the drop carries, in order; addresses and ill-formed
// entries are left out.
QStringList droppedLocalFiles(const QMimeData *mime);
