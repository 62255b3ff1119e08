/*
 * Keeps the user's setup between runs: the values and row sets that windows declare, and the
 * layout of every ZIVGrid and QSplitter found anywhere in the application. An application-wide
 * event filter adopts grids and splitters when they are polished or when a top-level window shows.
 * On adoption it records a key and the widget's built state as defaults, then applies what the
 * store holds. Mouse and key releases, moves and resizes of the main window, and the hiding of a
 * remembering window restart a single-shot timer that calls save. Closing the main window saves at
 * once. The restoring flag makes changes reported during restore be ignored, and savedRowIds lets
 * changed tell a row added or removed from any other edit.
 */
#include "ui/remembered_settings.h"

#include "Engine/convert.h"
#include "Engine/errors.h"
#include "grid/widget/ziv_edit.h"
#include "grid/widget/ziv_grid.h"
#include "ui/error_display.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QEvent>
#include <QScopedValueRollback>
#include <QSplitter>

#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace {

// toInt reports unreadable text by throwing EConvertError; this turns that into a yes or no, so
// layouts and row ids can be checked without an exception escaping.
bool isInteger(const char *text)
{
    try {
        toInt(text);
        return true;
    } catch (const EConvertError &) {
        return false;
    }
}

// A missing key and a text that is not base 64 of at least one byte both give nullopt, so the
// caller leaves the splitter as it was built.
std::optional<QByteArray> readBytes(const SettingsStore &store, const std::string &key)
{
    const std::optional<std::string> text = store.text(key);
    if (!text)
        return std::nullopt;
    const std::optional<std::string> bytes = readRememberedBytes(*text);
    if (!bytes)
        return std::nullopt;
    return QByteArray::fromStdString(*bytes);
}

void setBytes(SettingsStore &store, const std::string &key, const QByteArray &bytes)
{
    store.setText(key, rememberedBytesText(bytes.toStdString()));
}

// The exported settings are printed unindented with format_raw; this one string is both what is
// stored under the grid's key and what is kept as its defaults.
std::string layoutOf(const ZIVGrid &grid)
{
    pugi::xml_document document;
    grid.exportSettingsToXML(document);
    std::ostringstream text;
    document.document_element().print(text, "", pugi::format_raw);
    return text.str();
}

// Widths of the stored layout shown at once, not only at the next resize.
void applyLayout(ZIVGrid &grid, const std::string &layout)
{
    pugi::xml_document document;
    // The text is parsed and checked by layoutFits before anything is imported, so a malformed or
    // outdated layout leaves the grid untouched rather than half applied.
    if (!document.load_string(layout.c_str()) || !layoutFits(grid, document.document_element()))
        return;
    grid.importSettingsFromXML(document);
    // The layout's own sizes: a column the import shows or hides makes the view write its
    // present widths back over the sizes just read, and setting one width does the same.
    std::map<std::string, int> sizes;
    // toInt cannot throw here because layoutFits has already checked that every Size is an
    // integer; if a name occurs twice, the later size wins.
    for (pugi::xml_node column : document.document_element().children("Column"))
        sizes[column.child("Name").text().get()] = toInt(column.child("Size").text().get());
    std::vector<int> widths;
    // Widths follow the order of the visible columns, and a column the layout does not name gets 0
    // so that it keeps its present width. Example: sizes {id:40, name:120} with visible id, date,
    // name give {40, 0, 120}.
    for (const ZIVGridColumn *column : grid.visibleColumns()) {
        const auto size = sizes.find(column->name());
        widths.push_back(size == sizes.end() ? 0 : size->second);
    }
    // The loop stops at the shorter of colCount and the widths gathered, so neither index runs
    // past its end.
    for (int col = 0; col < grid.colCount() && col < int(widths.size()); ++col)
        if (widths[std::size_t(col)] > 0)
            grid.setColWidth(col, widths[std::size_t(col)]);
    grid.sortNow();
}

// Splitters of the same kind of window share their layout: "TframeLiveMatch.Splitter1".
std::string splitterKey(const QSplitter &splitter)
{
    // Walks up to the nearest ancestor whose class name starts with 'T', so every instance of that
    // window class uses one key. With no such ancestor, a splitter named Splitter1 is kept under
    // "splitters/Splitter1".
    for (const QObject *up = splitter.parent(); up; up = up->parent()) {
        const QString kind = up->metaObject()->className();
        if (kind.startsWith('T'))
            return "splitters/" + kind.toStdString() + "." + splitter.objectName().toStdString();
    }
    return "splitters/" + splitter.objectName().toStdString();
}

} // namespace

// The root must be a ZIVGrid element carrying the grid's name, and each Column must name an
// existing column and have an integer Size. The element children of RowSorter are read in pairs, a
// column name and then an integer; any failure rejects the whole layout.
bool layoutFits(const ZIVGridCore &grid, pugi::xml_node layout)
{
    if (std::string_view(layout.name()) != "ZIVGrid" ||
        layout.child("Name").text().get() != grid.componentName())
        return false;
    for (pugi::xml_node column : layout.children("Column"))
        if (!grid.getColumn(column.child("Name").text().get(), false) ||
            !isInteger(column.child("Size").text().get()))
            return false;
    std::vector<pugi::xml_node> keys;
    for (pugi::xml_node item : layout.child("RowSorter").children())
        if (item.type() == pugi::node_element)
            keys.push_back(item);
    // Example: the children name, 1, date make three elements, an incomplete pair, so the layout
    // is rejected.
    if (keys.size() % 2 != 0)
        return false;
    for (std::size_t i = 0; i < keys.size(); i += 2)
        if (!grid.getColumn(keys[i].text().get(), false) || !isInteger(keys[i + 1].text().get()))
            return false;
    return true;
}

// Each window reports its changes through changed. The filter is installed before adoptAll, so
// grids and splitters under the main window that were polished earlier are picked up now and later
// ones through events.
RememberedSettings::RememberedSettings(std::unique_ptr<SettingsStore> settings, TfrmMain &main,
                                       std::vector<RemembersValues *> windowValues)
    : QObject(&main), store(std::move(settings)), main(main)
{
    setObjectName("rememberedSettings");
    saveTimer.setSingleShot(true);
    saveTimer.setInterval(saveDelayMs);
    connect(&saveTimer, &QTimer::timeout, this, &RememberedSettings::save);
    for (RemembersValues *window : windowValues) {
        // dynamic_cast yields null for a window that is no QObject, and such a window's Hide can
        // never match, so its hiding schedules no save.
        windows.push_back({window, dynamic_cast<QObject *>(window)});
        window->watchRemembered([this] { changed(); });
    }
    qApp->installEventFilter(this);
    adoptAll(main);
}

// The windows it watches are all inside the main window, whose last child it is: they are gone
// before it, and the main window's own part is destroyed already.
RememberedSettings::~RememberedSettings()
{
    qApp->removeEventFilter(this);
}

// ---- grids and splitters, wherever they are

bool RememberedSettings::eventFilter(QObject *watched, QEvent *event)
{
    // Returns false in every case: the filter only observes and never consumes an event.
    switch (event->type()) {
    case QEvent::Polish:
        // A widget can be polished more than once; adoptGrid and adoptSplitter return early for
        // known widgets, so stored state is applied only once.
        if (auto *grid = qobject_cast<ZIVGrid *>(watched))
            adoptGrid(*grid);
        else if (auto *splitter = qobject_cast<QSplitter *>(watched))
            adoptSplitter(*splitter);
        break;
    // Column drags, sorting, filters and the like all end in a release.
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
        scheduleSave();
        break;
    // A dialog's controls may have been polished while it was built, before anyone watched.
    case QEvent::Show:
        if (auto *window = qobject_cast<QWidget *>(watched); window && window->isWindow())
            adoptAll(*window);
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        // Only the main window's own geometry schedules a save here; other windows' moves and
        // resizes do not.
        if (watched == &main)
            scheduleSave();
        break;
    // A dialog that remembers something was closed.
    case QEvent::Hide:
        for (const Window &window : windows)
            if (window.object == watched)
                scheduleSave();
        break;
    case QEvent::Close:
        // save also stops the timer, so no delayed write follows this last one.
        if (watched == &main)
            save();
        break;
    default:
        break;
    }
    return false;
}

void RememberedSettings::adoptAll(QWidget &top)
{
    // findChildren searches the whole subtree, not only the direct children.
    for (ZIVGrid *grid : top.findChildren<ZIVGrid *>())
        adoptGrid(*grid);
    for (QSplitter *splitter : top.findChildren<QSplitter *>())
        adoptSplitter(*splitter);
}

void RememberedSettings::adoptGrid(ZIVGrid &grid)
{
    const std::string headers = grid.GetHeadersString();
    // With no headers string there is nothing to build the key from, so the grid is not adopted
    // this time.
    if (headers.empty())
        return;
    for (const Grid &known : grids)
        if (known.grid == &grid)
            return;
    // Entries whose widget was destroyed read as null through QPointer and are dropped before the
    // new one is added.
    std::erase_if(grids, [](const Grid &known) { return known.grid.isNull(); });
    // Defaults are taken before the stored layout is applied, so resetLayout returns to the built
    // state. Grids with the same headers string share one key.
    grids.push_back({&grid, "grids/" + headers, layoutOf(grid)});
    if (const std::optional<std::string> layout = store->text(grids.back().key))
        guarded([&] { applyLayout(grid, *layout); });
}

void RememberedSettings::adoptSplitter(QSplitter &splitter)
{
    for (const Splitter &known : splitters)
        if (known.splitter == &splitter)
            return;
    std::erase_if(splitters, [](const Splitter &known) { return known.splitter.isNull(); });
    // As with grids, the splitter's built state is kept as its defaults before any stored state is
    // restored.
    splitters.push_back({&splitter, splitterKey(splitter), splitter.saveState()});
    if (const std::optional<QByteArray> state = readBytes(*store, splitters.back().key))
        splitter.restoreState(*state);
}

// ---- restoring

void RememberedSettings::restore()
{
    // What the windows take in is no change of the user's to write back.
    const QScopedValueRollback quiet(restoring, true);
    // Each value is taken on its own: a missing key is skipped, and a rejected text leaves only
    // that value as built. rememberedTaken follows each window's values and rows.
    for (const Window &window : windows) {
        for (const RememberedValue &value : window.values->rememberedValues())
            if (const std::optional<std::string> text = store->text(value.key))
                value.take(*text);
        for (const RememberedRows &rows : window.values->rememberedRows())
            restoreRows(rows);
        window.values->rememberedTaken();
    }
    // The baseline that changed compares against, so rows that were just loaded do not count as
    // added.
    savedRowIds = rowIds();
}

void RememberedSettings::restoreRows(const RememberedRows &rows)
{
    // Every child of rows.key whose name is an integer is a row. Its fields are read in declared
    // order and reading stops at the first missing one, which drops the row; for example, 12 with
    // home but no away is skipped.
    std::map<int, RememberedRows::Row> stored;
    for (const std::string &id : store->children(rows.key)) {
        if (!isInteger(id.c_str()))
            continue;
        RememberedRows::Row row;
        for (const std::string &field : rows.fields) {
            const std::optional<std::string> text = store->text(rows.key + "/" + id + "/" + field);
            if (!text)
                break;
            row.push_back(*text);
        }
        if (row.size() == rows.fields.size())
            stored[toInt(id)] = std::move(row);
    }
    rows.take(stored);
}

// ---- saving

std::set<std::string> RememberedSettings::groups()
{
    return {"window", "splitters", "grids", "players", "matchSearch", "login", "live", "followed"};
}

void RememberedSettings::save()
{
    // Stopping the timer keeps a pending timeout from writing the same state again right away.
    saveTimer.stop();
    for (const Splitter &known : splitters)
        if (known.splitter)
            setBytes(*store, known.key, known.splitter->saveState());
    for (const Grid &known : grids)
        if (known.grid)
            store->setText(known.key, layoutOf(*known.grid));
    for (const Window &window : windows) {
        for (const RememberedValue &value : window.values->rememberedValues())
            store->setText(value.key, value.give());
        for (const RememberedRows &rows : window.values->rememberedRows())
            saveRows(rows);
    }
    savedRowIds = rowIds();
    store->flush();
}

void RememberedSettings::saveRows(const RememberedRows &rows)
{
    // Removing the whole group first means ids that are gone do not linger. A row with fewer texts
    // than fields writes only those, and restoreRows will later drop it as incomplete.
    store->remove(rows.key);
    for (const auto &[id, row] : rows.give())
        for (std::size_t field = 0; field < rows.fields.size() && field < row.size(); ++field)
            store->setText(rows.key + "/" + std::to_string(id) + "/" + rows.fields[field],
                           row[field]);
}

// One list per rows declaration, in window order, each ascending by id because give returns a map;
// only ids are compared, never field texts.
std::vector<std::vector<int>> RememberedSettings::rowIds()
{
    std::vector<std::vector<int>> all;
    for (const Window &window : windows)
        for (const RememberedRows &rows : window.values->rememberedRows()) {
            std::vector<int> &ids = all.emplace_back();
            for (const auto &[id, row] : rows.give())
                ids.push_back(id);
        }
    return all;
}

// A row added or removed (a followed match) is written at once; any other change with the
// next save.
void RememberedSettings::changed()
{
    // Values that restore sets trigger change callbacks; ignoring them keeps a load from being
    // written straight back.
    if (restoring)
        return;
    // Example: following a new match adds an id, the lists differ and it is saved now; editing a
    // name leaves the ids equal and waits for the timer.
    if (rowIds() != savedRowIds)
        save();
    else
        scheduleSave();
}

// ---- reset

void RememberedSettings::resetLayout()
{
    // Grids and splitters return to the defaults captured at adoption, the three layout groups are
    // removed, and save then writes the present, default layout back.
    for (const Grid &known : grids)
        if (known.grid)
            guarded([&] { applyLayout(*known.grid, known.defaults); });
    for (const Splitter &known : splitters)
        if (known.splitter)
            known.splitter->restoreState(known.defaults);
    main.resetPlacement();
    for (const char *group : {"window", "splitters", "grids"})
        store->remove(group);
    save();
    main.showTransientMessage("Layout reset: every window, list and splitter is back to its "
                              "defaults.",
                              TfrmMain::downloadMessageMs);
}
