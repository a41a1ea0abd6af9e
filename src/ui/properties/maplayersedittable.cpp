/*
 * Shows a web map's layers as table rows and turns cell edits, adding, deleting and dragging into
 * map edits. A click runs cellClicked, which notes the row, fills the hidden editors from that
 * layer and shows the one for the clicked column. When an editor commits, layerEdited compares its
 * values with the layer, changes a copy of the list and passes it to send. The map itself is not
 * written here, and rowCount follows it when refresh runs. The table's kind decides which editors
 * exist and how a style is read.
 */
#include "maplayersedittable.h"

#include "fhasker.h"
#include "fhedittableeditors.h"
#include "fhedittablerows.h"
#include "fhenumtables.h"
#include "fhmap.h"
#include "fhmapedits.h"
#include "fhpanoprojectcontroller.h"
#include "hlvconfigpanoramafloorplans.h"

namespace {

const int CustomKind = 99;
const int MapboxKind = 5;
const int GoogleKind = 1;

// Index of a style keyword among the first count keywords of the table; -1 when none.
int styleIndex(FhEnumTable table, const QString &value, int count)
{
    for (int i = 0; i < count; ++i)
        if (enumKeyword(table, i) == value)
            return i;
    return -1;
}

} // namespace

// The kind is fixed for the table's life. A custom table gets the template and zoom editors and
// leaves m_styleBox null; the others get the style box and leave those two null. Later code tests
// these pointers or the kind before it uses an editor.
MapLayersEditTable::MapLayersEditTable(QSharedPointer<FhPanoProjectController> controller, int kind,
                                       QWidget *parent)
    : FhEditTable(parent), m_controller(controller), m_kind(kind)
{
    rowNoun = tr("Custom Map Layer");
    addColumn(tr("Name"), 150);
    if (kind == CustomKind) {
        addColumn(tr("URL Template"), 250);
        addColumn(tr("Max Zoom"), 80);
    } else {
        addColumn(kind == MapboxKind ? tr("Style / Style URL") : tr("Style / URL Template"), 250);
    }
    updateHeight();

    m_nameEdit = new EditTableLineEdit(this);
    m_nameEdit->hide();
    connect(m_nameEdit, &QLineEdit::editingFinished, this, &MapLayersEditTable::layerEdited);
    if (kind == CustomKind) {
        m_templateEdit = new EditTableLineEdit(this);
        m_templateEdit->hide();
        connect(m_templateEdit, &QLineEdit::editingFinished, this, &MapLayersEditTable::layerEdited);
        m_maxZoomEdit = new EditTableSpinBox(this);
        m_maxZoomEdit->setRange(0, 99);
        m_maxZoomEdit->hide();
        connect(m_maxZoomEdit, &QAbstractSpinBox::editingFinished, this, &MapLayersEditTable::layerEdited);
        connect(m_maxZoomEdit, &EditTableSpinBox::editingFinished, this, &MapLayersEditTable::layerEdited);
    } else {
        m_styleBox = new EditTableComboBox(this);
        // The free-text entry goes in first and so has index 0, which cellClicked, styleValue and
        // layerEdited rely on. The styles follow it, each with its keyword, the value a layer
        // stores, as item data.
        m_styleBox->insertFreeTextItem(kind == MapboxKind ? tr("Enter Style URL") : tr("Enter URL Template"));
        const FhEnumTable table = kind == MapboxKind ? FhEnumTable::MapboxStyle : FhEnumTable::GoogleMapType;
        // The same counts, 3 and 4, are passed to styleIndex in cellText, cellClicked and
        // layerEdited, so they must change together.
        const int count = kind == MapboxKind ? 3 : 4;
        for (int i = 0; i < count; ++i)
            m_styleBox->addItem(enumName(FhEnumTable::MapboxStyle, i), enumKeyword(table, i));
        m_styleBox->hide();
        // The index signal also fires when code sets the index, which is why cellClicked raises
        // m_settingUp while it fills the box. Text typed under the free-text entry arrives through
        // the second connection.
        connect(m_styleBox, &QComboBox::currentIndexChanged, this, &MapLayersEditTable::layerEdited);
        connect(m_styleBox, &EditTableComboBox::textEditingFinished, this, &MapLayersEditTable::layerEdited);
    }
}

void MapLayersEditTable::setMap(HlvConfigPanoramaFloorplanItem *map)
{
    m_map = map;
    refresh();
}

void MapLayersEditTable::refresh()
{
    // Rows are counted here and not while painting, so refresh has to run after the layer list
    // changes.
    rowCount = m_map ? int(m_map->mapLayers().size()) : 0;
    updateHeight();
    update();
}

QString MapLayersEditTable::cellText(int row, int column)
{
    // The row is checked against the list itself, because rowCount can be out of date between a
    // change of the map and the next refresh.
    if (!m_map || row < 0 || row >= m_map->mapLayers().size())
        return QString();
    const HlvConfigPanoramaMapLayer *layer = m_map->mapLayers().at(row);
    if (column == 0)
        return layer->name();
    if (column == 1) {
        const QString value = layer->templateOrStyle();
        if (m_kind == CustomKind)
            return value;
        if (m_kind == MapboxKind) {
            // A stored value that matches no keyword gives -1 and is shown as it is, for example a
            // style URL the user typed.
            const int i = styleIndex(FhEnumTable::MapboxStyle, value, 3);
            return i >= 0 ? enumName(FhEnumTable::MapboxStyle, i) : value;
        }
        if (m_kind == GoogleKind) {
            const int i = styleIndex(FhEnumTable::GoogleMapType, value, 4);
            return i >= 0 ? enumName(FhEnumTable::MapboxStyle, i) : value;
        }
        return QString();
    }
    if (column == 2 && m_kind == CustomKind)
        return QString::number(layer->maxZoom());
    return QString();
}

void MapLayersEditTable::place(QWidget *editor, int column)
{
    // One row height is left free above row 0: with a rowHeight of 20, row 2 is placed at y = 60.
    editor->setGeometry(columnX(column), (m_editingRow + 1) * rowHeight, columnWidth(column), rowHeight);
}

void MapLayersEditTable::placeEditors()
{
    // A resize can come before the first click, when there is no row to place the editors on.
    if (m_editingRow < 0)
        return;
    place(m_nameEdit, 0);
    if (m_templateEdit)
        place(m_templateEdit, 1);
    if (m_maxZoomEdit)
        place(m_maxZoomEdit, 2);
    if (m_styleBox)
        place(m_styleBox, 1);
}

void MapLayersEditTable::cellClicked(int row, int column)
{
    if (!m_map || row < 0 || row >= m_map->mapLayers().size())
        return;
    const HlvConfigPanoramaMapLayer *layer = m_map->mapLayers().at(row);
    m_editingRow = row;
    // Filling the editors sends nothing.
    m_settingUp = true;
    // All the row's editors are filled although at most one is shown, since layerEdited reads them
    // together. A hidden editor that kept another row's text would write it into this layer.
    m_nameEdit->setText(layer->name());
    QWidget *editor = m_nameEdit;
    if (m_kind == CustomKind) {
        m_templateEdit->setText(layer->templateOrStyle());
        m_maxZoomEdit->setValue(layer->maxZoom());
        if (column == 1)
            editor = m_templateEdit;
        else if (column == 2)
            editor = m_maxZoomEdit;
    } else {
        const int index = m_styleBox->findData(layer->templateOrStyle(), Qt::UserRole, Qt::MatchExactly
                                                                                        | Qt::MatchCaseSensitive);
        if (index >= 0) {
            m_styleBox->setCurrentIndex(index);
        } else {
            // Index 0 must be chosen before the text is set: styleValue returns the typed text at
            // that index and the item's keyword at the others.
            m_styleBox->setCurrentIndex(0);
            m_styleBox->setEditText(layer->templateOrStyle());
        }
        if (column == 1)
            editor = m_styleBox;
        else if (m_kind == GoogleKind && styleIndex(FhEnumTable::GoogleMapType, layer->templateOrStyle(), 4) >= 0)
            editor = nullptr; // a Google layer's name follows its map type
    }
    m_settingUp = false;
    placeEditors();
    if (editor) {
        editor->show();
        editor->setFocus();
    }
}

QString MapLayersEditTable::styleValue() const
{
    if (!m_styleBox)
        return QString();
    return m_styleBox->currentIndex() == 0 ? m_styleBox->currentText() : m_styleBox->currentData().toString();
}

// Returns true after warning the user. The edited layer is in the list too, so callers ask only
// when the style has changed; otherwise the layer would count as its own duplicate. An empty style
// passes, so several new layers can wait for one.
bool MapLayersEditTable::checkDuplicateStyle(const QString &value) const
{
    if (value.isEmpty() || !m_map)
        return false;
    for (const HlvConfigPanoramaMapLayer *layer : m_map->mapLayers()) {
        if (layer->templateOrStyle() == value) {
            FhAsker::warning(tr("Warning"), tr("There is already a layer with the same style."));
            return true;
        }
    }
    return false;
}

// The caller owns the result and must pass it to send or delete it. m_map has to be set, which
// callers check first.
FhMap *MapLayersEditTable::layersCopy() const
{
    auto *map = new FhMap;
    map->readLayers(m_map);
    return map;
}

// Takes over the copy, so callers must not touch it afterwards. If the controller or the map has
// gone, the copy is freed here and nothing is changed.
void MapLayersEditTable::send(FhMap *modified)
{
    const QSharedPointer<FhPanoProjectController> c = m_controller.toStrongRef();
    if (!c || !m_map) {
        delete modified;
        return;
    }
    c->mapEdits().slotModifyFloorplan(m_map, modified, MapPropertyLayers, tr("Modify Map Multi Layers"));
}

void MapLayersEditTable::layerEdited()
{
    if (m_settingUp)
        return;
    // Each edit commits once: the editor hides when it commits.
    if (QWidget *editor = qobject_cast<QWidget *>(sender()); editor && editor != m_styleBox) {
        // The style box is excluded from this step, because after the free-text entry is chosen it
        // must stay open for typing.
        if (editor->isHidden())
            return;
        editor->hide();
    }
    if (!m_map || m_editingRow < 0 || m_editingRow >= m_map->mapLayers().size())
        return;
    const HlvConfigPanoramaMapLayer *layer = m_map->mapLayers().at(m_editingRow);
    const QString name = m_nameEdit->text();
    if (m_kind == CustomKind) {
        const QString templ = m_templateEdit->text();
        const int zoom = m_maxZoomEdit->value();
        // editingFinished also comes when an editor just loses focus, so unchanged values must not
        // become an edit.
        if (name == layer->name() && templ == layer->templateOrStyle() && zoom == layer->maxZoom())
            return;
        FhMap *map = layersCopy();
        map->layers[m_editingRow] = FhMapLayer{name, templ, zoom};
        send(map);
        return;
    }
    const QString style = styleValue();
    // The free-text entry was just chosen: wait for the typed text.
    if (m_styleBox->currentIndex() == 0 && style.isEmpty() && sender() == m_styleBox)
        return;
    const bool styleChanged = style != layer->templateOrStyle();
    if (name == layer->name() && !styleChanged)
        return;
    if (m_kind == MapboxKind) {
        if (styleChanged && checkDuplicateStyle(style)) {
            // The refused style was not stored, so a repaint shows the layer's old one.
            refresh();
            return;
        }
        FhMap *map = layersCopy();
        map->layers[m_editingRow].name = name;
        map->layers[m_editingRow].templateOrStyle = style;
        send(map);
        return;
    }
    FhMap *map = layersCopy();
    FhMapLayer &edited = map->layers[m_editingRow];
    // For a Google layer a rename counts only while the style is unchanged. With a new style the
    // name is derived instead: a known map type gives its own name, and a typed URL template gives
    // an empty one.
    if (!styleChanged) {
        edited.name = name;
    } else {
        if (checkDuplicateStyle(style)) {
            // The copy was made before the check, so a refusal has to free it.
            delete map;
            return;
        }
        const int google = styleIndex(FhEnumTable::GoogleMapType, style, 4);
        edited.name = google >= 0 ? enumName(FhEnumTable::GoogleMapType, google) : QString();
        edited.templateOrStyle = style;
    }
    send(map);
}

void MapLayersEditTable::activateRow(int row)
{
    // The row for adding comes just after the last layer: with three layers in rows 0 to 2, it is
    // row 3.
    if (!m_map || row != rowCount)
        return;
    FhMap *map = layersCopy();
    map->layers.append(FhMapLayer());
    send(map);
}

void MapLayersEditTable::deleteRow(int row)
{
    // The last layer stays.
    if (!m_map || rowCount <= 1 || row < 0 || row >= rowCount)
        return;
    FhMap *map = layersCopy();
    map->layers.removeAt(row);
    send(map);
}

void MapLayersEditTable::moveRow(int from, int to)
{
    if (!m_map || from < 0 || from >= rowCount)
        return;
    FhMap *map = layersCopy();
    // Taking the layer out first leaves the list one shorter, so the insertion index is capped at
    // the new size. With three layers, two remain after the take, and an index of 3 becomes 2, the
    // end of the list.
    const FhMapLayer layer = map->layers.takeAt(from);
    map->layers.insert(std::min(FhEditTableRows::insertionIndex(from, to, rowCount), int(map->layers.size())),
                       layer);
    send(map);
}

void MapLayersEditTable::resizeEvent(QResizeEvent *event)
{
    FhEditTable::resizeEvent(event);
    // Editor positions are computed from the column positions and do not follow a resize by
    // themselves.
    placeEditors();
}
