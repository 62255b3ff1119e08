#pragma once

#include "players/squad_owner.h"
#include "ui/remembered_value.h"

#include <QMainWindow>
#include <QString>

#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTimer;
class QWidget;
class TfrmAbout;
class TframeLineup;
class TframeListPlayers;
class TframeLive;
class TframePlayerAbilities;
class QShortcut;
class QToolButton;
class Troot;

// The main window: the Live page, the hidden Players page, the hidden log of every service
// response, the status bar and the menu. Closing it ends the program.
class TfrmMain : public QMainWindow, public RemembersValues
{
    Q_OBJECT

public:
    // Works through `session` and owns `squad`, whose teams the session's team map points
    // into; `documentsFolder` is where downloaded documents go (the program's XML folder).
    TfrmMain(Troot &session, std::unique_ptr<SquadOwner> squad, QString documentsFolder,
             QWidget *parent = nullptr);
    ~TfrmMain() override;

    SquadOwner &squad() { return *squad_; }

    static constexpr int designedWidth = 790, designedHeight = 480;
    // How long the status bar names the folder after a download.
    static constexpr int downloadMessageMs = 10000;
    // The hidden log keeps the newest responses only, so a day of live polling stays flat.
    static constexpr int logEntries = 2000;
    // ... and at most this many characters (about 1 MiB), the oldest going first.
    static constexpr int logCharacters = 1 << 19;
    // How often the background reading of the stored downloads is looked at.
    static constexpr int historyPollMs = 50;

    void appendLog(const QString &response);
    // Status panel 1: a message shown for a while, then again what the live polls say. The
    // tooltip holds `whole` where the message is a short form of it.
    void showTransientMessage(const QString &text, int milliseconds, const QString &whole = {});
    void showPollStatus(const QString &text);
    // The first showing keeps a restored place (brought on screen) instead of centring.
    void keepPlacementAtShow() { placementRestored = true; }
    // Reads every stored players document anew in the background for "Compared with": at the
    // start, and when asked; a download adds its own.
    void readStoredHistory();
    // The box "About" opens.
    void setAboutBox(TfrmAbout *box) { aboutBox = box; }
    // Its place, size and state, kept between runs; a restored place is brought on screen.
    std::vector<RememberedValue> rememberedValues() override;
    void rememberedTaken() override;
    // "View" > "Reset layout", before "About"; what it does is the settings module's.
    QAction *addResetLayout();
    // The size, place and state the window was built with.
    void resetPlacement();

    QTabWidget *pages;
    QWidget *tsPlayers;
    TframeListPlayers *frPlayers;
    QFrame *panDetail;
    TframePlayerAbilities *frAbilities;
    QWidget *tsLineup;
    TframeLineup *frLineup;
    QWidget *tsLive;
    TframeLive *frameLive1;
    QSplitter *Splitter1;
    QPlainTextEdit *internetLog;
    QStatusBar *statusbar;
    QLabel *statusPanels[4];
    // Shown while a download waits for the service; Escape does the same.
    QToolButton *btnCancelRequest;
    QMenuBar *MainMenu1;
    QMenu *Online1;
    QAction *mnuDownloadData;
    QAction *mnuQuit;
    QAction *mnuAbout;

signals:
    // The window is up and its start-up check has run.
    void firstShown();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildPages();
    void buildPlayersPage();
    void buildLineupPage();
    void buildStatusBar();
    void buildMenu();
    void showCurrentTeam();
    void checkStoredHistory();
    void showInMessagePanel(const QString &text, const QString &whole = {});
    void offerCancel(bool offered);

    void FormCreate();
    void FormShow();
    void mnuDownloadDataClick();
    void mnuAboutClick();

    Troot &session;
    TfrmAbout *aboutBox = nullptr;
    QTimer *messageTimer = nullptr;
    QShortcut *escCancelRequest = nullptr;
    QString pollStatus;
    QString documentsFolder_;
    bool shownOnce = false;
    bool placementRestored = false;
    QByteArray builtState;
    // The pages mirror it; they go before it does.
    std::unique_ptr<SquadOwner> squad_;
    QTimer *historyTimer = nullptr;
    std::size_t unreadableReported = 0;
};

extern TfrmMain *frmMain;
