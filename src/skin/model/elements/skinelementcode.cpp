/*
 * Stores, loads and copies code elements and finds the property JSON inside the code's header
 * comment. The JSON is cut from the code text on every call and is independent of the stored
 * codeProps maps. The file records are raw pointers owned by the element: load and the copy
 * constructor allocate them, the destructor deletes them, and save only reads them.
 */
#include "skinelementcode.h"

#include "fhasker.h"
#include "fhsettingkeys.h"
#include "hlvconfigskin.h"
#include "hlvconfigskinexternalfile.h"
#include "hlvconfigskinlocalfile.h"
#include "skin.h"
#include "skinelementimage.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementunknown.h"
#include "skinexternalfile.h"
#include "skinfunctions.h"
#include "skinlocalfile.h"
#include "skintreewalk.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"

#include <functional>

using namespace SkinXmlIo;

// Walks, look-ups and changes of the element tree; element naming for the
// skin file and generated scripts; scope and tree-row queries; code element
// headers, cloner tag entries and the skin folders.

QString SkinElementCode::propertiesJson() const
{
    // The marker has to be the very first characters; even a blank line before it means there is
    // no header.
    if (!code.startsWith(QLatin1StringView("/*!")))
        return QString();
    QString header;
    QString body;
    splitCodeHeader(code, header, body);
    // Style rules have braces of their own. Left in, a rule such as .a{color:red} ahead of the
    // JSON would supply the first brace found below.
    if (header.contains(QLatin1StringView("<style>"))) {
        const QString style = extractCodeStyle(code);
        if (!style.isEmpty())
            header.remove(style);
    }
    // Braces alone are not enough: the key must appear, in its quotes, in what is left after the
    // style is removed.
    if (!header.contains(QLatin1StringView("\"fhproperties\"")))
        return QString();
    const qsizetype open = header.indexOf(QLatin1Char('{'));
    const qsizetype close = header.lastIndexOf(QLatin1Char('}'));
    // A missing closing brace gives -1, which is below any valid opening position, so the second
    // test covers it too.
    if (open < 0 || close < open)
        return QString();
    // Runs from the first to the last brace, so nested objects stay whole: in x {"a":{}} y the
    // positions are 2 and 9, giving 8 characters. The text is not checked for being valid JSON.
    return header.mid(open, close - open + 1);
}

// Skin XML of elements: the common and resizable layers, the element
// factory, and the kinds without boxes or pictures (hotspot templates,
// markers, containers, cloners, timers, videos, code).

void SkinElementCode::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    SkinElementResizable::save(node, archive, counter);
    writeElementKind(node, SkinKind::Code);
    node->setCode(code);
    node->setCodeFile(codeFile);
    node->setCodeFromFile(codeFromFile);
    node->setCodeProps(codeProps);
    node->setCodePropsTypes(codePropsTypes);
    node->setCodePropsDefaults(codePropsDefaults);
    // Each record gets a child node of its own, in list order; as_const keeps the loop from
    // detaching the list.
    for (const SkinExternalFile *file : std::as_const(codeExternalFiles))
        file->save(node->addExternalFile());
    for (const SkinLocalFile *file : std::as_const(codeLocalFiles))
        file->save(node->addLocalFile(), archive);
}

void SkinElementCode::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    SkinElementResizable::load(node, archive);
    code = node->code();
    codeFile = node->codeFile();
    codeFromFile = node->codeFromFile();
    codeProps = node->codeProps();
    codePropsTypes = node->codePropsTypes();
    codePropsDefaults = node->codePropsDefaults();
    // Records are appended, so both lists are expected to be empty on entry, as they are after
    // construction.
    for (HlvConfigSkinExternalFile *fileNode : node->externalFiles()) {
        auto *file = new SkinExternalFile;
        file->load(fileNode);
        codeExternalFiles.append(file);
    }
    for (HlvConfigSkinLocalFile *fileNode : node->localFiles()) {
        auto *file = new SkinLocalFile;
        file->load(fileNode, archive);
        codeLocalFiles.append(file);
    }
}

SkinElementCode::SkinElementCode(SkinSPtr skin)
    : SkinElementResizable(skin)
{
}

// Written by hand because of the owned records, so a new field must be added to this list or
// copies will lose it.
SkinElementCode::SkinElementCode(const SkinElementCode &other)
    : SkinElementResizable(other)
    , code(other.code)
    , codeFile(other.codeFile)
    , codeFromFile(other.codeFromFile)
    , codeProps(other.codeProps)
    , codePropsTypes(other.codePropsTypes)
    , codePropsDefaults(other.codePropsDefaults)
{
    // Copying the pointers instead would make two destructors delete the same record.
    for (const SkinExternalFile *file : other.codeExternalFiles)
        codeExternalFiles.append(new SkinExternalFile(*file));
    for (const SkinLocalFile *file : other.codeLocalFiles)
        codeLocalFiles.append(new SkinLocalFile(*file));
}

SkinElementCode::~SkinElementCode()
{
    qDeleteAll(codeExternalFiles);
    qDeleteAll(codeLocalFiles);
}

int SkinElementCode::kind() const
{
    return SkinKind::Code;
}

bool SkinElementCode::isNotInHtml5() const
{
    // The prefix test is case-sensitive. Cloning in AsRead mode stores this result in the copy's
    // notInHTML5.
    return SkinElement::isNotInHtml5() || id.startsWith(QLatin1StringView("_pre_"));
}
