#include "skinexternalfile.h"

#include "fhsavefile.h"
#include "hlvconfigskinexternalfile.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"

using namespace SkinXmlIo;

// Skin XML of the small records: actions with their filters, modifiers,
// logic blocks with expressions and conditions, variables, sounds, attached
// files and named colours.

void SkinExternalFile::save(HlvConfigSkinExternalFile *node) const
{
    writeKeyword(node, "filetype", SkinEnum::ExternalFileType, fileType);
    node->setUrl(url);
}

void SkinExternalFile::load(HlvConfigSkinExternalFile *node)
{
    fileType = readKeyword(node, "filetype", SkinEnum::ExternalFileType, "css", 1);
    url = node->url();
}
