/*
 * Looks for output settings that would make two pictures share one file name, or give tile levels
 * too small to use, and returns the first problem as a message; an empty string means nothing is
 * refused. The nodes are walked in project order, each going to the tile check or the single-file
 * check depending on whether level tiles are enabled. Tables owned by the walk remember what
 * earlier nodes claimed, so clashes between nodes are found as well as those inside one. Tile
 * names are tested by expanding the pattern for two sample tiles, not by listing every tile.
 */
#include "fhhtmlsettingscheck.h"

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
    // The index and the number of a level fill separate placeholders, so a pattern may tell levels
    // apart with either one.
    values.insert(QLatin1Char('r'), levelIndex);
    values.insert(QLatin1Char('l'), levelNumber);
    values.insert(QLatin1Char('x'), column);
    values.insert(QLatin1Char('y'), row);
    return values;
}

// Whether the pattern gives the two tiles different names.
bool tellsApart(const QString &pattern, const TilePlaceholders &a, const TilePlaceholders &b)
{
    // expandFilePattern changes the string it is given, so each tile needs its own copy of the
    // pattern.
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

FhHtmlSettingsCheck::FhHtmlSettingsCheck(FhHtmlPanorama &writer)
    : m_writer(writer)
{
}

QString FhHtmlSettingsCheck::refusedSettings()
{
    const HlvPanoramaProjectSPtr project = m_writer.m_project.toStrongRef();
    if (!project || !m_writer.m_html)
        return QString();
    // Both tables live for the whole walk, since a clash between nodes can only be seen against
    // the earlier ones. The level tile switch is the same for every node, so only one of them
    // fills up.
    QHash<QString, QString> patterns;
    QHash<QString, QPair<QString, FhHtmlPanorama::FaceFile>> files;
    for (int i = 0; i < project->nodeCount(); ++i) {
        const FhPanoramaNodeSPtr node = project->nodeAt(i);
        // A node without a picture gets no files.
        if (!node || node->isImageNull())
            continue;
        const QString refusal =
            m_writer.m_html->levelTileEnabled() ? refusedTileNames(node, patterns) : refusedFaceNames(node, files);
        if (!refusal.isEmpty())
            return refusal;
    }
    return QString();
}

// The tests run from the widest clash to the narrowest: nodes, cube faces, levels, columns, rows,
// and last the level sizes. Each names the placeholder that is lacking, so the order decides which
// message comes first when several apply.
QString FhHtmlSettingsCheck::refusedTileNames(const FhPanoramaNodeSPtr &node, QHash<QString, QString> &patterns)
{
    // Node placeholders are filled in here, while those of the tiles stay for tellsApart. A
    // pattern without a node placeholder therefore comes out equal for two nodes and is caught by
    // the lookup below.
    const QString pattern = node->expandPlaceholders(m_writer.m_html->levelTileFilename());
    // The message quotes the pattern as it stands in the settings, not the expanded one.
    const auto refuse = [this](const QString &what, const char *placeholder) {
        return text(FhHtmlTexts::namesNotApart)
            .arg(m_writer.m_output->filename(), m_writer.m_html->levelTileFilename(), what, text(placeholder));
    };
    const QString title = node->nodeTitle(40);
    const auto seen = patterns.constFind(pattern);
    if (seen != patterns.constEnd())
        return refuse(text(FhHtmlTexts::theNodes).arg(seen.value(), title), FhHtmlTexts::nodePlaceholder);
    patterns.insert(pattern, title);

    const int inputMode = FhHtmlPanorama::inputModeFor(m_writer.htmlOutputType(node));
    QSize base;
    // The plan also reports the picture's size through the last argument; base stays empty when
    // that size is not known.
    const TilePlan plan = m_writer.tilePlan(node, inputMode, nullptr, &base);
    const TileSetLayout layout = ImageTiling::layoutOf(plan);
    const QList<QSize> &levels = layout.levels;
    const bool cube = inputMode == 2;
    // All other values are equal, so a difference can come from the face alone. Faces 0 and 1
    // stand for all six.
    if (cube && !tellsApart(pattern, tileValues(0, 0, 0, 0, 0), tileValues(1, 0, 0, 0, 0)))
        return refuse(text(FhHtmlTexts::theCubeFaces), FhHtmlTexts::facePlaceholder);
    // The rest follows from the picture's size, unless a cube's levels are
    // given; a picture not read yet is left to the tiler as before.
    if (base.isEmpty() && !(cube && !m_writer.m_html->levelTiles().isEmpty()))
        return QString();
    // Index and number run in opposite directions: of two levels, one has index 0 and number 1,
    // the other index 1 and number 0. With a single level no placeholder is needed.
    if (levels.size() > 1 && !tellsApart(pattern, tileValues(0, 0, 1, 0, 0), tileValues(0, 1, 0, 0, 0)))
        return refuse(text(FhHtmlTexts::theLevels), FhHtmlTexts::levelPlaceholder);
    // At least 1, because the tile size is a divisor below.
    const int T = std::max(1, layout.tileSize);
    int columns = 1;
    int rows = 1;
    for (const QSize &level : levels) {
        // Rounds up, so a partly filled tile counts: 1025 pixels in tiles of 512 give (1025 + 511)
        // / 512 = 3 columns, 1024 give 2. The largest count over all levels decides whether a
        // placeholder is needed.
        columns = std::max(columns, (level.width() + T - 1) / T);
        rows = std::max(rows, (level.height() + T - 1) / T);
    }
    if (columns > 1 && !tellsApart(pattern, tileValues(0, 0, 0, 0, 0), tileValues(0, 0, 0, 1, 0)))
        return refuse(text(FhHtmlTexts::theTileColumns), FhHtmlTexts::columnPlaceholder);
    if (rows > 1 && !tellsApart(pattern, tileValues(0, 0, 0, 0, 0), tileValues(0, 0, 0, 0, 1)))
        return refuse(text(FhHtmlTexts::theTileRows), FhHtmlTexts::rowPlaceholder);

    // A level needs a pixel of height, and a cube's preview strip a face of
    // at least one pixel.
    int smallest = cube ? ImageTiling::smallestCubeLevelWidth(plan.previewType, plan.previewResolution) : 1;
    // The width at which the height still reaches one pixel, rounded up: for 1000 x 300 it is 1299
    // / 300 = 4, as a width of 3 would leave 0.9 pixels. The sum is taken in 64 bits so that large
    // sizes cannot overflow.
    if (!cube && base.height() > 0)
        smallest = std::max(smallest, int((qint64(base.width()) + base.height() - 1) / base.height()));
    for (const QSize &level : levels)
        if (level.width() < smallest || level.height() < 1)
            return text(FhHtmlTexts::levelTooSmall)
                .arg(m_writer.m_output->filename(), QString::number(level.width()), title, QString::number(smallest));
    return QString();
}

// Compares finished paths instead of patterns, as a node has few single files. The table keeps the
// first owner of each path with its node id, which tells a clash inside a node from one between
// nodes.
QString FhHtmlSettingsCheck::refusedFaceNames(const FhPanoramaNodeSPtr &node,
                                         QHash<QString, QPair<QString, FhHtmlPanorama::FaceFile>> &files)
{
    for (const FhHtmlPanorama::FaceFile &file : m_writer.singleResFiles(node)) {
        const auto seen = files.constFind(file.path);
        if (seen == files.constEnd()) {
            files.insert(file.path, {node->nodeId(), file});
            continue;
        }
        // Within one node only smaller copies can meet (each other or the
        // faces): they lack their size.
        const bool sameNode = seen->first == node->nodeId();
        // Shows the pattern of a smaller copy where there is one: this file's own if it is a copy,
        // else that of the file seen earlier.
        const QString pattern = file.copy >= 0 ? file.pattern : seen->second.pattern;
        QString what = text(FhHtmlTexts::theSmallerCopies);
        if (!sameNode) {
            const HlvPanoramaProjectSPtr project = m_writer.m_project.toStrongRef();
            // Only the id was stored, so the title is looked up again; the id itself stands in
            // when the node is not found.
            const FhPanoramaNodeSPtr other = project ? project->nodeById(seen->first) : FhPanoramaNodeSPtr();
            what = text(FhHtmlTexts::theNodes).arg(other ? other->nodeTitle(40) : seen->first, node->nodeTitle(40));
        }
        return text(FhHtmlTexts::namesNotApart)
            .arg(m_writer.m_output->filename(), pattern, what,
                 text(sameNode ? FhHtmlTexts::sizePlaceholder : FhHtmlTexts::nodePlaceholder));
    }
    return QString();
}
