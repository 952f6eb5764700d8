#pragma once

#include "common/BackgroundJob.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <optional>

class CardLibrary;
class PlaybackCommands;
class SkinSlider;
class TripEventCommands;
class QWidget;

// An incident in the window: the span's start and end marked on the camera's clock while
// watching (i, o or their buttons; the span may cross recordings and is drawn on the position
// sliders), the evidence pack of that span written with a progress window, and a pack checked
// against its hashes.
class IncidentCommands : public QObject {
    Q_OBJECT
public:
    // Without marks, a pack takes this much before and after the playing recording's event.
    static constexpr qint64 EventMarginMs = 10'000;

    IncidentCommands(QWidget* window, const CardLibrary& library, PlaybackCommands& playback,
                     const TripEventCommands& events, QList<SkinSlider*> positionSliders);

    // The playing picture's camera time becomes the span's start or end.
    void MarkStart();
    void MarkEnd();
    // The marks, in camera time (a recording's name tells its start).
    std::optional<QDateTime> SpanStart() const { return m_start; }
    std::optional<QDateTime> SpanEnd() const { return m_end; }
    // The span a pack would take now: the marks, else around the event of the playing recording
    // nearest to the position; nothing when neither is there.
    std::optional<std::pair<QDateTime, QDateTime>> PackSpan() const;

    // The pack button: export or check, from a menu.
    void OnPackButton();
    // Writes the pack of PackSpan() into `packFolder` (which must not exist yet) in the
    // background, with a progress window and Cancel, says how it went and then tells
    // packExported.
    void ExportPackTo(const QString& packFolder);
    // Says whether the pack at `folder` is intact, naming what is not.
    void CheckPackAt(const QString& folder);
    // The recording shown changed: the sliders show the span's part in it.
    void ShowSpan();

signals:
    // An export has ended; `written` when the pack is there.
    void packExported(bool written);

private:
    static constexpr int ProgressSteps = 1000;

    void OnPackExported(const Result<void>& exported);

    std::optional<QDateTime> PlayingStart() const;

    QWidget* m_window;
    const CardLibrary& m_library;
    PlaybackCommands& m_playback;
    const TripEventCommands& m_events;
    QList<SkinSlider*> m_sliders;
    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;
    BackgroundJob m_export;
    QPointer<QProgressDialog> m_progress;
    QString m_exportFolder;
};
