#pragma once
// MediaPropertiesWidget: the Properties dock's page of the active pinned
// sound, video, image or web element. One panel serves every kind and shows
// the rows that kind uses; every edit is one controller step whose text
// names the kind ("Modify Pinned Sound" ...). Its actions fill an
// alternative file by converting the media file with FFmpeg, generate a
// feathered mask image for a video and edit a web element's code in a
// larger dialog; each ends in an ordinary edit.

#include "fhpanowidget.h"
#include "propertiespanelinterface.h"

#include <QImage>
#include <QList>
#include <QPointer>

class FhAudioFileLabelEdit;
class FhDoubleSpinBox;
class FhFileLabelEdit;
class FhPanoramaElement;
class FhPanoramaElementPinnedMedia;
class FhTextEdit;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTextEdit;

class MediaPropertiesWidget : public FhPanoWidget, public PropertiesPanelInterface
{
    Q_OBJECT
public:
    MediaPropertiesWidget(QSharedPointer<FhPanoProjectController> controller, QWidget *parent);
    QWidget *panelWidget() override { return this; }

    QLineEdit *idEdit() const { return m_id; }
    FhAudioFileLabelEdit *fileEdit() const { return m_file; }
    FhAudioFileLabelEdit *altFile(int i) const { return m_altFiles.value(i); }
    QTextEdit *codeEdit() const;
    QPushButton *codeButton() const { return m_codeButton; }
    QPushButton *convertButton(int i) const { return m_convertButtons.value(i); }
    QPushButton *maskButton() const { return m_maskButton; }
    FhFileLabelEdit *maskEdit() const { return m_mask; }

    // The mask of a w x h element: transparent at the rim, opaque from depth
    // r = min(radius, min(w, h) / 2) inwards, alpha rising in r steps, with
    // rounded corners. An element too small for a rim is opaque throughout.
    static QImage featheredMask(const QSize &size, int radius);
    QComboBox *modeBox() const { return m_mode; }
    QComboBox *clickBox() const { return m_click; }
    QCheckBox *lockBox() const { return m_lock; }
    QDoubleSpinBox *box(const QString &key) const;
    // The label of a row, by its text (for what is shown).
    QLabel *rowLabel(const QString &text) const;

public slots:
    void updateIfActive(FhPanoramaElement *element) override;
    void updateValues() override;
    void currentNodeChanged() override;
    void basePathChanged() override;

private slots:
    void slotPropertyEdited();
    void slotAltFileChanged();
    void slotGenerateAltFile();
    void slotGenerateMaskFile();
    void slotMediaFileConverted(int index, QString filename);
    void slotModeChanged();
    void slotLockToggled();
    void slotCodeEditor();

private:
    // The row after each alternative that holds a file becomes available.
    void revealAlternativeRows();
    bool senderUnchanged(const FhPanoramaElementPinnedMedia *m) const;
    void showRow(const QString &label, bool visible);
    QString basePath() const;

    QPointer<FhPanoramaElementPinnedMedia> m_activeElement;
    bool m_noFeedback = false;
    bool m_ffmpeg = false;
    // Rows by label text: the label and the widgets of the row.
    QList<QPair<QLabel *, QList<QWidget *>>> m_rows;

    QLineEdit *m_id = nullptr;
    FhAudioFileLabelEdit *m_file = nullptr;
    QList<FhAudioFileLabelEdit *> m_altFiles;
    QList<QPushButton *> m_convertButtons;
    FhFileLabelEdit *m_preview = nullptr;
    QCheckBox *m_copyFiles = nullptr;
    FhTextEdit *m_code = nullptr;
    QPushButton *m_codeButton = nullptr;
    QPushButton *m_maskButton = nullptr;
    QSpinBox *m_width = nullptr;
    QSpinBox *m_height = nullptr;
    FhFileLabelEdit *m_mask = nullptr;
    QComboBox *m_mode = nullptr;
    QCheckBox *m_keep = nullptr;
    FhDoubleSpinBox *m_level = nullptr;
    QSpinBox *m_loop = nullptr;
    FhDoubleSpinBox *m_ambient = nullptr;
    QCheckBox *m_startMuted = nullptr;
    FhDoubleSpinBox *m_panSize = nullptr;
    FhDoubleSpinBox *m_tiltSize = nullptr;
    FhDoubleSpinBox *m_fieldSize = nullptr;
    QComboBox *m_click = nullptr;
    QCheckBox *m_hidePinned = nullptr;
    QComboBox *m_popBack = nullptr;
    QCheckBox *m_handCursor = nullptr;
    QCheckBox *m_lock = nullptr;
    FhDoubleSpinBox *m_rotX = nullptr;
    FhDoubleSpinBox *m_rotY = nullptr;
    FhDoubleSpinBox *m_rotZ = nullptr;
    FhDoubleSpinBox *m_pan = nullptr;
    FhDoubleSpinBox *m_tilt = nullptr;
    FhDoubleSpinBox *m_fov = nullptr;
    FhDoubleSpinBox *m_stretch = nullptr;
};
