/*
 * Declares a section whose widgets are created once, loaded by fill and shown or hidden to suit
 * the source type.
 */
#pragma once
// The "Video" section: the source of video elements (file, URL, YouTube or
// Vimeo), the poster frame and the playback switches.

#include "skinpropertiessection.h"

class FhFileLabelEdit;
class FhVideoIdEdit;
class FhWarningIcon;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class SkinPropertiesVideo : public SkinPropertiesSection
{
    Q_OBJECT
public:
    SkinPropertiesVideo(SkinProperties *panel, QWidget *content);
    // Needs at least one element; the first one is the reference the others are compared with.
    void fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model) override;

    QComboBox *videoType = nullptr;
    FhFileLabelEdit *videoFile = nullptr, *videoPosterFile = nullptr;
    FhWarningIcon *videoFileWarning = nullptr, *videoPosterWarning = nullptr;
    QLineEdit *videoUrl = nullptr, *videoPosterUrl = nullptr;
    FhVideoIdEdit *videoId = nullptr;
    // Labels are kept as members because they are hidden along with their fields.
    QLabel *videoFileLabel = nullptr, *videoUrlLabel = nullptr, *videoIdLabel = nullptr,
           *videoPosterFileLabel = nullptr, *videoPosterUrlLabel = nullptr;
    QCheckBox *videoAutoplay = nullptr, *videoControls = nullptr, *videoLoop = nullptr, *videoMute = nullptr,
              *videoUnload = nullptr;

private:
    void slotVideoTypeChanged();
};
