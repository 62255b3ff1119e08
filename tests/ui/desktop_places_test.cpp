#include "ui/code_keyring.h"
#include "ui/goal_sounds.h"
#include "ui/settings_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Each sound is a PCM WAV file, the one form both sound APIs play from memory, and playing it
// with or without an audio device returns at once.
TEST(DesktopPlaces, EveryGoalSoundIsAPlayablePcmWave)
{
    GoalSounds sounds;
    for (const GoalSound sound :
         {GoalSound::home, GoalSound::away, GoalSound::us, GoalSound::them}) {
        QFile file(QString::fromLatin1(GoalSounds::resource(sound)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << GoalSounds::resource(sound);
        const QByteArray wave = file.readAll();
        EXPECT_EQ(wave.left(4), "RIFF") << GoalSounds::resource(sound);
        EXPECT_EQ(wave.mid(8, 8), QByteArray("WAVEfmt ")) << GoalSounds::resource(sound);
        EXPECT_EQ(wave.mid(20, 2), QByteArray("\x01\x00", 2)) << GoalSounds::resource(sound);
        sounds.play(sound);
    }
}

// The settings live in the user's own configuration folder (%LOCALAPPDATA% on Windows), and a
// store below a folder named with letters outside ASCII keeps such texts.
TEST(DesktopPlaces, SettingsLiveInTheUsersConfigurationFolder)
{
#ifdef Q_OS_WIN
    const QString base = QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"));
#else
    const QString base = qEnvironmentVariable("XDG_CONFIG_HOME", QDir::homePath() + "/.config");
#endif
    ASSERT_FALSE(base.isEmpty());
    EXPECT_EQ(IniSettingsStore::defaultPath(), base + "/StrikoraKey/StrikoraKey.ini");

    QTemporaryDir parent;
    const QString path = parent.filePath("Åsa Öberg/StrikoraKey/StrikoraKey.ini");
    {
        IniSettingsStore store(path);
        store.setText("grids/frameLive1", "Ärende ø");
        store.flush();
    }
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(IniSettingsStore(path).text("grids/frameLive1"), "Ärende ø");
}

#ifdef Q_OS_WIN
// Windows always has its Credential Manager: a remembered code goes there and comes back.
TEST(DesktopPlaces, TheSecurityCodeIsKeptInTheCredentialManager)
{
    SystemKeyring keyring;
    ASSERT_EQ(keyring.unavailableReason(), QString());
    const QString user = "Åsa Öberg (test)";
    ASSERT_TRUE(keyring.write(user, "kod-ÅÖ-42"));
    EXPECT_EQ(keyring.read(user), QString("kod-ÅÖ-42"));
    keyring.remove(user);
    EXPECT_EQ(keyring.read(user), std::nullopt);
}
#endif
