#pragma once
// FhTagLabel: one tag as a rounded chip. It sizes and paints itself in the
// tag's colour, shows a remove icon, inverts its condition when clicked
// (filter chips), offers a context menu (rename, remove from project, colour,
// symbol, mute, unmute, export title) and can be dragged onto nodes as
// "halvora/tag". A chip never edits the project: it only emits signals, which
// its owner forwards to the project controller. It holds the project weakly.

#include "fhpanoramaprojectfilter.h"

#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QSharedPointer>
#include <QWeakPointer>

class HlvPanoramaProject;
class QLineEdit;
class FhColorButton;

// The scope menu of a search-text chip.
class FhTagMenu : public QMenu
{
    Q_OBJECT
public:
    using QMenu::QMenu;
};

class FhTagLabel : public QLabel
{
    Q_OBJECT
public:
    enum TagType : int { TagTypeTag = 0, TagTypeText = 1, TagTypeDistance = 2, TagTypeAutoTag = 3 };
    Q_ENUM(TagType)

    // The MIME format of a dragged tag: its key (an automatic tag's key, not its
    // translated name) as UTF-8 bytes.
    static constexpr char mimeFormat[] = "halvora/tag";

    // For an automatic tag the text is its key; the chip shows its translated name.
    FhTagLabel(const QString &text, TagType tagType, bool hasContextMenu, bool draggable, bool invertible,
               bool readOnly, QWidget *parent = nullptr);
    ~FhTagLabel() override;

    void setProject(const QSharedPointer<HlvPanoramaProject> &project);
    void updateSize();

    TagType tagType() const { return m_tagType; }
    QString autoTagKey() const { return m_autoTagKey; }
    // autoTagKey for an automatic tag, the text for every other kind.
    QString tagKey() const;
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isInverted() const { return m_inverted; }
    FhPanoramaProjectFilter::TextScope textScope() const { return m_textScope; }
    QString distanceUnit() const { return m_distanceUnit; }
    // The x position of the remove icon; 10000 when read-only.
    int removeIconX() const { return m_x; }
    // Prefix width plus the scope arrow: clicks left of it open the scope menu.
    int scopeZoneWidth() const;
    FhTagMenu *scopeMenu() const { return m_scopeMenu; }
    // The text the chip measures and shows (with an export title, if any).
    QString measuredText() const;
    // What the chip draws after its prefix: the measured text, or for a
    // distance "<" (">" when inverted), the distance and its unit.
    QString displayText() const;

signals:
    void tagRemoved(QString tag);
    void tagRemovedFromProject(QString tag);
    void tagRenamed(QString oldName, QString newName);
    void tagInverted(FhTagLabel::TagType type, QString tag);
    void textScopeChanged(QString text, FhPanoramaProjectFilter::TextScope textScope);
    void tagColorAssigned(QString tag, QString color);
    void tagSymbolAssigned(QString tag, QString symbol, QString color);
    void tagUnmuted(QString tag);
    void autoTagExported(QString tag, QString exportTitle);
    void dragInProgress(bool inProgress);

protected slots:
    void setTextScope();
    void tagColorSelected(QString color);
    void tagUnmuteSelected();
    void showSymbolsDialog();
    void symbolClicked();
    void showContextMenu(QPoint pos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QVariantMap masterMap(const char *which) const;
    double removeIconWidth() const;
    double arrowWidth() const;

    TagType m_tagType;
    QString m_autoTagKey;
    FhPanoramaProjectFilter::TextScope m_textScope = FhPanoramaProjectFilter::UserData;
    bool m_hasContextMenu;
    bool m_draggable;
    bool m_invertible;
    bool m_readOnly;
    bool m_inverted = false;
    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_distanceUnit;
    int m_w = 0;
    int m_h = 0;
    int m_q = 0;
    int m_x = 0;
    int m_f = 0;
    int m_p = 0;
    QPoint m_pressPos;
    QPixmap m_removeIcon;
    QPixmap m_arrow;
    FhTagMenu *m_scopeMenu = nullptr;
    QAction *m_userDataAction = nullptr;
    QAction *m_filenameAction = nullptr;
    QPointer<QLineEdit> m_symbolField;
};

// "mi" when the setting "general/units" is not 0, else "km"; the setting
// defaults to 1 where the locale does not measure in metric units.
QString distanceUnitSetting();
