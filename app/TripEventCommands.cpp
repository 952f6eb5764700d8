/*
 * Scans the library for trips and driving events and keeps the result in m_scan, with a name index
 * over it. A list refresh starts CardScanner on a new root or mode; the status label shows its
 * progress and then the event count. OnScanned marks event recordings in the list, marks the
 * playing recording's events on the graph, and emits scanned. StepEvent and OnTrackClicked turn a
 * chosen event or track time into a recording index and offset for PlayAt, which opens the row
 * when needed and seeks. Sensitivity is kept in program settings and changing it starts a new
 * scan.
 */
#include "app/TripEventCommands.h"

#include "app/ControlIds.h"
#include "app/MainWindowLayout.h"
#include "common/ProgramSettings.h"
#include "library/ui/CardScanner.h"
#include "library/ui/FileListView.h"
#include "playback/ui/PlaybackCommands.h"
#include "resources/LocalizedStrings.h"
#include "resources/StringIds.h"
#include "skin/SkinLabel.h"
#include "telemetry/RecordingTelemetry.h"
#include "telemetry/ui/GSensorGraphView.h"

#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>

namespace {

using Sensitivity = TripEventCommands::Sensitivity;

// The weakest event that "More" still finds: a gentle brake or turn of an attentive driver.
constexpr int GentleStrength = 20;
// Stored as text; SensitivityNames is in enum order, so index i is Sensitivity(i).
const QString SensitivityKey = QStringLiteral("events/sensitivity");
const QString SensitivityNames[] = {QStringLiteral("more"), QStringLiteral("usual"),
                                    QStringLiteral("fewer")};

// A missing or unknown stored value falls back to Usual.
Sensitivity StoredSensitivity() {
    const QString stored = ProgramSettings().value(SensitivityKey).toString();
    for (int i = 0; i < int(std::size(SensitivityNames)); ++i)
        if (stored == SensitivityNames[i])
            return Sensitivity(i);
    return Sensitivity::Usual;
}

// Usual keeps EventRules' defaults; More lowers the threshold to GentleStrength; Fewer uses the
// default impact strength.
EventRules RulesOf(Sensitivity sensitivity) {
    switch (sensitivity) {
    case Sensitivity::More:
        return EventRules::AtLeast(GentleStrength);
    case Sensitivity::Fewer:
        return EventRules::AtLeast(EventRules::DefaultImpactStrength);
    case Sensitivity::Usual:
        break;
    }
    return EventRules{};
}

// One event of the card where it happened in the camera's time.
struct EventAt {
    // The camera time playback starts from, that is, the event less its lead-in.
    QDateTime time;
    // Index into m_scan.recordings.
    int recording;
    // Offset within that recording to seek to.
    qint64 atMs;
};

} // namespace

TripEventCommands::TripEventCommands(QWidget* window, FileListView& list, GSensorGraphView& graph,
                                     PlaybackCommands& playback)
    : QObject(window), m_list(list), m_graph(graph), m_playback(playback),
      m_scanner(new CardScanner(this)),
      m_status(new SkinLabel(window, ControlId::EventStatus, QRect())),
      m_sensitivity(StoredSensitivity()) {
    m_status->SetFontHeight(11);
    m_status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_status->setToolTip(LoadLangString(StringId::EventSensitivityTip));
    m_status->setCursor(Qt::PointingHandCursor);
    // The filter makes the label act as a button that opens the sensitivity menu.
    m_status->installEventFilter(this);
    connect(m_scanner, &CardScanner::progress, this, [this](int done, int total) {
        m_status->setText(LoadLangString(StringId::ScanningForEvents).arg(done).arg(total));
    });
    connect(m_scanner, &CardScanner::scanned, this, &TripEventCommands::OnScanned);
}

void TripEventCommands::OnListRefreshed(const QString& libraryRoot, bool folderMode, bool changed) {
    // The same root and mode with nothing changed keeps the present scan.
    if (!changed && libraryRoot == m_scannedRoot && folderMode == m_scannedFolderMode)
        return;
    m_scannedRoot = libraryRoot;
    m_scannedFolderMode = folderMode;
    Rescan();
}

void TripEventCommands::Rescan() {
    // Everything from the old scan is dropped before the new one starts, so no stale marks or
    // counts show while it runs; -1 also empties the trip piece cache.
    m_scan = {};
    m_recordingByName.clear();
    m_piecesTrip = -1;
    m_pieces.clear();
    m_list.SetEventNames({});
    m_status->clear();
    m_scanner->Start(m_scannedRoot, m_scannedFolderMode, Rules());
}

EventRules TripEventCommands::Rules() const {
    return RulesOf(m_sensitivity);
}

void TripEventCommands::SetSensitivity(Sensitivity sensitivity) {
    if (sensitivity == m_sensitivity)
        return;
    m_sensitivity = sensitivity;
    ProgramSettings().setValue(SensitivityKey, SensitivityNames[int(sensitivity)]);
    // Before any list refresh there is no root to scan; the choice is only stored.
    if (!m_scannedRoot.isEmpty())
        Rescan();
}

bool TripEventCommands::eventFilter(QObject* watched, QEvent* event) {
    // On the press, as a menu button opens: the window behind would take the press for a drag.
    if (watched == m_status && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        ChooseSensitivity();
        // Consumed, so the window never sees the press.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TripEventCommands::ChooseSensitivity() {
    // The menu lives on the stack and exec blocks; a triggered choice calls SetSensitivity before
    // exec returns.
    QMenu menu(m_status);
    for (const auto& [sensitivity, text] : {std::pair{Sensitivity::More, StringId::MoreEvents},
                                            {Sensitivity::Usual, StringId::UsualEvents},
                                            {Sensitivity::Fewer, StringId::FewerEvents}}) {
        QAction* choice = menu.addAction(LoadLangString(text));
        choice->setCheckable(true);
        choice->setChecked(sensitivity == m_sensitivity);
        connect(choice, &QAction::triggered, this,
                [this, sensitivity] { SetSensitivity(sensitivity); });
    }
    // Opens under the label's bottom-left corner.
    menu.exec(m_status->mapToGlobal(QPoint(0, m_status->height())));
}

void TripEventCommands::OnScanned(const CardScan& scan) {
    m_scan = scan;
    m_recordingByName.clear();
    m_piecesTrip = -1;
    m_pieces.clear();
    QSet<QString> names;
    for (int index = 0; index < m_scan.recordings.size(); ++index) {
        const RecordingSummary& recording = m_scan.recordings[index];
        // With two recordings of the same name, the later index replaces the earlier.
        m_recordingByName.insert(recording.name, index);
        if (!recording.events.isEmpty())
            names.insert(recording.name);
    }
    m_list.SetEventNames(names);
    ShowCount();
    // The graph's marks came from the old scan, so the playing recording is marked again.
    if (const RecordingEntry* playing = m_list.Row(m_playback.CurrentIndex()))
        OnRecordingOpened(playing->path);
    emit scanned();
}

void TripEventCommands::ShowCount() {
    qsizetype count = 0;
    for (const RecordingSummary& recording : m_scan.recordings)
        count += recording.events.size();
    // Also none found: the count is where the choice of what to find is made.
    m_status->setText(
        m_scan.recordings.isEmpty() ? QString() : LoadLangString(StringId::EventCount).arg(count));
}

void TripEventCommands::OnRecordingOpened(const QString& path) {
    QList<qint64> marks;
    // Looked up by file name alone; an unknown recording gets no marks, which clears the graph.
    if (const auto found = m_recordingByName.constFind(QFileInfo(path).fileName());
        found != m_recordingByName.constEnd())
        for (const DrivingEvent& event : m_scan.recordings[*found].events)
            marks.append(event.atMs);
    m_graph.SetEventMarks(marks);
}

void TripEventCommands::StepEvent(int direction) {
    // Only the listed recordings' events: the filters say what the user is looking at.
    QHash<QString, int> rowByName;
    // Names of the rows the list shows now; only these recordings' events are stepped.
    for (int row = 0; row < m_list.ItemCount(); ++row)
        rowByName.insert(m_list.Row(row)->name, row);
    QList<EventAt> events;
    for (int index = 0; index < m_scan.recordings.size(); ++index) {
        const RecordingSummary& recording = m_scan.recordings[index];
        if (!rowByName.contains(recording.name))
            continue;
        for (const DrivingEvent& event : recording.events) {
            // The lead-in is clamped at the recording's start: an event at 1500 ms plays from 0
            // and one at 5000 ms from 3000.
            const qint64 from = std::max<qint64>(event.atMs - LeadInMs, 0);
            events.append({recording.start.addMSecs(from), index, from});
        }
    }
    // Stable, so events at equal times stay in scan order.
    std::stable_sort(events.begin(), events.end(),
                     [](const EventAt& a, const EventAt& b) { return a.time < b.time; });
    // Nothing to step to, so nothing plays.
    if (events.isEmpty())
        return;

    const RecordingEntry* playing = m_playback.PlayingRecording();
    const std::optional<QDateTime> now = m_playback.PlayingCameraTime();
    const EventAt* chosen = nullptr;
    // Without a known position, +1 takes the earliest event and -1 the latest.
    if (!playing || !m_recordingByName.contains(playing->name) || !now) {
        chosen = direction > 0 ? &events.constFirst() : &events.constLast();
    } else {
        // A step back from just after an event's start goes to the one before it, as the
        // previous-track keys of players do.
        constexpr qint64 BackSlackMs = 1500;
        if (direction > 0) {
            // Strictly after now, so after a step has started at an event's time the next step
            // moves on.
            const auto next = std::find_if(events.cbegin(), events.cend(),
                                           [&](const EventAt& e) { return e.time > *now; });
            // Past the last event nothing plays; there is no wrap-around.
            chosen = next == events.cend() ? nullptr : &*next;
        } else {
            // For example, with now at 10:00:05.0 an event starting at 10:00:04.0 is not before
            // 10:00:03.5, so the step goes to the one before it.
            const auto previous =
                std::find_if(events.crbegin(), events.crend(), [&](const EventAt& e) {
                    return e.time < now->addMSecs(-BackSlackMs);
                });
            chosen = previous == events.crend() ? nullptr : &*previous;
        }
    }
    if (chosen)
        PlayAt(chosen->recording, chosen->atMs);
}

void TripEventCommands::PlayAt(int recording, qint64 offsetMs) {
    const QString& name = m_scan.recordings[recording].name;
    const RecordingEntry* playing = m_playback.PlayingRecording();
    // The row is found by name only when another recording, or none, is playing.
    if (!playing || playing->name != name) {
        int row = 0;
        while (row < m_list.ItemCount() && m_list.Row(row)->name != name)
            ++row;
        // Not listed: no row opens and no seek happens.
        if (row == m_list.ItemCount())
            return;
        m_playback.PlayRow(row);
    }
    m_playback.SeekTo(offsetMs);
}

int TripEventCommands::PlayingTrip() const {
    const RecordingEntry* playing = m_playback.PlayingRecording();
    const auto found =
        playing ? m_recordingByName.constFind(playing->name) : m_recordingByName.constEnd();
    // -1 when nothing plays or the playing recording is not in the scan; otherwise TripOf's
    // answer.
    return found == m_recordingByName.constEnd() ? -1 : TripOf(m_scan.trips, *found);
}

TripEventCommands::TripTrack TripEventCommands::TripTrackOf(const QString& recordingPath) {
    const auto found = m_recordingByName.constFind(QFileInfo(recordingPath).fileName());
    if (found == m_recordingByName.constEnd())
        return {};
    const int trip = TripOf(m_scan.trips, *found);
    // A recording that is a trip of its own gets no pieces.
    if (trip < 0 || m_scan.trips[trip].recordings.size() < 2)
        return {};
    const Trip& drive = m_scan.trips[trip];
    // Each recording's telemetry is read from disk only when a different trip is asked for;
    // m_pieces stays in the trip's recording order.
    if (trip != m_piecesTrip) {
        m_pieces.clear();
        for (const int recording : drive.recordings) {
            RecordingTelemetry telemetry;
            telemetry.Load(m_scan.recordings[recording].path);
            m_pieces.append(
                {telemetry.Fixes(), drive.start.msecsTo(m_scan.recordings[recording].start)});
        }
        m_piecesTrip = trip;
    }
    // current is the recording's position within its trip.
    return {m_pieces, int(drive.recordings.indexOf(*found))};
}

void TripEventCommands::OnTrackClicked(qint64 trackMs) {
    const int trip = PlayingTrip();
    // Unless the shown pieces belong to the playing recording's trip of two or more, the time is
    // taken as an offset in the playing recording.
    if (trip < 0 || trip != m_piecesTrip || m_scan.trips[trip].recordings.size() < 2) {
        m_playback.SeekTo(trackMs);
        return;
    }
    // The last recording that started at or before the time clicked holds it.
    const QList<int>& recordings = m_scan.trips[trip].recordings;
    int piece = 0;
    // With pieces starting at 0, 60000 and 120000, a click at 90000 picks piece 1 and plays it
    // from 30000.
    while (piece + 1 < m_pieces.size() && m_pieces[piece + 1].startMs <= trackMs)
        ++piece;
    PlayAt(recordings[piece], trackMs - m_pieces[piece].startMs);
}
