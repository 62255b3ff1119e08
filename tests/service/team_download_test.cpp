/*
 * Tests how a downloaded service document becomes a stored file, and how stored squads are read
 * back. The document helper builds a minimal document with FileName, UserID and FetchedDate. Each
 * DocumentStoreTest test gets an XML folder inside a temporary directory, plus a default Troot and
 * SquadOwner. documentFileName must build "XML/<base>_<user>_<date>.xml" with unsafe characters
 * replaced. storeDocument must refuse unnamable documents without writing, convert line endings to
 * CRLF, replace links rather than follow them, and keep the earlier file when a write fails.
 * takeInNewestPlayersDocument must pick the newest readable squad and say in its warning what it
 * skipped.
 */
#include "Engine/errors.h"
#include "players/squad_owner.h"
#include "service/session.h"
#include "service/team_download.h"
#include "service/team_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#ifdef __unix__
#include <sys/resource.h>
#endif

namespace {

// The filler goes after FetchedDate and before the closing tag, to make a document larger or add
// elements; lines end in CRLF.
kstring document(const std::string &fileName, const std::string &userId,
                 const std::string &fetchedDate, const std::string &filler = "")
{
    return "<?xml version=\"1.0\"?>\r\n<StrikoraData>\r\n<FileName>" + fileName +
           "</FileName>\r\n<UserID>" + userId + "</UserID>\r\n<FetchedDate>" + fetchedDate +
           "</FetchedDate>" + filler + "\r\n</StrikoraData>";
}

class DocumentStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.isValid());
        folder = parent.filePath("XML");
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    // Every entry of the folder, one text, so a failure shows them readably.
    std::string filesIn(const QString &path) const
    {
        // Files and folders, sorted by name and joined with " | "; an empty folder gives the empty
        // text.
        return QDir(path)
            .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)
            .join(" | ")
            .toStdString();
    }
    QByteArray contentOf(const QString &name) const
    {
        QFile file(QDir(folder).filePath(name));
        // A marker that cannot match any stored content, so a missing file does not compare equal
        // to empty content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    QTemporaryDir parent;
    QString folder;
    Troot session;
    SquadOwner teams;
};

struct NameCase
{
    const char *fileName;
    const char *userId;
    const char *fetchedDate;
    const char *expected;
};

class DocumentFileNameTest : public DocumentStoreTest,
                             public ::testing::WithParamInterface<NameCase>
{
};

TEST_P(DocumentFileNameTest, FormsASafeNameInsideTheFolder)
{
    const NameCase &c = GetParam();
    // Example: "club.xml", "123456", "2005-03-01 12:34:56" gives "XML/club_123456_2005-03-01
    // 12-34-56.xml". Everything from the first dot of the file name is dropped and ':' becomes
    // '-'.
    EXPECT_EQ(std::string(documentFileName(session, document(c.fileName, c.userId, c.fetchedDate))),
              c.expected);
}

// An empty date still leaves its '_' separator. Slashes of either kind and the characters *?"<>|
// each become '_', also when they arrive as XML entities. "*?&quot;&lt;&gt;|" gives six
// underscores after "1_". Tabs and character references to controls become '_' too, while
// non-ASCII letters are kept.
INSTANTIATE_TEST_SUITE_P(
    Names, DocumentFileNameTest,
    ::testing::Values(NameCase{"club.xml", "123456", "2005-03-01 12:34:56",
                               "XML/club_123456_2005-03-01 12-34-56.xml"},
                      NameCase{"players", "7", "2005-03-01", "XML/players_7_2005-03-01.xml"},
                      NameCase{"teamDetails.v2.xml", "-3", "", "XML/teamDetails_-3_.xml"},
                      NameCase{"club.xml", "1", "../../x", "XML/club_1_.._.._x.xml"},
                      NameCase{"club.xml", "1", "..\\..\\x", "XML/club_1_.._.._x.xml"},
                      NameCase{"a/b\\c.xml", "1", "*?&quot;&lt;&gt;|", "XML/a_b_c_1_______.xml"},
                      NameCase{"club.xml", "1", "tab\there&#x1;", "XML/club_1_tab_here_.xml"},
                      // Marks that turn the text round, and C1 controls, never reach a name.
                      NameCase{"club.xml", "1", "a\xE2\x80\xAEgpj.exe\xC2\x85\xE2\x81\xA6z",
                               "XML/club_1_a_gpj.exe__z.xml"},
                      NameCase{"kl\xC3\xBC"
                               "b.xml",
                               "1", "d",
                               "XML/kl\xC3\xBC"
                               "b_1_d.xml"}));

struct BadDocumentCase
{
    const char *name;
    kstring text;
    // The default empty text is found in every message, so such a case only requires that the
    // error is raised.
    const char *says = ""; // part of the reason, where it matters
};

class BadDocumentTest : public DocumentStoreTest,
                        public ::testing::WithParamInterface<BadDocumentCase>
{
};

// Nothing is written for a document that cannot be named.
TEST_P(BadDocumentTest, RaisesAndWritesNothing)
{
    try {
        storeDocument(session, folder, GetParam().text);
        // Reached only if storeDocument returned without raising.
        ADD_FAILURE() << "stored";
    } catch (const Exception &error) {
        EXPECT_NE(error.message().find(GetParam().says), std::string::npos) << error.message();
    }
    // Nothing may be left in the folder, not even a temporary file.
    EXPECT_EQ(filesIn(folder), "");
}

INSTANTIATE_TEST_SUITE_P(
    Documents, BadDocumentTest,
    ::testing::Values(BadDocumentCase{"Empty", ""},
                      BadDocumentCase{"NotXml", "Service unavailable"},
                      BadDocumentCase{"NoUserId",
                                      "<StrikoraData><FileName>club.xml</FileName>"
                                      "</StrikoraData>",
                                      "\"club.xml\" names no user: its UserID is missing"},
                      BadDocumentCase{"UserIdNotANumber", document("club.xml", "12a", "d")},
                      BadDocumentCase{"UserIdOutOfRange",
                                      document("club.xml", "99999999999", "d")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DocumentStoreTest, WritesEveryLineEndingInCrLf)
{
    const kstring text = "<StrikoraData><FileName>club.xml</FileName><UserID>5</UserID>\r\n"
                         "<FetchedDate>d</FetchedDate>\rmac\nunix\n\n</StrikoraData>";
    storeDocument(session, folder, text);
    EXPECT_EQ(filesIn(folder), "club_5_d.xml");
    // A lone CR, a lone LF and an existing CRLF all become one CRLF, and a CRLF is added after the
    // last line.
    EXPECT_EQ(contentOf("club_5_d.xml"),
              "<StrikoraData><FileName>club.xml</FileName><UserID>5</UserID>\r\n"
              "<FetchedDate>d</FetchedDate>\r\nmac\r\nunix\r\n\r\n</StrikoraData>\r\n");
}

TEST_F(DocumentStoreTest, AHostileDateStaysInsideTheFolder)
{
    storeDocument(session, folder, document("club.xml", "1", "../../escaped"));
    // "../../escaped" gives a file name with underscores, so the file lands in XML and the parent
    // holds only that folder.
    EXPECT_EQ(filesIn(folder), "club_1_.._.._escaped.xml");
    EXPECT_EQ(filesIn(parent.path()), "XML");
}

#ifdef __unix__
// A link at the document's name, dangling or to a file outside the folder, is replaced.
TEST_F(DocumentStoreTest, ALinkAtTheTargetNameIsReplacedNotFollowed)
{
    const QString outside = QDir(parent.path()).filePath("outside.txt");
    // Run once with a link to an existing file and once with a dangling link.
    for (const bool targetExists : {true, false}) {
        QFile::remove(outside);
        if (targetExists) {
            QFile file(outside);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("keep me");
        }
        const QString name = QDir(folder).filePath("club_1_d.xml");
        QFile::remove(name);
        ASSERT_TRUE(QFile::link(outside, name));

        storeDocument(session, folder, document("club.xml", "1", "d", "<new/>"));

        EXPECT_FALSE(QFileInfo(name).isSymbolicLink());
        EXPECT_TRUE(contentOf("club_1_d.xml").contains("<new/>"));
        // A dangling link's target is never created, and an existing target keeps its content.
        EXPECT_EQ(QFile::exists(outside), targetExists);
        if (targetExists) {
            QFile file(outside);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), "keep me");
        }
    }
}
#endif

TEST_F(DocumentStoreTest, AMissingFolderIsAnError)
{
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // storeDocument does not create the folder; a missing folder raises.
    EXPECT_THROW(storeDocument(session, folder, document("club.xml", "1", "d")), Exception);
}

#ifdef __unix__
// A limit on the file size makes the second write fail part-way; the earlier file of the same
// name must come through whole and no temporary file may be left behind.
TEST_F(DocumentStoreTest, AFailedWriteKeepsTheEarlierFile)
{
    const kstring first = document("club.xml", "1", "d", "<old/>");
    storeDocument(session, folder, first);
    const QByteArray earlier = contentOf("club_1_d.xml");

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, going over the size limit makes the write fail instead of ending the
    // process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 4096 bytes is less than the 20000-byte filler of the second document, so that write fails
    // part-way.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool raised = false;
    try {
        storeDocument(session, folder, document("club.xml", "1", "d", std::string(20000, 'x')));
    } catch (const Exception &) {
        raised = true;
    }
    // The limit and the signal handler are restored before any check, so later tests run without
    // them.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(raised);
    EXPECT_EQ(contentOf("club_1_d.xml"), earlier);
    // Only the earlier file remains; the failed write left no temporary file.
    EXPECT_EQ(filesIn(folder), "club_1_d.xml");
}
#endif

// At start-up the newest stored squad is shown; when a newer file cannot be read, the status
// bar says which one and which date is shown instead.
TEST_F(DocumentStoreTest, ANewerDocumentThatCannotBeReadIsNamed)
{
    // A one-player squad of team 9 fetched at `date`, with `field` added to the player; it has no
    // UserID.
    const auto squad = [](const std::string &date, const std::string &field) {
        return "<StrikoraData><FileName>players.xml</FileName><FetchedDate>" + date +
               "</FetchedDate><Team><TeamID>9</TeamID><PlayerList><Player><PlayerID>1</PlayerID>" +
               field + "</Player></PlayerList></Team></StrikoraData>";
    };
    const std::string older = "players_9_2005-03-01 12-34-56.xml";
    // Both files are team 9's squad; the second carries the later time, five minutes after the
    // first.
    const std::string newer = "players_9_2005-03-01 12-39-56.xml";
    const std::string broken = "<StrikoraData><Team>";
    // Case by case: a broken newer file names itself and the older date shown. With the older file
    // broken the newer is shown, and both broken show nothing. An oversized newer file is refused
    // at the 4 MiB limit, and an unreadable Age is shown as unknown with a count of one value.
    // Empty warningStart and warningEnd accept any warning text.
    const struct
    {
        std::string olderContent, newerContent;
        bool shown;
        std::string warningStart, warningEnd;
    } cases[] = {
        {squad("2005-03-01 12:34:56", ""), broken, true, "Could not read " + newer + " (Not a",
         "); showing the squad of 2005-03-01 12:34:56 instead"},
        {broken, squad("2005-03-01 12:39:56", ""), true, "", ""},
        {broken, broken, false, "Could not read " + newer, "); no squad is shown"},
        {squad("2005-03-01 12:34:56", ""), std::string(4 * 1024 * 1024 + 1, ' '), true,
         "Could not read " + newer + " (",
         "4 MiB)); showing the squad of 2005-03-01 12:34:56 instead"},
        {"", squad("2005-03-01 12:39:56", "<Age>x</Age>"), true,
         "1 value in " + newer + " could not be read; shown as unknown", ""},
    };
    for (const auto &c : cases) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        for (const auto &[name, content] :
             {std::pair(older, c.olderContent), {newer, c.newerContent}}) {
            QFile file(QDir(folder).filePath(QString::fromStdString(name)));
            // Empty content means the file is not created at all, as for the older file in the
            // last case.
            if (!content.empty() && file.open(QIODevice::WriteOnly))
                file.write(content.data(), qint64(content.size()));
        }
        // Preset so that a warning never written fails the cases that expect a particular start.
        kstring warning = "unset";
        EXPECT_EQ(takeInNewestPlayersDocument(session, teams, folder, &warning) != nullptr,
                  c.shown);
        // rfind at position 0 equal to 0 means the warning starts with warningStart.
        EXPECT_EQ(warning.rfind(c.warningStart, 0), 0u) << warning;
        EXPECT_TRUE(std::string(warning).ends_with(c.warningEnd)) << warning;
    }
}

} // namespace
