/*
 * Builds the widgets of the section, loads them from the selected elements and sends user edits
 * back. The constructor lays out rows for the four source types once; slotVideoTypeChanged then
 * shows those that fit the chosen type. An edit travels as a temporary video element with the new
 * value set, paired with the id of the property it concerns. In the other direction fill compares
 * the selected videos and shows a shared value, or a blank or partial state where they differ. The
 * file and URL fields edit the same model string, as do the two poster fields, so the type decides
 * which one the user sees.
 */
#include "skinpropertiesvideo.h"

#include "skinproperties.h"

#include "fhfilelabel.h"
#include "fhiconlabels.h"
#include "fhskincontroller.h"
#include "fhvideofile.h"
#include "fhvideoidedit.h"
#include "skinelementvideo.h"
#include "skinvocabulary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// The model's warnings for a missing video file and poster file.
constexpr int VideoFileMissing = 9;
constexpr int PosterFileMissing = 10;

} // namespace

SkinPropertiesVideo::SkinPropertiesVideo(SkinProperties *panel, QWidget *content)
    : SkinPropertiesSection(panel, content)
{
    QWidget *c = m_content;
    // The content widget must arrive with a QGridLayout already set, since this cast is not
    // checked at run time.
    auto *grid = static_cast<QGridLayout *>(c->layout());
    videoType = new QComboBox(c);
    // These names step in where the vocabulary returns an empty one. The type number is stored as
    // item data, and the rest of the class reads it from there: 0 file, 1 URL, 2 YouTube, 3 Vimeo.
    const QStringList fallback{tr("File"), tr("URL"), tr("YouTube"), tr("Vimeo")};
    for (int type = 0; type < 4; ++type) {
        const QString name = SkinVocabulary::displayName(SkinEnum::VideoType, type);
        videoType->addItem(name.isEmpty() ? fallback[type] : name, type);
    }
    auto *th = new QHBoxLayout;
    th->addWidget(videoType);
    th->addStretch();
    grid->addWidget(new QLabel(tr("Video Source:"), c), 0, 0);
    grid->addLayout(th, 0, 1);

    // Builds one file row and hands its widgets back through the reference parameters, so the
    // video file (row 1) and the poster file (row 4) are set up alike.
    auto fileRow = [&](int row, const QString &label, const QString &caption, const QString &filter,
                       FhFileLabelEdit *&file, FhWarningIcon *&warning, QLabel *&labelWidget) {
        file = new FhFileLabelEdit(QString(), c);
        file->dialogCaption = caption;
        file->fileFilter = filter;
        file->basePath = m_panel->lastPath();
        file->existingFileOnly = true;
        file->absolutePaths = true;
        file->openButton->setText(QString());
        file->openButton->setIcon(QIcon(QStringLiteral(":/images/fileopen.png")));
        warning = new FhWarningIcon(tr("This file does not exist!"), QString(), c);
        warning->hide();
        auto *h = new QHBoxLayout;
        h->addWidget(file, 1);
        // The open button sits in the layout beside the field, not inside it, which is why
        // slotVideoTypeChanged has to show and hide it separately.
        h->addWidget(file->openButton);
        h->addWidget(warning);
        labelWidget = new QLabel(label, c);
        grid->addWidget(labelWidget, row, 0);
        grid->addLayout(h, row, 1);
    };
    fileRow(1, tr("File:"), tr("Video File"), FhVideoFile::videoFilterWithAll(), videoFile, videoFileWarning,
            videoFileLabel);
    videoUrl = new QLineEdit(c);
    videoUrlLabel = new QLabel(tr("URL:"), c);
    grid->addWidget(videoUrlLabel, 2, 0);
    grid->addWidget(videoUrl, 2, 1);
    videoId = new FhVideoIdEdit(c);
    // The label gets its text in slotVideoTypeChanged, because that depends on the service.
    videoIdLabel = new QLabel(c);
    grid->addWidget(videoIdLabel, 3, 0);
    grid->addWidget(videoId, 3, 1);
    fileRow(4, tr("Poster Frame File:"), tr("Poster Frame File"), tr("Image Files (*.jpg *.jpeg *.png)"),
            videoPosterFile, videoPosterWarning, videoPosterFileLabel);
    videoPosterUrl = new QLineEdit(c);
    videoPosterUrlLabel = new QLabel(tr("Poster Frame URL:"), c);
    grid->addWidget(videoPosterUrlLabel, 5, 0);
    grid->addWidget(videoPosterUrl, 5, 1);
    videoAutoplay = new QCheckBox(tr("Autoplay"), c);
    videoControls = new QCheckBox(tr("Controls"), c);
    videoLoop = new QCheckBox(tr("Loop"), c);
    videoMute = new QCheckBox(tr("Mute"), c);
    videoUnload = new QCheckBox(tr("Unload video on hide"), c);
    grid->addWidget(videoAutoplay, 6, 1);
    grid->addWidget(videoControls, 7, 1);
    grid->addWidget(videoLoop, 8, 1);
    grid->addWidget(videoMute, 9, 1);
    grid->addWidget(new QLabel(tr("Loading:"), c), 10, 0);
    grid->addWidget(videoUnload, 10, 1);

    // Common path for the edits of this section: it gives up if editTarget refuses, otherwise
    // fills a new element through the setter and sends it with the property id. The id matters
    // because the fields the setter leaves alone hold no edited value. The handlers below capture
    // this lambda by copy, as they outlive the constructor.
    auto send = [this](PropertiesElements id, const std::function<void(SkinElementVideo &)> &set) {
        if (!editTarget(SkinKind::Video))
            return;
        auto *carrier = new SkinElementVideo(m_model.toStrongRef());
        set(*carrier);
        sendElement(SkinElementSPtr(carrier), id);
    };
    // Qt runs slots in the order they were connected, so the visible rows have already switched
    // when the next handler sends the new type.
    connect(videoType, &QComboBox::currentIndexChanged, this, &SkinPropertiesVideo::slotVideoTypeChanged);
    connect(videoType, &QComboBox::currentIndexChanged, this, [this, send] {
        const int type = videoType->currentData().toInt();
        send(VideoType, [type](SkinElementVideo &v) { v.videoType = type; });
    });
    auto raiseWindow = [this] {
        if (m_window) {
            m_window->raise();
            m_window->activateWindow();
        }
    };
    // The path is copied before sending, so the setter works on the value the field had when the
    // signal came.
    auto sendFile = [this, send] {
        const QString file = videoFile->filePath;
        send(VideoFileOrUrl, [file](SkinElementVideo &v) { v.fileOrUrl = file; });
    };
    connect(videoFile, &FhFileLabelEdit::editingFinished, this, [sendFile, raiseWindow] {
        sendFile();
        raiseWindow();
    });
    connect(videoFile, &FhFileLabelEdit::fileDropped, this, sendFile);
    // QLineEdit emits textEdited for typing but not for setText, so filling the field from the
    // model does not come back as an edit.
    connect(videoUrl, &QLineEdit::textEdited, this, [send](const QString &t) {
        send(VideoFileOrUrl, [t](SkinElementVideo &v) { v.fileOrUrl = t; });
    });
    // The text and the id taken from it go out in one element under one property id, so that
    // fileOrUrl and videoId change together.
    connect(videoId, &FhVideoIdEdit::editingFinished, this, [this, send] {
        const QString url = videoId->urlText();
        const QString id = videoId->videoId();
        send(VideoId, [url, id](SkinElementVideo &v) {
            v.fileOrUrl = url;
            v.videoId = id;
        });
    });
    auto sendPoster = [this, send] {
        const QString file = videoPosterFile->filePath;
        send(VideoPosterFile, [file](SkinElementVideo &v) { v.posterFile = file; });
    };
    connect(videoPosterFile, &FhFileLabelEdit::editingFinished, this, [sendPoster, raiseWindow] {
        sendPoster();
        raiseWindow();
    });
    connect(videoPosterFile, &FhFileLabelEdit::fileDropped, this, sendPoster);
    // Writes posterFile just as the poster file row does; the model has one string for both.
    connect(videoPosterUrl, &QLineEdit::textEdited, this, [send](const QString &t) {
        send(VideoPosterFile, [t](SkinElementVideo &v) { v.posterFile = t; });
    });
    const QList<QPair<QCheckBox *, PropertiesElements>> checks{{videoAutoplay, VideoAutoplay},
                                                                {videoControls, VideoControls},
                                                                {videoLoop, VideoLoop},
                                                                {videoMute, VideoMuted},
                                                                {videoUnload, VideoUnloadOnHide}};
    for (const auto &[check, id] : checks) {
        // The init captures copy the box and its id into the handler. Plain captures of structured
        // bindings are not accepted before C++20, and references would not outlive the loop.
        connect(check, &QCheckBox::stateChanged, this, [send, check = check, id = id] {
            const bool on = check->isChecked();
            send(id, [on, id](SkinElementVideo &v) {
                switch (id) {
                case VideoAutoplay: v.autoplay = on; break;
                case VideoControls: v.videoControls = on; break;
                case VideoLoop: v.loop = on; break;
                case VideoMuted: v.muted = on; break;
                // Takes VideoUnloadOnHide, the one id of the list without its own case. A box
                // added to the list needs a case here, or it would switch unloadOnHide.
                default: v.unloadOnHide = on; break;
                }
            });
        });
    }
    // The first addItem selected entry 0 before the signal was connected, so the rows have to be
    // matched to it by hand once.
    slotVideoTypeChanged();
}

// Shows the rows that belong to the current type and hides the others. It changes visibility and
// the ID row's setup but sends nothing, so fill can call it too.
void SkinPropertiesVideo::slotVideoTypeChanged()
{
    // No current entry means a selection with mixed types; the file rows are shown then, as for
    // type 0.
    const int type = videoType->currentIndex() < 0 ? 0 : videoType->currentData().toInt();
    // Type 3, for example, sets service alone: the file and URL rows go, the ID row reads "Vimeo
    // ID:", and the controls and mute boxes are hidden, while autoplay, loop and unload stay.
    const bool file = type == 0, url = type == 1, service = type == 2 || type == 3;
    for (QWidget *w : {static_cast<QWidget *>(videoFileLabel), static_cast<QWidget *>(videoFile),
                       static_cast<QWidget *>(videoFile->openButton), static_cast<QWidget *>(videoPosterFileLabel),
                       static_cast<QWidget *>(videoPosterFile), static_cast<QWidget *>(videoPosterFile->openButton)})
        w->setVisible(file);
    for (QWidget *w : {static_cast<QWidget *>(videoUrlLabel), static_cast<QWidget *>(videoUrl),
                       static_cast<QWidget *>(videoPosterUrlLabel), static_cast<QWidget *>(videoPosterUrl)})
        w->setVisible(url);
    videoIdLabel->setVisible(service);
    videoId->setVisible(service);
    if (service) {
        videoIdLabel->setText(type == 2 ? tr("YouTube ID:") : tr("Vimeo ID:"));
        videoId->setVideoType(type);
    }
    videoControls->setVisible(type != 3);
    videoMute->setVisible(type == 0 || type == 1);
    videoUnload->setVisible(true);
}

// Loads the widgets from the selection. The list must not be empty, because first() is called on
// it unchecked; if its first entry is no video, the widgets keep what they show.
void SkinPropertiesVideo::fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model)
{
    auto *ref = dynamic_cast<const SkinElementVideo *>(elements.first().data());
    if (!ref)
        return;
    // Tells whether the selected videos agree on the value the getter returns, by comparing them
    // with the first. Elements of other kinds are skipped. With loop values true, true, false it
    // returns false at the third, and the Loop box becomes partially checked.
    auto same = [&](auto get) {
        for (const SkinElementSPtr &e : elements) {
            auto *v = dynamic_cast<const SkinElementVideo *>(e.data());
            if (v && !(get(*v) == get(*ref)))
                return false;
        }
        return true;
    };
    // Warnings are looked up for the active element alone, not for the whole selection.
    const SkinElementSPtr active = model->activeElement();
    QList<int> warnings = active ? model->elementWarnings.value(active) : QList<int>();
    // Only local files are checked; the warnings are not renewed when the
    // source type changes, so a stale one must not show for other types.
    auto *activeVideo = dynamic_cast<const SkinElementVideo *>(active.data());
    if (!activeVideo || activeVideo->videoType != 0)
        warnings.clear();
    // Index -1 leaves the box without an entry when the types differ.
    videoType->setCurrentIndex(same([](const SkinElementVideo &v) { return v.videoType; })
                                   ? videoType->findData(ref->videoType)
                                   : -1);
    // Called directly because setCurrentIndex emits no signal when the index stays the same.
    slotVideoTypeChanged();
    const bool sourceSame = same([](const SkinElementVideo &v) { return v.fileOrUrl; });
    // Differing sources are shown as an empty field. The same string goes into the file field and
    // the URL field, whichever of them is visible.
    const QString source = sourceSame ? ref->fileOrUrl : QString();
    if (source.isEmpty())
        videoFile->clear();
    else
        videoFile->setFile(source);
    videoFileWarning->setVisible(sourceSame && warnings.contains(VideoFileMissing));
    // Setting equal text would still move the cursor to the end, which would disturb a user whose
    // typing has just come back through the model.
    if (videoUrl->text() != source)
        videoUrl->setText(source);
    videoId->setVideoId(same([](const SkinElementVideo &v) { return v.videoId; }) ? ref->videoId : QString());
    const bool posterSame = same([](const SkinElementVideo &v) { return v.posterFile; });
    const QString poster = posterSame ? ref->posterFile : QString();
    if (poster.isEmpty())
        videoPosterFile->clear();
    else
        videoPosterFile->setFile(poster);
    videoPosterWarning->setVisible(posterSame && warnings.contains(PosterFileMissing));
    if (videoPosterUrl->text() != poster)
        videoPosterUrl->setText(poster);
    // A shared value gives a checked or unchecked box, differing ones the partial state.
    auto check = [&](QCheckBox *box, auto get) {
        box->setCheckState(same(get) ? (get(*ref) ? Qt::Checked : Qt::Unchecked) : Qt::PartiallyChecked);
    };
    check(videoAutoplay, [](const SkinElementVideo &v) { return v.autoplay; });
    check(videoControls, [](const SkinElementVideo &v) { return v.videoControls; });
    check(videoLoop, [](const SkinElementVideo &v) { return v.loop; });
    check(videoMute, [](const SkinElementVideo &v) { return v.muted; });
    check(videoUnload, [](const SkinElementVideo &v) { return v.unloadOnHide; });
}
