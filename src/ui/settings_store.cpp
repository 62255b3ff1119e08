#include "ui/settings_store.h"

#include "qt_text/qt_text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString key(const std::string &text)
{
    return toQString(text);
}

// Whether the file, when there is one, can be opened for reading at all.
bool unreadable(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    if (!info.isFile())
        return true;
    QFile file(path);
    return !file.open(QIODevice::ReadOnly);
}

} // namespace

IniSettingsStore::IniSettingsStore(const QString &path, const std::set<std::string> &groups,
                                   const QDateTime &olderThan)
    : path_(path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (olderThan.isValid())
        removeLeftovers(olderThan);
    if (unreadable(path))
        setAside("could not be read");
    // A file far larger than ours would cost seconds and hundreds of megabytes at every save.
    else if (QFileInfo(path).size() > largestFile)
        setAside("is larger than 1 MiB");
    settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    if (settings->status() != QSettings::NoError)
        startAnew("could not be parsed");
    // Junk that happens to parse would otherwise be kept and written back at every save.
    else if (!frozen && !groups.empty() && QFileInfo(path).size() > 0 && holdsNoneOf(groups))
        startAnew("holds no settings of StrikoraKey");
    readAll();
}

// The file as parsed is set aside; a fresh one takes its place.
void IniSettingsStore::startAnew(const QString &why)
{
    settings.reset();
    setAside(why);
    settings = std::make_unique<QSettings>(path_, QSettings::IniFormat);
}

bool IniSettingsStore::holdsNoneOf(const std::set<std::string> &groups) const
{
    for (const QString &name : settings->allKeys())
        if (groups.contains(toKstring(name.section('/', 0, 0))))
            return false;
    return true;
}

// A save is written to a temporary beside the file and renamed over it; a kill in between
// leaves the temporary ("StrikoraKey.ini.AbC123") and perhaps the lock.
void IniSettingsStore::removeLeftovers(const QDateTime &olderThan) const
{
    const QFileInfo file(path_);
    const QString stem = file.fileName() + ".";
    for (const QFileInfo &entry :
         file.dir().entryInfoList({stem + "*"}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QString rest = entry.fileName().mid(stem.size());
        const bool temporary = rest.size() == 6 && !rest.contains('.') && !rest.contains('-');
        if ((temporary || rest == "lock") && entry.lastModified() < olderThan)
            QFile::remove(entry.filePath());
    }
}

void IniSettingsStore::readAll()
{
    for (const QString &name : settings->allKeys()) {
        const QVariant value = settings->value(name);
        // A list or a number written by hand is no text of ours.
        if (value.typeId() == QMetaType::QString)
            texts[toKstring(name)] = toKstring(value.toString());
    }
}

QString IniSettingsStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           "/StrikoraKey/StrikoraKey.ini";
}

// Kept for the user to look at, never overwritten: a second bad file on the same day gets a
// number.
void IniSettingsStore::setAside(const QString &why)
{
    const QString stem = path_ + ".bad-" + QDate::currentDate().toString(Qt::ISODate);
    QString aside = stem;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = stem + "-" + QString::number(n);
    const QString where = QDir::toNativeSeparators(path_);
    if (QFile::rename(path_, aside)) {
        problemBrief_ = "Settings file set aside; defaults used";
        problem_ =
            QString("The settings file %1 %2; it was renamed to %3 and the defaults are used.")
                .arg(where, why, QDir::toNativeSeparators(aside));
    } else {
        frozen = true;
        problemBrief_ = "Settings file unusable; nothing is saved";
        problem_ =
            QString("The settings file %1 %2 and could not be renamed; the defaults are used "
                    "and nothing is saved.")
                .arg(where, why);
    }
}

std::optional<std::string> IniSettingsStore::text(const std::string &name) const
{
    const auto found = texts.find(name);
    if (found == texts.end())
        return std::nullopt;
    return found->second;
}

void IniSettingsStore::setText(const std::string &name, const std::string &value)
{
    if (frozen)
        return;
    // Unchanged entries are not written again: a save touches only what changed.
    const auto [kept, added] = texts.try_emplace(name, value);
    if (!added && kept->second == value)
        return;
    kept->second = value;
    settings->setValue(key(name), toQString(value));
}

void IniSettingsStore::remove(const std::string &name)
{
    const std::string below = name + "/";
    std::erase_if(texts, [&](const auto &entry) {
        return entry.first == name || entry.first.starts_with(below);
    });
    settings->remove(key(name));
}

std::vector<std::string> IniSettingsStore::children(const std::string &group) const
{
    const std::string below = group + "/";
    std::vector<std::string> result;
    for (auto it = texts.lower_bound(below); it != texts.end() && it->first.starts_with(below);
         ++it) {
        const std::string rest = it->first.substr(below.size());
        const std::string child = rest.substr(0, rest.find('/'));
        if (result.empty() || result.back() != child)
            result.push_back(child);
    }
    return result;
}

void IniSettingsStore::flush()
{
    if (frozen)
        return;
    settings->sync();
    if (settings->status() == QSettings::NoError) {
        saveFailedSaid = false;
        return;
    }
    if (saveFailedSaid || !saveFailed)
        return;
    saveFailedSaid = true;
    const QString why = whySaveFailed();
    saveFailed("Settings not saved: " + why, QString("The settings could not be saved to %1: %2.")
                                                 .arg(QDir::toNativeSeparators(path_), why));
}

QString IniSettingsStore::whySaveFailed() const
{
    const QFileInfo file(path_);
    if (!QFileInfo(file.absolutePath()).isDir())
        return "its folder is missing";
    if (file.exists() && !file.isWritable())
        return "the file is read-only";
    if (!QFileInfo(file.absolutePath()).isWritable())
        return "its folder is read-only";
    return "the disk may be full";
}
