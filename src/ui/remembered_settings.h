#pragma once

#include "ui/remembered_value.h"
#include "ui/settings_store.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

class QSplitter;
class TfrmMain;
class ZIVGrid;
class ZIVGridCore;

// Whether a stored grid layout still fits `grid`: its name, every column it names, every size
// and sort key readable. A newer version with other columns ignores an older layout.
bool layoutFits(const ZIVGridCore &grid, pugi::xml_node layout);

// Everything the user set up that comes back at the next start: what each window declares it
// remembers (see RemembersValues), and every splitter and grid. Grids and splitters are taken
// in when they are first shown, wherever they are; the file is written a moment after a change
// and when the main window closes. It stores and loads values and knows no window's controls.
class RememberedSettings : public QObject
{
    Q_OBJECT

public:
    static constexpr int saveDelayMs = 1000;

    // `windowValues` are what remembers values, the main window among them; the main window's close
    // is the last save.
    RememberedSettings(std::unique_ptr<SettingsStore> store, TfrmMain &main,
                       std::vector<RemembersValues *> windowValues);
    ~RememberedSettings() override;

    // The top-level groups of every key it writes; a file holding none of them is no file of ours.
    static std::set<std::string> groups();

    // Before the main window shows: everything stored, each entry on its own.
    void restore();
    void save();
    // Every window, grid and splitter back to what it was built with.
    void resetLayout();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Grid
    {
        QPointer<ZIVGrid> grid;
        std::string key;
        std::string defaults;
    };
    struct Splitter
    {
        QPointer<QSplitter> splitter;
        std::string key;
        QByteArray defaults;
    };

    void adoptAll(QWidget &top);
    void adoptGrid(ZIVGrid &grid);
    void adoptSplitter(QSplitter &splitter);
    void restoreRows(const RememberedRows &rows);
    void saveRows(const RememberedRows &rows);
    // Which rows there are, for every declaration of rows.
    std::vector<std::vector<int>> rowIds();
    void changed();
    void scheduleSave() { saveTimer.start(); }

    std::unique_ptr<SettingsStore> store;
    TfrmMain &main;
    // A window's values, and the window itself, whose hiding is matched by its address.
    struct Window
    {
        RemembersValues *values;
        const QObject *object;
    };
    std::vector<Window> windows;
    QTimer saveTimer;
    std::vector<Grid> grids;
    std::vector<Splitter> splitters;
    std::vector<std::vector<int>> savedRowIds;
    bool restoring = false;
};
