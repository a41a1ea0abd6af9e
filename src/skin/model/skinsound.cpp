#include "skinsound.h"

#include "fhsavefile.h"
#include "hlvconfigskinsound.h"
#include "skinelementimage.h"
#include "skinelementrectangle.h"
#include "skinfiletexts.h"
#include "skinxmlio.h"
#include "skinziparchive.h"

#include <charconv>

using namespace SkinXmlIo;

SkinSound::SkinSound(SkinSPtr skin)
    : skin(skin)
{
}

SkinSound::~SkinSound() = default;

// Skin XML of the small records: actions with their filters, modifiers,
// logic blocks with expressions and conditions, variables, sounds, attached
// files and named colours.

void SkinSound::save(HlvConfigSkinSound *node, SkinZipArchive *archive, int index) const
{
    const QString entry = QString::fromLatin1(SkinFileTexts::soundEntry).arg(index);
    node->setId(id);
    node->setLevel(level);
    node->setLoop(loop);
    node->setFrame(frame);
    node->setFilename(entry);
    if (archive)
        archive->addFile(data, entry);
}
