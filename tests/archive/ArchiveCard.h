#pragma once

#include "common/Sha256.h"
#include "tests/support/RunCli.h"
#include "tests/telemetry/InjectedDrive.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <random>

// Cards written as the camera writes them, with drives the tests know, and the archive's command
// line run over them.
namespace ArchiveCard {

// The recording of minute `minute` (0 to 29) of a drive that starts at 2013-05-21 15:30: one a
// minute make one trip.
inline QString Name(int minute, const char* kind = "NOR") {
    return QStringLiteral("20130521_15") + QString::number(30 + minute) + QStringLiteral("00_") +
           QLatin1String(kind) + QStringLiteral(".AVI");
}

// Writes a recording with its telemetry into the card's Recordings folder, its video padded with
// random bytes (seeded by its name) to `bytes`.
inline bool WriteRecording(const QString& card, const QString& name,
                           const QList<InjectedDrive::Injected>& events = {}, qint64 bytes = 4096) {
    const QString folder = card + "/Recordings";
    if (!QDir().mkpath(folder) || !InjectedDrive::WriteRecording(folder, name, 60, events))
        return false;
    QFile video(folder + u'/' + name);
    if (!video.open(QIODevice::Append))
        return false;
    std::mt19937 random(qHash(name));
    QByteArray padding(qsizetype(std::max<qint64>(0, bytes - video.size())), Qt::Uninitialized);
    for (char& byte : padding)
        byte = char(random());
    return video.write(padding) == padding.size();
}

inline QStringList Run(const QStringList& args, CliResult* result = nullptr) {
    const CliResult run = RunCli(args);
    if (result)
        *result = run;
    return run.Lines();
}

inline QJsonArray Json(const QStringList& args) {
    const CliResult result = RunCli(args);
    EXPECT_EQ(result.exitCode, 0) << args.join(' ').toStdString() << ": "
                                  << result.error.toStdString();
    return QJsonDocument::fromJson(result.out).array();
}

// Every file under the folder (writers' temporaries included) by path relative to it.
inline QStringList FilesUnder(const QString& folder) {
    QStringList files;
    QDirIterator walk(folder, QDir::Files | QDir::System | QDir::Hidden,
                      QDirIterator::Subdirectories);
    while (walk.hasNext())
        files.append(QDir(folder).relativeFilePath(walk.next()));
    files.sort();
    return files;
}

} // namespace ArchiveCard
