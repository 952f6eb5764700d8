/*
 * Lets the open go ahead unless the filter check reports no H.264 decoder; then it offers the
 * download page and returns false.
 */
#include "app/DecoderCheck.h"

#include "app/DecoderAlertDialog.h"
#include "playback/PlaybackEngine.h"

#include <QDesktopServices>
#include <QUrl>

bool CheckDecoder(PlaybackEngine& player, const PlaybackPieces& pieces, QWidget* dialogParent) {
    if (player.CheckFilters(pieces) != FilterCheck::NoH264Decoder)
        return true;
    DecoderAlertDialog dialog(dialogParent);
    if (dialog.exec() == QDialog::Accepted)
        QDesktopServices::openUrl(QUrl(QString::fromLatin1(DecoderAlertDialog::DownloadAddress)));
    return false;
}
