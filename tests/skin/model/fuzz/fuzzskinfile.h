#pragma once
// One fuzz input through the skin file reader: read as a skin file (ZIP
// archive, then its "skin.xml" with the entries it names) and, when it is no
// archive, as skin XML on its own; a skin that reads is written back to a
// new archive and read again. Shared by the libFuzzer target and the corpus
// replay test.

#include "skin.h"
#include "skinfiletexts.h"
#include "skinvocabulary.h"
#include "skinziparchive.h"

#include <QString>

namespace FuzzSkinFile {

inline void setUp()
{
    skinVocabularyTables();
}

inline SkinSPtr newSkin()
{
    SkinSPtr skin(new Skin(QSharedPointer<QObject>()));
    skin->selfRef = skin;
    skin->reset();
    skin->showMessages = false;
    return skin;
}

inline void run(const QByteArray &bytes)
{
    SkinZipArchive archive;
    archive.readData(bytes);
    const QByteArray document = archive.data(QString::fromLatin1(SkinFileTexts::documentEntry));
    const SkinSPtr skin = newSkin();
    const int result = document.isEmpty() ? skin->fromXml(bytes, nullptr) : skin->fromXml(document, &archive);
    if (result != 0)
        return;
    SkinZipArchive written;
    const QByteArray xml = skin->toXml(&written);
    const SkinSPtr again = newSkin();
    again->fromXml(xml, &written);
}

} // namespace FuzzSkinFile
