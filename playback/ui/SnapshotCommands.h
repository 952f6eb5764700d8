#pragma once

#include <QObject>
#include <QString>
#include <functional>

class PlaybackEngine;
class PlaybackCommands;
class QImage;
class QWidget;
class VideoWindow;

// The capture and rotate buttons: the picture now shown saved as a JPEG under a name the user
// chooses, and the picture turned by the engine (so that snapshots are turned with it).
class SnapshotCommands : public QObject {
    Q_OBJECT
public:
    // `libraryOpen` tells whether a card or folder is open: without one nothing is captured or
    // turned.
    SnapshotCommands(PlaybackEngine& player, VideoWindow& video, const PlaybackCommands& playback,
                     std::function<bool()> libraryOpen, QWidget* window);

    void Capture();
    void Rotate();
    // A newly opened recording comes with a fresh decoder and is shown normal.
    void OnRecordingOpened() { m_turned = false; }

private:
    // The path chosen in the save dialog opened in `folder`, empty when cancelled.
    QString AskPath(const QString& folder, const QString& suggestion) const;
    void Save(const QImage& frame, const QString& chosenPath);

    PlaybackEngine& m_player;
    VideoWindow& m_video;
    const PlaybackCommands& m_playback;
    std::function<bool()> m_libraryOpen;
    QWidget* m_window;
    bool m_turned = false;
};
