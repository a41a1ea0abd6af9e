#pragma once
// HotspotPropertiesWidget: the Properties dock's page of the active hotspot,
// point or polygon. It shows the common fields (id, skin id, title,
// description, link type, link and target), the point-only position,
// distance and custom image, and the polygon colours. Every edit writes the
// live hotspot and hands a copy of the old state to the controller as one
// "Modify Hotspot" step; the panel never touches the document itself. Its
// rows and their controls come from HotspotPropertiesRows' table.

#include "fhpanowidget.h"
#include "fhvalueeditors.h"
#include "propertiespanelinterface.h"
#include "fhdatafromvideo.h"
#include "fhdialog.h"
#include "fhtargetviewer.h"

#include <QPointer>
#include <QSize>

class FhAddCustomPropButton;
class FhCustomPropsWidgets;
class FhColorButton;
class FhMarkdownHtmlLineEdit;
class FhDataFromVideo;
class FhDoubleSpinBox;
class FhFileLabelEdit;
class FhPanoramaElement;
class FhPanoramaElementHotspot;
class FhPanoramaNode;
class FhTourNodesCombobox;
class FhTourTargetCombobox;
class FhVideoIdEdit;
class FhWarningIcon;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

class HotspotPropertiesWidget : public FhPanoWidget, public PropertiesPanelInterface
{
    Q_OBJECT
    // The table of rows makes the controls below and wires them to the slots.
    friend class HotspotPropertiesRows;

public:
    HotspotPropertiesWidget(QSharedPointer<FhPanoProjectController> controller, QWidget *parent);
    QWidget *panelWidget() override { return this; }
    void connectSignals(PropertiesPanelSignals *relay) override;

    // "pan/tilt/fov" with one decimal each; parse accepts exactly three numbers.
    static QString formatTargetView(double pan, double tilt, double fov);
    static bool parseTargetView(const QString &text, double &pan, double &tilt, double &fov);

    FhPanoramaElementHotspot *activeHotspot() const;
    bool distanceInFeet() const { return m_distanceInFeet != 0; }
    // The pixel size of the custom image file (an SVG's view box); invalid
    // when no file is set or it does not exist, 0 by 0 when it is unreadable.
    QSize customImageSize() const;

    // Controls, for the dock's callers and the tests.
    QLineEdit *idEdit() const { return m_id; }
    QComboBox *typeBox() const { return m_type; }
    QComboBox *sourceBox() const { return m_source; }
    QComboBox *skinIdBox() const { return m_skinId; }
    QLineEdit *titleEdit() const;
    FhMarkdownHtmlLineEdit *titleEditor() const { return m_title; }
    QComboBox *titleBox() const { return m_titleBox; }
    QPushButton *titleEditButton() const { return m_titleEditButton; }
    // The multi-line description input; it reports every keystroke.
    FhMarkdownHtmlLineEdit *descriptionEditor() const { return m_description; }
    FhTourNodesCombobox *nodePicker() const { return m_nodePicker; }
    QComboBox *urlBox() const { return m_urlBox; }
    FhFileLabelEdit *linkFile() const { return m_linkFile; }
    FhVideoIdEdit *videoIdEdit() const { return m_videoId; }
    QLineEdit *videoUrlEdit() const { return m_videoUrl; }
    FhTourTargetCombobox *targetBox() const { return m_target; }
    QPushButton *targetViewButton() const { return m_targetViewButton; }
    QPushButton *copyTargetButton() const { return m_copyTarget; }
    // The open target viewing dialog and its viewer; null while none is open.
    FhDialog *targetViewingDialog() const { return m_targetDialog; }
    FhTargetViewer *targetViewer() const { return m_targetViewer; }
    QCheckBox *useDefaultColor() const { return m_useDefault; }
    FhColorButton *backgroundButton() const { return m_background; }
    FhColorButton *borderButton() const { return m_border; }
    QDoubleSpinBox *distanceSpin() const;
    QCheckBox *distanceAuto() const { return m_distanceAuto; }
    QCheckBox *autoPlace() const { return m_autoPlace; }
    QDoubleSpinBox *panSpin() const;
    QDoubleSpinBox *tiltSpin() const;
    FhFileLabelEdit *customImage() const { return m_customImage; }
    QCheckBox *distorted() const { return m_use3d; }
    QDoubleSpinBox *fovSpin() const;
    QSpinBox *widthSpin() const { return m_width; }
    QSpinBox *heightSpin() const { return m_height; }
    QPushButton *positionButton() const { return m_positionButton; }
    QLabel *linkLabel() const { return m_linkLabel; }
    QLabel *targetLabel() const { return m_targetLabel; }
    FhWarningIcon *idWarning() const { return m_idWarning; }
    FhCustomPropsWidgets *customProperties() const { return m_customProps; }
    FhAddCustomPropButton *addCustomPropertyButton() const { return m_addCustomProp; }

signals:
    void hotspotEdited(FhPanoramaElement *oldElement, FhPanoramaElement *newElement, int property);
    void followLink(QString id);
    void toggleAnimationTracks(QString hotspotId);

public slots:
    // New skins bring new hotspot templates.
    void outputSkinsChanged() override { readHotspotTemplates(); }
    void openTargetPointing() override { slotTargetPointing(); }
    void updateIfActive(FhPanoramaElement *element) override;
    void updateValues() override;
    void currentNodeChanged() override;
    void projectChanged() override;
    void readHotspotTemplates();
    void changeUnits() override;
    void slotTargetPointing();
    void slotCopyTarget();

private slots:
    void slotPropertyEdited();
    void slotNextPano();
    void slotLinkTypeChanged(int index);
    void slotToggleAnimationTracks();
    void targetViewingParamsAccepted();
    void closeTargetViewingDialog();
    void targetViewingParamsRejected();
    void setViewerLimits(GlPanoViewer *viewer, QSharedPointer<FhPanoramaNode> targetNode);
    void urlPanoSelected(bool pano);
    void defaultColorToggled();
    void videoSourceChanged(bool clearFields);
    void videoSourceChanged() { videoSourceChanged(true); }
    void receiveDataFromVideo(QString id, VideoDataItem dataItem, QString value);
    void distanceAutoToggled();
    void autoPlaceToggled();
    void titleItemSelected();
    void takeImageSize();
    void generateUniqueId();
    void slotEditor();

private:
    // The node the node picker names, null when it names none.
    QSharedPointer<FhPanoramaNode> pickedNode() const;
    // An editable title box gets a new line edit, which reports to the edit slot.
    void setTitleBoxEditable(bool editable);
    void updateLinkTypeFields(int linkType);
    // True when the sender's text equals the hotspot's value (no edit then).
    bool senderUnchanged(const FhPanoramaElementHotspot *h) const;
    void updateIdWarning();
    // True when the active clip of the current node animates this hotspot.
    bool hasAnimationTracks(const FhPanoramaElementHotspot *h) const;
    QString basePath() const;

    QPointer<FhPanoramaElement> m_activeElement;
    bool m_noFeedback = true;
    // What the position and size boxes showed of the stored hotspot.
    FhShownValues m_shown;
    int m_distanceInFeet = 0;
    FhDataFromVideo *m_videoData = nullptr;

    QGridLayout *m_grid = nullptr;
    QLineEdit *m_id = nullptr;
    FhWarningIcon *m_idWarning = nullptr;
    QComboBox *m_type = nullptr;
    QLabel *m_sourceLabel = nullptr;
    QComboBox *m_source = nullptr;
    QLabel *m_skinIdLabel = nullptr;
    QComboBox *m_skinId = nullptr;
    FhMarkdownHtmlLineEdit *m_title = nullptr;
    QComboBox *m_titleBox = nullptr;
    QPushButton *m_titleEditButton = nullptr;
    FhMarkdownHtmlLineEdit *m_description = nullptr;
    QLabel *m_linkLabel = nullptr;
    FhTourNodesCombobox *m_nodePicker = nullptr;
    QComboBox *m_urlBox = nullptr;
    FhFileLabelEdit *m_linkFile = nullptr;
    FhVideoIdEdit *m_videoId = nullptr;
    QLineEdit *m_videoUrl = nullptr;
    QPushButton *m_followLink = nullptr;
    QLabel *m_targetLabel = nullptr;
    FhTourTargetCombobox *m_target = nullptr;
    QPushButton *m_targetViewButton = nullptr;
    QPushButton *m_copyTarget = nullptr;
    QPointer<FhDialog> m_targetDialog;
    QPointer<FhTargetViewer> m_targetViewer;
    QLabel *m_colorLabel = nullptr;
    QCheckBox *m_useDefault = nullptr;
    QLabel *m_backgroundLabel = nullptr;
    FhColorButton *m_background = nullptr;
    QLabel *m_borderLabel = nullptr;
    FhColorButton *m_border = nullptr;
    QLabel *m_distanceLabel = nullptr;
    FhDoubleSpinBox *m_distance = nullptr;
    QCheckBox *m_distanceAuto = nullptr;
    QCheckBox *m_autoPlace = nullptr;
    QLabel *m_positionLabel = nullptr;
    QPushButton *m_positionButton = nullptr;
    QWidget *m_panLabel = nullptr;
    FhDoubleSpinBox *m_pan = nullptr;
    QWidget *m_tiltLabel = nullptr;
    FhDoubleSpinBox *m_tilt = nullptr;
    QLabel *m_customImageLabel = nullptr;
    FhFileLabelEdit *m_customImage = nullptr;
    QCheckBox *m_use3d = nullptr;
    QLabel *m_widthLabel = nullptr;
    QSpinBox *m_width = nullptr;
    QLabel *m_heightLabel = nullptr;
    QSpinBox *m_height = nullptr;
    QToolButton *m_reset = nullptr;
    QLabel *m_fovLabel = nullptr;
    FhDoubleSpinBox *m_fov = nullptr;
    FhAddCustomPropButton *m_addCustomProp = nullptr;
    FhCustomPropsWidgets *m_customProps = nullptr;

    // The custom property rows follow the active hotspot.
    void updateCustomPropertyRows(FhPanoramaElementHotspot *h);

private slots:
    // Custom properties: definitions through the controller, values on the hotspot.
    void slotAddCustomProperty();
    void slotCustomPropertyCreated(QString varName, int varType, QString description, int propType,
                                   QString defaultValue);
    void slotCustomPropertyValueEdited(QString varName, QString value);
    void slotCustomPropertyDescriptionEdited(QString varName, QString newDescription, QString defaultValue);
    void slotCustomPropertyDefaultValueEdited(QString varName, QString description, QString newDefaultValue);
    void slotCustomPropertyDeleted(QString varName);
};
