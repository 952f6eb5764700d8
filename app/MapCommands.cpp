/*
 * Moves the main window's map between three states: hidden, a pane under the list, and enlarged
 * over the window. OnMapPanel and OnMapEnlarge first refuse when the recording has no fixes.
 * CloseMap and OnRecordingClosed put the map away without that check. Every state change goes
 * through SetState, which stores m_state and emits mapViewStateChanged. PlaceWindowed reads
 * m_state to lay out the list, map and buttons, so OpenPane and ClosePane set the state before
 * placing. Window layouts, the connection check and the display mode come from the callbacks given
 * to the constructor.
 */
#include "app/MapCommands.h"

#include "app/MainWindowLayout.h"
#include "resources/LocalizedStrings.h"
#include "resources/StringIds.h"
#include "skin/BitmapIds.h"
#include "skin/MessageBox.h"
#include "skin/SkinButton.h"
#include "telemetry/RecordingTelemetry.h"
#include "telemetry/display/MapPage.h"
#include "telemetry/ui/MapView.h"

using namespace MainWindowLayout;

MapCommands::MapCommands(const RecordingTelemetry& telemetry, MapControls controls, QWidget* window,
                         std::function<void(int)> applyLayout, std::function<bool()> connected,
                         std::function<int()> displayMode)
    : QObject(window), m_telemetry(telemetry), m_controls(controls), m_window(window),
      m_applyLayout(std::move(applyLayout)), m_connected(std::move(connected)),
      m_displayMode(std::move(displayMode)) {}

void MapCommands::OnMapPanel() {
    if (RefuseWithoutFixes())
        return;
    // The pane button toggles: from the pane it closes, and from hidden or enlarged it opens the
    // pane.
    if (m_state == MapInPane)
        ClosePane();
    else
        OpenPane();
    m_window->update();
}

void MapCommands::OnMapEnlarge() {
    if (RefuseWithoutFixes())
        return;
    if (m_state == MapEnlarged) {
        // The state becomes the pane before the windowed layout is applied, so the layout and the
        // signal's listeners already see the pane; OpenPane then sets it again and places the
        // controls.
        SetState(MapInPane);
        m_applyLayout(Windowed);
        OpenPane();
    } else {
        SetState(MapEnlarged);
        // Enlarged, the page is loaded only when connected; no collapsed fallback is kept for this
        // state.
        if (m_connected())
            LoadPage();
        m_applyLayout(MapEnlarged);
    }
    m_window->update();
}

void MapCommands::CloseMap() {
    // Read before ClosePane, which sets the state to hidden.
    const bool wasEnlarged = m_state == MapEnlarged;
    ClosePane();
    if (wasEnlarged)
        m_applyLayout(Windowed);
}

void MapCommands::OnRecordingClosed() {
    // Closing the pane directly: the pane's button would refuse if the fixes were gone.
    if (m_state == MapInPane) {
        ClosePane();
    } else if (m_state == MapEnlarged) {
        SetState(MapHidden);
        // Returns to the window's own display mode rather than always to the windowed layout.
        m_applyLayout(m_displayMode());
    }
    m_window->update();
}

bool MapCommands::RefuseWithoutFixes() {
    if (m_telemetry.FixCount() > 0)
        return false;
    MessageBox::Tell(m_window, LoadLangString(StringId::NoGpsFiles));
    return true;
}

void MapCommands::PlaceWindowed() {
    const QSize client = m_window->size();
    m_controls.list->setGeometry(ListRect(m_state, client));
    // Without a connection the pane shows the window's background instead of an empty page.
    m_controls.map->setGeometry(m_state != MapInPane ? QRect(0, 0, 0, 0)
                                : m_paneLoaded       ? MapPaneRect(client)
                                                     : MapCollapsedRect());
    m_controls.enlarge->setGeometry(MapEnlargeButtonRect(m_state, client));
    m_controls.pane->setGeometry(MapPaneButtonRect(m_state, client));
}

void MapCommands::OpenPane() {
    SetState(MapInPane);
    // Decided once per opening: a later PlaceWindowed, for example on a resize, keeps the
    // collapsed rectangle until the pane is opened again.
    m_paneLoaded = m_connected();
    PlaceWindowed();
    FocusList();
    m_controls.map->show();
    m_controls.pane->SetImages(ButtonLook::MapPaneClose);
    m_controls.pane->update();
    if (m_paneLoaded)
        LoadPage();
}

void MapCommands::ClosePane() {
    SetState(MapHidden);
    PlaceWindowed();
    FocusList();
    m_controls.pane->SetImages(ButtonLook::MapPaneOpen);
    m_controls.pane->update();
}

void MapCommands::FocusList() {
    m_controls.list->setFocus();
    m_controls.list->update();
}

void MapCommands::LoadPage() {
    // Loaded afresh at every opening: the marker comes back with the next tick.
    m_controls.map->Navigate(MapPage::PageUrl(GetUILanguage()));
}

// Emits even when the state is unchanged, so listeners hear every call.
void MapCommands::SetState(int state) {
    m_state = state;
    emit mapViewStateChanged(state);
}
