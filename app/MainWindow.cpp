/*
 * Builds the frameless main window with its video, map, G-sensor graph, file list and skinned
 * controls, and the command objects that drive them: library, playback, telemetry, map, snapshots,
 * save and delete, trip events, incidents and the full-screen panels. ConnectCommands ties each
 * button to a handler kept under its control ID, and fans the playback's recordingOpened out to
 * the telemetry, snapshots, events and incident span, some of them queued. ApplyLayout places
 * everything for the windowed, full-screen or enlarged-map layout, and is called back by the map
 * and full-screen objects. An application-wide event filter sends key presses from the window and
 * its panels to HandleKey.
 */
#include "app/MainWindow.h"

#include "app/ControlIds.h"
#include "app/DecoderCheck.h"
#include "app/IncidentCommands.h"
#include "app/Language.h"
#include "app/MainWindowLayout.h"
#include "app/MapCommands.h"
#include "app/RepairOffer.h"
#include "app/TripEventCommands.h"
#include "app/WindowFrame.h"
#include "app/WindowPlacement.h"
#include "app/fullscreen/FullScreenControlBar.h"
#include "app/fullscreen/FullScreenFileList.h"
#include "app/fullscreen/FullScreenLayout.h"
#include "app/fullscreen/FullScreenMode.h"
#include "app/fullscreen/FullScreenPanel.h"
#include "app/fullscreen/FullScreenPanels.h"
#include "app/fullscreen/FullScreenTitleBar.h"
#include "common/NativePath.h"
#include "library/ui/CardLibrary.h"
#include "library/ui/FileListView.h"
#include "library/ui/SaveDeleteCommands.h"
#include "playback/PlaybackRules.h"
#include "playback/ui/PlaybackCommands.h"
#include "playback/ui/SnapshotCommands.h"
#include "playback/ui/VideoWindow.h"
#include "resources/LocalizedStrings.h"
#include "resources/StringIds.h"
#include "settings/ui/SettingsDialog.h"
#include "skin/BitmapIds.h"
#include "skin/MessageBox.h"
#include "skin/SkinBitmaps.h"
#include "skin/SkinButton.h"
#include "skin/SkinColours.h"
#include "skin/SkinLabel.h"
#include "skin/SkinSlider.h"
#include "telemetry/ui/GSensorGraphView.h"
#include "telemetry/ui/MapView.h"
#include "telemetry/ui/Reachability.h"
#include "telemetry/ui/TelemetryViews.h"
#include "tools/skingen/Pictures.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>

// m_drives refers to m_linuxDrives unless a provider is given, so m_linuxDrives must be built
// first. Without a `connected` test, InternetConnected is used.
MainWindow::MainWindow(const QString& cardRoot, const DriveProvider* drives,
                       AudioOutputFactory audio, std::function<bool()> connected,
                       std::function<PlaybackPieces()> playbackPieces, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint), m_player(std::move(audio)),
      m_linuxDrives(cardRoot), m_drives(drives ? *drives : m_linuxDrives), m_driveWatcher(m_drives),
      m_connected(connected ? std::move(connected) : std::function<bool()>(InternetConnected)),
      m_playbackPieces(std::move(playbackPieces)) {
    setWindowIcon(QIcon(SkinBitmap(BitmapId::AppIcon)));
    setWindowTitle(QStringLiteral("VESKA Karvenna"));
    setMinimumSize(MainWindowLayout::WindowedSize);
    resize(MainWindowLayout::WindowedSize);
    // Full-screen mode follows the pointer without a button held.
    setMouseTracking(true);
    SetUILanguage(ChooseUILanguage(ConfiguredLanguageValue(), QLocale::system()));
    CreateSkin();
    m_frame = new WindowFrame(*this, MainWindowLayout::TitleBand(size()).height(),
                              MainWindowLayout::WindowedSize);
    // m_fullScreen is still null here, so DisplayMode reports Windowed. m_frame must exist
    // already, because the layout places its grips.
    ApplyLayout(MainWindowLayout::Windowed);
    m_panels = new FullScreenPanels(this, *m_fileList);
    // The panel's list asks for the playing row from the same source as the window's list, so both
    // lists mark the same row.
    m_panels->FileListPanel().List()->SetCurrentIndexSource([this] { return CurrentIndex(); });
    m_playback->SetControlBar({m_panels->ControlBar().Button(ControlBarId::PlayPause),
                               m_panels->ControlBar().Button(ControlBarId::Mute),
                               m_panels->ControlBar().Slider(ControlBarId::Position),
                               m_panels->ControlBar().Slider(ControlBarId::Volume),
                               m_panels->ControlBar().Text(ControlBarId::ElapsedTime),
                               m_panels->ControlBar().Text(ControlBarId::TotalTime),
                               m_panels->TitleBar().Text(TitleBarId::FileName),
                               m_panels->ControlBar().Text(ControlBarId::Rate),
                               ButtonLook::BarVolume, ButtonLook::BarMuted});
    // The full-screen mode lays the window out again through ApplyLayout, and asks ShowsVideo
    // whether the video is the one on view.
    m_fullScreen = new FullScreenMode(
        *this, m_controls, *m_videoWindow, *m_fileList, *m_panels,
        [this](int layout) { ApplyLayout(layout); }, [this] { return ShowsVideo(); });
    // The windowed position slider and the full-screen bar's slider both show the incident span.
    m_incident = new IncidentCommands(this, *m_library, *m_playback, *m_events,
                                      {m_controls.Slider(ControlId::PositionSlider),
                                       m_panels->ControlBar().Slider(ControlBarId::Position)});
    ConnectCommands();
    WindowPlacement::Restore(*this, MainWindowLayout::WindowedSize,
                             MainWindowLayout::TitleBand(size()).height());
    // Filtered for the whole application, so key presses are caught before any control handles
    // them; the destructor removes the filter.
    qApp->installEventFilter(this);
    // Queued, so the first drive scan runs only once the event loop turns, after the window is
    // fully built.
    QMetaObject::invokeMethod(m_library, &CardLibrary::ScanDrives, Qt::QueuedConnection);
}

// The filter goes first, so no key press reaches a window that is being taken apart.
MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    // The panels first: the file-list panel shows the rows of the window's list.
    delete m_panels;
}

int MainWindow::CurrentIndex() const {
    return m_playback->CurrentIndex();
}

int MainWindow::MapViewState() const {
    return m_map->MapViewState();
}

int MainWindow::DisplayMode() const {
    // Windowed while the window is being made.
    return m_fullScreen ? m_fullScreen->Mode() : MainWindowLayout::Windowed;
}

int MainWindow::PointerZone() const {
    return m_fullScreen ? m_fullScreen->PointerZone() : 0;
}

const RecordingTelemetry& MainWindow::Telemetry() const {
    return m_telemetry->Telemetry();
}

const QString& MainWindow::LibraryRoot() const {
    return m_library->LibraryRoot();
}

// Order counts here: the controls and the list come before the library and the playback that use
// them, the telemetry views before the map, and the playback before the snapshots and trip events.
void MainWindow::CreateSkin() {
    using namespace MainWindowLayout;
    m_videoWindow =
        new VideoWindow(this, ControlId::VideoWindow, WindowedVideoRect(WindowedSize), m_player);
    m_videoWindow->show();
    // The pointer over the video moves over the window, whose zones drive full-screen mode.
    m_videoWindow->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_mapView = new MapView(this);
    m_mapView->setObjectName(QString::number(ControlId::MapView));
    // The map starts with no size; the layouts give it its place.
    m_mapView->setGeometry(0, 0, 0, 0);
    m_mapPlaybackPanel = new QWidget(this);
    m_mapPlaybackPanel->setAutoFillBackground(true);
    m_mapPlaybackPanel->setPalette(QPalette(SkinColour::Back));
    m_mapPlaybackPanel->hide();
    // The controls are kept by value and looked up by their ControlId numbers in every layout
    // below.
    m_controls = CreateSkinnedControls(this);
    m_controls.Slider(ControlId::PositionSlider)->setGeometry(PositionSliderCreatedRect());

    m_fileList = new FileListView(this);
    m_fileList->setObjectName(QString::number(ControlId::FileList));
    m_fileList->setGeometry(ListRect(MapHidden, WindowedSize));
    m_fileList->CreateScrollBar();
    m_fileList->SetCurrentIndexSource([this] { return CurrentIndex(); });
    const LibraryButtons libraryButtons{
        {m_controls.Button(ControlId::KindAll), m_controls.Button(ControlId::KindNormal),
         m_controls.Button(ControlId::KindEvent), m_controls.Button(ControlId::KindMotion)},
        m_controls.Button(ControlId::Calendar),
        m_controls.Button(ControlId::FolderToggle),
        m_controls.Button(ControlId::CheckAll)};
    // The library is given the Linux drives' card root even when another drive provider is in use.
    m_library =
        new CardLibrary(m_drives, m_linuxDrives.CardRoot(), *m_fileList, libraryButtons, this);

    const PlaybackControls playbackControls{
        {m_controls.Button(ControlId::PlayPause), m_controls.Button(ControlId::Mute),
         m_controls.Slider(ControlId::PositionSlider), m_controls.Slider(ControlId::VolumeSlider),
         m_controls.Text(ControlId::ElapsedTime), m_controls.Text(ControlId::TotalTime),
         m_controls.Text(ControlId::FileName), m_controls.Text(ControlId::Rate), ButtonLook::Volume,
         ButtonLook::Muted},
        m_controls.Slider(ControlId::SpeedSlider),
        m_controls.Slider(ControlId::BrightnessSlider)};
    // Each open first passes CheckDecoder. Playback asks ShowsVideo for the layout, and
    // LetGoOfVanishedLibrary to find out whether the library folder has gone.
    m_playback = new PlaybackCommands(
        m_player, playbackControls, *m_fileList, this,
        [this] { return CheckDecoder(m_player, m_playbackPieces(), this); },
        [this] { return ShowsVideo(); }, [this] { return LetGoOfVanishedLibrary(); });
    m_telemetry = new TelemetryViews(this, *m_mapView);
    // The graph's ground is drawn at the graph's width, as the window's background is.
    m_telemetry->Graph().SetBackground([](QSize size) {
        QImage ground(size, QImage::Format_RGB32);
        QPainter painter(&ground);
        PaintGraph(painter, size, BitmapId::GSensorGraph);
        return ground;
    });
    m_map = new MapCommands(
        m_telemetry->Telemetry(),
        {m_mapView, m_fileList, m_controls.Button(ControlId::MapEnlarge),
         m_controls.Button(ControlId::MapClose)},
        this, [this](int layout) { ApplyLayout(layout); }, m_connected,
        [this] { return DisplayMode(); });
    m_playback->StopPlayback();
    m_snapshots = new SnapshotCommands(
        m_player, *m_videoWindow, *m_playback,
        [this] { return !m_library->LibraryRoot().isEmpty(); }, this);
    m_saveDelete = new SaveDeleteCommands(*m_fileList, *m_library, this);
    m_events = new TripEventCommands(this, *m_fileList, m_telemetry->Graph(), *m_playback);
}

// A layout number other than Windowed, FullScreen and MapEnlarged returns before anything is
// placed. The enlarged map returns early too, since ApplyEnlargedMapLayout places the telemetry
// and the grips itself.
void MainWindow::ApplyLayout(int layout) {
    using namespace MainWindowLayout;
    // The telemetry overlay exists only in full screen, and the panel that backs the video exists
    // only over the enlarged map.
    if (layout != FullScreen)
        m_telemetry->PlaceOverlay({});
    if (layout != MapEnlarged)
        m_mapPlaybackPanel->hide();
    // The count of events stands over the list and goes with it.
    m_events->Status()->setVisible(layout == Windowed && MapViewState() != MapEnlarged);
    m_events->Status()->setGeometry(EventStatusRect(size()));
    // Back from full screen, the map may still be the enlarged one.
    if (layout == Windowed && MapViewState() == MapEnlarged)
        layout = MapEnlarged;
    // In full screen the minimum size is left to the full-screen mode, since the window then
    // covers the screen.
    if (layout != FullScreen)
        setMinimumSize(WindowedSize);
    if (layout == Windowed) {
        m_videoWindow->setGeometry(WindowedVideoRect(size()));
        m_fileList->show();
        // Each windowed placement also shows its control again, undoing what full screen or the
        // enlarged map hid.
        for (const auto& placement : WindowedPlacements(MapViewState(), size())) {
            QWidget* control = m_controls.Control(placement.controlId);
            control->setGeometry(placement.rect);
            control->show();
        }
        // Gives back the windowed images that the bar look replaced in full screen.
        RestoreWindowedLooks(m_controls);
        m_map->PlaceWindowed();
    } else if (layout == FullScreen) {
        m_videoWindow->setGeometry(FullScreenVideoRect(size()));
        m_fileList->hide();
        for (int id : FullScreenHiddenControls())
            m_controls.Control(id)->hide();
        for (const auto& placement : FullScreenPlacements(size()))
            m_controls.Control(placement.controlId)->setGeometry(placement.rect);
        // In full screen the window's volume slider takes the bar's images, matching the control
        // bar.
        m_controls.Slider(ControlId::VolumeSlider)->SetImages(SliderLook::BarVolume);
        m_mapView->setGeometry(0, 0, 0, 0);
        // The overlay covers the video, but starts below the full-screen title bar so the two
        // never overlap.
        QRect overlayArea = FullScreenVideoRect(size());
        overlayArea.setTop(std::max(overlayArea.top(), FullScreenLayout::TitleBarHeight));
        m_telemetry->PlaceOverlay(overlayArea);
    } else if (layout == MapEnlarged) {
        ApplyEnlargedMapLayout();
        return;
    } else {
        return;
    }
    m_videoWindow->show();
    m_videoWindow->Repaint();
    PlaceTelemetryViews();
    // Resize grips appear only in the plain windowed layout and only when the window is not
    // maximised.
    m_frame->PlaceGrips(layout == Windowed && !isMaximized());
    update();
}

// Lays the window out with the map filling it and the video, with its playback controls, in a
// panel above the map.
void MainWindow::ApplyEnlargedMapLayout() {
    using namespace MainWindowLayout;
    m_fileList->hide();
    // Of the windowed controls only settings, minimise and close keep their places; all the others
    // are hidden, and some come back among the playback placements below.
    for (const auto& placement : WindowedPlacements(MapViewState(), size())) {
        QWidget* control = m_controls.Control(placement.controlId);
        const int id = placement.controlId;
        if (id == ControlId::Settings || id == ControlId::Minimize || id == ControlId::Close)
            control->setGeometry(placement.rect);
        else
            control->hide();
    }
    QWidget* maximize = m_controls.Control(ControlId::Maximize);
    maximize->setGeometry(MaximizeButtonRect(MapEnlarged, size()));
    maximize->show();
    SkinButton* back = m_controls.Button(ControlId::MapEnlarge);
    // The enlarge button turns into the return button, without a tip; the windowed layout gives
    // back its images through RestoreWindowedLooks.
    back->SetImages(ButtonLook::MapReturn);
    back->SetTip(QString());
    back->setGeometry(MapReturnButtonRect(size()));
    back->show();
    m_mapView->setGeometry(EnlargedMapRect(size()));
    m_mapView->show();
    // The road and the car's place together: the video and its controls stay over the map.
    m_mapPlaybackPanel->setGeometry(EnlargedMapPanelRect(size()));
    m_mapPlaybackPanel->show();
    // Raised in this order (panel, then video, then controls), so each lies over the one before
    // and all of them over the map.
    m_mapPlaybackPanel->raise();
    m_videoWindow->setGeometry(EnlargedMapVideoRect(size()));
    m_videoWindow->show();
    m_videoWindow->raise();
    m_videoWindow->Repaint();
    for (const auto& placement : EnlargedMapPlaybackPlacements(size())) {
        QWidget* control = m_controls.Control(placement.controlId);
        control->setGeometry(placement.rect);
        control->show();
        control->raise();
    }
    PlaceTelemetryViews();
    // In this layout grips depend only on the maximised state; full screen never arrives here.
    m_frame->PlaceGrips(!isMaximized());
    update();
}

void MainWindow::Relayout() {
    ApplyLayout(DisplayMode());
}

void MainWindow::ToggleMaximized() {
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void MainWindow::ToggleTelemetryOverlay() {
    m_telemetry->ToggleOverlay();
    m_panels->TitleBar()
        .Button(TitleBarId::TelemetryOverlay)
        ->setChecked(m_telemetry->OverlayWanted());
}

// True only in the plain windowed layout; in full screen and over the enlarged map the telemetry
// is placed for other views.
bool MainWindow::ShowsVideo() const {
    return DisplayMode() == MainWindowLayout::Windowed &&
           MapViewState() != MainWindowLayout::MapEnlarged;
}

// The graph's rectangle follows the window's size, and the speed's place follows the map's state
// as well.
void MainWindow::PlaceTelemetryViews() {
    m_telemetry->Place(ShowsVideo(), MainWindowLayout::GSensorGraphRect(size()),
                       MainWindowLayout::SpeedPosition(MapViewState(), size()));
}

// Each button's command is kept in m_commands under its control ID, and clicks reach it through
// OnCommand. The full-screen panels reuse OnCommand, so their buttons run the same handlers.
void MainWindow::ConnectCommands() {
    auto onCommand = [this](int id, std::function<void()> handler) {
        m_commands.insert(id, std::move(handler));
        connect(m_controls.Button(id), &SkinButton::command, this, [this, id] { OnCommand(id); });
    };
    onCommand(ControlId::Minimize, [this] { showMinimized(); });
    onCommand(ControlId::Maximize, [this] { ToggleMaximized(); });
    onCommand(ControlId::Close, [this] { Close(); });
    onCommand(ControlId::Settings, [this] { OnSettings(); });
    onCommand(ControlId::Save, [this] { m_saveDelete->Save(); });
    onCommand(ControlId::Delete, [this] { m_saveDelete->Delete(); });
    onCommand(ControlId::SpanStart, [this] { m_incident->MarkStart(); });
    onCommand(ControlId::SpanEnd, [this] { m_incident->MarkEnd(); });
    onCommand(ControlId::IncidentPack, [this] { m_incident->OnPackButton(); });
    // Tips are set only for the four newer buttons.
    for (auto [id, tip] : {std::pair{ControlId::Maximize, StringId::MaximizeTip},
                           {ControlId::SpanStart, StringId::SpanStartTip},
                           {ControlId::SpanEnd, StringId::SpanEndTip},
                           {ControlId::IncidentPack, StringId::IncidentPackTip}})
        m_controls.Button(id)->SetTip(LoadLangString(tip));
    onCommand(ControlId::Rotate, [this] { m_snapshots->Rotate(); });
    onCommand(ControlId::Capture, [this] { m_snapshots->Capture(); });
    onCommand(ControlId::Extend, [this] { m_fullScreen->Toggle(); });
    onCommand(ControlId::KindAll, [this] { m_library->OnKindButton(KindAll); });
    onCommand(ControlId::KindNormal, [this] { m_library->OnKindButton(KindNormal); });
    onCommand(ControlId::KindEvent, [this] { m_library->OnKindButton(KindEvent); });
    onCommand(ControlId::KindMotion, [this] { m_library->OnKindButton(KindMotion); });
    onCommand(ControlId::Calendar, [this] { m_library->OnCalendarToggle(); });
    onCommand(ControlId::FolderToggle, [this] { m_library->OnFolderToggle(); });
    onCommand(ControlId::CheckAll, [this] { m_library->OnCheckAll(); });
    onCommand(ControlId::Rewind, [this] { m_playback->Rewind(); });
    onCommand(ControlId::Forward, [this] { m_playback->Forward(); });
    onCommand(ControlId::PlayPause, [this] { m_playback->PlayPause(); });
    onCommand(ControlId::Previous, [this] { m_playback->Previous(); });
    onCommand(ControlId::Next, [this] { m_playback->Next(); });
    onCommand(ControlId::Mute, [this] { m_playback->OnMute(); });
    onCommand(ControlId::MapEnlarge, [this] { m_map->OnMapEnlarge(); });
    onCommand(ControlId::MapClose, [this] { m_map->OnMapPanel(); });
    // All four sliders share one handler in the playback, and it tells them apart by the slider
    // that scrolled.
    for (int slider : {ControlId::PositionSlider, ControlId::SpeedSlider, ControlId::VolumeSlider,
                       ControlId::BrightnessSlider})
        connect(m_controls.Slider(slider), &SkinSlider::hScroll, m_playback,
                &PlaybackCommands::OnSliderScroll);
    // A double-click on a row opens and plays it.
    connect(m_fileList, &FileListView::rowDoubleClicked, m_playback, &PlaybackCommands::PlayRow);
    m_panels->Connect(m_controls, *m_playback, [this](int id) { OnCommand(id); });
    connect(m_panels->TitleBar().Button(TitleBarId::TelemetryOverlay), &SkinButton::command, this,
            &MainWindow::ToggleTelemetryOverlay);
    // Queued, so the telemetry is loaded once the open has fully finished. When ShowRecording
    // fails, the map is closed rather than left showing an older trip.
    connect(
        m_playback, &PlaybackCommands::recordingOpened, this,
        [this](const QString& path) {
            const TripEventCommands::TripTrack trip = m_events->TripTrackOf(path);
            if (!m_telemetry->ShowRecording(path, m_player.DurationMs(), trip.pieces, trip.current))
                m_map->CloseMap();
        },
        Qt::QueuedConnection);
    // A removed card hid the video; the next recording shows it again.
    connect(m_playback, &PlaybackCommands::recordingOpened, m_videoWindow, &QWidget::show);
    connect(m_playback, &PlaybackCommands::recordingOpened, m_snapshots,
            &SnapshotCommands::OnRecordingOpened);
    // After the graph is drawn, which the queued call above does.
    connect(m_playback, &PlaybackCommands::recordingOpened, m_events,
            &TripEventCommands::OnRecordingOpened, Qt::QueuedConnection);
    connect(m_playback, &PlaybackCommands::recordingOpened, m_incident, &IncidentCommands::ShowSpan,
            Qt::QueuedConnection);
    // Before anyone asks which row plays.
    connect(m_library, &CardLibrary::listRefreshed, m_playback,
            &PlaybackCommands::FollowOpenRecording);
    // Connected after FollowOpenRecording, so on each refresh it runs second, with the playing row
    // already followed.
    connect(m_library, &CardLibrary::listRefreshed, m_events, [this] {
        m_events->OnListRefreshed(m_library->LibraryRoot(), m_library->FolderMode());
    });
    connect(m_saveDelete, &SaveDeleteCommands::listRebuiltAfterDelete, m_events, [this] {
        m_events->OnListRefreshed(m_library->LibraryRoot(), m_library->FolderMode(), true);
    });
    connect(m_saveDelete, &SaveDeleteCommands::listRebuiltAfterDelete, m_playback,
            &PlaybackCommands::FollowOpenRecording);
    connect(m_saveDelete, &SaveDeleteCommands::saveFinished, this,
            [this](const SaveReport& report) { OfferRepairedCopies(this, report); });
    connect(m_playback, &PlaybackCommands::positionShown, m_telemetry,
            &TelemetryViews::ShowPosition);
    // When playback stops, the telemetry is emptied, the map is told, and the window is repainted,
    // including the map header.
    connect(m_playback, &PlaybackCommands::playbackStopped, this, [this] {
        m_telemetry->Clear();
        m_map->OnRecordingClosed();
        update();
    });
    connect(m_map, &MapCommands::mapViewStateChanged, this, &MainWindow::PlaceTelemetryViews);
    connect(&m_telemetry->Graph(), &GSensorGraphView::seekRequested, m_playback,
            &PlaybackCommands::SeekTo);
    connect(m_mapView, &MapView::trackClicked, m_events, &TripEventCommands::OnTrackClicked);
    // A scan that ends after the recording opened still shows its trip.
    connect(m_events, &TripEventCommands::scanned, this, [this] {
        // Only when a row is current and the player still holds media; a trip with no pieces
        // leaves the map's track as it is.
        if (const RecordingEntry* playing = m_fileList->Row(CurrentIndex());
            playing && m_player.HasMedia())
            if (const auto trip = m_events->TripTrackOf(playing->path); !trip.pieces.isEmpty())
                m_mapView->SetTrack(trip.pieces, trip.current);
    });
    // Handled in OnDriveRemoved, which does nothing unless the library lets go of that root.
    connect(&m_driveWatcher, &DriveRemovalWatcher::driveRemoved, this, &MainWindow::OnDriveRemoved);
}

// IDs with no handler are ignored.
void MainWindow::OnCommand(int controlId) {
    if (const auto command = m_commands.constFind(controlId); command != m_commands.constEnd())
        (*command)();
}

// Playback is shut down before the dialog ends, so nothing is still playing while the window
// closes.
void MainWindow::Close() {
    m_playback->Shutdown();
    done(0);
}

// Every way of ending the window keeps its windowed place. In full screen that is the place the
// mode saved on entering; when maximised it is the normal geometry, so the next start restores the
// unmaximised size.
void MainWindow::done(int result) {
    if (m_fullScreen->IsFullScreen())
        WindowPlacement::Keep(m_fullScreen->WindowedGeometry(), m_fullScreen->WindowedMaximized());
    else
        WindowPlacement::Keep(isMaximized() ? normalGeometry() : geometry(), isMaximized());
    QDialog::done(result);
}

// Without a card drive no dialog opens. The old dialog is destroyed before the new one is made.
void MainWindow::OnSettings() {
    if (!m_library->EnsureCardDrive())
        return;
    m_settingsDialog.reset();
    // Formatting leaves no file of the card open and no row of the old recordings.
    const QString driveRoot = m_drives.DriveRootOf(LibraryRoot());
    // The format steps first stop playback and close the player, then empty the list, and finally
    // move the library to the card's new root.
    const FormatSteps formatSteps{
        [this] {
            m_playback->StopPlayback();
            m_player.Close();
        },
        [this] { m_fileList->DeleteAllItems(); },
        [this, driveRoot](const QString& newRoot) { OnCardMoved(driveRoot, newRoot); }};
    m_settingsDialog = std::make_unique<SettingsDialog>(m_settings, driveRoot, this,
                                                        &m_cardFormatter, formatSteps);
    m_settingsDialog->show();
}

// When ForgetRemovedDrive returns false, the window is left exactly as it was.
void MainWindow::OnDriveRemoved(const QString& root) {
    if (!m_library->ForgetRemovedDrive(root))
        return;
    m_playback->StopPlayback();
    // Speed and brightness go back to normal, and the card's settings are reset, so the next card
    // starts clean.
    m_controls.Slider(ControlId::SpeedSlider)->setValue(PlaybackRules::SpeedNormal);
    m_controls.Slider(ControlId::BrightnessSlider)->setValue(0);
    m_settings.Reset();
    // With the card gone there is nothing to watch full screen: back to the window, rather
    // than a window still covering the screen that believes it is windowed.
    if (m_fullScreen->IsFullScreen())
        m_fullScreen->Leave();
    m_videoWindow->hide();
    update();
}

// Returns true, after treating the library as a removed drive and telling the user, when the
// library folder is gone or empty. For example, a folder deleted while its list was shown gives
// true; with no library at all it returns false.
bool MainWindow::LetGoOfVanishedLibrary() {
    const QString root = LibraryRoot();
    const QDir library(root);
    if (root.isEmpty() || (library.exists() && !library.isEmpty()))
        return false;
    OnDriveRemoved(root);
    MessageBox::Tell(this, LoadLangString(StringId::LibraryGone).arg(DisplayName(root)));
    return true;
}

void MainWindow::OnCardMoved(const QString& oldRoot, const QString& newRoot) {
    m_library->FollowMovedCard(oldRoot, newRoot);
    m_driveWatcher.ForgetMovedRoot(oldRoot);
}

// The background is cached and painted again only when the window's size or the screen's pixel
// ratio changes. A 1000×700 window at ratio 1.5 gets a 1500×1050 pixel map.
const QPixmap& MainWindow::Background() {
    const qreal ratio = devicePixelRatioF();
    if (m_background.deviceIndependentSize().toSize() == size() &&
        m_background.devicePixelRatio() == ratio)
        return m_background;
    // Drawn at the screen's own pixels, so that it stays crisp on a scaled screen.
    m_background = QPixmap(size() * ratio);
    m_background.setDevicePixelRatio(ratio);
    QPainter painter(&m_background);
    PaintMainBackground(painter, size(), BitmapId::MainBackground);
    return m_background;
}

// In full screen the window is plain black behind the video. The map header is drawn at its place
// for the map's state, except over the enlarged map.
void MainWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_fullScreen->IsFullScreen()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    painter.drawPixmap(0, 0, Background());
    if (MapViewState() != MainWindowLayout::MapEnlarged) {
        painter.translate(MainWindowLayout::MapHeaderPosition(MapViewState(), size()));
        PaintMapHeader(painter, MainWindowLayout::MapHeaderSize, BitmapId::MapHeader);
    }
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
    // Free skin is the window's caption: a press there drags the window. The video is not
    // caption: a double-click there goes full screen.
    if (event->button() == Qt::LeftButton && !m_fullScreen->IsFullScreen() && !isMaximized() &&
        !OverVideo(event->position().toPoint()))
        m_frame->Start({}, event->globalPosition());
    QDialog::mousePressEvent(event);
}

void MainWindow::mouseReleaseEvent(QMouseEvent* event) {
    // Always ends any drag or resize the frame has begun.
    m_frame->End();
    QDialog::mouseReleaseEvent(event);
}

// A double-click over the video toggles full screen in any mode. On the title band it maximises or
// restores only while windowed.
void MainWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && OverVideo(point))
        m_fullScreen->Toggle();
    else if (event->button() == Qt::LeftButton && !m_fullScreen->IsFullScreen() &&
             MainWindowLayout::TitleBand(size()).contains(point))
        ToggleMaximized();
}

void MainWindow::wheelEvent(QWheelEvent* event) {
    // Over the video the wheel sets the volume, as in desktop players.
    const int notches = event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
    if (notches != 0 && OverVideo(event->position().toPoint()))
        m_playback->StepVolume(notches);
    event->accept();
}

// A hidden video, as after a card is removed, never counts.
bool MainWindow::OverVideo(QPoint point) const {
    return m_videoWindow->isVisible() && m_videoWindow->geometry().contains(point);
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
    // While the left button is held, the frame follows the pointer; once it has taken the move,
    // full-screen mode does not see it.
    if ((event->buttons() & Qt::LeftButton) && m_frame->Follow(event->globalPosition()))
        return;
    // Only the pointer's height matters, since the full-screen panels appear by zone from the top
    // and the bottom.
    m_fullScreen->OnPointerMoved(event->position().toPoint().y());
    QDialog::mouseMoveEvent(event);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Before the modes exist, the window is still being made.
    if (!m_fullScreen)
        return;
    // While full screen, the mode fits itself to the new size; otherwise the current layout is
    // applied again.
    if (m_fullScreen->IsFullScreen())
        m_fullScreen->OnResized();
    else
        Relayout();
}

// Only state changes matter, and none before the modes exist. The maximise button's image and tip
// follow the new state.
void MainWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !m_fullScreen)
        return;
    SkinButton* maximize = m_controls.Button(ControlId::Maximize);
    maximize->SetImages(isMaximized() ? ButtonLook::Restore : ButtonLook::Maximize);
    maximize->SetTip(LoadLangString(isMaximized() ? StringId::RestoreTip : StringId::MaximizeTip));
    // Grips are placed only when the window is neither maximised nor full screen.
    m_frame->PlaceGrips(!isMaximized() && !m_fullScreen->IsFullScreen());
}

// Only key presses coming from this window's own widgets, or from a full-screen panel owned by it,
// are handled. Other windows, such as dialogs, keep their keys.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    // Keys reach the window from its own controls and from the full-screen panels.
    const QWidget* window = static_cast<QWidget*>(watched)->window();
    if (window != this &&
        !(window->parentWidget() == this && qobject_cast<const FullScreenPanel*>(window)))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // A key that HandleKey takes is swallowed, so the focused control does not act on it a second
    // time.
    return HandleKey(key->key(), key->modifiers());
}

// Returns true for every key it acts on, and false to let any other key through. Shift turns the
// arrow steps into the long steps.
bool MainWindow::HandleKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool shift = modifiers & Qt::ShiftModifier;
    switch (key) {
    case Qt::Key_Escape:
        if (m_fullScreen->IsFullScreen())
            m_fullScreen->Leave();
        // The window is a dialog, but Esc does not end it.
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Nor does Enter.
        return true;
    case Qt::Key_Space:
        m_playback->PlayPause();
        return true;
    case Qt::Key_Left:
        m_playback->Step(shift ? -PlaybackCommands::LongStepSeconds
                               : -PlaybackCommands::StepSeconds);
        return true;
    case Qt::Key_Right:
        m_playback->Step(shift ? PlaybackCommands::LongStepSeconds : PlaybackCommands::StepSeconds);
        return true;
    case Qt::Key_Home:
        m_playback->GoToStart();
        return true;
    case Qt::Key_End:
        m_playback->GoToEnd();
        return true;
    case Qt::Key_F:
        m_fullScreen->Toggle();
        return true;
    case Qt::Key_M:
        m_playback->ToggleMute();
        return true;
    case Qt::Key_T:
        ToggleTelemetryOverlay();
        return true;
    case Qt::Key_I:
        m_incident->MarkStart();
        return true;
    case Qt::Key_O:
        m_incident->MarkEnd();
        return true;
    case Qt::Key_N:
        m_events->StepEvent(1);
        return true;
    case Qt::Key_P:
        m_events->StepEvent(-1);
        return true;
    case Qt::Key_Period:
        m_playback->StepFrame(1);
        return true;
    case Qt::Key_Comma:
        m_playback->StepFrame(-1);
        return true;
    case Qt::Key_BracketLeft:
        m_playback->StepSpeed(-1);
        return true;
    case Qt::Key_BracketRight:
        m_playback->StepSpeed(1);
        return true;
    // Both keys show the same help text.
    case Qt::Key_Question:
    case Qt::Key_F1:
        MessageBox::Tell(this, LoadLangString(StringId::KeyHelp));
        return true;
    default:
        return false;
    }
}
