/*
 * Tests of the main window as CardWindowFixture opens it on a card at its smallest size. They
 * check the windowed layout's rectangles and visibility, the buttons' tooltips, the labels'
 * starting texts and the sliders' ranges and values. Further tests cover the listing of the card,
 * keys that must not close the window, and the close button. The last test pins which drive
 * removals release the card and what the window resets when one does.
 */
#include "skin/SkinButton.h"
#include "skin/SkinLabel.h"
#include "tests/app/CardWindowFixture.h"

#include <QAbstractSlider>

namespace {

using MainWindowTest = CardWindowFixture;

// Every rectangle below holds only at 1022 by 682, so the size is asserted first; at any larger
// size the controls anchored right or bottom would move and all those checks would fail together.
TEST_F(MainWindowTest, PlacesEveryControlOfTheWindowedLayout) {
    EXPECT_EQ(window->size(), QSize(1022, 682));
    EXPECT_EQ(window->windowTitle(), "VESKA Karvenna");
    const struct {
        int id;
        QRect rect;
    } places[] = {
        {ControlId::Settings, {150, 12, 37, 28}},
        {ControlId::Minimize, {937, 12, 36, 28}},
        {ControlId::Close, {973, 12, 37, 28}},
        {ControlId::Rotate, {575, 53, 36, 22}},
        {ControlId::Capture, {611, 53, 34, 22}},
        {ControlId::Extend, {645, 53, 36, 22}},
        {ControlId::FolderToggle, {871, 53, 36, 22}},
        {ControlId::Calendar, {907, 53, 36, 22}},
        {ControlId::Save, {940, 53, 34, 22}},
        {ControlId::Delete, {974, 53, 36, 22}},
        {ControlId::CheckAll, {963, 107, 39, 19}},
        {ControlId::KindAll, {695, 78, 81, 29}},
        {ControlId::KindNormal, {776, 78, 81, 29}},
        {ControlId::KindEvent, {857, 78, 81, 29}},
        {ControlId::KindMotion, {938, 78, 82, 29}},
        {ControlId::Rewind, {450, 475, 36, 28}},
        {ControlId::Forward, {486, 475, 37, 28}},
        {ControlId::PlayPause, {535, 475, 37, 28}},
        {ControlId::Previous, {584, 475, 36, 28}},
        {ControlId::Next, {620, 475, 37, 28}},
        {ControlId::MapEnlarge, {937, 639, 36, 22}},
        {ControlId::MapClose, {973, 639, 37, 22}},
        {ControlId::Mute, {451, 581, 22, 16}},
        {ControlId::PositionSlider, {30, 474, 391, 20}},
        {ControlId::SpeedSlider, {477, 544, 179, 15}},
        {ControlId::Rate, {658, 544, 32, 15}},
        {ControlId::VolumeSlider, {477, 582, 179, 15}},
        {ControlId::BrightnessSlider, {477, 620, 179, 15}},
        {ControlId::ElapsedTime, {40, 494, 50, 13}},
        {ControlId::TotalTime, {364, 494, 50, 13}},
        {ControlId::FileName, {265, 59, 180, 13}},
        {ControlId::FileList, {695, 126, 308, 508}},
        {ControlId::VideoWindow, {3, 78, 688, 387}},
    };
    // A control at the right place but hidden still fails, and each failure streams the id so the
    // report names the control.
    for (const auto& place : places) {
        QWidget* control = Control(place.id);
        EXPECT_EQ(control->geometry(), place.rect) << place.id;
        EXPECT_TRUE(control->isVisible()) << place.id;
    }
}

TEST_F(MainWindowTest, GivesButtonsTheirTooltipsAndTextsTheirStart) {
    const struct {
        int id;
        const char* tip;
    } tips[] = {{ControlId::Settings, "Settings"}, {ControlId::Minimize, "Minimize"},
                {ControlId::Close, "Close"},       {ControlId::PlayPause, "Play"},
                {ControlId::Previous, "Prev"},     {ControlId::Next, "Next"},
                {ControlId::Mute, "Volume"},       {ControlId::MapClose, "Map Close"},
                {ControlId::CheckAll, "Delete"},   {ControlId::KindAll, "A"},
                {ControlId::MapEnlarge, ""}};
    // MapEnlarge is listed with an empty string, so a tooltip added to it would fail this check.
    for (const auto& tip : tips)
        EXPECT_EQ(Control(tip.id)->toolTip(), tip.tip) << tip.id;
    EXPECT_EQ(Control<SkinLabel>(ControlId::ElapsedTime)->text(), "00:00:00");
    EXPECT_EQ(Control<SkinLabel>(ControlId::TotalTime)->text(), "00:00:00");
    EXPECT_EQ(Control<SkinLabel>(ControlId::FileName)->text(), "");
    // Each slider's range and start are checked together: speed 1 to 9 starts at 5, its middle;
    // brightness -150 to 150 starts at 0; volume 0 to 99 starts at 50.
    const struct {
        int id, minimum, maximum, value;
    } sliders[] = {{ControlId::SpeedSlider, 1, 9, 5},
                   {ControlId::VolumeSlider, 0, 99, 50},
                   {ControlId::BrightnessSlider, -150, 150, 0}};
    for (const auto& s : sliders) {
        auto* slider = Control<QAbstractSlider>(s.id);
        EXPECT_EQ(slider->minimum(), s.minimum) << s.id;
        EXPECT_EQ(slider->maximum(), s.maximum) << s.id;
        EXPECT_EQ(slider->value(), s.value) << s.id;
    }
}

TEST_F(MainWindowTest, ListsTheCardGivenOnTheCommandLine) {
    auto* list = Control<FileListView>(ControlId::FileList);
    EXPECT_EQ(window->LibraryRoot(), CardRoot());
    EXPECT_EQ(list->ItemCount(), 6);
    EXPECT_TRUE(Control<SkinButton>(ControlId::KindAll)->isChecked());
}

TEST_F(MainWindowTest, EnterAndEscapeNeverCloseTheWindow) {
    // Each key goes both to the window and to the focused list, so neither handler may close or
    // hide the window.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(window.get(), key);
        QTest::keyClick(Control(ControlId::FileList), key);
    }
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowTest, CloseButtonEndsTheWindow) {
    QTest::mouseClick(Control(ControlId::Close), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}

// Neither another drive nor the card's root in upper case releases the card; the list still holds
// 6 items and the root is unchanged until the exact root string is passed.
TEST_F(MainWindowTest, LetsGoOfTheCardOnlyWhenItsDriveIsRemoved) {
    auto* list = Control<FileListView>(ControlId::FileList);
    window->OnDriveRemoved("/media/other/");
    window->OnDriveRemoved(CardRoot().toUpper());
    EXPECT_EQ(list->ItemCount(), 6);
    EXPECT_EQ(window->LibraryRoot(), CardRoot());

    // The file name and a speed of 8 are set first, so the checks after removal prove a reset
    // rather than untouched starting values.
    Control<SkinLabel>(ControlId::FileName)->setText("20261201_081500_NOR.AVI");
    Control<QAbstractSlider>(ControlId::SpeedSlider)->setValue(8);
    window->OnDriveRemoved(CardRoot());
    EXPECT_EQ(list->ItemCount(), 0);
    EXPECT_TRUE(window->LibraryRoot().isEmpty());
    // The loop walks the ids from KindAll to KindMotion, so it needs the four kind buttons to have
    // consecutive ids.
    for (int kind = ControlId::KindAll; kind <= ControlId::KindMotion; ++kind)
        EXPECT_FALSE(Control<SkinButton>(kind)->isChecked()) << kind;
    EXPECT_EQ(Control<SkinLabel>(ControlId::FileName)->text(), "");
    EXPECT_EQ(Control<SkinLabel>(ControlId::ElapsedTime)->text(), "00:00:00");
    EXPECT_EQ(Control<QAbstractSlider>(ControlId::SpeedSlider)->value(), 5);
    EXPECT_FALSE(Control(ControlId::VideoWindow)->isVisible());
    // An index of -1 shows that no row is current once the card's list is emptied.
    EXPECT_EQ(window->CurrentIndex(), -1);
}

} // namespace
