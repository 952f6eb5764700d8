/*
 * Keeps the incident span's two marks, taken from the playback's camera time, and draws them on
 * every position slider given at construction. PackSpan chooses what a pack covers: the two marks
 * in time order, else a window of EventMarginMs either side of the playing recording's event
 * nearest the position. OnPackButton's menu leads either to ExportPackTo, which runs
 * ExportIncident on m_export with a progress window and finishes in OnPackExported, or to
 * CheckPackAt, which reports what VerifyPack found. m_progress and m_exportFolder carry an
 * export's state from its start to its end.
 */
#include "app/IncidentCommands.h"

#include "app/TripEventCommands.h"
#include "common/ChosenFolders.h"
#include "container/RecordingStartTime.h"
#include "incident/IncidentExport.h"
#include "incident/PackHashes.h"
#include "incident/SpanRecordings.h"
#include "library/ui/CardLibrary.h"
#include "library/ui/FileManager.h"
#include "playback/ui/PlaybackCommands.h"
#include "resources/LocalizedStrings.h"
#include "resources/StringIds.h"
#include "skin/MessageBox.h"
#include "skin/SkinSlider.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QProgressDialog>
#include <cstdlib>

IncidentCommands::IncidentCommands(QWidget* window, const CardLibrary& library,
                                   PlaybackCommands& playback, const TripEventCommands& events,
                                   QList<SkinSlider*> positionSliders)
    : QObject(window), m_window(window), m_library(library), m_playback(playback), m_events(events),
      m_sliders(std::move(positionSliders)) {
    // Progress arrives as steps done out of ProgressSteps; the QPointer is null once the window
    // has been deleted, so late reports are dropped.
    connect(&m_export, &BackgroundJob::progress, this, [this](qint64 done) {
        if (m_progress)
            m_progress->setValue(int(done));
    });
    connect(&m_export, &BackgroundJob::finished, this, &IncidentCommands::OnPackExported);
}

// Empty when nothing plays or the playing recording's name gives no valid start time.
std::optional<QDateTime> IncidentCommands::PlayingStart() const {
    const RecordingEntry* playing = m_playback.PlayingRecording();
    const QDateTime start = playing ? RecordingStartTime(playing->name) : QDateTime();
    return start.isValid() ? std::optional(start) : std::nullopt;
}

void IncidentCommands::MarkStart() {
    // With no camera time for the picture, the mark keeps its old value and the sliders are left
    // as they are.
    if (const std::optional<QDateTime> now = m_playback.PlayingCameraTime()) {
        m_start = now;
        ShowSpan();
    }
}

void IncidentCommands::MarkEnd() {
    if (const std::optional<QDateTime> now = m_playback.PlayingCameraTime()) {
        m_end = now;
        ShowSpan();
    }
}

// Marks in either order give the earlier one first: a start mark at 10:05 and an end mark at 10:02
// give the pair (10:02, 10:05). Two equal marks count as no marks and fall back to the nearest
// event.
std::optional<std::pair<QDateTime, QDateTime>> IncidentCommands::PackSpan() const {
    if (m_start && m_end && *m_start != *m_end)
        return std::minmax(*m_start, *m_end);
    const RecordingEntry* playing = m_playback.PlayingRecording();
    const std::optional<QDateTime> start = PlayingStart();
    const std::optional<QDateTime> now = m_playback.PlayingCameraTime();
    if (!playing || !start || !now)
        return std::nullopt;
    std::optional<QDateTime> nearest;
    // Only the events of the scanned recording whose name matches the playing one are weighed; on
    // equal distance the event found first is kept, since only a strictly nearer one replaces it.
    for (const RecordingSummary& recording : m_events.Scan().recordings)
        if (recording.name == playing->name)
            for (const DrivingEvent& event : recording.events)
                if (const QDateTime at = start->addMSecs(event.atMs);
                    !nearest || std::abs(at.msecsTo(*now)) < std::abs(nearest->msecsTo(*now)))
                    nearest = at;
    if (!nearest)
        return std::nullopt;
    // With the recording starting at 10:00:00, an event at atMs 30000 and the picture at 10:00:45,
    // the event stands 15 s away, and the span is 10:00:20 to 10:00:40.
    return std::pair(nearest->addMSecs(-EventMarginMs), nearest->addMSecs(EventMarginMs));
}

void IncidentCommands::ShowSpan() {
    const std::optional<QDateTime> start = PlayingStart();
    // Every slider is cleared when nothing plays or neither mark is set.
    for (SkinSlider* slider : m_sliders) {
        if (!start || !(m_start || m_end)) {
            slider->ClearMarkedSpan();
            continue;
        }
        // One mark alone shows as a thin line where it stands.
        const QDateTime from = m_start ? *m_start : *m_end;
        const QDateTime to = m_end ? *m_end : *m_start;
        // The offsets count from the playing recording's start, so marks in other recordings fall
        // below zero or past its end. A start mark 10 s before the recording and an end mark 20 s
        // into it give -10000 and 20000. They are clamped so the conversion to int cannot wrap.
        const qint64 a = start->msecsTo(from);
        const qint64 b = start->msecsTo(to);
        slider->SetMarkedSpan(int(std::clamp<qint64>(std::min(a, b), INT_MIN, INT_MAX)),
                              int(std::clamp<qint64>(std::max(a, b), INT_MIN, INT_MAX)));
    }
}

void IncidentCommands::OnPackButton() {
    QMenu menu(m_window);
    QAction* exportPack = menu.addAction(LoadLangString(StringId::ExportIncidentPack));
    QAction* checkPack = menu.addAction(LoadLangString(StringId::CheckIncidentPack));
    const QAction* chosen = menu.exec(QCursor::pos());
    if (chosen == exportPack) {
        // Checked before the folder dialog, so no folder is asked for when there is nothing to
        // pack.
        if (!PackSpan()) {
            MessageBox::Tell(m_window, LoadLangString(StringId::MarkSpanFirst));
            return;
        }
        const QString parent = QFileDialog::getExistingDirectory(
            m_window, LoadLangString(StringId::SaveTitle),
            ChosenFolders::StartFolder(ChosenFolders::Dialog::IncidentPack));
        if (parent.isEmpty())
            return;
        ChosenFolders::Remember(ChosenFolders::Dialog::IncidentPack, parent);
        // The folder is named from the span's start, as incident-yyyyMMdd-HHmmss.
        const QString name = QStringLiteral("incident-") +
                             PackSpan()->first.toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QString packFolder = QDir(parent).filePath(name);
        // A name already taken gets -2, then -3 and so on, until one is free; the export then
        // writes into a folder that does not exist yet.
        for (int n = 2; QFileInfo::exists(packFolder); ++n)
            packFolder = QDir(parent).filePath(name + QStringLiteral("-%1").arg(n));
        ExportPackTo(packFolder);
    } else if (chosen == checkPack) {
        const QString folder = QFileDialog::getExistingDirectory(
            m_window, LoadLangString(StringId::CheckIncidentPack),
            ChosenFolders::StartFolder(ChosenFolders::Dialog::PackCheck));
        if (folder.isEmpty())
            return;
        // The pack's own folder was chosen; the next check starts beside it.
        ChosenFolders::Remember(ChosenFolders::Dialog::PackCheck, QFileInfo(folder).path());
        CheckPackAt(folder);
    }
}

void IncidentCommands::ExportPackTo(const QString& packFolder) {
    // Taken again here because this may be called without the menu; without a span it reports
    // packExported(false) as well.
    const std::optional<std::pair<QDateTime, QDateTime>> span = PackSpan();
    if (!span) {
        MessageBox::Tell(m_window, LoadLangString(StringId::MarkSpanFirst));
        emit packExported(false);
        return;
    }
    // The request is copied into the job's lambda, so the background work does not read this
    // object's members.
    IncidentRequest request{m_library.LibraryRoot(), span->first, span->second, packFolder};
    request.folderMode = m_library.FolderMode();
    request.scanRules = m_events.Rules();
    m_progress = new QProgressDialog(LoadLangString(StringId::WritingIncidentPack),
                                     LoadLangString(StringId::Cancel), 0, ProgressSteps, m_window);
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setMinimumDuration(0);
    m_progress->setValue(0);
    // Cancel in the progress window asks the job to stop; the job then ends through OnPackExported
    // like any other end.
    connect(m_progress, &QProgressDialog::canceled, &m_export, &BackgroundJob::Cancel);
    // Kept for OnPackExported, which names the folder and reads the hash list from it.
    m_exportFolder = packFolder;
    // The export reports a fraction done; 0.25 becomes 250 of the 1000 steps.
    m_export.Start([request](const BackgroundJob::Control& job) {
        return ExportIncident(
            request,
            [&job](double done) { job.Progress(qint64(done * ProgressSteps), ProgressSteps); },
            job.CancelFlag());
    });
}

void IncidentCommands::OnPackExported(const Result<void>& exported) {
    // Deleted later: this may run inside the dialog's own setValue, which lets events through.
    if (m_progress) {
        // reset takes the window off the screen at once; the object itself goes only when control
        // returns to the event loop.
        m_progress->reset();
        m_progress->deleteLater();
    }
    if (!exported) {
        // A cancelled export says nothing, but still reports packExported(false).
        if (!exported.Cancelled())
            MessageBox::Tell(m_window,
                             LoadLangString(StringId::IncidentPackFailed).arg(exported.Reason()));
        emit packExported(false);
        return;
    }
    // The fingerprint is the SHA-256 of the pack's hash list file, so the pack can be checked
    // later against it.
    const QString fingerprint = LoadLangString(StringId::PackFingerprint)
                                    .arg(FileSha256(QDir(m_exportFolder).filePath(HashListName)));
    if (MessageBox::Ask(m_window,
                        LoadLangString(StringId::IncidentPackWritten).arg(m_exportFolder) +
                            QStringLiteral("\n\n") + fingerprint,
                        {{QMessageBox::Ok, QStringLiteral("OK")},
                         {QMessageBox::Open, LoadLangString(StringId::OpenFolder)}}) ==
        QMessageBox::Open)
        ShowInFileManager(m_window, m_exportFolder);
    emit packExported(true);
}

void IncidentCommands::CheckPackAt(const QString& folder) {
    // With no faults the pack is called intact; otherwise each fault takes its own line.
    const PackCheck check = VerifyPack(folder);
    QString text = check.faults.isEmpty() ? LoadLangString(StringId::IncidentPackIntact).arg(folder)
                                          : LoadLangString(StringId::IncidentPackChanged)
                                                .arg(check.faults.join(QLatin1Char('\n')));
    // The fingerprint of the hash list is added whenever the check produced one, intact or not.
    if (!check.listSha256.isEmpty())
        text += QStringLiteral("\n\n") +
                LoadLangString(StringId::PackFingerprint).arg(check.listSha256);
    MessageBox::Tell(m_window, text);
}
