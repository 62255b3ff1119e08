#include "service/team_download.h"

#include "Engine/errors.h"
#include "players/players_document.h"
#include "qt_text/qt_text.h"
#include "service/document_name.h"
#include "service/service_paths.h"
#include "service/session.h"
#include "service/session_ui.h"
#include "service/team_store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

XMLUtils xmlUtils;

namespace {

// Beside the documents while a download puts them in place.
constexpr const char *downloadJournalName = ".strikora-download.journal";
// A hidden name keeps at most this much of its document's name.
constexpr int besideStemBytes = 100;

// The file name inside the XML folder.
kstring documentName(Troot &session, const kstring &text)
{
    session.loadXml(text);
    return documentFileNameOf(session.xml.document_element());
}

// A document must be what its request asked for: a league document calling itself the players
// document would take the squad's place.
void checkKind(Troot &session, const kstring &path)
{
    const pugi::xml_node document = session.xml.document_element();
    const kstring asked = path.substr(0, path.find('.'));
    if (documentKindOf(document) != asked) {
        const kstring fileName = document.child("FileName").text().get();
        throw Exception("The service answered the request for the " + asked +
                        " document with a document that calls itself \"" + fileName.substr(0, 60) +
                        "\"; nothing was stored.");
    }
}

// Every line, however it ended, ends in CR LF.
QByteArray withCrLfLines(const kstring &text)
{
    QByteArray out;
    out.reserve(qsizetype(text.size() + text.size() / 32 + 2));
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        out.append(text.data() + start, qsizetype(i - start)).append("\r\n");
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        out.append(text.data() + start, qsizetype(text.size() - start)).append("\r\n");
    return out;
}

[[noreturn]] void cannotWrite(const QString &path, const QString &why)
{
    throw Exception("Cannot write " + toKstring(QDir::toNativeSeparators(path)) + ": " +
                    toKstring(why) + ".");
}

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

// Acts on a symbolic link itself, never on where it points, and replaces an existing file.
QString renameEntry(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(fsPath(from), fsPath(to), error);
    return error ? QString::fromStdString(error.message()) : QString();
}

// Every byte or the reason why not. Unbuffered, so a full disk shows at the write that meets
// it and not at a flush that nobody checks.
QString writeAll(QFile &file, const QByteArray &bytes)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 step = file.write(bytes.constData() + written, bytes.size() - written);
        if (step <= 0)
            return file.errorString();
        written += step;
    }
#ifdef Q_OS_UNIX
    // Some filesystems report a full disk only when the data reaches it.
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != ENOTSUP)
        return QString::fromLocal8Bit(std::strerror(errno));
#endif
    return {};
}

bool existsAsEntry(const QString &path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(fsPath(path), error));
}

// A file or a symbolic link itself, dangling or not.
void removeEntry(const QString &path)
{
    std::error_code error;
    std::filesystem::remove(fsPath(path), error);
}

// One document of a download on its way to its name. Nothing under a document's name is
// touched until every document of the download has been written in full.
struct PendingDocument
{
    QString path;
    QString partial;  // the new content, written completely before any commit
    QString previous; // the earlier file of the same name, kept until the download is whole
    bool setAside = false;
    bool committed = false;
};

// A hidden name beside the document that the start-up reading never takes for one; numbered,
// so two documents of one download never share one, and short whatever the document's name.
QString besideName(const QString &path, std::size_t index, const char *suffix)
{
    const QString name = QFileInfo(path).fileName();
    QString stem;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < name.size();) {
        const qsizetype units = name[i].isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const qsizetype more = name.mid(i, units).toUtf8().size();
        if (bytes + more > besideStemBytes)
            break;
        stem += name.mid(i, units);
        bytes += more;
        i += units;
    }
    return QFileInfo(path).dir().filePath("." + stem + "." + QString::number(index) + suffix);
}

void writeFile(const QString &path, const QString &named, const QByteArray &content)
{
    // A leftover of an interrupted download goes; a fresh file is never a link to elsewhere.
    removeEntry(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        cannotWrite(named, file.errorString());
    const QString failed = documentFileOperations().write(file, content);
    file.close();
    if (failed.isEmpty() && file.error() == QFileDevice::NoError)
        return;
    removeEntry(path);
    cannotWrite(named, failed.isEmpty() ? file.errorString() : failed);
}

void writePartial(const PendingDocument &document, const QByteArray &content)
{
    if (QFileInfo(document.path).isDir() && !QFileInfo(document.path).isSymLink())
        cannotWrite(document.path, "a folder has that name");
    writeFile(document.partial, document.path, content);
}

QString journalPath(const QString &folder)
{
    return QDir(folder).filePath(downloadJournalName);
}

// Written in full under another name and then renamed: a journal is whole or absent. From the
// moment it exists, every new document is complete, so a start-up after a kill can finish the
// download.
void writeJournal(const QString &folder, const std::vector<PendingDocument> &documents)
{
    QByteArray lines;
    for (const PendingDocument &document : documents)
        lines += QFileInfo(document.path).fileName().toUtf8() + '\t' +
                 QFileInfo(document.partial).fileName().toUtf8() + '\t' +
                 QFileInfo(document.previous).fileName().toUtf8() + '\n';
    const QString path = journalPath(folder);
    writeFile(path + ".new", path, lines);
    if (const QString failed = documentFileOperations().rename(path + ".new", path);
        !failed.isEmpty()) {
        removeEntry(path + ".new");
        cannotWrite(path, failed);
    }
}

// Puts the new file in place; the earlier one of that name is only set aside.
QString commit(PendingDocument &document)
{
    if (existsAsEntry(document.path)) {
        removeEntry(document.previous);
        if (const QString failed =
                documentFileOperations().rename(document.path, document.previous);
            !failed.isEmpty())
            return "the earlier file cannot be set aside (" + failed + ")";
        document.setAside = true;
    }
    if (const QString failed = documentFileOperations().rename(document.partial, document.path);
        !failed.isEmpty())
        return failed;
    document.committed = true;
    return {};
}

// Takes the download back: the folder holds what it held before.
void rollBack(const QString &folder, std::vector<PendingDocument> &documents)
{
    for (auto it = documents.rbegin(); it != documents.rend(); ++it) {
        if (it->committed)
            removeEntry(it->path);
        if (it->setAside)
            renameEntry(it->previous, it->path);
        removeEntry(it->partial);
    }
    removeEntry(journalPath(folder));
}

} // namespace

void storeDownload(const QString &folder, const std::vector<std::pair<kstring, kstring>> &named)
{
    std::vector<PendingDocument> documents;
    for (const auto &[name, text] : named) {
        const QString path = QDir(folder).filePath(toQString(name));
        const std::size_t index = documents.size();
        documents.push_back(
            {path, besideName(path, index, ".part"), besideName(path, index, ".previous")});
    }
    try {
        for (std::size_t i = 0; i < documents.size(); ++i)
            writePartial(documents[i], withCrLfLines(named[i].second));
        writeJournal(folder, documents);
        for (PendingDocument &document : documents)
            if (const QString failed = commit(document); !failed.isEmpty())
                cannotWrite(document.path, failed);
    } catch (...) {
        rollBack(folder, documents);
        throw;
    }
    removeEntry(journalPath(folder));
    for (const PendingDocument &document : documents)
        if (document.setAside)
            removeEntry(document.previous);
}

namespace {

// A download's journal: for each document its name, its new content and its earlier file.
std::vector<PendingDocument> readJournal(const QString &folder)
{
    std::vector<PendingDocument> documents;
    QFile file(journalPath(folder));
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024)
        return documents;
    const QDir dir(folder);
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> names = line.split('\t');
        // Only plain names inside the folder: the journal is no way out of it.
        const auto plain = [](const QByteArray &name) {
            return !name.isEmpty() && !name.contains('/') && !name.contains('\\') && name != "." &&
                   name != "..";
        };
        if (names.size() == 3 && std::all_of(names.begin(), names.end(), plain))
            documents.push_back({dir.filePath(QString::fromUtf8(names[0])),
                                 dir.filePath(QString::fromUtf8(names[1])),
                                 dir.filePath(QString::fromUtf8(names[2]))});
    }
    return documents;
}

// Finishes a download that a kill interrupted after its journal was written: each new document
// takes its name, and the earlier files of those names go, as the download would have done.
bool finishFromJournal(const QString &folder)
{
    if (!existsAsEntry(journalPath(folder)))
        return false;
    for (PendingDocument &document : readJournal(folder)) {
        if (!existsAsEntry(document.partial))
            continue; // in place already
        if (existsAsEntry(document.path) && !existsAsEntry(document.previous))
            renameEntry(document.path, document.previous);
        renameEntry(document.partial, document.path);
    }
    removeEntry(journalPath(folder));
    return true;
}

// A hidden ".<name>.<n>.part" or ".previous" of an interrupted download: the name it was for
// (empty when it was cut short), and whether it is the earlier file.
struct Leftover
{
    QString forName;
    bool previous = false;
};

std::optional<Leftover> leftoverOf(const QString &fileName)
{
    static const QRegularExpression shape(R"(^\.(.+)\.\d+\.(part|previous)$)");
    const QRegularExpressionMatch match = shape.match(fileName);
    if (!match.hasMatch())
        return std::nullopt;
    return Leftover{match.captured(1), match.captured(2) == "previous"};
}

} // namespace

bool recoverDocumentFolder(const QString &folder, const QDateTime &olderThan)
{
    bool finished = false;
    if (QFileInfo(journalPath(folder)).lastModified() < olderThan)
        finished = finishFromJournal(folder);
    const QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList({".*"}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        if (entry.lastModified() >= olderThan)
            continue; // another running download's
        if (entry.fileName() == QString(downloadJournalName) + ".new") {
            removeEntry(entry.filePath());
            continue;
        }
        const std::optional<Leftover> leftover = leftoverOf(entry.fileName());
        if (!leftover)
            continue;
        // An earlier document whose own name is empty was lost by an older version's kill.
        const QString own = dir.filePath(leftover->forName);
        if (leftover->previous && !existsAsEntry(own) &&
            leftover->forName.toUtf8().size() < besideStemBytes - 3)
            renameEntry(entry.filePath(), own);
        else
            removeEntry(entry.filePath());
    }
    return finished;
}

DocumentFileOperations &documentFileOperations()
{
    static DocumentFileOperations operations{writeAll, renameEntry};
    return operations;
}

// Tried, not read from the folder's flags: on Windows a program folder under Program Files
// reports writable though a user may not create a file in it.
bool canWriteIn(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    QTemporaryFile probe(folder + "/.strikora-write-test-XXXXXX");
    return probe.open();
}

QString xmlFolder()
{
    const QString beside = QCoreApplication::applicationDirPath() + "/XML";
    if (canWriteIn(beside))
        return beside;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/XML";
}

kstring documentFileName(Troot &session, const kstring &text)
{
    return "XML/" + documentName(session, text);
}

void storeDocument(Troot &session, const QString &folder, const kstring &text)
{
    storeDownload(folder, {{documentName(session, text), text}});
}

bool downloadTeamData(Troot &session, SquadOwner &squad, const QString &folder, kstring *warning)
{
    bool stored = false;
    reportingErrors(
        [&] {
            // Name and file name of each document, and the players document read, before
            // anything is stored: a download that cannot be taken in whole stores nothing.
            std::vector<std::pair<kstring, kstring>> named;
            kstring playersName;
            PlayersDocument players;
            for (const kstring &path : servicePaths::teamDocuments()) {
                const kstring text = session.fetch(path);
                // A team without details answers with nothing; that document is left out.
                if (text.empty() && path == servicePaths::teamDetails())
                    continue;
                named.emplace_back(documentName(session, text), text);
                checkKind(session, path);
                if (path == servicePaths::players()) {
                    playersName = named.back().first;
                    // Read from the parse that named it: a download parses it once.
                    checkPlayersDocumentSize(text.size());
                    players = readPlayersDocument(session.xml);
                }
            }
            storeDownload(folder, named);
            const int unreadable = players.unreadableValues;
            takeInPlayersDocument(session, squad, std::move(players));
            if (warning)
                *warning = unreadableValuesNotice(unreadable, playersName);
            stored = true;
        },
        [&](const std::string &reason) {
            session.ui().downloadError(reason.empty() ? kstring("An unknown error occurred.")
                                                      : kstring(reason));
        });
    return stored;
}
