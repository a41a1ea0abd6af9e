// The HTML5 writer's checks before anything is written: file name patterns
// that would give two nodes, faces, levels, tiles or smaller copies one file
// (the player would show the same picture for all of them), and levels too
// small to be written; and the claim of each node's files during the run.
#include "fhhtmlpanorama.h"

#include "fhhtmltexts.h"
#include "fhtext.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvpanorama.h"
#include "imagetiling.h"

#include <algorithm>

namespace {

// The values of one tile; the others of a comparison differ in one of them.
TilePlaceholders tileValues(int face, int levelIndex, int levelNumber, int column, int row)
{
    TilePlaceholders values;
    ImageTiling::setFacePlaceholders(values, face);
    values.insert(QLatin1Char('r'), levelIndex);
    values.insert(QLatin1Char('l'), levelNumber);
    values.insert(QLatin1Char('x'), column);
    values.insert(QLatin1Char('y'), row);
    return values;
}

// Whether the pattern gives the two tiles different names.
bool tellsApart(const QString &pattern, const TilePlaceholders &a, const TilePlaceholders &b)
{
    // Both names come from one pattern, so they are equal only if nothing in it depends on the
    // value that differs: without a column placeholder, columns 0 and 1 get one name.
    QString first = pattern;
    QString second = pattern;
    expandFilePattern(a, first);
    expandFilePattern(b, second);
    return first != second;
}

QString text(const char *source)
{
    return FhHtmlTexts::exportText(source);
}

} // namespace

// Returns the first refusal as text to show. An empty string means nothing to refuse, which is
// also the answer when the project or the HTML settings are gone.
QString FhHtmlPanorama::refusedSettings()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !m_html)
        return QString();
    // Both maps outlive the loop, so a node is compared with the ones before it. A run fills just
    // one: tile patterns with their node's title, or file paths with the node's id and the file.
    QHash<QString, QString> patterns;
    QHash<QString, QPair<QString, FaceFile>> files;
    for (int i = 0; i < project->nodeCount(); ++i) {
        const FhPanoramaNodeSPtr node = project->nodeAt(i);
        // A node without a picture gets no files.
        if (!node || node->isImageNull())
            continue;
        const QString refusal =
            m_html->levelTileEnabled() ? refusedTileNames(node, patterns) : refusedFaceNames(node, files);
        if (!refusal.isEmpty())
            return refusal;
    }
    return QString();
}

// Goes from coarse to fine: nodes, faces, levels, columns, rows, and last the level sizes. A test
// is skipped when the set has only one of the thing, so a single level needs no level placeholder.
QString FhHtmlPanorama::refusedTileNames(const FhPanoramaNodeSPtr &node, QHash<QString, QString> &patterns)
{
    const QString pattern = node->expandPlaceholders(m_html->levelTileFilename());
    const auto refuse = [this](const QString &what, const char *placeholder) {
        return text(FhHtmlTexts::namesNotApart)
            .arg(m_output->filename(), m_html->levelTileFilename(), what, text(placeholder));
    };
    const QString title = node->nodeTitle(40);
    const auto seen = patterns.constFind(pattern);
    if (seen != patterns.constEnd())
        return refuse(text(FhHtmlTexts::theNodes).arg(seen.value(), title), FhHtmlTexts::nodePlaceholder);
    patterns.insert(pattern, title);

    ImageTiling settings;
    settings.setOutputSettings(*m_html);
    // The mode is worked out afresh and no pointer for the face size is passed, so the members
    // that writeInput and multiresPlan set during the run stay untouched.
    const int inputMode = inputModeFor(htmlOutputType(node));
    QSize base;
    const TileSetLayout layout = ImageTiling::layoutOf(tilePlan(node, inputMode, nullptr, &base));
    const QList<QSize> &levels = layout.levels;
    const bool cube = inputMode == 2;
    if (cube && !tellsApart(pattern, tileValues(0, 0, 0, 0, 0), tileValues(1, 0, 0, 0, 0)))
        return refuse(text(FhHtmlTexts::theCubeFaces), FhHtmlTexts::facePlaceholder);
    // The rest follows from the picture's size, unless a cube's levels are
    // given; a picture not read yet is left to the tiler as before.
    if (base.isEmpty() && !(cube && !m_html->levelTiles().isEmpty()))
        return QString();
    // Index and number run in opposite directions in this pair (index 0 with number 1, index 1
    // with number 0), so either placeholder is enough to tell levels apart.
    if (levels.size() > 1 && !tellsApart(pattern, tileValues(0, 0, 1, 0, 0), tileValues(0, 1, 0, 0, 0)))
        return refuse(text(FhHtmlTexts::theLevels), FhHtmlTexts::levelPlaceholder);
    const int T = std::max(1, layout.tileSize);
    int columns = 1;
    int rows = 1;
    for (const QSize &level : levels) {
        // Rounded up, as a partial last tile is a file too: 1025 pixels in tiles of 512 give (1025
        // + 511) / 512 = 3 columns, 1024 pixels give 2.
        columns = std::max(columns, (level.width() + T - 1) / T);
        rows = std::max(rows, (level.height() + T - 1) / T);
    }
    if (columns > 1 && !tellsApart(pattern, tileValues(0, 0, 0, 0, 0), tileValues(0, 0, 0, 1, 0)))
        return refuse(text(FhHtmlTexts::theTileColumns), FhHtmlTexts::columnPlaceholder);
    if (rows > 1 && !tellsApart(pattern, tileValues(0, 0, 0, 0, 0), tileValues(0, 0, 0, 0, 1)))
        return refuse(text(FhHtmlTexts::theTileRows), FhHtmlTexts::rowPlaceholder);

    // A level needs a pixel of height, and a cube's preview strip a face of
    // at least one pixel.
    int smallest = cube ? ImageTiling::smallestCubeLevelWidth(settings.previewType, settings.previewResolution) : 1;
    // Width over height, rounded up, is the narrowest level that still has a full pixel of height:
    // for 20000 x 3000 it is 22999 / 3000 = 7, as 6 pixels of width would leave 0.9.
    if (!cube && base.height() > 0)
        smallest = std::max(smallest, int((qint64(base.width()) + base.height() - 1) / base.height()));
    for (const QSize &level : levels)
        if (level.width() < smallest || level.height() < 1)
            return text(FhHtmlTexts::levelTooSmall)
                .arg(m_output->filename(), QString::number(level.width()), title, QString::number(smallest));
    return QString();
}

// The claim in writeCubeFaces and the refusal below both use this list, so a file the writer gains
// has to be added here too. The last value is the index of the resize item, or -1 for a face or a
// preview.
QList<FhHtmlPanorama::FaceFile> FhHtmlPanorama::singleResFiles(const FhPanoramaNodeSPtr &node)
{
    QList<FaceFile> files;
    const QString facePattern = m_html->cubeFileName();
    for (int face = 0; face < faceCount(node); ++face)
        files.append(FaceFile{outputFilePath(cubeFaceFileName(node, face)), facePattern, -1});
    const QList<HlvConfigPanoramaOutputHtmlCssResizeItem *> &resizes = m_html->resizeItems();
    for (int k = 0; k < resizes.size(); ++k)
        if (resizes[k]->tileSize() > 0)
            for (int face = 0; face < faceCount(node); ++face)
                files.append(
                    FaceFile{outputFilePath(altCubeFaceFileName(node, k, face)), resizes[k]->cubeFileName(), k});
    if (previewMode() != 0)
        for (int face = 0; face < 6; ++face)
            files.append(FaceFile{outputFilePath(cubeFaceFileName(node, face, QString(),
                                                          QLatin1String(FhHtmlTexts::previewSuffix))),
                          facePattern, -1});
    return files;
}

// Each path is stored as soon as it is seen, so a node's files are also compared with one another:
// copies of 1024 and 512 pixels whose shared pattern lacks $x meet here, and the second is
// refused.
QString FhHtmlPanorama::refusedFaceNames(const FhPanoramaNodeSPtr &node,
                                         QHash<QString, QPair<QString, FaceFile>> &files)
{
    for (const FaceFile &file : singleResFiles(node)) {
        const auto seen = files.constFind(file.path);
        if (seen == files.constEnd()) {
            files.insert(file.path, {node->nodeId(), file});
            continue;
        }
        // Within one node only smaller copies can meet (each other or the
        // faces): they lack their size.
        const bool sameNode = seen->first == node->nodeId();
        const QString pattern = file.copy >= 0 ? file.pattern : seen->second.pattern;
        QString what = text(FhHtmlTexts::theSmallerCopies);
        if (!sameNode) {
            const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
            const FhPanoramaNodeSPtr other = project ? project->nodeById(seen->first) : FhPanoramaNodeSPtr();
            what = text(FhHtmlTexts::theNodes).arg(other ? other->nodeTitle(40) : seen->first, node->nodeTitle(40));
        }
        return text(FhHtmlTexts::namesNotApart)
            .arg(m_output->filename(), pattern, what,
                 text(sameNode ? FhHtmlTexts::sizePlaceholder : FhHtmlTexts::nodePlaceholder));
    }
    return QString();
}

// Works in two passes: the first looks for a file that another node owns, the second writes the
// ownership. A refusal therefore leaves no file marked for this node, and a node may claim its own
// files again.
bool FhHtmlPanorama::claimFiles(const FhPanoramaNodeSPtr &node, const QStringList &files)
{
    const QString id = node->nodeId();
    qint32 idNumber = m_ownerNumbers.value(id, -1);
    std::vector<qint32> numbers;
    numbers.reserve(size_t(files.size()));
    for (const QString &file : files) {
        const qint32 number = m_fileRegistry.nameNumber(file);
        numbers.push_back(number);
        // Owners are indexed by the registry's number for the name; -1 or a number past the end
        // means a free file. A node new to the run has idNumber -1 itself, so any owner found is
        // another node.
        const qint32 owner = size_t(number) < m_fileOwners.size() ? m_fileOwners[size_t(number)] : -1;
        if (owner < 0 || owner == idNumber)
            continue;
        const QString ownerId = m_ownerIds.at(owner);
        const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
        const FhPanoramaNodeSPtr other = project ? project->nodeById(ownerId) : FhPanoramaNodeSPtr();
        addError(text(FhHtmlTexts::fileOfTwoNodes)
                     .arg(file, other ? other->nodeTitle(40) : ownerId, node->nodeTitle(40)));
        return false;
    }
    // The number is the node's position in m_ownerIds, which is how the clash message above finds
    // the id again, so the list and the map have to grow together.
    if (idNumber < 0) {
        idNumber = qint32(m_ownerIds.size());
        m_ownerIds.append(id);
        m_ownerNumbers.insert(id, idNumber);
    }
    for (const qint32 number : numbers) {
        if (size_t(number) >= m_fileOwners.size())
            m_fileOwners.resize(size_t(number) + 1, -1);
        m_fileOwners[size_t(number)] = idNumber;
    }
    return true;
}
