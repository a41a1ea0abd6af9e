#pragma once
// The property panel of the skin editor window: a column of collapsible
// sections that shows the selected elements (or the skin, a skin sound or
// the opened container) and turns every change into one controller call.
// The panel never writes the skin; the model's changed() makes it refill.
// It owns the sections every element shares, the undo wiring and the
// selection; each class of elements has a section object of its own,
// made from a table, that owns its controls.

#include "fhsettingkeys.h"
#include "skinelementaction.h"
#include "skinelementmodifier.h"
#include "skinmodel2.h"
#include "skinpropertyids.h"
#include "skinpropertyselection.h"
#include "skinvariable.h"

#include <QList>
#include <QMediaPlayer>
#include <QPointer>
#include <QSharedPointer>
#include <QWeakPointer>
#include <QWidget>
#include <functional>

class FhCollapseHeader;
class FhSkinController;
class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class SkinPropertiesActions;
class SkinPropertiesAssets;
class SkinPropertiesHeaders;
class SkinPropertiesLogic;
class SkinPropertiesSection;
class SkinPropertiesSkin;
class SkinPropertiesSound;
class SkinPropertiesVariables;
class SkinVariable;

class SkinProperties : public QWidget, public SkinPropertyIds, public SkinPropertySelection
{
    Q_OBJECT
public:
    // The sections in display order.
    enum Section : int {
        SectionSkinSettings = 0, SectionMargins, SectionVariables, SectionExternalFiles, SectionSkinNotes, SectionPosition, SectionAppearance, SectionRectangle,
        SectionScrollArea, SectionText, SectionImage, SectionNodeImage, SectionSvgImage, SectionLottie, SectionPdf, SectionExternalImage, SectionHotspotTemplate,
        SectionNodeMarker, SectionCloner, SectionTimer, SectionMap, SectionVideo, SectionSeekbar, SectionCodeCustomProperties, SectionCode, SectionAccessibility,
        SectionAdvanced, SectionSound, SectionActions, SectionModifiers, SectionNotes, SectionCount
    };

    // How a sound preview is started; the default hands the file to the
    // player. Tests replace it, as there is no audio device there.
    using SoundStarter = std::function<void(QMediaPlayer *player, const QUrl &file)>;
    static void setSoundStarter(SoundStarter starter);

    SkinProperties(QSharedPointer<FhSkinController> controller, QSharedPointer<SkinModel2> model, QWidget *window,
                   QScrollArea *scrollArea);
    ~SkinProperties() override;

    FhCollapseHeader *header(int section) const { return m_headers.value(section); }
    QWidget *content(int section) const { return m_contents.value(section); }
    // The open-state key of a section under "skineditor/".
    static FhSettingKey<bool> sectionKey(int section);
    // The mask of one element's class; the mask of a selection is the AND.
    static quint64 sectionMask(const SkinElementSPtr &element);
    // The temporary file of the sound preview, empty while none plays.
    QString soundPreviewFile() const;
    QMediaPlayer *soundPlayer() const;
    // The rows selected in the actions and modifiers tables, for cut, copy and paste.
    QList<SkinElementActionSPtr> selectedActions() const override;
    QList<SkinElementModifierSPtr> selectedModifiers() const override;
    QList<SkinVariable *> selectedVariables() const override;
    // Shows only "Actions" (true) or "Modifiers"; again, the sections open before.
    void showOnlySection(bool actions);

    // The section object of one class of elements, as made from the table.
    template <typename S>
    S *section() const
    {
        for (SkinPropertiesSection *s : m_sections) {
            if (auto *found = qobject_cast<S *>(s))
                return found;
        }
        return nullptr;
    }

    // ---- what the sections of the element classes share ----
    QWeakPointer<FhSkinController> controller() const { return m_controller; }
    QWeakPointer<SkinModel2> model() const { return m_model; }
    QWidget *ownerWindow() const { return m_window; }
    bool isFilling() const { return m_filling; }
    void setFilling(bool filling) { m_filling = filling; }
    // Asks the window's components toolbox for a picture (0), a drawing
    // (1) or an animation (2) for the pick button.
    void pickFromToolbox(QPushButton *button, int kind);
    // The folder of the latest file dialog, kept for the next one.
    QString &lastPath() { return m_lastPath; }
    // The linked-file slots whose refresh buttons the sections hold: the
    // picture of the normal, over and pressed state, the same of a drawing,
    // and an animation.
    enum AssetSlot : int { AssetImage = 0, AssetSvg = 3, AssetLottie = 6 };
    void setAssetButton(int slot, QPushButton *button);
    // Shows the refresh buttons of the slots the whole selection has.
    void fillRefreshButtons(const QList<SkinElementSPtr> &elements);
    // The active element when an edit of a section for elements of `kind`
    // may go out (model and controller alive, not filling); else null.
    SkinElementSPtr editTarget(int kind) const;
    void sendElement(const SkinElementSPtr &carrier, PropertiesElements id);
    void slotBeginUndoMacro(QString text);
    void slotEndUndoMacro();
    // The logic-block buttons beside the labels of the sections.
    SkinPropertiesLogic *logic() const { return m_logic; }
    QPushButton *createLogicButton();
    QWidget *logicLabelCell(QWidget *label, int code);
    // A button that edits the field's value in a larger dialog; the field
    // then reports the value as finished (true) or as typed.
    QPushButton *createValueEditorButton(QLineEdit *field, const QString &label, bool finished);
    void fillUnitCombo(QComboBox *combo, bool withAuto);
    QString chooseOpenFile(const QString &title, const QString &filter);

signals:
    void signalToggleSoloMode(bool solo);

public slots:
    void slotSkinChanged();
    void slotUpdateProperties();
    // Reloads the linked files of the selection, or of the whole skin.
    void slotRefreshAssets();
    // Forgets the links of the selection (or skin), keeping the stored pictures.
    void slotRemoveAssetsLinks(QWidget *sender);
    void setSoloMode(bool v);
    bool inSoloMode() const;
    void slotShowActions() { showOnlySection(true); }
    void slotShowModifiers() { showOnlySection(false); }
    void slotShowPrevNextPane(bool next);
    void slotShowPrevNextPane() { slotShowPrevNextPane(false); }
    // Edits the text of the selected text elements in a dialog.
    void openTextEdit();
    // Finishes a pick from the components toolbox: normal, over and pressed file.
    void compToolboxGraphicPicked(QStringList filenames);
    // The menu of a linked-file refresh button: reload or forget the links.
    void showContextMenuRefreshButtons(QPoint pos);
    // Holds the picture (or drawing) of the file for the state of the
    // image (SVG) section's button; its preview sends it.
    void setImageFromFilename(QString fn, bool svg, QWidget *senderButton);

public:
    void openPropertiesHeader(FhCollapseHeader *header);

    // The pick button that asked the components toolbox for a graphic.
    QPointer<QPushButton> pickRequester;

private:
    void openValueEditor(QLineEdit *field, const QString &label, bool finished);
    void applyMask(quint64 mask);
    void fillWidgets();
    void fillElements(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model);
    void saveOpenStates() const;

    QWeakPointer<FhSkinController> m_controller;
    QWeakPointer<SkinModel2> m_model;
    QWidget *m_window = nullptr;
    QString m_lastPath;
    bool m_filling = false;
    quint64 m_lastMask = 0;
    QList<FhCollapseHeader *> m_headers;
    QList<QWidget *> m_contents;
    // Every section object, in the order they are filled: the skin's, the
    // tables, those every element shows, those of the element classes, notes.
    QList<SkinPropertiesSection *> m_sections;
    SkinPropertiesActions *m_actions = nullptr;
    SkinPropertiesVariables *m_variables = nullptr;
    SkinPropertiesAssets *m_assets = nullptr;
    SkinPropertiesHeaders *m_open = nullptr;
    SkinPropertiesLogic *m_logic = nullptr;
    SkinPropertiesSound *m_sound = nullptr;
    SkinPropertiesSkin *m_skin = nullptr;
};
