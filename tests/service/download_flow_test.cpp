/*
 * Runs downloadTeamData against a FakeGameService with a scripted UI. It checks the four documents
 * each download writes, login refusal and cancel, answers refused before storing, unreadable
 * values, and what the folder holds when storing fails or the process is killed. DownloadTest
 * gives each test a fresh temporary XML folder and a session wired to the UI. Store faults come
 * from replacing documentFileOperations() entries, which FileOperationsGuard puts back. On Linux a
 * tmpfs mount fills the disk, and forked children are killed mid-store, after which
 * recoverDocumentFolder must leave either the old download or the new one whole.
 */
#include "players/squad_owner.h"
#include "service/session.h"
#include "service/team_download.h"
#include "support/scripted_session_ui.h"
#include "support/service_fake_service.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#ifdef __linux__
#include <csignal>
#include <cstdlib>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using Ui = ScriptedSessionUi;

class DownloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.isValid());
        ASSERT_TRUE(QDir().mkpath(folder()));
        // The session asks this UI for logins and reports download errors and refusals to it.
        session.setUi(&ui);
    }
    QString folder() const { return parent.filePath("XML"); }
    // The file names in order, one text, so a failure shows them readably.
    std::string files() const
    {
        // Sorted by name and joined with " | ", so a whole listing compares as one string.
        return QDir(folder()).entryList(QDir::Files, QDir::Name).join(" | ").toStdString();
    }
    // With a second moment each kind's two names stay adjacent: named("A", {"club"}, "B") gives
    // "club_123456_A.xml | club_123456_B.xml".
    static std::string named(const char *moment, const QStringList &kinds,
                             const char *otherMoment = nullptr)
    {
        QStringList names;
        for (const QString &kind : kinds) {
            names << kind + "_123456_" + moment + ".xml";
            if (otherMoment)
                names << kind + "_123456_" + otherMoment + ".xml";
        }
        return names.join(" | ").toStdString();
    }

    QTemporaryDir parent;
    FakeGameService service;
    Ui ui;
    // Declared after service, so the fake service exists when the session takes its URLs.
    Troot session{service.mainUrl(), service.mainUrl() + "/init.xml"};
    SquadOwner teams;
};

const QStringList allKinds{"club", "leagueDetails", "players", "teamDetails"};

TEST_F(DownloadTest, WritesTheFourDocumentsWithCrLfLines)
{
    // One scripted login; with no answer the login counts as cancelled, as a later test shows.
    ui.answers = {Ui::login("demo", "demo")};
    downloadTeamData(session, teams, folder());

    EXPECT_EQ(ui.downloadErrors, 0);
    EXPECT_EQ(files(), named("2005-03-01 12-34-56", allKinds));
    QFile club(QDir(folder()).filePath("club_123456_2005-03-01 12-34-56.xml"));
    ASSERT_TRUE(club.open(QIODevice::ReadOnly));
    // Each line ends in CR LF, after an XML declaration line.
    EXPECT_EQ(club.readAll(), "<?xml version=\"1.0\"?>\r\n<StrikoraData>\r\n"
                              "<FileName>club.xml</FileName>\r\n<UserID>123456</UserID>\r\n"
                              "<FetchedDate>2005-03-01 12:34:56</FetchedDate>\r\n"
                              "</StrikoraData>\r\n");
}

TEST_F(DownloadTest, EmptyTeamDetailsAreLeftOutSilently)
{
    // An empty teamDetails answer leaves that file out without counting an error.
    service.answerWith("teamDetails.asp", "");
    ui.answers = {Ui::login("demo", "demo")};
    downloadTeamData(session, teams, folder());

    EXPECT_EQ(ui.downloadErrors, 0);
    EXPECT_EQ(files(), named("2005-03-01 12-34-56", {"club", "leagueDetails", "players"}));
}

// The four documents are one download: one that fails leaves none of that download, and the
// earlier download stays whole beside it. Broken from the last on, so each fails at its own.
TEST_F(DownloadTest, ADocumentThatFailsLeavesNothingOfThatDownload)
{
    ui.answers = {Ui::login("demo", "demo")};
    ASSERT_TRUE(downloadTeamData(session, teams, folder()));
    const std::string earlier = files();
    // A new moment gives new names, so any file left from a failed download would show in the
    // listing.
    service.fetchedDate = "2005-03-01 12:39:56";
    // answerWith stays in effect, so each pass has one more broken page than the last.
    for (const char *page : {"leagueDetails.asp", "teamDetails.asp", "players.asp"}) {
        service.answerWith(page, "<StrikoraData><FileName>players");
        EXPECT_FALSE(downloadTeamData(session, teams, folder())) << page;
        EXPECT_EQ(files(), earlier) << page;
    }
    EXPECT_EQ(ui.downloadErrors, 3);
}

// Values that cannot be read cost no player: the download comes through and says how many.
TEST_F(DownloadTest, UnreadableValuesAreStoredAndNamedOnce)
{
    ui.answers = {Ui::login("demo", "demo")};
    const auto withPlayer = [](const QByteArray &fields) {
        return "<StrikoraData><FileName>players.xml</FileName><UserID>123456</UserID>"
               "<FetchedDate>2005-03-01 12:34:56</FetchedDate><Team><TeamID>77</TeamID>"
               "<PlayerList><Player><PlayerID>40014948</PlayerID>" +
               fields + "</Player></PlayerList></Team></StrikoraData>";
    };
    const char *const file = "players_123456_2005-03-01 12-34-56.xml";
    const struct
    {
        QByteArray fields;
        std::string warning;
    } cases[] = {
        {"<Specialty></Specialty><Age></Age>", ""},
        {"<Specialty>x</Specialty><Age></Age>",
         "1 value in " + std::string(file) + " could not be read; shown as unknown"},
        {"<Specialty>x</Specialty><Age>y</Age>",
         "2 values in " + std::string(file) + " could not be read; shown as unknown"},
    };
    for (const auto &c : cases) {
        service.answerWith("players.asp", withPlayer(c.fields));
        // Starts as "unset" so the check also proves an empty warning was written.
        kstring warning = "unset";
        EXPECT_TRUE(downloadTeamData(session, teams, folder(), &warning));
        EXPECT_EQ(std::string(warning), c.warning);
        ASSERT_EQ(session.currentTeam()->players.size(), 1u);
    }
    EXPECT_EQ(ui.downloadErrors, 0);
}

TEST_F(DownloadTest, TwoMomentsLeaveEightFiles)
{
    ui.answers = {Ui::login("demo", "demo")};
    downloadTeamData(session, teams, folder());
    service.fetchedDate = "2005-03-01 12:39:56";
    downloadTeamData(session, teams, folder());

    EXPECT_EQ(ui.downloadErrors, 0);
    EXPECT_EQ(files(), named("2005-03-01 12-34-56", allKinds, "2005-03-01 12-39-56"));
}

TEST_F(DownloadTest, ACancelledLoginEndsSilently)
{
    downloadTeamData(session, teams, folder());
    EXPECT_EQ(ui.downloadErrors, 0);
    EXPECT_EQ(files(), "");
    // Cancelling before login sends no request at all.
    EXPECT_TRUE(service.server.requests.isEmpty());
}

TEST_F(DownloadTest, ARefusedLoginIsSaidAndCancellingItEndsTheDownloadSilently)
{
    ui.answers = {Ui::login("demo", "wrong")};
    downloadTeamData(session, teams, folder());
    EXPECT_EQ(ui.refusals.size(), 1u);
    EXPECT_EQ(ui.downloadErrors, 0);
    EXPECT_EQ(files(), "");
}

// Answers that cannot be one download are refused before anything is stored; a long moment
// still gives short hidden names.
TEST_F(DownloadTest, RefusesADocumentOfAnotherKindAndKeepsHiddenNamesShort)
{
    ui.answers = {Ui::login("demo", "demo")};
    const auto document = [](const char *fileName, const QByteArray &moment) {
        return QByteArray("<StrikoraData><FileName>") + fileName +
               "</FileName><UserID>123456</UserID><FetchedDate>" + moment +
               "</FetchedDate><Team><TeamID>77</TeamID><PlayerList/></Team></StrikoraData>";
    };
    // "leagueDetails_123456_" is 21 bytes; with 230 digits and ".xml" that makes 21 + 230 + 4 =
    // 255.
    const QByteArray longMoment(230, '9'); // "leagueDetails_123456_" + it + ".xml": 255 bytes
    const struct
    {
        const char *page;
        QByteArray answer;
        const char *says; // empty: stored
    } cases[] = {
        {"leagueDetails.asp", document("players.xml", "x"),
         "request for the leagueDetails document with a document that calls itself "
         "\"players.xml\""},
        {"club.asp", document("", "x"), "request for the club document"},
        {"club.asp", document("club.xml", longMoment), ""},
    };
    for (const auto &c : cases) {
        FakeGameService fresh;
        // Only the long case gets the long moment, which names club, leagueDetails and
        // teamDetails.
        fresh.fetchedDate = c.answer.contains(longMoment) ? longMoment : "x";
        fresh.answerWith(c.page, c.answer);
        // The squad's own moment is read as a date.
        fresh.answerWith("players.asp", document("players.xml", "2005-03-01 12:34:56"));
        Troot other(fresh.mainUrl(), fresh.mainUrl() + "/init.xml");
        other.setUi(&ui);
        ui.answers = {Ui::login("demo", "demo")};
        const int errors = ui.downloadErrors;
        // A download must succeed exactly when no refusal text is expected.
        EXPECT_EQ(downloadTeamData(other, teams, folder()), *c.says == '\0')
            << c.page << (ui.reasons.empty() ? "" : ui.reasons.back());
        if (*c.says != '\0') {
            ASSERT_EQ(ui.downloadErrors, errors + 1);
            EXPECT_NE(ui.reasons.back().find(c.says), std::string::npos) << ui.reasons.back();
            EXPECT_EQ(files(), "");
        } else {
            // Sorted by name: club and leagueDetails carry the long moment, then players with its
            // date, then teamDetails.
            EXPECT_EQ(files(), named(longMoment.constData(), {"club", "leagueDetails"}) + " | " +
                                   named("2005-03-01 12-34-56", {"players"}) + " | " +
                                   named(longMoment.constData(), {"teamDetails"}));
        }
    }
    // Hidden files are counted too, so four means the four stored documents and no hidden
    // leftovers.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Hidden | QDir::Files).size(), 4);
}

// The XML folder on a filesystem of its own, 64 KiB, for as long as it lives.
struct SmallFilesystem
{
    explicit SmallFilesystem(const QString &folder) : path(folder.toLocal8Bit())
    {
#ifdef __linux__
        // Mounting usually needs privileges; whyNot records errno either way for the skip message.
        mounted = ::mount("tmpfs", path.constData(), "tmpfs", 0, "size=64k") == 0;
#endif
        whyNot = std::strerror(errno);
    }
    ~SmallFilesystem()
    {
#ifdef __linux__
        if (mounted)
            ::umount2(path.constData(), MNT_DETACH);
#endif
    }
    QByteArray path;
    bool mounted = false;
    std::string whyNot;
};

// Every file of the folder with its content.
QMap<QString, QByteArray> contents(const QString &folder)
{
    QMap<QString, QByteArray> found;
    for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile file(entry.filePath());
        // A file that cannot be opened shows as "?".
        found.insert(entry.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : "?");
    }
    return found;
}

// Puts the store's own file operations back when a test has replaced them.
struct FileOperationsGuard
{
    ~FileOperationsGuard() { documentFileOperations() = saved; }
    // Copied when the guard is made, before any test replaces an entry.
    DocumentFileOperations saved = documentFileOperations();
};

enum class StoreFault { FullDisk, WriteFails, CommitFails };

struct StoreFaultCase
{
    const char *name;
    StoreFault fault;
    bool sameMoment; // the documents replace the earlier ones of their names
    const char *inReason;
};

class StoreFaultTest : public DownloadTest, public ::testing::WithParamInterface<StoreFaultCase>
{
};

// A disk that fills up or a rename refused part-way through a download: the download fails
// and says where and why, and the folder holds what it held before, byte for byte.
TEST_P(StoreFaultTest, FailsTheDownloadAndKeepsTheEarlierDocuments)
{
    const StoreFaultCase &c = GetParam();
    std::optional<SmallFilesystem> disk;
    if (c.fault == StoreFault::FullDisk) {
        // Mounted before the first download, so the earlier documents also live on the small disk.
        disk.emplace(folder());
        if (!disk->mounted)
            GTEST_SKIP() << "cannot mount a small filesystem here: " << disk->whyNot;
    }
    ui.answers = {Ui::login("demo", "demo")};
    ASSERT_TRUE(downloadTeamData(session, teams, folder()));
    if (disk) {
        // Fills the disk, then frees two pages: the club document fits, the players one not.
        QFile filler(QDir(folder()).filePath("filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // Writes pages until a short write shows the disk is full, then frees 8192 bytes.
        while (filler.write(QByteArray(4096, 'f')) == 4096)
            ;
        ASSERT_TRUE(filler.resize(filler.size() - 8192));
    }
    const QMap<QString, QByteArray> before = contents(folder());
    // The same moment makes the new names those of the earlier documents, so a failure must leave
    // the replaced files intact.
    const QByteArray moment = c.sameMoment ? service.fetchedDate : "2005-03-01 12:39:56";
    service.fetchedDate = moment;
    // 14000 filler bytes make the players document larger than the 8192 bytes freed.
    service.answerWith("players.asp",
                       "<StrikoraData><FileName>players.xml</FileName><UserID>123456</UserID>"
                       "<FetchedDate>" +
                           moment + "</FetchedDate><Team><TeamID>77</TeamID><PlayerList/></Team>" +
                           "<Filler>" + QByteArray(14000, 'p') + "</Filler></StrikoraData>");
    // Declared before the replacements, whose lambdas call guard.saved for every other file.
    const FileOperationsGuard guard;
    if (c.fault == StoreFault::WriteFails)
        documentFileOperations().write = [&](QFile &file, const QByteArray &bytes) {
            return file.fileName().contains("players_") ? QString("No space left on device")
                                                        : guard.saved.write(file, bytes);
        };
    int intoPlace = 0;
    if (c.fault == StoreFault::CommitFails)
        documentFileOperations().rename = [&](const QString &from, const QString &to) {
            // intoPlace counts only renames from ".part" names and refuses the third one.
            return from.endsWith(".part") && ++intoPlace == 3 ? QString("Permission denied")
                                                              : guard.saved.rename(from, to);
        };

    EXPECT_FALSE(downloadTeamData(session, teams, folder()));

    ASSERT_EQ(ui.downloadErrors, 1);
    const std::string reason = ui.reasons.back();
    // The reason starts with "Cannot write " and the native folder path, then names the file with
    // its moment's colons turned into dashes: "12:39:56" becomes "12-39-56".
    EXPECT_EQ(reason.find("Cannot write " + QDir::toNativeSeparators(folder()).toStdString()), 0u)
        << reason;
    EXPECT_NE(reason.find("_123456_" + QByteArray(moment).replace(':', '-').toStdString() +
                          ".xml: " + c.inReason),
              std::string::npos)
        << reason;
    // The whole folder, hidden files included, must match what it held before the attempt.
    EXPECT_EQ(contents(folder()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StoreFaultTest,
    ::testing::Values(
        StoreFaultCase{"FullDisk", StoreFault::FullDisk, false, "No space left on device"},
        StoreFaultCase{"WriteFails", StoreFault::WriteFails, false, "No space left on device"},
        StoreFaultCase{"CommitFails", StoreFault::CommitFails, false, "Permission denied"},
        StoreFaultCase{"CommitFailsAtTheSameMoment", StoreFault::CommitFails, true,
                       "Permission denied"}),
    [](const auto &info) { return std::string(info.param.name); });

// A download as it lies in the folder after a kill and the next start: the earlier documents
// or the new ones, each whole, and nothing hidden left.
class KilledDownloadTest : public DownloadTest
{
protected:
    // Four documents named kind_1_d.xml, each padded with 20000 bytes so that storing takes
    // several file operations.
    std::vector<std::pair<kstring, kstring>> download(const char *body) const
    {
        std::vector<std::pair<kstring, kstring>> named;
        for (const QString &kind : allKinds)
            named.emplace_back((kind + "_1_d.xml").toStdString(),
                               "<d>" + kind.toStdString() + body + std::string(20000, 'z') +
                                   "</d>");
        return named;
    }
    // "old", "new" or what is wrong.
    std::string state() const
    {
        const QMap<QString, QByteArray> found = contents(folder());
        for (const char *which : {"old", "new"}) {
            QMap<QString, QByteArray> whole;
            for (const auto &[name, text] : download(which))
                whole.insert(QString::fromStdString(name),
                             QByteArray::fromStdString(text).replace("</d>", "</d>\r\n"));
            if (found == whole)
                return which;
        }
        // Neither state matched: lists the file names found instead.
        return QStringList(found.keys()).join(", ").toStdString();
    }
};

#ifdef __linux__
// Runs `work` in a child process and lets it go on for `killAfterUs` before SIGKILL; a negative
// time lets it end by itself.
void inChild(const std::function<void()> &work, int killAfterUs)
{
    // The child runs the work and leaves through _exit, so none of the test's destructors or exit
    // handlers run in it.
    const pid_t child = ::fork();
    if (child == 0) {
        work();
        ::_exit(0);
    }
    // A negative time just waits for the child to end.
    if (killAfterUs >= 0) {
        ::usleep(useconds_t(killAfterUs));
        ::kill(child, SIGKILL);
    }
    // waitpid reaps the child so the next check sees everything it did.
    int status = 0;
    ::waitpid(child, &status, 0);
}

// A kill before each file operation of the commit, and at random moments of downloads that
// follow one another: the next start finishes or undoes the download.
TEST_F(KilledDownloadTest, TheNextStartLeavesEveryDocumentWhole)
{
    storeDownload(folder(), download("old"));
    // Five seconds ahead, so every file written here counts as older than the cutoff recovery is
    // given.
    const QDateTime later = QDateTime::currentDateTime().addSecs(5);
    const FileOperationsGuard guard;
    // Step n ends the child just before its n-th file operation, giving it no chance to clean up.
    for (int step = 1;; ++step) {
        int operations = 0;
        // Set only inside the child's copy of memory, so the parent's own stores are never cut
        // short.
        bool child = false;
        const auto stopAt = [&] {
            if (child && ++operations == step)
                ::_exit(0);
        };
        documentFileOperations().write = [&](QFile &file, const QByteArray &bytes) {
            stopAt();
            return guard.saved.write(file, bytes);
        };
        documentFileOperations().rename = [&](const QString &from, const QString &to) {
            stopAt();
            return guard.saved.rename(from, to);
        };
        inChild(
            [&] {
                child = true;
                storeDownload(folder(), download("new"));
            },
            -1);
        recoverDocumentFolder(folder(), later);
        const std::string found = state();
        ASSERT_TRUE(found == "old" || found == "new") << "killed at step " << step << ": " << found;
        // Once a step lies past the child's last operation, the store completes and "new" is
        // found.
        if (found == "new" && step > 20)
            break;
        if (found == "new")
            storeDownload(folder(), download("old")); // the next step starts from the old again
        ASSERT_LT(step, 40);
    }
    documentFileOperations() = guard.saved;
    // A fixed seed makes the kill times repeat from run to run.
    std::srand(7);
    for (int kill = 0; kill < 30; ++kill) {
        inChild(
            [&] {
                // The child alternates between new and old until it is killed 0 to 30 ms in.
                for (int i = 0;; ++i)
                    storeDownload(folder(), download(i % 2 ? "old" : "new"));
            },
            std::rand() % 30000);
        recoverDocumentFolder(folder(), later);
        const std::string found = state();
        ASSERT_TRUE(found == "old" || found == "new") << "kill " << kill << ": " << found;
    }
}
#endif

// What an older version left after a kill: an earlier document only under its hidden name
// comes back; other leftovers go; a running download's young files stay.
TEST_F(KilledDownloadTest, LeftoversOfOlderVersionsAreClearedAtStart)
{
    const auto put = [&](const QString &name, const QByteArray &content) {
        QFile file(QDir(folder()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    put(".players_1_d.xml.1.previous", "squad");
    put(".club_1_d.xml.0.previous", "old club");
    put("club_1_d.xml", "new club");
    put(".league_1_d.xml.3.part", "half");
    put(".strikora-download.journal.new", "x");

    EXPECT_FALSE(recoverDocumentFolder(folder(), QDateTime::currentDateTime().addSecs(5)));

    const QMap<QString, QByteArray> left = contents(folder());
    // Players comes back from its ".previous" copy because no players_1_d.xml exists; the club
    // copy is dropped because club_1_d.xml is there, and the ".part" and journal files go.
    EXPECT_EQ(left, (QMap<QString, QByteArray>{{"players_1_d.xml", "squad"},
                                               {"club_1_d.xml", "new club"}}));
    put(".club_1_d.xml.0.part", "running");
    // With the cutoff a minute in the past, a ".part" just written counts as a running download
    // and stays.
    recoverDocumentFolder(folder(), QDateTime::currentDateTime().addSecs(-60));
    EXPECT_TRUE(contents(folder()).contains(".club_1_d.xml.0.part"));
}

} // namespace
