#pragma once

#include <QString>

// Where each kind of folder dialog opens: in the user's videos folder the first time, then in
// the folder last chosen in a dialog of that kind, kept in the program's settings for the next
// start. Never the working directory, which is wherever the program happened to be started.
namespace ChosenFolders {

enum class Dialog { Save, IncidentPack, PackCheck, ListFolder, Snapshot };

// The settings group the folders are kept under.
constexpr const char* Group = "folders";

QString StartFolder(Dialog dialog);
void Remember(Dialog dialog, const QString& folder);

} // namespace ChosenFolders
