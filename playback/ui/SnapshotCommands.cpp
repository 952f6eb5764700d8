#include "playback/ui/SnapshotCommands.h"

#include "common/ChosenFolders.h"
#include "common/NativePath.h"
#include "playback/ImageFile.h"
#include "playback/PlaybackEngine.h"
#include "playback/SnapshotName.h"
#include "playback/ui/PlaybackCommands.h"
#include "playback/ui/VideoWindow.h"
#include "resources/LocalizedStrings.h"
#include "resources/StringIds.h"
#include "skin/MessageBox.h"
#include "skin/ReplaceQuestion.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QImage>

SnapshotCommands::SnapshotCommands(PlaybackEngine& player, VideoWindow& video,
                                   const PlaybackCommands& playback,
                                   std::function<bool()> libraryOpen, QWidget* window)
    : QObject(window), m_player(player), m_video(video), m_playback(playback),
      m_libraryOpen(std::move(libraryOpen)), m_window(window) {}

void SnapshotCommands::Capture() {
    const GraphState state = m_player.State();
    if (!m_libraryOpen() || (state != GraphState::Running && state != GraphState::Paused))
        return;
    const bool wasRunning = state == GraphState::Running;
    QImage frame;
    if (!m_player.GrabFrame(frame))
        return;
    m_player.Pause();
    // The open recording's own name: it may not be listed under the filters now chosen.
    const QString recording = DisplayName(QFileInfo(m_playback.OpenPath()).fileName());
    // Numbered on from the snapshots already in the folder the dialog opens in.
    const QString folder = ChosenFolders::StartFolder(ChosenFolders::Dialog::Snapshot);
    const QString chosen = AskPath(folder, SuggestSnapshotName(folder, recording));
    if (!chosen.isEmpty())
        Save(frame, chosen);
    if (wasRunning)
        m_player.Play();
}

QString SnapshotCommands::AskPath(const QString& folder, const QString& suggestion) const {
    QFileDialog dialog(m_window);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("jpeg file (*.jpg)"));
    dialog.setDirectory(folder);
    dialog.selectFile(suggestion);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void SnapshotCommands::Save(const QImage& frame, const QString& chosenPath) {
    const QString target = SnapshotTarget(chosenPath);
    // The dialog asked about the name typed; a file under the name written gets its own question.
    if (target != chosenPath && QFileInfo::exists(target) &&
        AskReplace(m_window, QFileInfo(target).fileName(), false) != ClashAnswer::Replace)
        return;
    ChosenFolders::Remember(ChosenFolders::Dialog::Snapshot, SnapshotFolderOf(target));
    // Whole or not at all: a full disk leaves no half picture and keeps the one replaced.
    const Result<void> written = WriteImageFile(target, frame, "JPEG");
    if (written)
        return;
    MessageBox::Tell(m_window, LoadLangString(StringId::SnapshotNotSaved) + u'\n' + target + u'\n' +
                                   written.Reason());
}

void SnapshotCommands::Rotate() {
    if (!m_libraryOpen())
        return;
    if (!m_player.Graph())
        return;
    if (m_player.HasMedia()) {
        m_turned = !m_turned;
        m_player.SetTurned(m_turned);
        m_video.Repaint();
    }
    m_video.Repaint();
}
