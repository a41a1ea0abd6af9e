#pragma once
// UserdataPropertiesWidget: the Properties dock's panel of the current node's
// user data: its texts, custom node id, capture time, position, north and
// tags. In a tour with the master node current it edits the tour-wide texts.
// Every change is one controller call; the panel refreshes from the project.

#include "fhpropspanel.h"

#include <QHash>
#include <QPointer>

class FhAddCustomPropButton;
class FhAutoTagsWidget;
class FhInfoIcon;
class FhCollapseHeader;
class FhCustomPropsWidgets;
class FhMarkdownHtmlLineEdit;
class FhTagsWidget;
class FhUserdata;
class FhWarningIcon;
class QDateTimeEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class QToolButton;

class UserdataPropertiesWidget : public FhPropsPanel
{
    Q_OBJECT
public:
    UserdataPropertiesWidget(QSharedPointer<FhPanoProjectController> controller, QWidget *parent);
    ~UserdataPropertiesWidget() override;

    // The text fields in record order: title, description, author, date and
    // time, copyright, source, information, comment.
    FhMarkdownHtmlLineEdit *richInput(int field) const { return m_rich.value(field); }
    QLineEdit *authorEdit() const { return m_author; }
    QLineEdit *dateTimeEdit() const { return m_dateTime; }
    QLineEdit *customNodeIdEdit() const { return m_customNodeId; }
    FhWarningIcon *customNodeIdWarning() const { return m_idWarning; }
    QPushButton *editMasterButton() const { return m_editMaster; }
    QDateTimeEdit *captureEdit() const { return m_capture; }
    QLineEdit *latitudeEdit() const { return m_latitude; }
    QLineEdit *longitudeEdit() const { return m_longitude; }
    QDoubleSpinBox *altitudeBox() const { return m_altitude; }
    QToolButton *clearAltitudeButton() const { return m_clearAltitude; }
    QDoubleSpinBox *northBox() const { return m_north; }
    QToolButton *setNorthButton() const { return m_setNorth; }
    QPushButton *retrieveAltitudeButton() const { return m_retrieve; }
    // The elevation service's address: the setting "general/elevationhost"
    // (scheme and host) followed by the service path.
    static QString elevationServiceUrl();
    FhTagsWidget *tagsWidget() const { return m_tags; }
    FhAutoTagsWidget *autoTagsWidget() const { return m_autoTags; }
    FhTagsWidget *floorplanTagsWidget() const { return m_floorplanTags; }
    QLabel *floorplanTagsLabel() const { return m_floorplanTagsLabel; }
    FhCustomPropsWidgets *customProperties() const { return m_customProps; }
    FhAddCustomPropButton *addCustomPropertyButton() const { return m_addCustomProp; }
    QList<QPushButton *> copyButtons() const { return m_copyCodes.keys(); }
    FhCollapseHeader *captureHeader() const { return m_captureHeader; }
    FhCollapseHeader *tagsHeader() const { return m_tagsHeader; }
    int units() const { return m_units; }

    // The capture date-time edit's minimum, shown as "not available" and stored as none.
    static QDateTime noCaptureDateTime();

public slots:
    // The dock refreshes every panel the same way; here that is the user data.
    void updateValues() override { updateUserdata(); }
    void updateUserdata();
    void projectChanged() override;
    void changeUnits() override;

protected slots:
    void slotUserdataUpdated(FhPanoramaNodeSPtr node);

private slots:
    void slotUserdataEdited();
    void slotViewingParametersEdited();
    void slotEvaluateLatitude();
    void slotEvaluateLongitude();
    void slotSetNorth();
    void slotCheckCustomNodeId();
    void slotCopyToTour();
    void slotCopyNorthToTour();
    void slotEmitTagRemovedFromProject(QString tag);
    void slotEmitTagRenamed(QString oldName, QString newName);
    void slotEmitTagMuted(QString tag, bool mute);
    void slotEmitTagColorAssigned(QString tag, QString color);
    void slotEmitTagSymbolAssigned(QString tag, QString symbol, QString color);
    void slotEmitAutoTagExported(QString tag, QString exportTitle);
    void slotDoNotUpdate(bool v);
    void slotEditMasterNode();
    void slotClearAltitude();
    void slotRetrieveAltitude();
    void batchGetAltitude();
    void slotReplyRetrieveAltitude();
    void slotAddCustomProperty();
    void slotCustomPropertyCreated(QString varName, int varType, QString description, int propType,
                                   QString defaultValue);
    void slotCustomPropertyValueEdited(QString varName, QString newValue);
    void slotCustomPropertyValueCopyToTour(QString varName, QString value);
    void slotCustomPropertyDeleted(QString varName);
    void slotCustomPropertyDescriptionEdited(QString varName, QString newDescription, QString defaultValue);
    void slotCustomPropertyDefaultValueEdited(QString varName, QString description, QString newDefaultValue);

private:
    FhCollapseHeader *addSection(const char *title, QWidget *body, bool defaultOpen);
    QPushButton *copyButton(const QString &tip, int code, QWidget *parent);
    void evaluateCoordinate(QLineEdit *edit, bool latitude);
    // Fills a record from the controls (custom node id included).
    void readControls(FhUserdata &record) const;
    bool isMasterMode() const;
    void applyVisibility();
    void readUnits();
    // The "locations" entries of the next batch; advances the batch position.
    QString addLocationsQueryItem();
    // Writes the altitudes found so far as one undo macro and ends the look-up.
    void finishLookup();

    QList<FhMarkdownHtmlLineEdit *> m_rich;
    QLineEdit *m_author = nullptr;
    QLineEdit *m_dateTime = nullptr;
    QLineEdit *m_customNodeId = nullptr;
    FhWarningIcon *m_idWarning = nullptr;
    QPushButton *m_editMaster = nullptr;
    QDateTimeEdit *m_capture = nullptr;
    QLineEdit *m_latitude = nullptr;
    QLineEdit *m_longitude = nullptr;
    QDoubleSpinBox *m_altitude = nullptr;
    QToolButton *m_clearAltitude = nullptr;
    QDoubleSpinBox *m_north = nullptr;
    QToolButton *m_setNorth = nullptr;
    QPushButton *m_northCopy = nullptr;
    FhTagsWidget *m_tags = nullptr;
    FhInfoIcon *m_tagsInfo = nullptr;
    QLabel *m_autoTagsLabel = nullptr;
    FhAutoTagsWidget *m_autoTags = nullptr;
    QLabel *m_floorplanTagsLabel = nullptr;
    FhTagsWidget *m_floorplanTags = nullptr;
    FhCustomPropsWidgets *m_customProps = nullptr;
    FhAddCustomPropButton *m_addCustomProp = nullptr;
    FhCollapseHeader *m_userHeader = nullptr;
    FhCollapseHeader *m_captureHeader = nullptr;
    FhCollapseHeader *m_tagsHeader = nullptr;
    QWidget *m_captureBody = nullptr;
    QWidget *m_tagsBody = nullptr;
    QHash<QPushButton *, int> m_copyCodes;
    int m_units = 0;
    bool m_noFeedback = false;
    bool m_doNotUpdate = false;
    QPushButton *m_retrieve = nullptr;
    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QList<FhPanoramaNodeSPtr> m_lookup;
    QList<FhPanoramaNodeSPtr> m_pending;
    // Results waiting for the end of the look-up: node and altitude in metres.
    QList<QPair<FhPanoramaNodeSPtr, double>> m_found;
    int m_lookupIndex = 0;
    int m_batchPosition = 0;
    // Set while a coordinate or id slot runs the edit for its own field.
    QObject *m_editSender = nullptr;
};
