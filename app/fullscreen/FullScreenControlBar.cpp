/*
 * Builds the full-screen control bar's sliders, buttons and time and rate labels with empty
 * rectangles. Only LayOut places them: it looks each control up among the bar's direct children by
 * the text of its id number and gives it the rectangle FullScreenLayout computes for the bar's
 * present size. LayOut also switches both sliders to their bar looks, so the looks set in the
 * constructor last only until its first call. paintEvent fills the bar black and lays the
 * background bitmap along its bottom edge.
 */
#include "app/fullscreen/FullScreenControlBar.h"

#include "app/ControlIds.h"
#include "app/fullscreen/FullScreenLayout.h"
#include "skin/SkinBitmaps.h"
#include "skin/SkinColours.h"
#include "skin/SkinLabel.h"
#include "skin/SkinSlider.h"

#include <QPainter>

FullScreenControlBar::FullScreenControlBar(QWidget* owner)
    : FullScreenPanel(owner, PanelId::ControlBar) {
    using namespace ControlBarId;
    for (auto [id, looks] :
         {std::pair{Position, SliderLook::Position}, {Volume, SliderLook::Volume}}) {
        auto* slider = new SkinSlider(this, id, QRect());
        slider->SetImages(looks);
        slider->wheelEnabled = false;
    }
    AddButton(Rewind, ButtonLook::Rewind, QStringLiteral("Rewind"));
    AddButton(Forward, ButtonLook::Forward, QStringLiteral("Forward"));
    AddButton(PlayPause, ButtonLook::Play, QStringLiteral("Play"));
    AddButton(Previous, ButtonLook::Previous, QStringLiteral("Prev"));
    AddButton(Next, ButtonLook::Next, QStringLiteral("Next"));
    AddButton(Mute, ButtonLook::BarVolume, QStringLiteral("Volume"), {}, SkinButton::CheckBox);
    AddButton(Settings, ButtonLook::BarSettings, QStringLiteral("Settings"));
    AddButton(FileListToggle, ButtonLook::BarFileList, QStringLiteral("File List"), {},
              SkinButton::CheckBox);
    // The times sit on the same read-out wells as in the window and read the same way.
    for (auto [id, well] : {std::pair{ElapsedTime, BitmapId::ElapsedTimeBack},
                            {TotalTime, BitmapId::TotalTimeBack}}) {
        auto* text = new SkinLabel(this, id, QRect(), QStringLiteral("00:00:00"));
        text->SetBackgroundImage(well);
        text->SetFontHeight(13);
        text->setAlignment(Qt::AlignCenter);
        text->textColour = SkinColour::Text;
    }
    // The rate, between the position's end and the buttons: the bar has no speed slider.
    auto* rate = new SkinLabel(this, Rate, QRect());
    rate->SetFontHeight(11);
    rate->setAlignment(Qt::AlignCenter);
    rate->textColour = SkinColour::Text;
}

void FullScreenControlBar::LayOut() {
    // The placements are rectangles in the bar's own coordinates, computed from its size, so the
    // bar's geometry must be set before this runs.
    for (const auto& placement : FullScreenLayout::ControlBarPlacements(size())) {
        QWidget* control =
            findChild<QWidget*>(QString::number(placement.controlId), Qt::FindDirectChildrenOnly);
        control->setGeometry(placement.rect);
    }
    Slider(ControlBarId::Position)->SetImages(SliderLook::BarPosition);
    Slider(ControlBarId::Volume)->SetImages(SliderLook::BarVolume);
    update();
}

void FullScreenControlBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap background = SkinBitmap(BitmapId::ControlBarBackground);
    painter.fillRect(rect(), Qt::black);
    // The bitmap keeps its own height and is stretched to the bar's width along its bottom edge;
    // any height above it stays black from the fill.
    painter.drawPixmap(QRect(0, height() - background.height(), width(), background.height()),
                       background);
}
