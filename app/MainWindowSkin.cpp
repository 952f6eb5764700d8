/*
 * Builds every skinned control of the main window from three tables (buttons, sliders and texts)
 * and files each one by control ID in a MainWindowControls. Each widget is a child of the given
 * window and is created with an empty rectangle, so nothing shows in place until a layout sets its
 * geometry. Control looks an ID up among the buttons, then the sliders, then the texts.
 * RestoreWindowedLooks puts the table's images back on the map-enlarge button and on every slider.
 */
#include "app/MainWindowSkin.h"

#include "app/ControlIds.h"
#include "skin/BitmapIds.h"
#include "skin/SkinButton.h"
#include "skin/SkinColours.h"
#include "skin/SkinLabel.h"
#include "skin/SkinSlider.h"

namespace {

// A mode of CheckBox makes a toggling button; every entry that leaves it out gets the push-button
// default.
struct ButtonEntry {
    int id;
    ButtonLooks looks;
    const char* tooltip;
    SkinButton::Mode mode = SkinButton::PushButton;
};

// In the order the skin gives them their looks.
const ButtonEntry Buttons[] = {
    {ControlId::Settings, ButtonLook::Settings, "Settings"},
    {ControlId::Minimize, ButtonLook::Minimize, "Minimize"},
    {ControlId::Maximize, ButtonLook::Maximize, ""},
    {ControlId::Close, ButtonLook::Close, "Close"},
    {ControlId::Rotate, ButtonLook::Rotate, "Rotate"},
    {ControlId::Capture, ButtonLook::Capture, "Capture"},
    {ControlId::Extend, ButtonLook::Extend, "Extend"},
    {ControlId::FolderToggle, ButtonLook::Folder, "Folder", SkinButton::CheckBox},
    {ControlId::Calendar, ButtonLook::Calendar, "Calendar", SkinButton::CheckBox},
    {ControlId::Save, ButtonLook::Save, "Save"},
    {ControlId::Delete, ButtonLook::Delete, "Delete"},
    {ControlId::CheckAll, ButtonLook::CheckAll, "Delete", SkinButton::CheckBox},
    {ControlId::KindAll, ButtonLook::KindAll, "A", SkinButton::CheckBox},
    {ControlId::KindNormal, ButtonLook::KindNormal, "N", SkinButton::CheckBox},
    {ControlId::KindEvent, ButtonLook::KindEvent, "E", SkinButton::CheckBox},
    {ControlId::KindMotion, ButtonLook::KindMotion, "M", SkinButton::CheckBox},
    {ControlId::MapEnlarge, ButtonLook::MapEnlarge, ""},
    {ControlId::MapClose, ButtonLook::MapPaneOpen, "Map Close"},
    {ControlId::Rewind, ButtonLook::Rewind, "Rewind"},
    {ControlId::Forward, ButtonLook::Forward, "Forward"},
    {ControlId::PlayPause, ButtonLook::Play, "Play"},
    {ControlId::Previous, ButtonLook::Previous, "Prev"},
    {ControlId::Next, ButtonLook::Next, "Next"},
    {ControlId::Mute, ButtonLook::Volume, "Volume", SkinButton::CheckBox},
    // The incident span and its pack.
    {ControlId::SpanStart, ButtonLook::SpanStart, ""},
    {ControlId::SpanEnd, ButtonLook::SpanEnd, ""},
    {ControlId::IncidentPack, ButtonLook::IncidentPack, ""},
};

// Pairs a slider's ID with its images; the same table is read again by RestoreWindowedLooks.
struct SliderEntry {
    int id;
    SliderLooks looks;
};

const SliderEntry Sliders[] = {
    {ControlId::PositionSlider, SliderLook::Position},
    {ControlId::SpeedSlider, SliderLook::Speed},
    {ControlId::VolumeSlider, SliderLook::Volume},
    {ControlId::BrightnessSlider, SliderLook::Brightness},
};

// background is a bitmap ID for the strip behind the text, and fontHeight is the text's height
// handed to SetFontHeight.
struct TextEntry {
    int id;
    int background;
    QColor colour;
    int fontHeight;
};

// The texts sit centred in 13-pixel strips; the times fill theirs, to be read at a glance.
const TextEntry Texts[] = {
    {ControlId::ElapsedTime, BitmapId::ElapsedTimeBack, SkinColour::Text, 13},
    {ControlId::TotalTime, BitmapId::TotalTimeBack, SkinColour::Text, 13},
    {ControlId::FileName, BitmapId::FileNameBack, QColor(146, 146, 146), 12},
    {ControlId::Rate, 0, SkinColour::Text, 12},
};

} // namespace

// If an ID appeared in more than one table, the button would win over the slider, and the slider
// over the text.
QWidget* MainWindowControls::Control(int id) const {
    if (QWidget* button = Button(id))
        return button;
    if (QWidget* slider = Slider(id))
        return slider;
    return Text(id);
}

// The tables are walked in order, and in Qt a later sibling is stacked above an earlier one. So
// the texts lie above the sliders, and the sliders above the buttons, wherever they overlap.
MainWindowControls CreateSkinnedControls(QWidget* window) {
    MainWindowControls controls;
    for (const ButtonEntry& entry : Buttons) {
        auto* button = new SkinButton(window, entry.id, QRect(), entry.mode);
        button->SetImages(entry.looks);
        button->SetTip(QString::fromUtf8(entry.tooltip));
        controls.buttons.insert(entry.id, button);
    }
    for (const SliderEntry& entry : Sliders) {
        auto* slider = new SkinSlider(window, entry.id, QRect());
        slider->SetImages(entry.looks);
        // Scrolling the mouse wheel over the window must not seek or change the volume.
        slider->wheelEnabled = false;
        controls.sliders.insert(entry.id, slider);
    }
    for (const TextEntry& entry : Texts) {
        auto* text = new SkinLabel(window, entry.id, QRect());
        text->SetBackgroundImage(entry.background);
        text->SetFontHeight(entry.fontHeight);
        // The colour is set as a field after creation; nothing in the table sets alignment, so
        // every text is centred.
        text->setAlignment(Qt::AlignCenter);
        text->textColour = entry.colour;
        controls.texts.insert(entry.id, text);
    }
    return controls;
}

// This touches only MapEnlarge and the four sliders; the other buttons and the texts keep whatever
// images they have at the time.
void RestoreWindowedLooks(const MainWindowControls& controls) {
    controls.Button(ControlId::MapEnlarge)->SetImages(ButtonLook::MapEnlarge);
    for (const SliderEntry& entry : Sliders)
        controls.Slider(entry.id)->SetImages(entry.looks);
}
