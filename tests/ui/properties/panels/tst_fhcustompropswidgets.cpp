// The custom property rows of the user data panel, inside the real Properties
// dock on a real tour: the user adds properties through the add dialog and
// the skin variable menu, edits values in the rows and uses the label menu;
// the cases check the definitions on the master node, the node's stored
// values, the undo steps and the warnings, and undo again.

#include "../../mainwindow/docktestfixture.h"
#include "../../mainwindow/propertypanelsfixture.h"
#include "dockwidgetproperties.h"
#include "fhcollapseheader.h"
#include "fhaddcustompropbutton.h"
#include "fhcustompropedit.h"
#include "fhcustomproplabel.h"
#include "fhcustompropswidgets.h"
#include "fhfocusdoublespinbox.h"
#include "fhmarkdownhtmllineedit.h"
#include "fhpanoramaelementhotspot.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramacustomproperty.h"
#include "hlvconfigpanoramacustompropsvalues.h"
#include "hlvconfigpanoramacustompropvalue.h"
#include "hlvconfigpanoramauserdata.h"
#include "hotspotpropertieswidget.h"
#include "propertypanels.h"
#include "skinmodel2.h"
#include "skinvariable.h"
#include "skinvocabulary.h"
#include "textanswers.h"
#include "uitestsupport.h"
#include "userdatapropertieswidget.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString definition(const QString &name, const QString &type, const QString &description,
                   const QString &defaultValue, const QString &propertyType = QStringLiteral("userdata"))
{
    // The arguments are filled in by a single arg() call, so a percent sign in one value is not
    // taken as a place for the next. They go into the XML as they are, so they must not contain
    // markup.
    return QStringLiteral("<customproperty><variablename>%1</variablename><type>%2</type>"
                          "<propertytype>%5</propertytype><description>%3</description>"
                          "<defaultvalue>%4</defaultvalue></customproperty>")
        .arg(name, type, description, defaultValue, propertyType);
}

QString storedValue(const QString &name, const QString &value)
{
    return QStringLiteral("<custompropvalue><variablename>%1</variablename><propvalue>%2</propvalue>"
                          "</custompropvalue>")
        .arg(name, value);
}

// The standard definitions: node properties of each value type (text,
// number, boolean, hotspot) and one property of point hotspots.
QString standardDefinitions()
{
    // The cases rely on the details here: floor has no description, so its label falls back to the
    // name; room has a default that differs from the texts typed later; spot is the name taken by
    // a hotspot property.
    return definition(QStringLiteral("room"), QStringLiteral("text"), QStringLiteral("Room"), QStringLiteral("Hall"))
        + definition(QStringLiteral("floor"), QStringLiteral("number"), QString(), QStringLiteral("1"))
        + definition(QStringLiteral("open"), QStringLiteral("boolean"), QStringLiteral("Open"),
                     QStringLiteral("true"))
        + definition(QStringLiteral("target"), QStringLiteral("hotspot"), QStringLiteral("Target"), QString())
        + definition(QStringLiteral("spot"), QStringLiteral("text"), QStringLiteral("Spot"), QString(),
                     QStringLiteral("hotspot"));
}

// Saves a skin file with the given variables, for the cases that offer skin variables as
// properties.
void writeSkin(const QString &path, const QList<SkinVariable *> &variables)
{
    QSharedPointer<SkinModel2> model(new SkinModel2(QSharedPointer<FhProject>()));
    // The variables are added after this call, so the reset cannot affect them.
    model->resetSkin(model);
    for (SkinVariable *v : variables)
        model->variables.append(v);
    // The result 0 stands for success here.
    QCOMPARE(model->save(path, false), 0);
}

// The numbers for type are those of the definitions: 0 text, 1 number, 2 boolean. Each variable
// made here has expose set, so the cases tell the variables apart by propertyType and name.
SkinVariable *variable(const QString &name, int type, int propertyType, const QString &init,
                       const QString &description)
{
    auto *v = new SkinVariable;
    v->name = name;
    v->variableType = type;
    v->propertyType = propertyType;
    v->initValue = init;
    v->description = description;
    v->expose = true;
    return v;
}

} // namespace

// The cases share the tour, the dock and the panel. init() creates the tour, makePanel() fills it
// and opens the user data panel, and cleanup() takes everything down again. hotspotRows() sets up
// its own dock instead of calling makePanel(), because it needs another panel.
class TstFhCustomPropsWidgets : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void rowsShowTheDefinitions();
    void addDialog_data();
    void addDialog();
    void editingARow_data();
    void editingARow();
    void valuesNotTrueOrFalseSelectNothing();
    void copyValueToTour();
    void masterModeShowsOnlyTextRows();
    void labelMenu_data();
    void labelMenu();
    void skinVariableMenu();
    void skinVariableMenuWithoutSkins();
    void hotspotRows();

private:
    // The first text goes into the custom values of node n1, the second into the master node,
    // where the definitions live. Each case calls this before it uses m_panel, m_dock or the
    // lookups below.
    void makePanel(const QString &n1Values = QString(), const QString &masterBody = standardDefinitions());
    // Fetched through the project on each call, so no case holds on to a config across an edit or
    // undo.
    HlvConfigPanorama *master() const { return m_tour->project()->masterNode()->config(); }
    QString valueOf(const QString &node, const QString &name) const
    {
        HlvConfigPanoramaCustomPropsValues *values =
            m_tour->project()->nodeById(node)->config()->userdata()->customProps();
        const HlvConfigPanoramaCustomPropValue *v = values ? values->valueByName(name) : nullptr;
        return v ? v->propValue() : QStringLiteral("<none>");
    }
    // Finds the row by name among those shown at the moment, or returns null. Rows come and go
    // with the definitions, so cases look them up again after an edit or undo.
    FhCustomPropEdit *row(const QString &name) const
    {
        for (FhCustomPropEdit *e : m_panel->customProperties()->edits())
            if (e->varName() == name)
                return e;
        return nullptr;
    }
    FhCustomPropLabel *label(const QString &name) const
    {
        for (FhCustomPropLabel *l : m_panel->customProperties()->labels())
            if (l->varName() == name)
                return l;
        return nullptr;
    }
    // The names in the order the panel shows them; the cases compare this order too.
    QStringList rowNames() const
    {
        QStringList names;
        for (FhCustomPropEdit *e : m_panel->customProperties()->edits())
            names << e->varName();
        return names;
    }
    // Lists all definitions of the master node, those of hotspots included, so it holds more names
    // than rowNames(): spot is here but has no row in the user data panel.
    QStringList definitionNames() const
    {
        QStringList names;
        for (const HlvConfigPanoramaCustomProperty *d : master()->customProperties())
            names << d->variableName();
        return names;
    }

    FhTest::IsolatedSettings m_settings;
    // Made anew for each case in init(), so no undo step or stored value carries over to the next.
    std::unique_ptr<DockFixture::Tour> m_tour;
    // Created as a child of the tour's window, but deleted by cleanup().
    DockWidgetProperties *m_dock = nullptr;
    // Belongs to the dock and is valid only as long as the dock is.
    UserdataPropertiesWidget *m_panel = nullptr;
};

void TstFhCustomPropsWidgets::init()
{
    m_settings.clear();
    // The definitions' type keywords are read through the skin vocabulary.
    skinVocabularyTables();
    m_tour = std::make_unique<DockFixture::Tour>();
}

// Runs after each case, also when the case failed before the dock was made; deleting a null
// pointer does nothing.
void TstFhCustomPropsWidgets::cleanup()
{
    // The dock goes before the tour, because it was built with the tour's controller and lives in
    // its window.
    delete m_dock;
    m_dock = nullptr;
    m_panel = nullptr;
    // Undoes the registration made by the case, so the next one can register the panels again.
    DockFixture::forgetPropertyPanels();
    m_tour.reset();
}

void TstFhCustomPropsWidgets::makePanel(const QString &n1Values, const QString &masterBody)
{
    using namespace DockFixture;
    // The node is written out here because its values must sit inside customprops within the user
    // data. Node n2 gets no values, which lets the cases check that an edit stays on n1.
    const QString n1 = QStringLiteral("<id>n1</id><userdata><title>n1</title><customprops>%1</customprops>"
                                      "</userdata>")
                           .arg(n1Values);
    QVERIFY(m_tour->load(tourXml({n1, node(QStringLiteral("n2"))}, masterBody)));
    m_tour->project()->setCurrentNodeById(QStringLiteral("n1"));
    // Registration goes through the class and not through a dock, so it can be done before the
    // dock is built.
    registerPropertyPanels(&DockWidgetProperties::registerPanel);
    m_dock = new DockWidgetProperties(m_tour->controller, &m_tour->window);
    m_tour->window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    m_tour->window.resize(520, 900);
    m_tour->window.show();
    // The cases type and move the focus, which needs a window that is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&m_tour->window));
    m_dock->setActivePanel(PropertiesPanelUserdata);
    m_panel = qobject_cast<UserdataPropertiesWidget *>(m_dock->panel(PropertiesPanelUserdata));
    QVERIFY(m_panel);
    QTRY_VERIFY(m_panel->isVisible());
    // As the project window does after every push, undo and redo.
    connect(m_tour->undo(), &QUndoStack::indexChanged, m_dock, &DockWidgetProperties::updateValues);
    // New rows are laid out by the event loop.
    for (FhCustomPropEdit *edit : m_panel->customProperties()->edits())
        QTRY_VERIFY(edit->isVisible() && edit->height() > 0);
    // Starts the record of questions afresh, so a case sees just those its own actions raise.
    FhAsker::clearRecorded();
}

void TstFhCustomPropsWidgets::rowsShowTheDefinitions()
{
    // The stored 3 differs from the default 1, so the number shown tells which of the two was
    // used.
    makePanel(storedValue(QStringLiteral("floor"), QStringLiteral("3")));
    // Hotspot definitions belong to the hotspot panel.
    QCOMPARE(rowNames(), (QStringList{"room", "floor", "open", "target"}));
    // A label is the description with a colon; for floor, which has none, the variable name takes
    // its place.
    QCOMPARE(label(QStringLiteral("room"))->text(), QStringLiteral("Room:"));
    // A hotspot value is chosen elsewhere: its row has a label and no editor.
    FhCustomPropEdit *target = row(QStringLiteral("target"));
    // None of the four controls exists for this value type, so code that walks the rows must
    // expect null from each of these methods.
    QVERIFY(!target->textEditor() && !target->numberEditor() && !target->booleanEditor() && !target->copyButton());
    QCOMPARE(label(QStringLiteral("floor"))->text(), QStringLiteral("floor:"));
    QCOMPARE(label(QStringLiteral("floor"))->toolTip(),
             QStringLiteral("Custom Property Variable Name: floor\nRight-click for options"));
    // Stored values win over the defaults.
    QCOMPARE(row(QStringLiteral("room"))->textEditor()->value(), QStringLiteral("Hall"));
    // The stored text "3" is compared as a number here; the box may show it with more decimals.
    QCOMPARE(row(QStringLiteral("floor"))->numberEditor()->value(), 3.0);
    QCOMPARE(row(QStringLiteral("open"))->booleanEditor()->currentData().toString(), QStringLiteral("true"));
    QCOMPARE(row(QStringLiteral("room"))->textEditor()->editField()->toolTip(), QStringLiteral("Placeholder: $(*room)"));
    // A tour shows the copy controls.
    QVERIFY(row(QStringLiteral("floor"))->copyButton()->isVisible());
    QVERIFY(row(QStringLiteral("room"))->textEditor()->copyButton()->isVisible());
    QVERIFY(m_panel->addCustomPropertyButton()->isVisible());
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("userdata_customproperties"));
    // Showing the rows must not write anything, not even a value in another number format.
    QVERIFY(m_tour->undoTexts().isEmpty());
}

void TstFhCustomPropsWidgets::addDialog_data()
{
    // In the rows below, type is the index in the type list: 0 text, 1 number, 2 boolean. An empty
    // warning marks input that is accepted; where a warning is given, the two stored columns are
    // not looked at.
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("defaultTyped");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("storedDefault");
    QTest::addColumn<QString>("warning");
    const QString letters = QStringLiteral("Variable names may only contain letters, digits and _.");
    const QString used = QStringLiteral("The variable name is already used in this project.\n"
                                        "Variable names must be unique.");
    // Blanks are taken out of the name, so "guide name" is stored as "guidename" and is not
    // refused for its blank.
    QTest::addRow("text, blank removed") << "Guide" << "guide name" << 0 << "Ann" << "guidename" << "Ann" << QString();
    // The number goes through a box with two decimals, so 2.5 typed is stored as the text "2.50".
    QTest::addRow("number with two decimals") << "" << "height" << 1 << "2.5" << "height" << "2.50" << QString();
    QTest::addRow("boolean keyword") << "" << "lit" << 2 << "true" << "lit" << "true" << QString();
    // The name floor exists already, but Floor is accepted, so names are compared with regard to
    // case.
    QTest::addRow("case differs from an existing name") << "" << "Floor" << 0 << "" << "Floor" << "" << QString();
    QTest::addRow("hyphen refused") << "" << "a-b" << 0 << "" << "" << "" << letters;
    // Two blanks leave nothing once they are removed, so the message is the one for an empty name
    // and not the one about letters.
    QTest::addRow("empty refused") << "x" << "  " << 0 << "" << ""
                                   << "" << QStringLiteral("The variable name must not be empty!");
    // Names are shared between node and hotspot properties: spot is defined for hotspots alone,
    // yet a node property may not use it.
    QTest::addRow("name of a hotspot property refused") << "" << "spot" << 0 << "" << "" << "" << used;
}

void TstFhCustomPropsWidgets::addDialog()
{
    QFETCH(QString, description);
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(QString, defaultTyped);
    QFETCH(QString, storedName);
    QFETCH(QString, storedDefault);
    QFETCH(QString, warning);
    makePanel();
    const QStringList before = definitionNames();
    // Set inside the dialog and checked after it has closed, so a wrong control does not leave the
    // dialog open. It starts as false, so it cannot pass unless the dialog was reached.
    bool defaultsSwitch = false;
    // Set up before the click, because the click does not return until the dialog is closed; the
    // steps in the callback run while it is open.
    FhTest::ModalWatcher watcher = FhTest::onNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QDialog *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Add Custom Property"));
        QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("description")), description);
        QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("variableName")), name);
        auto *typeBox = dialog->findChild<QComboBox *>(QStringLiteral("type"));
        // Chosen before the default is entered, since the type decides which default control is
        // visible and can take the keys.
        typeBox->setCurrentIndex(type);
        auto *text = dialog->findChild<QLineEdit *>(QStringLiteral("defaultText"));
        auto *number = dialog->findChild<QDoubleSpinBox *>(QStringLiteral("defaultNumber"));
        auto *boolean = dialog->findChild<QComboBox *>(QStringLiteral("defaultBoolean"));
        // Only the default control of the chosen type is shown.
        defaultsSwitch = text->isVisible() == (type == 0) && number->isVisible() == (type == 1)
                         && boolean->isVisible() == (type == 2);
        if (type == 0) {
            QTest::keyClicks(text, defaultTyped);
        } else if (type == 1) {
            // Selects the number shown, so the typed one replaces it and is not inserted into it.
            number->selectAll();
            QTest::keyClicks(number, defaultTyped);
        } else {
            // Found by the stored keyword and not by the text shown in the list.
            boolean->setCurrentIndex(boolean->findData(defaultTyped));
        }
        FhTest::clickButton(dialog, QStringLiteral("OK"));
    });
    QTest::mouseClick(m_panel->addCustomPropertyButton(), Qt::LeftButton);
    // Shows that the dialog did open; otherwise the checks in the callback would have been passed
    // over silently.
    QVERIFY(watcher.fired());
    QVERIFY(defaultsSwitch);

    const QList<FhAsker::Request> asked = FhAsker::recorded();
    if (!warning.isEmpty()) {
        // A refused name gives exactly one message, adds no definition and leaves no undo step.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().text, warning);
        QCOMPARE(definitionNames(), before);
        QVERIFY(m_tour->undoTexts().isEmpty());
        return;
    }
    QVERIFY(asked.isEmpty());
    // The whole dialog makes one undo step, whatever number of fields was filled in.
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Add Custom Property")});
    const HlvConfigPanoramaCustomProperty *added = master()->customPropertyByName(storedName);
    QVERIFY(added);
    QCOMPARE(added->description(), description);
    QCOMPARE(added->valueType(), type);
    // The property type 0 marks a node property, as opposed to one for hotspots.
    QCOMPARE(added->propertyType(), 0);
    QCOMPARE(added->defaultValue(), storedDefault);
    // Waits, because the row may appear only after the event loop has run.
    QTRY_VERIFY(rowNames().contains(storedName));

    // One undo has to take back both the definition and its row.
    m_tour->undo()->undo();
    QCOMPARE(definitionNames(), before);
    QTRY_VERIFY(!rowNames().contains(storedName));
}

void TstFhCustomPropsWidgets::editingARow_data()
{
    // An empty typed text means the field is entered and left without typing. An empty expected
    // text means that nothing may be written. For the boolean row the case presses a key and does
    // not use typed.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // Rows compare texts: a stored "2.5" left as it is still becomes "2.50".
    QTest::addRow("number left unchanged, one decimal") << "floor" << "2.5" << "" << "2.50";
    // The box shows 2.50, the very text that is stored, so leaving it writes nothing.
    QTest::addRow("number left unchanged, two decimals") << "floor" << "2.50" << "" << "";
    // The 7 replaces the selected 2.50 and is stored with two decimals, as "7.00".
    QTest::addRow("number typed") << "floor" << "2.50" << "7" << "7.00";
    QTest::addRow("text typed") << "room" << "Hall" << "Attic" << "Attic";
    QTest::addRow("text left unchanged") << "room" << "Hall" << "" << "";
    // Down moves from true to the item below it, which is false.
    QTest::addRow("boolean chosen") << "open" << "true" << "false" << "false";
}

void TstFhCustomPropsWidgets::editingARow()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    makePanel(storedValue(name, stored));
    FhCustomPropEdit *edit = row(name);
    QVERIFY(edit);
    // A list writes its value as soon as another item is chosen, so this branch does not have to
    // leave the field.
    if (QComboBox *box = edit->booleanEditor()) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);
    } else {
        // Both editors are brought to QWidget, as the two branches of the condition need one
        // common type. For text the inner line edit is used, since it is the one that takes the
        // focus and the keys.
        QWidget *field = edit->numberEditor() ? static_cast<QWidget *>(edit->numberEditor())
                                              : static_cast<QWidget *>(edit->textEditor()->lineEdit());
        field->setFocus();
        // Keys typed before the focus has arrived could be lost, and leaving the field later would
        // commit nothing.
        QTRY_VERIFY(field->hasFocus());
        // Selecting first makes the typed text replace the old one. The cast to QLineEdit succeeds
        // for a text row and fails for the number box, which has its own selectAll().
        if (!typed.isEmpty()) {
            if (auto *line = qobject_cast<QLineEdit *>(field))
                line->selectAll();
            else
                edit->numberEditor()->selectAll();
            QTest::keyClicks(field, typed);
        }
        // Leaving the field commits it.
        m_panel->authorEdit()->setFocus();
        QTRY_VERIFY(!field->hasFocus());
    }
    // For rows that expect no change, both the undo stack and the stored text must be as before.
    if (expected.isEmpty()) {
        QVERIFY(m_tour->undoTexts().isEmpty());
        QCOMPARE(valueOf(QStringLiteral("n1"), name), stored);
        return;
    }
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Custom Property Value")});
    QCOMPARE(valueOf(QStringLiteral("n1"), name), expected);
    // An edit in a row belongs to the current node; the other node must not gain a value.
    QCOMPARE(valueOf(QStringLiteral("n2"), name), QStringLiteral("<none>"));
    m_tour->undo()->undo();
    QCOMPARE(valueOf(QStringLiteral("n1"), name), stored);
    // The row must follow the undo and give the stored text again. For the first data row that is
    // "2.5", not the "2.50" written by the edit.
    QTRY_COMPARE(row(name)->currentValue(), stored);
}

void TstFhCustomPropsWidgets::valuesNotTrueOrFalseSelectNothing()
{
    // The text yes is neither of the two keywords, so the list shows no choice and the stored
    // value is left alone.
    makePanel(storedValue(QStringLiteral("open"), QStringLiteral("yes")));
    QCOMPARE(row(QStringLiteral("open"))->booleanEditor()->currentIndex(), -1);
    QVERIFY(m_tour->undoTexts().isEmpty());
}

void TstFhCustomPropsWidgets::copyValueToTour()
{
    // The value already has two decimals, so no reformatting of the number can add an undo step of
    // its own beside the copy.
    makePanel(storedValue(QStringLiteral("floor"), QStringLiteral("4.00")));
    QTest::mouseClick(row(QStringLiteral("floor"))->copyButton(), Qt::LeftButton);
    // value(0) gives an empty request when nothing was asked, so the comparison then fails instead
    // of reading past the end of the list.
    QCOMPARE(FhAsker::recorded().value(0).text, QStringLiteral("Copy data to tour?"));
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Copy Custom Property Value to All Tour Nodes")});
    QCOMPARE(valueOf(QStringLiteral("n2"), QStringLiteral("floor")), QStringLiteral("4.00"));
    m_tour->undo()->undo();
    QCOMPARE(valueOf(QStringLiteral("n2"), QStringLiteral("floor")), QStringLiteral("<none>"));
}

void TstFhCustomPropsWidgets::masterModeShowsOnlyTextRows()
{
    makePanel();
    // In this mode the panel edits the master node. Of the four node properties room alone is of
    // type text, so its row is the one that remains.
    QTest::mouseClick(m_panel->editMasterButton(), Qt::LeftButton);
    QTRY_COMPARE(rowNames(), QStringList{QStringLiteral("room")});
    QVERIFY(!m_panel->addCustomPropertyButton()->isVisible());
    // Choosing a node ends the master mode, and the full set of rows and the add button come back.
    m_tour->project()->setCurrentNodeById(QStringLiteral("n2"));
    QTRY_COMPARE(rowNames(), (QStringList{"room", "floor", "open", "target"}));
    QVERIFY(m_panel->addCustomPropertyButton()->isVisible());
}

void TstFhCustomPropsWidgets::labelMenu_data()
{
    // The columns description and defaultValue hold both expected texts after the edit, so the one
    // not edited is checked to be unchanged. An empty answer stands for no question, and an empty
    // undoText for no change.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("undoText");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("defaultValue");
    QTest::addRow("delete") << "floor" << "Delete Custom Property" << "" << "Delete Custom Property" << "" << "";
    QTest::addRow("description") << "room" << "Edit Description" << "Room name" << "Modify Custom Property Description"
                                 << "Room name" << "Hall";
    QTest::addRow("text default") << "room" << "Edit Default Value" << "Kitchen"
                                  << "Modify Custom Property Default Value" << "Room" << "Kitchen";
    // A default is stored with the digits that were entered, "3.5", unlike a value typed in a row,
    // which is stored with two decimals.
    QTest::addRow("number default") << "floor" << "Edit Default Value" << "3.5"
                                    << "Modify Custom Property Default Value" << "" << "3.5";
    // A conversion with six significant digits would turn this number into 1.23457e+06; the
    // default must come through as entered.
    QTest::addRow("number default keeps every digit") << "floor" << "Edit Default Value" << "1234567.89"
                                                      << "Modify Custom Property Default Value" << "" << "1234567.89";
    QTest::addRow("boolean default keyword") << "open" << "Edit Default Value" << "false"
                                             << "Modify Custom Property Default Value" << "Open" << "false";
    // Values of this type have no editor, so the entry must neither ask nor write anything.
    QTest::addRow("hotspot value type has no default dialog") << "target" << "Edit Default Value" << "" << ""
                                                              << "Target" << "";
}

void TstFhCustomPropsWidgets::labelMenu()
{
    QFETCH(QString, name);
    QFETCH(QString, entry);
    QFETCH(QString, answer);
    QFETCH(QString, undoText);
    QFETCH(QString, description);
    QFETCH(QString, defaultValue);
    // Gives floor a stored value, so the delete row can check that it goes away with the
    // definition and returns on undo.
    makePanel(storedValue(QStringLiteral("floor"), QStringLiteral("2.00")));
    FhCustomPropLabel *l = label(name);
    QVERIFY(l);
    const QString expectedLabel = entry == QLatin1String("Edit Description") ? QStringLiteral("Description:")
                                                                             : QStringLiteral("Default Value:");
    // A text, a number or the word of a choice, asked through the asker
    // after the menu closed.
    FhTest::TextAnswers prompt({answer});
    // Of the rows in the table, those for the default of floor are the ones that ask for a number;
    // the others ask for text.
    const bool numberPrompt = name == QLatin1String("floor") && entry == QLatin1String("Edit Default Value");
    FhTest::ModalWatcher menuWatcher = FhTest::onNextModal([&](QWidget *modal) {
        auto *menu = qobject_cast<QMenu *>(modal);
        QVERIFY(menu);
        // Picks the entry by its text and triggers it with Return, as a user with the keyboard
        // would, so the menu also closes in the usual way.
        for (QAction *a : menu->actions()) {
            if (a->text() == entry) {
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Return);
            }
        }
    });
    // Sent straight to the label, so it does not depend on which mouse event opens a context menu
    // on the platform. The call returns after the menu has closed.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), l->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(l, &event);
    QVERIFY(menuWatcher.fired());
    QCOMPARE(prompt.requests.size(), answer.isEmpty() ? 0 : 1);
    for (const FhAsker::TextRequest &r : prompt.requests) {
        // Tells a number question from a text question; a number is asked with two decimals.
        QCOMPARE(r.number, numberPrompt);
        if (numberPrompt)
            QCOMPARE(r.decimals, 2);
    }
    for (const FhAsker::TextRequest &r : prompt.requests)
        QCOMPARE(r.label, expectedLabel);

    if (undoText.isEmpty()) {
        QVERIFY(m_tour->undoTexts().isEmpty());
        return;
    }
    QCOMPARE(m_tour->undoTexts(), QStringList{undoText});
    // Deleting is checked on its own, as there is no definition left whose texts could be
    // compared.
    if (entry == QLatin1String("Delete Custom Property")) {
        QVERIFY(!master()->customPropertyByName(name));
        // The values go with the definition.
        QCOMPARE(valueOf(QStringLiteral("n1"), name), QStringLiteral("<none>"));
        QTRY_VERIFY(!rowNames().contains(name));
        // A single undo brings back the definition, the value of the node and the row together.
        m_tour->undo()->undo();
        QVERIFY(master()->customPropertyByName(name));
        QCOMPARE(valueOf(QStringLiteral("n1"), name), QStringLiteral("2.00"));
        QTRY_VERIFY(rowNames().contains(name));
        return;
    }
    // Looked up after the edit, so the checks read what the project holds now.
    const HlvConfigPanoramaCustomProperty *d = master()->customPropertyByName(name);
    QCOMPARE(d->description(), description);
    QCOMPARE(d->defaultValue(), defaultValue);
    // The panel has to follow too. A new default shows in the row for room, because n1 stores no
    // value for it; floor has the stored 2.00, which hides its default, so that row is not checked
    // here.
    if (entry == QLatin1String("Edit Description"))
        QTRY_COMPARE(label(name)->text(), description + QLatin1Char(':'));
    else if (name == QLatin1String("room"))
        QTRY_COMPARE(row(name)->textEditor()->value(), defaultValue);
}

void TstFhCustomPropsWidgets::skinVariableMenu()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.fhsk"));
    const QString second = dir.filePath(QStringLiteral("second.fhsk"));
    // The two variables offered from these skins have the property type 0; speed has 2 and hidden
    // has 3. The name spot has type 0 as well, but is already taken.
    writeSkin(first, {variable(QStringLiteral("guide"), 0, 0, QStringLiteral("Ann"), QStringLiteral("Guide")),
                      variable(QStringLiteral("spot"), 0, 0, QString(), QString()),
                      variable(QStringLiteral("speed"), 1, 2, QStringLiteral("1"), QString()),
                      variable(QStringLiteral("hidden"), 2, 3, QStringLiteral("false"), QString())});
    // Repeats guide with other texts, so the result shows which skin it came from, and adds level,
    // which no other skin has.
    writeSkin(second, {variable(QStringLiteral("guide"), 0, 0, QStringLiteral("Bob"), QStringLiteral("Other")),
                       variable(QStringLiteral("level"), 1, 0, QStringLiteral("2"), QStringLiteral("Level"))});
    // Three outputs, the second of which names a file that is never written. It must be passed
    // over without stopping the search, as level comes from the third.
    const QString outputs = QStringLiteral("<output><htmlcss><skinfile>%1</skinfile></htmlcss>"
                                           "<htmlcss><skinfile>%2</skinfile></htmlcss>"
                                           "<htmlcss><skinfile>%3</skinfile></htmlcss></output>")
                                .arg(first, dir.filePath(QStringLiteral("missing.fhsk")), second);
    makePanel(QString(), standardDefinitions() + outputs);

    QStringList offered;
    // Starts as false, so it can become true only through the callback.
    bool enabled = false;
    FhTest::ModalWatcher watcher = FhTest::onNextModal([&](QWidget *modal) {
        auto *menu = qobject_cast<QMenu *>(modal);
        QVERIFY(menu);
        QCOMPARE(menu->actions().value(0)->text(), QStringLiteral("Add Custom Property"));
        // The submenu is taken from the second entry; the first one opens the add dialog.
        QMenu *fromSkin = menu->actions().value(1)->menu();
        QVERIFY(fromSkin);
        QCOMPARE(menu->actions().value(1)->text(), QStringLiteral("Create Property from Skin Variable"));
        enabled = fromSkin->isEnabled();
        for (QAction *a : fromSkin->actions())
            offered << a->text();
        // Triggered directly, without opening the submenu.
        if (QAction *guide = fromSkin->actions().value(0))
            guide->trigger();
        // Triggering an action from code does not close the menu, and showMenu() returns only once
        // it is closed.
        menu->close();
    });
    m_panel->addCustomPropertyButton()->showMenu();
    QVERIFY(watcher.fired());
    QVERIFY(enabled);
    // "spot" is taken by a hotspot property, "speed" belongs to animations,
    // "hidden" is not exposed, and the first skin's "guide" wins.
    QCOMPARE(offered, (QStringList{"guide", "level"}));
    // Taking over a variable asks for nothing more and makes the same undo step as the add dialog.
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Add Custom Property")});
    const HlvConfigPanoramaCustomProperty *added = master()->customPropertyByName(QStringLiteral("guide"));
    QVERIFY(added);
    // Description, default and type come from the first skin: Guide and Ann, not Other and Bob.
    QCOMPARE(added->description(), QStringLiteral("Guide"));
    QCOMPARE(added->defaultValue(), QStringLiteral("Ann"));
    QCOMPARE(added->valueType(), 0);
    QTRY_VERIFY(rowNames().contains(QStringLiteral("guide")));
}

void TstFhCustomPropsWidgets::skinVariableMenuWithoutSkins()
{
    // The output has a file name but no skin, so there is no variable to offer.
    makePanel(QString(), standardDefinitions() + QStringLiteral("<output><htmlcss><filename>o/p.xml</filename>"
                                                                "</htmlcss></output>"));
    // Both flags start with the value that fails, so the case cannot pass if the callback does not
    // run.
    bool present = false;
    bool enabled = true;
    FhTest::ModalWatcher watcher = FhTest::onNextModal([&](QWidget *modal) {
        auto *menu = qobject_cast<QMenu *>(modal);
        QVERIFY(menu);
        QAction *sub = menu->actions().value(1);
        present = sub && sub->menu();
        // Reads the submenu only if there is one; the entry stays in the menu and is merely
        // disabled.
        enabled = present && sub->menu()->isEnabled();
        menu->close();
    });
    m_panel->addCustomPropertyButton()->showMenu();
    QVERIFY(watcher.fired());
    QVERIFY(present);
    QVERIFY(!enabled);
}

void TstFhCustomPropsWidgets::hotspotRows()
{
    using namespace DockFixture;
    // The hotspot stores a value for spot and none for weight, so one row shows a stored text and
    // the other its default.
    const QString spot = QStringLiteral("<hotspot><type>point</type><id>Point01</id><url>{n2}</url>"
                                        "<linktype>node</linktype><customprops>%1</customprops></hotspot>")
                             .arg(storedValue(QStringLiteral("spot"), QStringLiteral("Door")));
    // Adds a number property for hotspots beside the text property spot, so both kinds of editor
    // appear in the panel.
    const QString masterBody = standardDefinitions()
                               + definition(QStringLiteral("weight"), QStringLiteral("number"), QStringLiteral("Weight"),
                                            QStringLiteral("1"), QStringLiteral("hotspot"));
    QVERIFY(m_tour->load(tourXml({node(QStringLiteral("n1"), hotspots({spot})), node(QStringLiteral("n2"))},
                                 masterBody)));
    m_tour->project()->setCurrentNodeById(QStringLiteral("n1"));
    registerPropertyPanels(&DockWidgetProperties::registerPanel);
    m_dock = new DockWidgetProperties(m_tour->controller, &m_tour->window);
    m_tour->window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    m_tour->window.resize(560, 900);
    m_tour->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_tour->window));
    auto *hotspot = qobject_cast<FhPanoramaElementHotspot *>(m_tour->element(QStringLiteral("n1"), 0));
    QVERIFY(hotspot);
    // The panel shows the properties of the active element, so the hotspot is selected before the
    // panel is used.
    m_tour->project()->setActivePanoramaElement(hotspot, true);
    auto *panel = qobject_cast<HotspotPropertiesWidget *>(m_dock->panel(PropertiesPanelHotspot));
    QVERIFY(panel);
    // The dock does not listen to the undo stack by itself here; without this connection the rows
    // would not follow the edit and the undo.
    connect(m_tour->undo(), &QUndoStack::indexChanged, m_dock, &DockWidgetProperties::updateValues);
    FhCustomPropsWidgets *rows = panel->customProperties();
    QStringList names;
    for (FhCustomPropEdit *e : rows->edits())
        names << e->varName();
    // The order is that of the definitions; the node properties among them must not appear.
    QCOMPARE(names, (QStringList{"spot", "weight"}));
    QCOMPARE(rows->edits().at(0)->textEditor()->value(), QStringLiteral("Door"));
    // Hotspot rows have no copy controls.
    QVERIFY(!rows->edits().at(0)->hasCopyControl());
    QVERIFY(!rows->edits().at(1)->copyButton());
    for (FhCustomPropEdit *e : rows->edits())
        QTRY_VERIFY(e->isVisible() && e->height() > 0);
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("hotspot_customproperties"));

    FhFocusDoubleSpinBox *weight = rows->edits().at(1)->numberEditor();
    weight->setFocus();
    QTRY_VERIFY(weight->hasFocus());
    weight->selectAll();
    QTest::keyClicks(weight, QStringLiteral("3"));
    // Moving the focus to another field commits the number.
    panel->idEdit()->setFocus();
    QTRY_VERIFY(!weight->hasFocus());
    // Values of a hotspot are stored with the element, so the edit appears as a change to the
    // hotspot and not as one to a custom property.
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Hotspot")});
    // Fetched again from the tour after the edit and after the undo, so the checks do not rely on
    // a pointer from before the change.
    hotspot = qobject_cast<FhPanoramaElementHotspot *>(m_tour->element(QStringLiteral("n1"), 0));
    const int index = hotspot->customPropertyIndex(QStringLiteral("weight"));
    // A negative index means the hotspot has no value of that name, so it must be ruled out before
    // it is used in the list.
    QVERIFY(index >= 0);
    // The typed 3 is stored with two decimals, as in the rows of the user data panel.
    QCOMPARE(hotspot->customPropertyValues().at(index)->value, QStringLiteral("3.00"));
    m_tour->undo()->undo();
    hotspot = qobject_cast<FhPanoramaElementHotspot *>(m_tour->element(QStringLiteral("n1"), 0));
    // The hotspot had no value for weight before the edit, so the undo removes the entry; the
    // value of spot must still be the first in the list.
    QCOMPARE(hotspot->customPropertyIndex(QStringLiteral("weight")), -1);
    QCOMPARE(hotspot->customPropertyValues().value(0)->value, QStringLiteral("Door"));
}

QTEST_MAIN(TstFhCustomPropsWidgets)
#include "tst_fhcustompropswidgets.moc"
