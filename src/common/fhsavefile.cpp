#include "fhsavefile.h"

bool fhCommitSaveFile(QSaveFile &file)
{
    if (!file.isOpen())
        return false;
    // The flush must see the buffer before commit() does: its own flush
    // result is lost inside close().
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        file.commit(); // drops the temporary file, returns false
        return false;
    }
    return file.commit();
}

bool fhWriteWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return fhCommitSaveFile(file);
}
