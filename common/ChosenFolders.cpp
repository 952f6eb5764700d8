/*
 * Keeps, for each kind of dialog, the folder last chosen under a settings key in Group, and gives
 * it back as the start folder while it still exists, else the videos folder, else home.
 */
#include "common/ChosenFolders.h"

#include "common/ProgramSettings.h"

#include <QDir>
#include <QStandardPaths>

namespace ChosenFolders {
namespace {

QString Key(Dialog dialog) {
    // Indexed by the Dialog value, so the names must stay in the enum's order: IncidentPack, index
    // 1, gives the key "folders/incident-pack".
    static constexpr const char* Names[] = {"save", "incident-pack", "pack-check", "list-folder",
                                            "snapshot"};
    return QStringLiteral("%1/%2").arg(QLatin1String(Group), QLatin1String(Names[int(dialog)]));
}

} // namespace

QString StartFolder(Dialog dialog) {
    // A folder since removed (a card pulled, a temporary folder gone) is no place to start.
    const QString chosen = ProgramSettings().value(Key(dialog)).toString();
    if (!chosen.isEmpty() && QDir(chosen).exists())
        return chosen;
    const QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    return !videos.isEmpty() && QDir(videos).exists() ? videos : QDir::homePath();
}

void Remember(Dialog dialog, const QString& folder) {
    if (!folder.isEmpty())
        ProgramSettings().setValue(Key(dialog), folder);
}

} // namespace ChosenFolders
