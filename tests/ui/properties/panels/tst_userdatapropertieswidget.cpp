// The user data panel inside the real Properties dock on a real tour: the
// user types in its fields and clicks its buttons; the cases check the node's
// stored user data, the undo steps, the messages asked and what the panel
// shows, and undo again.

#include "../../mainwindow/docktestfixture.h"
#include "../../mainwindow/propertypanelsfixture.h"
#include "dockwidgetproperties.h"
#include "fhcollapseheader.h"
#include "fhiconlabels.h"
#include "fhmarkdownhtmllineedit.h"
#include "fhtagswidget.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "propertypanels.h"
#include "textanswers.h"
#include "uitestsupport.h"
#include "userdatapropertieswidget.h"

#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QDateTimeEdit>
#include <QMenu>
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTextCharFormat>
#include <QToolButton>

namespace {

// A stand-in for the elevation service on 127.0.0.1: records each query and
// answers every location with an elevation of 500 m, or with a fixed body.
class ElevationStandIn : public QObject
{
public:
    // The server listens on a port picked by the system, as no port number is passed, so tests
    // running side by side do not collide. The class connects lambdas and declares no signals or
    // slots of its own, which is why it does without Q_OBJECT.
    ElevationStandIn()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting clients, so the loop takes
            // connections until nextPendingConnection returns null.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                auto *buffer = new QByteArray;
                // A request can arrive in pieces, so each connection gathers its bytes in its own
                // buffer and does nothing until the blank line that ends the HTTP header has come
                // in. The socket is the context object, so the lambda is disconnected when the
                // socket dies.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    *buffer += socket->readAll();
                    if (!buffer->contains("\r\n\r\n"))
                        return;
                    // The request line reads like "GET /path?query HTTP/1.1", so the second word
                    // is the target. value(1) gives an empty array instead of asserting when there
                    // is no second word.
                    const QByteArray target = buffer->split(' ').value(1);
                    delete buffer;
                    const QUrl url(QString::fromLatin1(target));
                    // A held request is recorded at once, so a test can wait for its arrival in
                    // requests, but the client gets no reply until release(). There is room for
                    // one held request: another one arriving while hold is set takes its place.
                    if (hold) {
                        requests << url;
                        m_held = {socket, url};
                        return;
                    }
                    answer(socket, url);
                });
            }
        });
    }

    QString host() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    // Answers the request held back while hold was set.
    void release()
    {
        // Clearing hold first lets later requests be answered straight away. The held request was
        // already recorded on arrival, so it is answered with record set to false; otherwise it
        // would be counted twice, and the test that expects a single request would fail. With
        // nothing held this just ends the hold.
        hold = false;
        if (m_held.first)
            answer(m_held.first, m_held.second, false);
    }

    // Queries in order of arrival, held ones included; the cases count them and read the batch
    // sizes from their parameters.
    QList<QUrl> requests;
    // When not empty, this is sent back for every query in place of the computed elevations. Set
    // it before the lookup starts.
    QByteArray fixedBody;
    bool hold = false;

private:
    void answer(QTcpSocket *socket, const QUrl &url, bool record = true)
    {
        if (record)
            requests << url;
        QByteArray body = fixedBody;
        if (body.isEmpty()) {
            QJsonArray results;
            // Full decoding turns percent-encoded bars and commas back into plain characters,
            // which the two splits below depend on. For example "10.0,20.0|10.001,20.001" becomes
            // two entries and so two results, in the order asked.
            const QString locations = QUrlQuery(url).queryItemValue(QStringLiteral("locations"), QUrl::FullyDecoded);
            for (const QString &entry : locations.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
                const QStringList ll = entry.split(QLatin1Char(','));
                results.append(QJsonObject{{"elevation", 500.0},
                                           {"location", QJsonObject{{"lat", ll.value(0).toDouble()},
                                                                    {"lng", ll.value(1).toDouble()}}}});
            }
            body = QJsonDocument(QJsonObject{{"status", "OK"}, {"results", results}}).toJson(QJsonDocument::Compact);
        }
        // The reply states the exact body length and announces that the connection closes, so the
        // client can tell where the JSON ends. The length is taken from the byte array, so it
        // counts bytes and not characters.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        // disconnectFromHost lets the bytes still waiting be written before it closes, so the
        // reply is not cut short.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QPair<QTcpSocket *, QUrl> m_held{nullptr, QUrl()};
};

// Builds the body of node number i, whose id and title are both "p" plus the number. Each index
// gets its own position: p0 lies at 10.00000000, 20.00000000 and p599 at 10.59900000, 20.59900000.
// Without a position the latitude and longitude elements are left out entirely, not written as
// empty ones.
QString positioned(int i, bool withPosition = true)
{
    const QString id = QStringLiteral("p%1").arg(i);
    if (!withPosition)
        return QStringLiteral("<id>%1</id><userdata><title>%1</title></userdata>").arg(id);
    return QStringLiteral("<id>%1</id><userdata><title>%1</title><latitude>%2</latitude><longitude>%3</longitude>"
                          "</userdata>")
        .arg(id, QString::number(10 + i * 0.001, 'f', 8), QString::number(20 + i * 0.001, 'f', 8));
}

// The capture height the prompt showed (the prompt of answers that, with
// nothing queued, accept it as it stands).
double heightShown(const FhTest::TextAnswers &prompt)
{
    // Returns 0 when no prompt came up, so a comparison with the expected height fails instead of
    // reading from an empty list.
    return prompt.requests.isEmpty() ? 0 : prompt.requests.first().text.toDouble();
}

} // namespace

class TstUserdataPropertiesWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void noCurrentNodeShowsDashes();
    void calendarHeaderFollowsTheTheme_data();
    void calendarHeaderFollowsTheTheme();
    void onlyAChangedFieldIsAStep();
    void coordinates_data();
    void coordinates();
    void customNodeId_data();
    void customNodeId();
    void clearAltitude_data();
    void clearAltitude();
    void northIsOneStep();
    void copyToTour_data();
    void copyToTour();
    void singlePanoramaHasNoTourControls();
    void masterModeShowsOnlyUserData();
    void emptyFieldShowsTheTourWideValue();
    void altitudeLookUp_data();
    void altitudeLookUp();
    void lookUpRefusedByTheService();
    void lookUpWithoutPosition();
    void editsDuringALookUpStayOutOfIt();
    void tagRowsFollowTheNode();
    void tagMenus_data();
    void tagMenus();

private:
    void makeTour(const QStringList &bodies);
    void makePanel(const QString &n1More = QString(), const QString &masterBody = QString(),
                   const QString &n2Body = QString());
    // Looks the node up afresh on each call, so a check made after an edit or an undo reads the
    // current model. The default id fits tours built by makePanel; those from makeTour have ids
    // p0, p1 and so on, and need the id passed. The id must exist, as the result of the lookup is
    // used directly.
    HlvConfigPanoramaUserdata *stored(const QString &id = QStringLiteral("n1")) const
    {
        return m_tour->project()->nodeById(id)->config()->userdata();
    }
    // Replaces the whole text of a field as a user would and commits it with Return. The separate
    // Delete is what makes an empty text work: keyClicks then types nothing, and without Delete
    // the old text would still be there when Return is pressed.
    static void typeInto(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Lives as long as the test object and is emptied by init(), so a unit, theme, host or key set
    // in one case does not reach the next. Cases write their settings before they build the panel.
    FhTest::IsolatedSettings m_settings;
    std::unique_ptr<DockFixture::Tour> m_tour;
    DockWidgetProperties *m_dock = nullptr;
    UserdataPropertiesWidget *m_panel = nullptr;
};

// Runs before each case and data row. It makes an empty tour only; the case then loads its project
// and builds the dock, since the settings and node bodies differ from case to case.
void TstUserdataPropertiesWidget::init()
{
    m_settings.clear();
    m_tour = std::make_unique<DockFixture::Tour>();
}

// Runs after each case and row, also after a failed one. The dock goes first because it was built
// on the tour's controller and is a child of its window; deleting it by hand takes it out of the
// window, so the window does not delete it again. The panel pointer is dropped with the dock.
// Deleting a null dock does nothing, which covers a case that stopped before making one.
void TstUserdataPropertiesWidget::cleanup()
{
    delete m_dock;
    m_dock = nullptr;
    m_panel = nullptr;
    DockFixture::forgetPropertyPanels();
    m_tour.reset();
}

// Used by the lookup cases, which need any number of nodes. The bodies become the tour's nodes in
// the given order, and p0 is made the current node, so one of the bodies must carry that id. The
// panels are registered before the dock is created, and cleanup() undoes the registration.
void TstUserdataPropertiesWidget::makeTour(const QStringList &bodies)
{
    QVERIFY(m_tour->load(DockFixture::tourXml(bodies)));
    m_tour->project()->setCurrentNodeById(QStringLiteral("p0"));
    registerPropertyPanels(&DockWidgetProperties::registerPanel);
    m_dock = new DockWidgetProperties(m_tour->controller, &m_tour->window);
    m_tour->window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    m_tour->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_tour->window));
    m_dock->setActivePanel(PropertiesPanelUserdata);
    m_panel = qobject_cast<UserdataPropertiesWidget *>(m_dock->panel(PropertiesPanelUserdata));
    QVERIFY(m_panel);
    // Collapsed sections are opened so that the fields and buttons inside them can be shown and
    // clicked.
    for (FhCollapseHeader *h : m_panel->collapseHeaders())
        h->setExpanded(true);
    // Drops whatever was asked while loading and building, so that a case counts just the messages
    // its own actions cause.
    FhAsker::clearRecorded();
}

// Builds a tour of two nodes, n1 and n2, with n1 current. n1More is added to the fixture's body of
// n1, or replaces its user data when it brings its own. masterBody goes to the master node. n2Body
// is used as it stands, so it has to contain its own id element; left empty, n2 gets the fixture's
// plain body.
void TstUserdataPropertiesWidget::makePanel(const QString &n1More, const QString &masterBody, const QString &n2Body)
{
    using namespace DockFixture;
    // A body with its own user data replaces the fixture's title-only one.
    const QString n1 = n1More.contains(QLatin1String("<userdata>")) ? QStringLiteral("<id>n1</id>") + n1More
                                                                       : node(QStringLiteral("n1"), n1More);
    const QString n2 = n2Body.isEmpty() ? node(QStringLiteral("n2")) : n2Body;
    QVERIFY(m_tour->load(tourXml({n1, n2}, masterBody)));
    m_tour->project()->setCurrentNodeById(QStringLiteral("n1"));
    registerPropertyPanels(&DockWidgetProperties::registerPanel);
    m_dock = new DockWidgetProperties(m_tour->controller, &m_tour->window);
    m_tour->window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    // The window gets a fixed size, so the panel has the same room in every case and in the
    // screenshots.
    m_tour->window.resize(520, 900);
    m_tour->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_tour->window));
    m_dock->setActivePanel(PropertiesPanelUserdata);
    m_panel = qobject_cast<UserdataPropertiesWidget *>(m_dock->panel(PropertiesPanelUserdata));
    QVERIFY(m_panel);
    for (FhCollapseHeader *h : m_panel->collapseHeaders())
        h->setExpanded(true);
    QTRY_VERIFY(m_panel->isVisible());
    FhAsker::clearRecorded();
}

void TstUserdataPropertiesWidget::noCurrentNodeShowsDashes()
{
    makePanel();
    // A null node pointer means that no node is current. The panel is then expected to be disabled
    // and to show a dash in its fields.
    m_tour->project()->setCurrentNode(FhPanoramaNodeSPtr());
    QTRY_VERIFY(!m_panel->isEnabled());
    for (int f : {0, 1, 4, 5, 6, 7})
        QCOMPARE(m_panel->richInput(f)->value(), QStringLiteral("-"));
    for (QLineEdit *e : {m_panel->authorEdit(), m_panel->dateTimeEdit(), m_panel->customNodeIdEdit(),
                         m_panel->latitudeEdit(), m_panel->longitudeEdit()})
        QCOMPARE(e->text(), QStringLiteral("-"));
    // The dashes are put in by the panel itself. If it took them for edits, an undo step would
    // turn up here.
    QVERIFY(m_tour->undoTexts().isEmpty());
}

// The setting is a QVariant so that an invalid one can stand for "never written". That row checks
// the default, which a plain bool could not express.
void TstUserdataPropertiesWidget::calendarHeaderFollowsTheTheme_data()
{
    QTest::addColumn<QVariant>("dark");
    QTest::addColumn<bool>("grey");
    QTest::newRow("dark by default") << QVariant() << true;
    QTest::newRow("light") << QVariant(false) << false;
}

void TstUserdataPropertiesWidget::calendarHeaderFollowsTheTheme()
{
    QFETCH(QVariant, dark);
    QFETCH(bool, grey);
    // The setting has to be in place before makePanel builds the calendar; the case does not
    // switch the theme on a live panel.
    if (dark.isValid())
        QSettings().setValue(QStringLiteral("general/darktheme"), dark);
    makePanel();
    const QBrush header = m_panel->captureEdit()->calendarWidget()->headerTextFormat().foreground();
    // A format without a foreground returns a brush of style NoBrush, whose colour means nothing.
    // Grey therefore counts only when the brush is really set, and the light row passes with no
    // brush as well as with another colour.
    QCOMPARE(header.style() != Qt::NoBrush && header.color() == QColor(Qt::gray), grey);
}

void TstUserdataPropertiesWidget::onlyAChangedFieldIsAStep()
{
    makePanel(QStringLiteral("<userdata><title>n1</title><author>Ann</author></userdata>"));
    QLineEdit *title = m_panel->richInput(0)->lineEdit();
    QCOMPARE(title->text(), QStringLiteral("n1"));
    // Return is pressed in both fields with their text unchanged. Committing the same value must
    // not push a step, or walking through the fields would fill the undo stack.
    title->setFocus();
    QTest::keyClick(title, Qt::Key_Return);
    QTest::keyClick(m_panel->authorEdit(), Qt::Key_Return);
    QVERIFY(m_tour->undoTexts().isEmpty());

    typeInto(title, QStringLiteral("Harbour"));
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify User Data Title")});
    QCOMPARE(stored()->title(), QStringLiteral("Harbour"));
    // The title edit must leave the other stored values alone. The node has no altitude element,
    // and -10000 is what the model reports for an unset altitude, so the edit has not written the
    // box's content into it either.
    QCOMPARE(stored()->author(), QStringLiteral("Ann"));
    QCOMPARE(stored()->altitude(), -10000.0);
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("userdatapropertieswidget"));
    m_tour->undo()->undo();
    QCOMPARE(stored()->title(), QStringLiteral("n1"));
    // The model is back as soon as undo() returns, while the field may follow a little later, so
    // the field is polled and the model is checked directly.
    QTRY_COMPARE(title->text(), QStringLiteral("n1"));
}

// Expected values are decimal degrees with eight decimals. "47d 30m 15s N" is 47 + 30/60 + 15/3600
// = 47.50416667, and S makes the result negative. For "-47 30" the sign covers the minutes too:
// -(47 + 0.5) = -47.5, where adding the minutes to -47 would give -46.5.
void TstUserdataPropertiesWidget::coordinates_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addRow("degrees and minutes south") << "47 30 S" << "-47.50000000";
    QTest::addRow("markers north") << "47d 30m 15s N" << "47.50416667";
    QTest::addRow("minus signs the whole value") << "-47 30" << "-47.50000000";
    QTest::addRow("decimal") << "12.25" << "12.25000000";
}

void TstUserdataPropertiesWidget::coordinates()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    makePanel();
    typeInto(m_panel->latitudeEdit(), typed);
    QCOMPARE(m_panel->latitudeEdit()->text(), stored);
    // The fetched column named stored hides the method of the same name, so the method is called
    // through this.
    QCOMPARE(this->stored()->latitude(), stored);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify User Data Latitude")});

    // Clearing the field removes the latitude again.
    typeInto(m_panel->latitudeEdit(), QString());
    QCOMPARE(this->stored()->latitude(), QString());
    // Clearing is an edit like any other and adds a second step; the latitude is then stored as an
    // empty string, not as zero.
    QCOMPARE(m_tour->undoTexts().size(), 2);
}

// An empty message means that the id is accepted and stored. The rows mark the edges of the
// checks: "node12" is refused but "Node12" passes, so case matters, and "node_a" passes because no
// digits follow "node". "a-b" is refused for its hyphen, while "a-$(ut)" is accepted with one. An
// id used by another node is stored as well, with the warning icon shown instead of a message.
void TstUserdataPropertiesWidget::customNodeId_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("warningIcon");
    const QString internal = QStringLiteral("You cannot use the naming scheme of the internal node IDs.");
    const QString chars = QStringLiteral(
        "Custom Node IDs must begin with a letter and may only contain letters, digits or underscores.");
    QTest::addRow("internal form") << "node12" << internal << false;
    QTest::addRow("capital accepted") << "Node12" << QString() << false;
    QTest::addRow("underscore accepted") << "node_a" << QString() << false;
    QTest::addRow("leading digit") << "12abc" << chars << false;
    QTest::addRow("hyphen") << "a-b" << chars << false;
    QTest::addRow("placeholder skips the checks") << "a-$(ut)" << QString() << false;
    QTest::addRow("taken by another node") << "n2" << QString() << true;
}

void TstUserdataPropertiesWidget::customNodeId()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(bool, warningIcon);
    // The node starts with the id "hall", so a refused entry can be seen to put the old id back
    // into the field and not just leave the field empty.
    makePanel(QStringLiteral("<userdata><title>n1</title><customnodeid>hall</customnodeid></userdata>"));
    typeInto(m_panel->customNodeIdEdit(), typed);
    const QList<FhAsker::Request> asked = FhAsker::recorded();
    if (message.isEmpty()) {
        QVERIFY(asked.isEmpty());
        QCOMPARE(stored()->customNodeId(), typed);
        QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify User Data Custom Node ID")});
    } else {
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().text, message);
        QCOMPARE(stored()->customNodeId(), QStringLiteral("hall"));
        QCOMPARE(m_panel->customNodeIdEdit()->text(), QStringLiteral("hall"));
        QVERIFY(m_tour->undoTexts().isEmpty());
    }
    // isHidden tells whether the icon itself was hidden, whatever the state of the widgets around
    // it; isVisible would also turn false when a parent is not shown.
    QCOMPARE(!m_panel->customNodeIdWarning()->isHidden(), warningIcon);
}

void TstUserdataPropertiesWidget::clearAltitude_data()
{
    QTest::addColumn<int>("units");
    QTest::addRow("metres") << 0;
    QTest::addRow("feet") << 1;
}

void TstUserdataPropertiesWidget::clearAltitude()
{
    // Altitudes are stored in metres and the unit setting changes just what the box shows. One
    // foot is 0.3048 m, so the stored 30.48 appears as 100 ft. The setting is written before the
    // panel is built.
    QFETCH(int, units);
    QSettings().setValue(QStringLiteral("general/units"), units);
    makePanel(QStringLiteral("<userdata><title>n1</title><altitude>30.48</altitude></userdata>"));
    QDoubleSpinBox *box = m_panel->altitudeBox();
    QCOMPARE(box->value(), units == 1 ? 100.0 : 30.48);
    QCOMPARE(box->suffix(), units == 1 ? QStringLiteral("ft") : QStringLiteral("m"));
    QTest::mouseClick(m_panel->clearAltitudeButton(), Qt::LeftButton);
    QCOMPARE(box->text(), QStringLiteral("not set"));
    QCOMPARE(stored()->altitude(), -10000.0);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify User Data Altitude")});

    // Another edit keeps the altitude unset in either unit.
    typeInto(m_panel->authorEdit(), QStringLiteral("Bo"));
    // The unset mark must come through a save of another field unchanged. Taken as a real height,
    // -10000 m would be about -32808.4 ft, and a trip through the box's rounding could turn it
    // into an ordinary altitude.
    QCOMPARE(stored()->altitude(), -10000.0);

    // Typing 100 stores metres.
    box->setFocus();
    // The selection makes the typed digits replace the "not set" text, and Tab commits them by
    // moving the focus away. In feet 100 is stored as 30.48, in metres as 100; the small tolerance
    // allows for the conversion.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("100"));
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY(qAbs(stored()->altitude() - (units == 1 ? 30.48 : 100.0)) < 0.001);
}

void TstUserdataPropertiesWidget::northIsOneStep()
{
    makePanel();
    // The view is turned to 42 first, because the button takes north from the current view. The
    // value then has to arrive in the box and in the node's viewing parameters as a single step,
    // and undoing it brings back the 0 from before the click.
    m_tour->project()->setCurrentView(42, 0, 90);
    QTest::mouseClick(m_panel->setNorthButton(), Qt::LeftButton);
    QCOMPARE(m_panel->northBox()->value(), 42.0);
    QCOMPARE(HlvConfigPanoramaViewingparameter::panNorthOf(m_tour->project()->nodeById(QStringLiteral("n1"))->config()->viewingparameter()), 42.0);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Pan North")});
    m_tour->undo()->undo();
    QCOMPARE(HlvConfigPanoramaViewingparameter::panNorthOf(m_tour->project()->nodeById(QStringLiteral("n1"))->config()->viewingparameter()), 0.0);
}

// Each row names one button by its tool tip and lists the values of n2 that it changes. The
// position row has two entries but one undo text, since latitude and longitude travel together.
void TstUserdataPropertiesWidget::copyToTour_data()
{
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("undoText");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QStringList>("copied"); // n2's values that change, "key=value"
    QTest::addRow("title") << "Copy title to all nodes." << "Copy Title to All Tour Nodes"
                           << "Title has been copied to all tour nodes." << QStringList{"title=Harbour"};
    QTest::addRow("author") << "Copy author to all nodes." << "Copy Author to All Tour Nodes"
                            << "Author has been copied to all tour nodes." << QStringList{"author=Ann"};
    // "not available" on this node clears the others' capture time.
    QTest::addRow("capture not available")
        << "Copy capture date and time to all nodes." << "Copy Capture Date and Time to All Tour Nodes"
        << "Capture Date and Time has been copied to all tour nodes." << QStringList{"capture="};
    QTest::addRow("position, both coordinates")
        << "Copy latitude and longitude to all nodes." << "Copy Latitude and Longitude to All Tour Nodes"
        << "Latitude and Longitude have been copied to all tour nodes."
        << QStringList{"latitude=47.50000000", "longitude=8.25000000"};
    QTest::addRow("north") << "Copy north to all nodes." << "Copy North to All Tour Nodes"
                           << "North has been copied to all tour nodes." << QStringList{"north=90"};
}

void TstUserdataPropertiesWidget::copyToTour()
{
    QFETCH(QString, tip);
    QFETCH(QString, undoText);
    QFETCH(QString, report);
    QFETCH(QStringList, copied);
    // n1 is the source and has no capture time, while n2 has one. That difference makes the
    // capture row visible: the copy has to empty n2's time. Both nodes have a custom id, so an id
    // copied by mistake would show up too.
    makePanel(QStringLiteral("<userdata><title>Harbour</title><author>Ann</author><latitude>47.50000000</latitude>"
                             "<longitude>8.25000000</longitude><customnodeid>hall</customnodeid></userdata>"
                             "<viewingparameter><pannorth>90</pannorth></viewingparameter>"),
              QString(),
              QStringLiteral("<id>n2</id><userdata><title>n2</title><customnodeid>yard</customnodeid>"
                             "<capturedatetime>2020-05-01T10:00:00</capturedatetime></userdata>"));
    // Takes a snapshot of n2 as "key=value" strings. It is called before the copy, after it and
    // after undo, and fetches the node each time. A capture time that is not set prints as
    // "capture=", which matches the entry in its row.
    const auto n2Values = [this] {
        const FhPanoramaNodeSPtr n2 = m_tour->project()->nodeById(QStringLiteral("n2"));
        HlvConfigPanoramaUserdata *u = n2->config()->userdata();
        HlvConfigPanoramaViewingparameter *vp = n2->config()->viewingparameter();
        return QStringList{QStringLiteral("title=") + u->title(),
                           QStringLiteral("author=") + u->author(),
                           QStringLiteral("capture=") + u->captureDateTime().toString(Qt::ISODate),
                           QStringLiteral("latitude=") + u->latitude(),
                           QStringLiteral("longitude=") + u->longitude(),
                           QStringLiteral("customnodeid=") + u->customNodeId(),
                           QStringLiteral("north=") + QString::number(HlvConfigPanoramaViewingparameter::panNorthOf(vp))};
    };
    const QStringList before = n2Values();
    QStringList expected = before;
    for (const QString &change : copied) {
        // Builds the expected snapshot by swapping in the changed entries. The key keeps its
        // equals sign, so "title=Harbour" gives "title=" and replaces "title=n2". Entries without
        // a change keep their old value, so a value copied in excess fails the comparison too.
        const QString key = change.section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
        for (QString &value : expected)
            if (value.startsWith(key))
                value = change;
    }

    // The button is found by its exact tool tip among the visible ones, so a changed tip makes the
    // row fail with that tip as the message.
    QPushButton *button = nullptr;
    for (QPushButton *b : m_panel->findChildren<QPushButton *>())
        if (b->toolTip() == tip && b->isVisible())
            button = b;
    QVERIFY2(button, qPrintable(tip));
    QTest::mouseClick(button, Qt::LeftButton);
    const QList<FhAsker::Request> asked = FhAsker::recorded();
    // Two messages belong to a copy: the question before it and the report after it. More or fewer
    // means that a step was skipped or asked twice.
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(0).text, QStringLiteral("Copy data to tour?"));
    QCOMPARE(asked.at(1).text, report);
    QCOMPARE(m_tour->undoTexts(), QStringList{undoText});
    // Only the named value travels; the custom node id never does.
    QCOMPARE(n2Values(), expected);
    QCOMPARE(stored()->customNodeId(), QStringLiteral("hall"));
    m_tour->undo()->undo();
    QCOMPARE(n2Values(), before);
}

void TstUserdataPropertiesWidget::singlePanoramaHasNoTourControls()
{
    // Both helpers build tours, so this case loads a project with one panorama and sets up the
    // dock itself. The node is fetched by index because the project holds just the one.
    QVERIFY(m_tour->load(QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><panorama>%1</panorama>"
                                        "</halvoraconfig>")
                             .arg(DockFixture::node(QStringLiteral("solo")))));
    QVERIFY(!m_tour->project()->isTour());
    m_tour->project()->setCurrentNode(m_tour->project()->nodeAt(0));
    registerPropertyPanels(&DockWidgetProperties::registerPanel);
    m_dock = new DockWidgetProperties(m_tour->controller, &m_tour->window);
    m_tour->window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    m_tour->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_tour->window));
    m_dock->setActivePanel(PropertiesPanelUserdata);
    m_panel = qobject_cast<UserdataPropertiesWidget *>(m_dock->panel(PropertiesPanelUserdata));
    QVERIFY(m_panel);
    QTRY_VERIFY(m_panel->isVisible());
    QVERIFY(m_panel->isEnabled());
    QVERIFY(!m_panel->editMasterButton()->isVisible());
    QVERIFY(m_panel->captureHeader()->isVisible());
    QVERIFY(m_panel->tagsHeader()->isVisible());
    for (QPushButton *b : m_panel->findChildren<QPushButton *>())
        QVERIFY2(!b->toolTip().startsWith(QLatin1String("Copy ")) || !b->isVisible(), qPrintable(b->toolTip()));
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("userdatapropertieswidget-single"));
}

void TstUserdataPropertiesWidget::masterModeShowsOnlyUserData()
{
    makePanel();
    QVERIFY(m_panel->editMasterButton()->isVisible());
    QVERIFY(m_panel->captureHeader()->isVisible());
    // The button makes the master node the current one. The panel follows a little later, so the
    // first check on a section waits, and the others can then be made directly.
    QTest::mouseClick(m_panel->editMasterButton(), Qt::LeftButton);
    QCOMPARE(m_tour->project()->currentNode(), m_tour->project()->masterNode());
    QTRY_VERIFY(!m_panel->captureHeader()->isVisible());
    QVERIFY(!m_panel->tagsHeader()->isVisible());
    QVERIFY(!m_panel->editMasterButton()->isEnabled());
    for (QPushButton *b : m_panel->copyButtons())
        QVERIFY(!b->isVisible());
    QCOMPARE(m_panel->authorEdit()->toolTip(), QString());
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("userdatapropertieswidget-master"));
    // Back on a node the fields name their placeholders again.
    m_tour->project()->setCurrentNodeById(QStringLiteral("n2"));
    QTRY_COMPARE(m_panel->authorEdit()->toolTip(), QStringLiteral("Placeholder: $(ua)"));
    QVERIFY(m_panel->captureHeader()->isVisible());
    // Going to the master node and back just changes what is shown. A step here would mean that
    // filling the fields had been taken for an edit.
    QVERIFY(m_tour->undoTexts().isEmpty());
}

void TstUserdataPropertiesWidget::emptyFieldShowsTheTourWideValue()
{
    // n1 has no author, the master node has one. The inherited author appears as the field's
    // placeholder while its text stays empty, so the node is still seen as having no author of its
    // own.
    makePanel(QStringLiteral("<userdata><title>n1</title></userdata>"),
              QStringLiteral("<userdata><author>Tour Author</author></userdata>"));
    QCOMPARE(m_panel->authorEdit()->text(), QString());
    QCOMPARE(m_panel->authorEdit()->placeholderText(), QStringLiteral("Tour Author"));
}

// The batches are the numbers of locations expected in each request. A request takes up to 511 of
// them, so 512 nodes need a second one with a single location, and 600 split into 511 and 89. With
// nothing selected the lookup covers the current node alone.
void TstUserdataPropertiesWidget::altitudeLookUp_data()
{
    QTest::addColumn<int>("nodes");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QList<int>>("batches");
    QTest::addRow("current node only") << 3 << 0 << QList<int>{1};
    QTest::addRow("512 selected") << 512 << 512 << QList<int>{511, 1};
    QTest::addRow("600 selected") << 600 << 600 << QList<int>{511, 89};
}

void TstUserdataPropertiesWidget::altitudeLookUp()
{
    QFETCH(int, nodes);
    QFETCH(int, selected);
    QFETCH(QList<int>, batches);
    ElevationStandIn service;
    QSettings().setValue(QStringLiteral("general/elevationhost"), service.host());
    QSettings().setValue(QStringLiteral("general/google_api_key"), QStringLiteral("test-key"));
    QStringList bodies;
    for (int i = 0; i < nodes; ++i)
        bodies << positioned(i);
    makeTour(bodies);
    for (int i = 0; i < selected; ++i)
        m_tour->project()->nodeList().at(i)->setSelected(true);
    QVERIFY(m_panel->retrieveAltitudeButton()->isEnabled());

    // The prompt is answered within the click, so the object that answers it has to exist
    // beforehand. Its queue is empty, which accepts the suggested height of 1.8.
    FhTest::TextAnswers height;
    QTest::mouseClick(m_panel->retrieveAltitudeButton(), Qt::LeftButton);
    QCOMPARE(height.requests.size(), 1);
    QCOMPARE(height.requests.first().title, QStringLiteral("Capture Height"));
    QVERIFY(height.requests.first().number);
    QCOMPARE(height.requests.first().decimals, 1);
    QCOMPARE(heightShown(height), 1.8);
    // The text appears once the replies are in and the altitudes stored. Comparing the whole list
    // also shows that two batches still make one undo step.
    QTRY_COMPARE_WITH_TIMEOUT(m_tour->undoTexts(), QStringList{QStringLiteral("Retrieve Altitude")}, 10000);
    if (selected >= 2) {
        // The question's buttons say which nodes they stand for.
        FhAsker::Request asked;
        for (const FhAsker::Request &r : FhAsker::recorded())
            if (r.title == QLatin1String("Retrieve Altitude"))
                asked = r;
        QCOMPARE(FhAsker::buttonText(asked, FhAsker::Yes), QStringLiteral("Selected Nodes"));
        QCOMPARE(FhAsker::buttonText(asked, FhAsker::No), QStringLiteral("Current Node"));
    }

    QCOMPARE(service.requests.size(), batches.size());
    // Requests are matched to the expected batches by position, so the order in which they are
    // sent counts as well as their sizes.
    for (int b = 0; b < batches.size(); ++b) {
        const QUrl url = service.requests.at(b);
        QCOMPARE(url.path(), QStringLiteral("/maps/api/elevation/json"));
        const QUrlQuery query(url);
        QCOMPARE(query.queryItemValue(QStringLiteral("key")), QStringLiteral("test-key"));
        QCOMPARE(query.queryItemValue(QStringLiteral("locations"), QUrl::FullyDecoded).split(QLatin1Char('|')).size(),
                 batches.at(b));
    }
    // Each edited node adds one child to the undo step. The altitude is the ground plus the
    // capture height: 500 + 1.8 = 501.8.
    const int edited = selected ? selected : 1;
    const QStringList children = m_tour->lastChildren();
    QCOMPARE(children.size(), edited);
    QCOMPARE(children.first(), QStringLiteral("Modify User Data Altitude"));
    QVERIFY(qAbs(stored(QStringLiteral("p0"))->altitude() - 501.8) < 1e-9);
    // Checks the last edited node, p511 or p599 in the large rows, which lies in the second batch.
    // In the first row it is p0 again, and the next check makes sure that the unselected p1 stays
    // unset.
    QVERIFY(qAbs(stored(QStringLiteral("p%1").arg(edited - 1))->altitude() - 501.8) < 1e-9);
    if (edited < nodes)
        QCOMPARE(stored(QStringLiteral("p%1").arg(edited))->altitude(), -10000.0);

    m_tour->undo()->undo();
    QCOMPARE(stored(QStringLiteral("p0"))->altitude(), -10000.0);
}

void TstUserdataPropertiesWidget::lookUpRefusedByTheService()
{
    ElevationStandIn service;
    service.fixedBody = R"({"status":"REQUEST_DENIED","error_message":"The provided API key is invalid."})";
    QSettings().setValue(QStringLiteral("general/elevationhost"), service.host());
    makeTour({positioned(0), positioned(1)});
    FhTest::TextAnswers height;
    QTest::mouseClick(m_panel->retrieveAltitudeButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(FhAsker::recorded().size(), 1, 10000);
    QCOMPARE(FhAsker::recorded().first().text, QStringLiteral("The provided API key is invalid."));
    // No key set and none built in: the query carries none.
    QVERIFY(!QUrlQuery(service.requests.first()).hasQueryItem(QStringLiteral("key")));
    QVERIFY(m_tour->undoTexts().isEmpty());
    QCOMPARE(stored(QStringLiteral("p0"))->altitude(), -10000.0);
}

void TstUserdataPropertiesWidget::lookUpWithoutPosition()
{
    ElevationStandIn service;
    QSettings().setValue(QStringLiteral("general/elevationhost"), service.host());
    // The position is missing from the current node p0 while p1 has one. With nothing selected
    // just p0 counts, so the button is off.
    makeTour({positioned(0, false), positioned(1)});
    QVERIFY(!m_panel->retrieveAltitudeButton()->isEnabled());
    // The button is off; its slot still guards itself when its signal comes
    // otherwise.
    emit m_panel->retrieveAltitudeButton()->clicked();
    QCOMPARE(FhAsker::recorded().size(), 1);
    QCOMPARE(FhAsker::recorded().first().title, QStringLiteral("Location missing"));
    QCOMPARE(FhAsker::recorded().first().text, QStringLiteral("No GPS data!"));
    QVERIFY(service.requests.isEmpty());
}

void TstUserdataPropertiesWidget::editsDuringALookUpStayOutOfIt()
{
    ElevationStandIn service;
    // Keeps the reply back, which gives the test a moment in which the lookup is surely still
    // running.
    service.hold = true;
    QSettings().setValue(QStringLiteral("general/elevationhost"), service.host());
    makeTour({positioned(0), positioned(1)});
    {
        // The block ends the prompt object once the first start has been answered, so it plays no
        // part in the second start further down.
        FhTest::TextAnswers height;
        QTest::mouseClick(m_panel->retrieveAltitudeButton(), Qt::LeftButton);
    }
    QTRY_COMPARE_WITH_TIMEOUT(service.requests.size(), 1, 10000);

    // While the reply is out the user edits, and a second start is refused.
    typeInto(m_panel->authorEdit(), QStringLiteral("Bo"));
    emit m_panel->retrieveAltitudeButton()->clicked();
    QCOMPARE(FhAsker::recorded().size(), 1);
    QCOMPARE(FhAsker::recorded().first().text, QStringLiteral("Altitude data is still being retrieved."));

    service.release();
    // The author edit comes first on the stack and the lookup gets a step of its own after it. The
    // step's only child is the altitude, so undoing the lookup would leave the author typed in the
    // meantime alone.
    QTRY_COMPARE_WITH_TIMEOUT(m_tour->undoTexts(),
                              (QStringList{QStringLiteral("Modify User Data Author"), QStringLiteral("Retrieve Altitude")}),
                              10000);
    QCOMPARE(m_tour->lastChildren(), QStringList{QStringLiteral("Modify User Data Altitude")});
    QCOMPARE(stored(QStringLiteral("p0"))->author(), QStringLiteral("Bo"));
    QVERIFY(qAbs(stored(QStringLiteral("p0"))->altitude() - 501.8) < 1e-9);
    // Still one request: the refused second start sent nothing, and releasing the held one did not
    // record it again.
    QCOMPARE(service.requests.size(), 1);
}


namespace {

// Gives n1 a source for each of the three tag rows: its own tags, a position that brings the
// automatic tag "#hasGps", and the id of a floor plan that has tags.
const char *const TaggedNode = "<userdata><title>n1</title><tags>red|blue</tags><latitude>47.5</latitude>"
                               "<longitude>8.5</longitude><floorplancoordinates><floorplanid>fp1</floorplanid>"
                               "</floorplancoordinates></userdata>";
// Goes into the master node's body. Its id has to match the floorplanid in TaggedNode, or the
// floor plan row would stay empty.
const char *const FloorPlans = "<floorplans><floorplan><id>fp1</id><floorplantags>ground|wing</floorplantags>"
                               "</floorplan></floorplans>";

// The chips' tags in alphabetical order.
QStringList chipKeys(const QList<FhTagLabel *> &chips)
{
    QStringList keys;
    for (const FhTagLabel *chip : chips)
        keys << chip->tagKey();
    keys.sort();
    return keys;
}

} // namespace

void TstUserdataPropertiesWidget::tagRowsFollowTheNode()
{
    makePanel(QString::fromLatin1(TaggedNode), QString::fromLatin1(FloorPlans));
    QCOMPARE(chipKeys(m_panel->tagsWidget()->chips()), (QStringList{"blue", "red"}));
    // Other automatic tags may be shown as well, so the check looks for the one that stems from
    // the position and does not compare the whole list.
    QVERIFY(chipKeys(m_panel->autoTagsWidget()->chips()).contains(QStringLiteral("#hasGps")));
    QCOMPARE(chipKeys(m_panel->floorplanTagsWidget()->chips()), (QStringList{"ground", "wing"}));
    QVERIFY(m_panel->floorplanTagsWidget()->isReadOnly());
    QVERIFY(m_panel->floorplanTagsWidget()->isVisible());
    QVERIFY(m_panel->autoTagsWidget()->isVisible());
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("userdatapropertieswidget_tags"));

    // A node on no floor plan has no floor plan row.
    m_tour->project()->setCurrentNodeById(QStringLiteral("n2"));
    QTRY_VERIFY(!m_panel->floorplanTagsWidget()->isVisible());
    QVERIFY(!m_panel->floorplanTagsLabel()->isVisible());
    QVERIFY(!chipKeys(m_panel->autoTagsWidget()->chips()).contains(QStringLiteral("#hasGps")));
    QVERIFY(m_tour->undoTexts().isEmpty());
}

// Each row picks a chip and a menu entry, then states the node and floor plan tags expected
// afterwards. A rename keeps the tag's place, so "red|blue" becomes crimson, blue. The answer is
// what is typed into the prompt and stays empty for entries that need none. Muting and exporting
// an automatic tag leave both tag lists as they were.
void TstUserdataPropertiesWidget::tagMenus_data()
{
    QTest::addColumn<int>("widget"); // 0 tags, 1 auto tags, 2 floor plan tags
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("undoText");
    QTest::addColumn<QStringList>("nodeTags");
    QTest::addColumn<QString>("floorplanTags");
    QTest::addRow("rename a node tag") << 0 << "red" << "Rename" << "crimson" << "Rename Tag"
                                       << QStringList{"crimson", "blue"} << "ground|wing";
    QTest::addRow("remove a node tag from the project") << 0 << "blue" << "Remove from Project" << ""
                                                        << "Remove Tag from Project" << QStringList{"red"}
                                                        << "ground|wing";
    QTest::addRow("rename a floor plan tag") << 2 << "ground" << "Rename" << "cellar" << "Rename Tag"
                                             << QStringList{"red", "blue"} << "cellar|wing";
    QTest::addRow("remove a floor plan tag") << 2 << "wing" << "Remove from Project" << "" << "Remove Tag from Project"
                                             << QStringList{"red", "blue"} << "ground";
    QTest::addRow("mute an automatic tag") << 1 << "#hasGps" << "Mute Tag" << "" << "Mute Tag"
                                           << QStringList{"red", "blue"} << "ground|wing";
    QTest::addRow("export an automatic tag") << 1 << "#hasGps" << "Export Auto Tag" << "GPS"
                                             << "Set Auto Tag Export Title" << QStringList{"red", "blue"}
                                             << "ground|wing";
}

void TstUserdataPropertiesWidget::tagMenus()
{
    QFETCH(int, widget);
    QFETCH(QString, chip);
    QFETCH(QString, entry);
    QFETCH(QString, answer);
    QFETCH(QString, undoText);
    QFETCH(QStringList, nodeTags);
    QFETCH(QString, floorplanTags);
    makePanel(QString::fromLatin1(TaggedNode), QString::fromLatin1(FloorPlans));
    // As the project window does after every push, undo and redo.
    connect(m_tour->undo(), &QUndoStack::indexChanged, m_dock, &DockWidgetProperties::updateValues);
    // The label is looked up by its tag in the row of chips that the widget column names; the
    // check after the loop stops the case if no such chip is shown.
    const QList<FhTagLabel *> chips = widget == 1 ? m_panel->autoTagsWidget()->chips()
                                      : widget == 2 ? m_panel->floorplanTagsWidget()->chips()
                                                    : m_panel->tagsWidget()->chips();
    FhTagLabel *label = nullptr;
    for (FhTagLabel *c : chips)
        if (c->tagKey() == chip)
            label = c;
    QVERIFY(label);

    FhTest::TextAnswers prompt({answer});
    // The menu is modal and holds up the code that opened it, so the watcher must be ready before
    // the event is sent. It activates the entry with the wanted text and presses Return on it. If
    // no entry matches, the menu is closed, so the case fails at the undo check instead of
    // hanging.
    FhTest::ModalWatcher menuWatcher = FhTest::onNextModal([&](QWidget *modal) {
        auto *menu = qobject_cast<QMenu *>(modal);
        QVERIFY(menu);
        for (QAction *a : menu->actions()) {
            if (a->text() == entry) {
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        menu->close();
    });
    // The context menu event is sent straight to the label. It carries the same point twice, in
    // the label's own coordinates and in screen coordinates.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3), label->mapToGlobal(QPoint(3, 3)));
    QCoreApplication::sendEvent(label, &event);
    QVERIFY(menuWatcher.fired());
    QTRY_COMPARE(m_tour->undoTexts(), QStringList{undoText});

    const HlvPanoramaProjectSPtr project = m_tour->project();
    // The stored tags are compared in their order, which is why this list is not sorted. The floor
    // plan keeps its tags as one string joined by bars.
    QCOMPARE(stored()->tagList(), nodeTags);
    QCOMPARE(project->masterNode()->config()->floorplans()->floorplanWithId(QStringLiteral("fp1"))->floorplanTags(),
             floorplanTags);
    if (entry == QLatin1String("Mute Tag")) {
        QCOMPARE(project->mutedTags(), QStringList{chip});
        // A muted tag is recorded in the project and its chip disappears, although the node still
        // has the position that brings the tag about.
        QTRY_VERIFY(!chipKeys(m_panel->autoTagsWidget()->chips()).contains(chip));
    } else if (entry == QLatin1String("Export Auto Tag")) {
        QCOMPARE(project->exportAutoTags().value(chip).toString(), answer);
    } else {
        // What the panel shows follows the model.
        QStringList shownNode = nodeTags;
        // The stored order has been checked above, so a sorted copy serves for the chips. The
        // floor plan tags are split but not sorted, so the rows have to list them alphabetically,
        // as "cellar|wing" does.
        shownNode.sort();
        QTRY_COMPARE(chipKeys(m_panel->tagsWidget()->chips()), shownNode);
        QTRY_COMPARE(chipKeys(m_panel->floorplanTagsWidget()->chips()), floorplanTags.split(QLatin1Char('|')));
    }

    // One undo has to take back any of the six actions. The same checks fit every row, because
    // whatever the action left alone still has its starting value.
    m_tour->undo()->undo();
    QCOMPARE(stored()->tagList(), (QStringList{"red", "blue"}));
    QCOMPARE(project->mutedTags(), QStringList());
    QTRY_COMPARE(chipKeys(m_panel->floorplanTagsWidget()->chips()), (QStringList{"ground", "wing"}));
    QTRY_VERIFY(chipKeys(m_panel->autoTagsWidget()->chips()).contains(QStringLiteral("#hasGps")));
}

// Supplies main() with the application object the widgets need and runs the private slots as test
// cases. The class with Q_OBJECT is defined in this source file, so the generated moc code is
// included after it.
QTEST_MAIN(TstUserdataPropertiesWidget)
#include "tst_userdatapropertieswidget.moc"
