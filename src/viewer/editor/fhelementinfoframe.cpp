/*
 * Builds the tooltip window that describes a panorama element. install hands build to
 * FhPanoramaElement as its frame builder, and build picks the rows by the element's class. Rows go
 * into a two-column grid, caption left and value right, which value() searches by caption.
 * Hotspots can also show an image above the rows: a thumbnail of the target node, a local picture,
 * or a downloaded one that requestFinished fills in after the frame has been returned.
 */
#include "fhelementinfoframe.h"

#include "fhenumtables.h"
#include "fhnodeimagerenderer.h"
#include "fhpanoramaelementclip.h"
#include "fhpanoramaelementhotspot.h"
#include "fhpanoramaelementmap.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramanode.h"
#include "fhtext.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QUrl>

namespace {

constexpr int hotspotImageSize = 140;
constexpr int thumbnailWidth = 140;
constexpr int thumbnailHeight = 70;
constexpr int textLength = 30;

} // namespace

void FhElementInfoFrame::install()
{
    FhPanoramaElement::setInfoFrameBuilder([](FhPanoramaElement *element, HlvPanoramaProjectSPtr project) -> QFrame * {
        return build(element, project);
    });
}

FhElementInfoFrame::FhElementInfoFrame()
    : QFrame(nullptr, Qt::ToolTip)
{
    styleInfoFrame(this);
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(5, 5, 5, 5);
    m_grid->setSpacing(5);
}

void FhElementInfoFrame::styleInfoFrame(QFrame *frame)
{
    QPalette palette = frame->palette();
    QColor base = palette.color(QPalette::Inactive, QPalette::ToolTipBase);
    // A tooltip colour may be translucent; the frame needs a solid background. Tooltip colours are
    // read from the Inactive group because tooltips are not active windows.
    base.setAlpha(255);
    palette.setBrush(QPalette::Window, QBrush(base, Qt::SolidPattern));
    palette.setBrush(QPalette::WindowText, QBrush(palette.color(QPalette::Inactive, QPalette::ToolTipText), Qt::SolidPattern));
    frame->setPalette(palette);
    frame->setFrameStyle(QFrame::Panel);
}

QString FhElementInfoFrame::durationText(int tenths)
{
    // 754 tenths give 1 minute, 15 seconds and 4 tenths, shown as '01:15.4'; 600 give '01:00'.
    // Hours are not split off, so 36000 give '60:00'.
    const int minutes = tenths / 600;
    const int seconds = (tenths % 600) / 10;
    const int rest = tenths % 10;
    const QString m = QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0'));
    const QString s = QStringLiteral("%1").arg(seconds, 2, 10, QLatin1Char('0'));
    if (rest != 0)
        return tr("%1:%2.%3").arg(m, s).arg(rest);
    return tr("%1:%2").arg(m, s);
}

void FhElementInfoFrame::addRow(int row, const QString &caption, const QString &value)
{
    auto *captionLabel = new QLabel(caption, this);
    captionLabel->setObjectName(QStringLiteral("caption"));
    m_grid->addWidget(captionLabel, row, 0);
    auto *valueLabel = new QLabel(value, this);
    valueLabel->setObjectName(QStringLiteral("value"));
    // Values such as titles come from the project, so any markup in them is shown as typed.
    valueLabel->setTextFormat(Qt::PlainText);
    m_grid->addWidget(valueLabel, row, 1);
}

QString FhElementInfoFrame::value(const QString &caption) const
{
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        QLayoutItem *left = m_grid->itemAtPosition(row, 0);
        QLayoutItem *right = m_grid->itemAtPosition(row, 1);
        auto *c = left ? qobject_cast<QLabel *>(left->widget()) : nullptr;
        auto *v = right ? qobject_cast<QLabel *>(right->widget()) : nullptr;
        // The hotspot hint spans both columns, so both positions return the same label; c != v
        // skips it. Captions are compared as shown, translated and with their colon.
        if (c && v && c != v && c->text() == caption)
            return v->text();
    }
    return QString();
}

FhElementInfoFrame *FhElementInfoFrame::build(FhPanoramaElement *element, const HlvPanoramaProjectSPtr &project)
{
    if (!element)
        return nullptr;
    // Created without a parent, so the frame belongs to whoever receives it.
    auto *frame = new FhElementInfoFrame;
    if (auto *clip = qobject_cast<FhPanoramaElementClip *>(element)) {
        if (clip->flyIn())
            frame->m_grid->addWidget(new QLabel(tr("Fly In"), frame), 0, 0);
        else if (clip->videoPano())
            frame->m_grid->addWidget(new QLabel(tr("Video Panorama"), frame), 0, 0);
        else
            frame->addRow(0, tr("Title:"), clip->title());
        frame->addRow(1, tr("Duration:"), durationText(clip->length()));
    } else if (qobject_cast<FhPanoramaElementHotspot *>(element)) {
        frame->buildHotspot(element, project);
    } else if (auto *map = qobject_cast<FhPanoramaElementMap *>(element)) {
        frame->addRow(0, tr("Title:"), map->title());
        frame->addRow(1, tr("Type:"), map->mapType() == 2 ? tr("Map") : tr("Floor Plan"));
    } else if (auto *patch = qobject_cast<FhPanoramaElementPatch *>(element)) {
        frame->addRow(0, tr("Type:"), enumName(FhEnumTable::PatchItemType, patch->patchKind()));
        if (patch->patchKind() == 0)
            frame->addRow(1, tr("File:"), QFileInfo(patch->filename()).fileName());
    } else if (auto *flare = qobject_cast<FhPanoramaElementPinnedLensflare *>(element)) {
        frame->addRow(0, tr("ID:"), flare->id());
        frame->addRow(1, tr("Type:"), enumName(FhEnumTable::LensflareType, flare->lensflareType()));
    } else if (auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(element)) {
        // Counted because the rows depend on the kind: kind 1 fills four rows, while kind 3 has no
        // file name or mode and puts its click mode in row 1.
        int row = 0;
        frame->addRow(row++, tr("ID:"), media->id());
        const int kind = media->mediaKind();
        if (kind != 3)
            frame->addRow(row++, tr("Filename:"), media->filename());
        if (kind == 0 || kind == 1)
            frame->addRow(row++, tr("Mode:"), enumName(FhEnumTable::SoundType, media->mode()));
        if (kind == 1 || kind == 2 || kind == 3)
            frame->addRow(row, tr("Click Mode:"), enumName(FhEnumTable::ClickMode, media->clickMode()));
    } else {
        // No rows are defined for other classes, so the empty frame is dropped and the caller gets
        // null.
        delete frame;
        return nullptr;
    }
    frame->setObjectName(element->id());
    return frame;
}

void FhElementInfoFrame::buildHotspot(FhPanoramaElement *element, const HlvPanoramaProjectSPtr &project)
{
    // The cast holds because build has already checked the class with qobject_cast.
    auto *hotspot = static_cast<FhPanoramaElementHotspot *>(element);
    QImage image;
    QString typeText = enumName(FhEnumTable::HotspotLinkType, hotspot->linkType());
    QString address = hotspot->url();
    // A link of type 0 whose URL starts with '{' counts as a node link too and is shown with the
    // type name of 2.
    const bool nodeLink =
        hotspot->linkType() == 2 || (hotspot->linkType() == 0 && hotspot->url().startsWith(QLatin1Char('{')));
    FhPanoramaNodeSPtr target;
    if (nodeLink) {
        typeText = enumName(FhEnumTable::HotspotLinkType, 2);
        // Without a project or a matching node, target stays null: the raw URL is shown and there
        // is no thumbnail.
        target = project ? project->nodeById(hotspot->url()) : FhPanoramaNodeSPtr();
        if (target) {
            address = target->nodeTitle(textLength);
            image = FhNodeImageRenderer::thumbnail(*target, thumbnailWidth, thumbnailHeight);
        }
    } else if (hotspot->linkType() == 3) {
        const QUrl url(hotspot->url(), QUrl::TolerantMode);
        if (url.isRelative()) {
            const QImage local(project ? project->basePath(true) + hotspot->url() : hotspot->url());
            if (!local.isNull())
                image = local.scaled(hotspotImageSize, hotspotImageSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        } else {
            if (!m_network) {
                m_network = new QNetworkAccessManager(this);
                connect(m_network, &QNetworkAccessManager::finished, this, &FhElementInfoFrame::requestFinished);
            }
            m_network->get(QNetworkRequest(url));
            // The transparent pixel makes sure m_image is created and the rows below move down, so
            // requestFinished has a label to fill. If the download fails, the pixel stays.
            image = QImage(1, 1, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
        }
    }
    int row = 0;
    // The image takes row 0, so the text rows start at 1; without one they start at 0.
    if (!image.isNull()) {
        m_image = new QLabel(this);
        m_image->setPixmap(QPixmap::fromImage(image));
        m_grid->addWidget(m_image, 0, 1);
        row = 1;
    }
    auto expanded = [&target](const QString &text) {
        // Variables are expanded before cutting, so the limit applies to the text shown. Without a
        // target node they stay as written.
        return truncateText(target ? target->expandVariables(text) : text, textLength);
    };
    addRow(row, tr("Title:"), expanded(hotspot->title()));
    addRow(row + 1, tr("Type:"), typeText);
    addRow(row + 2, tr("Description:"), expanded(hotspot->description()));
    addRow(row + 3, tr("ID:"), hotspot->id());
    addRow(row + 4, tr("Skin-ID:"), hotspot->skinId());
    addRow(row + 5, tr("URL:"), address);
    addRow(row + 6, tr("Target:"), hotspot->target());
    if (nodeLink) {
        auto *hint = new QLabel(tr("<b>Alt-click to switch to the target panorama!</b>"), this);
        hint->setTextFormat(Qt::RichText);
        m_grid->addWidget(hint, row + 7, 0, 1, 2);
    }
}

void FhElementInfoFrame::requestFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError || !m_image)
        return;
    QPixmap picture;
    picture.loadFromData(reply->readAll());
    // Scaled to fit a 140 by 140 square in either direction: 1400x700 and 70x35 both become
    // 140x70. Data that is no picture leaves the placeholder.
    if (!picture.isNull())
        m_image->setPixmap(picture.scaled(hotspotImageSize, hotspotImageSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
