/*
 * Builds the seek bar controls, works out which media a seek bar can be tied to, and keeps the
 * controls in step with the selection. Edits leave through a carrier element that holds the
 * changed value and is sent with that field's id. On each fill() the media list is gathered again
 * from the skin, its sounds and the panorama project, and the combo box is rebuilt only if the
 * list differs. The media choice is handled as text throughout, so an id that is not in the list
 * can still be shown and entered.
 */
#include "skinpropertiesseekbar.h"

#include "skinproperties.h"

#include "fhcolorbutton.h"
#include "fhiconlabels.h"
#include "fhpanoramaelement.h"
#include "fhpanoramanode.h"
#include "fhskincontroller.h"
#include "hlvpanoramaproject.h"
#include "skinelementresizable.h"
#include "skinelementseekbar.h"
#include "skinelementvideo.h"
#include "skinsound.h"
#include "skinvocabulary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QQueue>
#include <QSpinBox>
#include <QStringListModel>

// Expects the content widget to have a QGridLayout already, as the cast is unchecked. Ranges and
// list model are set before the connections, so setting them up sends no edits.
SkinPropertiesSeekbar::SkinPropertiesSeekbar(SkinProperties *panel, QWidget *content)
    : SkinPropertiesSection(panel, content)
{
    QWidget *c = m_content;
    auto *grid = static_cast<QGridLayout *>(c->layout());
    auto colourButton = [c](bool alpha) {
        auto *b = new FhColorButton;
        b->setParent(c);
        b->setAlphaEnabled(alpha);
        return b;
    };
    seekbarPlayback = colourButton(true);
    seekbarDownload = colourButton(true);
    seekbarPlayhead = new QCheckBox(c);
    seekbarPlayheadColor = colourButton(false);
    seekbarPlayheadSize = new QSpinBox(c);
    seekbarPlayheadSize->setRange(0, 99);
    // Qt shows this text in place of the number whenever the value equals the minimum, so it
    // follows the minimum that fill() sets and is not tied to 0.
    seekbarPlayheadSize->setSpecialValueText(tr("inside"));
    seekbarMedia = new QComboBox(c);
    seekbarMedia->setEditable(true);
    // Typed text is a value for the seek bar and not a new entry; without NoInsert, pressing Enter
    // would add it to the list.
    seekbarMedia->setInsertPolicy(QComboBox::NoInsert);
    // A string list model lets fill() compare and replace all ids at once. fill() casts to this
    // type unchecked, so the model must not be swapped for another kind.
    seekbarMedia->setModel(new QStringListModel(seekbarMedia));
    seekbarMedia->setMinimumContentsLength(14);
    seekbarPlayheadColorLabel = new QLabel(tr("Color:"), c);
    seekbarPlayheadSizeLabel = new QLabel(tr("Size:"), c);

    grid->addWidget(new QLabel(tr("Playback Progress:"), c), 0, 0);
    grid->addWidget(seekbarPlayback, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(tr("Download Progress:"), c), 1, 0);
    grid->addWidget(seekbarDownload, 1, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(tr("Playhead:"), c), 2, 0);
    grid->addWidget(new QLabel(tr("Enabled:"), c), 2, 1);
    grid->addWidget(seekbarPlayhead, 2, 2);
    grid->addWidget(seekbarPlayheadColorLabel, 3, 1);
    grid->addWidget(seekbarPlayheadColor, 3, 2, Qt::AlignLeft);
    grid->addWidget(seekbarPlayheadSizeLabel, 4, 1);
    auto *sh = new QHBoxLayout;
    sh->addWidget(seekbarPlayheadSize);
    sh->addStretch();
    grid->addLayout(sh, 4, 2);
    grid->addWidget(new QLabel(tr("Media Element:"), c), 5, 0);
    auto *mh = new QHBoxLayout;
    mh->addWidget(seekbarMedia);
    mh->addWidget(new FhInfoIcon(tr("Select any audio or video element from the skin or project.\nYouTube or Vimeo "
                                    "videos cannot be controlled with a seekbar."),
                                 QString(), QString(), c));
    mh->addStretch();
    grid->addLayout(mh, 5, 1, 1, 2);

    // Copied into the connections below, so it captures only `this`. The carrier passes into the
    // shared pointer handed to sendElement(), and nothing is created when editTarget() allows no
    // edit.
    auto send = [this](PropertiesElements id, const std::function<void(SkinElementSeekbar &)> &set) {
        if (!editTarget(SkinKind::Seekbar))
            return;
        auto *carrier = new SkinElementSeekbar(m_model.toStrongRef());
        set(*carrier);
        sendElement(SkinElementSPtr(carrier), id);
    };
    connect(seekbarPlayback, &FhColorButton::signalColorChanged, this, [send](const QColor &col) {
        send(SeekbarPlaybackProgressColor, [col](SkinElementSeekbar &s) { s.playbackProgressColor = col; });
    });
    connect(seekbarDownload, &FhColorButton::signalColorChanged, this, [send](const QColor &col) {
        send(SeekbarDownloadProgressColor, [col](SkinElementSeekbar &s) { s.downloadProgressColor = col; });
    });
    connect(seekbarPlayhead, &QCheckBox::stateChanged, this, [this, send] {
        const bool on = seekbarPlayhead->isChecked();
        send(SeekbarPlayheadEnabled, [on](SkinElementSeekbar &s) { s.playheadEnabled = on; });
    });
    connect(seekbarPlayheadColor, &FhColorButton::signalColorChanged, this, [send](const QColor &col) {
        send(SeekbarPlayheadColor, [col](SkinElementSeekbar &s) { s.playheadColor = col; });
    });
    connect(seekbarPlayheadSize, &QSpinBox::valueChanged, this, [send](int v) {
        send(SeekbarPlayheadSize, [v](SkinElementSeekbar &s) { s.playheadSize = v; });
    });
    // Reads the text and not the row, because a typed id may have no row. It serves both signals
    // below: one for picking an entry, the other for typing.
    auto sendMedia = [this, send] {
        const QString id = seekbarMedia->currentText();
        send(SeekbarMediaElement, [id](SkinElementSeekbar &s) { s.mediaElement = id; });
    };
    connect(seekbarMedia, &QComboBox::currentIndexChanged, this, sendMedia);
    connect(seekbarMedia, &QComboBox::editTextChanged, this, sendMedia);
}

// Lists the skin's videos first, then the panorama video, the skin's sounds and last the project's
// media. `model` must not be null, but a missing root or project merely leaves its part out.
QStringList SkinPropertiesSeekbar::seekbarMediaIds(const SkinModel2SPtr &model) const
{
    QStringList ids;
    // Streamed videos play in their service's player, which a seek bar
    // cannot drive.
    if (model->root) {
        QQueue<SkinElementSPtr> queue;
        for (const SkinElementSPtr &c : std::as_const(model->root->children))
            queue.enqueue(c);
        while (!queue.isEmpty()) {
            const SkinElementSPtr e = queue.dequeue();
            // The children are queued before the kind is checked, so videos inside containers or
            // other elements are found as well. The order is breadth first: videos at the top
            // level come before nested ones. as_const keeps the loop from detaching the shared
            // list.
            for (const SkinElementSPtr &c : std::as_const(e->children))
                queue.enqueue(c);
            if (e->kind() != SkinKind::Video)
                continue;
            const int type = static_cast<const SkinElementVideo *>(e.data())->videoType;
            // Types 2 and 3 are the streamed videos left out here; a video with any other type is
            // listed.
            if (type != 2 && type != 3)
                ids << e->id;
        }
    }
    ids << QStringLiteral("_videopanorama");
    QStringList sounds;
    for (const SkinSound *sound : std::as_const(model->sounds))
        sounds << sound->id;
    sounds.sort(Qt::CaseSensitive);
    // Added after the sort to stay on top: sounds "music" and "Intro" give "_background", "Intro",
    // "music". Sorted along with them it would land after "Intro", since capitals come before the
    // underscore.
    sounds.prepend(QStringLiteral("_background"));
    // Keeps the first of equal ids, so a skin sound also called "_background" does not appear
    // twice.
    sounds.removeDuplicates();
    ids << sounds;
    if (const HlvPanoramaProjectSPtr project = panoramaProjectFromWeak(model->owner)) {
        for (const FhPanoramaNodeSPtr &node : project->nodeList()) {
            for (const FhPanoramaElement *element : node->elements()) {
                const int kind = element->elementKind();
                // The check covers all ids gathered so far, so an element that shares its id with
                // a skin video or sound, or occurs in several nodes, is listed once.
                if ((kind == PanoramaElementSound || kind == PanoramaElementVideo) && !ids.contains(element->id()))
                    ids << element->id();
            }
        }
    }
    return ids;
}

// Needs a non-empty list and does nothing unless its first element is a seek bar. That element
// supplies the values shown, and the others only decide whether a value counts as mixed.
void SkinPropertiesSeekbar::fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model)
{
    auto *ref = dynamic_cast<const SkinElementSeekbar *>(elements.first().data());
    if (!ref)
        return;
    const QStringList ids = seekbarMediaIds(model);
    auto *list = static_cast<QStringListModel *>(seekbarMedia->model());
    if (list->stringList() != ids) {
        // Clearing the combo box also empties its edit field, so the text is saved and put back
        // around the change of list.
        const QString text = seekbarMedia->currentText();
        seekbarMedia->clear();
        list->setStringList(ids);
        seekbarMedia->setEditText(text);
    }

    // Elements that are not seek bars are passed over, so they never make a value count as mixed.
    auto same = [&](auto get) {
        for (const SkinElementSPtr &e : elements) {
            auto *s = dynamic_cast<const SkinElementSeekbar *>(e.data());
            if (s && !(get(*s) == get(*ref)))
                return false;
        }
        return true;
    };
    seekbarPlayback->setColor(ref->playbackProgressColor,
                              !same([](const SkinElementSeekbar &s) { return s.playbackProgressColor; }));
    seekbarDownload->setColor(ref->downloadProgressColor,
                              !same([](const SkinElementSeekbar &s) { return s.downloadProgressColor; }));
    const bool playheadSame = same([](const SkinElementSeekbar &s) { return s.playheadEnabled; });
    seekbarPlayhead->setCheckState(playheadSame ? (ref->playheadEnabled ? Qt::Checked : Qt::Unchecked)
                                                : Qt::PartiallyChecked);
    seekbarPlayheadColor->setColor(ref->playheadColor, !same([](const SkinElementSeekbar &s) { return s.playheadColor; }));
    if (same([](const SkinElementSeekbar &s) { return s.playheadSize; })) {
        seekbarPlayheadSize->setValue(ref->playheadSize);
    } else {
        seekbarPlayheadSize->stepUp();
        seekbarPlayheadSize->clear();
    }
    // A playhead no bigger than the bar sits inside it.
    const int minimum = qMin(int(ref->pixelHeight()), 99);
    seekbarPlayheadSize->setRange(minimum, 99);
    const QString media = same([](const SkinElementSeekbar &s) { return s.mediaElement; }) ? ref->mediaElement
                                                                                             : QString();
    // Differing media show as an empty text. An equal text is not set again, which would move the
    // cursor while the user types.
    if (seekbarMedia->currentText() != media)
        seekbarMedia->setEditText(media);
    // The first seek bar's switch decides for all four widgets, even when the selection is mixed.
    // The casts give the list one common type, which the compiler could not deduce from labels,
    // button and spin box.
    for (QWidget *w : {static_cast<QWidget *>(seekbarPlayheadColorLabel), static_cast<QWidget *>(seekbarPlayheadColor),
                       static_cast<QWidget *>(seekbarPlayheadSizeLabel), static_cast<QWidget *>(seekbarPlayheadSize)})
        w->setEnabled(ref->playheadEnabled);
}
