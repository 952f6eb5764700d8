/*
 * Builds the settings window over the card's two configuration files. The constructor reads
 * setting_pcm.ini into the second record and setting.ini into the first, and notes in
 * m_loadedFiles which of them were read. It then creates the tabs, pages and title and fills the
 * five editable pages from a record or from defaults. The first record is the reference:
 * SaveSettings and the close path compare the collected pages with it, and a successful save reads
 * the written file back into it. Tabs, m_tabs and m_pages share one index, so OnTab switches page
 * and title by position.
 */
#include "settings/ui/SettingsDialog.h"

#include "resources/LocalizedStrings.h"
#include "resources/StringIds.h"
#include "settings/CardInformation.h"
#include "settings/SettingsFile.h"
#include "settings/ui/AudioPage.h"
#include "settings/ui/DateTimePage.h"
#include "settings/ui/DevicePage.h"
#include "settings/ui/InformationPage.h"
#include "settings/ui/RecordingPage.h"
#include "settings/ui/SettingsControlIds.h"
#include "settings/ui/VideoPage.h"
#include "skin/BitmapIds.h"
#include "skin/MessageBox.h"
#include "skin/SkinBitmaps.h"
#include "skin/SkinButton.h"
#include "skin/SkinColours.h"
#include "skin/SkinLabel.h"
#include "skin/SkinTabWidget.h"

#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {

using namespace SettingsDialogId;

// The tabs in the order they stand on screen, with their looks and the titles of their pages.
struct Tab {
    int id;
    // Held by reference; the ButtonLook constants it names are namespace-scope constexpr objects,
    // so they outlive the table.
    const ButtonLooks& looks;
    // String ID of the page's title, looked up with LoadLangString when the dialog opens and when
    // the tab is chosen.
    int titleId;
};

// Indexed by TabPosition: entry i belongs with the button m_tabs[i] and the page m_pages[i], so
// the order here and the enum's order must match.
const Tab Tabs[] = {
    {TabDateTime, ButtonLook::TabDateTime, 321}, {TabVideo, ButtonLook::TabVideo, 322},
    {TabAudio, ButtonLook::TabAudio, 323},       {TabRecording, ButtonLook::TabRecording, 324},
    {TabDevice, ButtonLook::TabDevice, 325},     {TabInformation, ButtonLook::TabInformation, 326},
};

// Positions shared by Tabs, m_tabs and m_pages; there are six of them, matching the size of both
// arrays.
enum TabPosition { DateTimeTab, VideoTab, AudioTab, RecordingTab, DeviceTab, InfoTab };

constexpr QSize TabSize{67, 54};
// Starts at y 129, just below TitleRect, which covers y 108 to 127, and ends at x 595 inside the
// 615-wide dialog.
constexpr QRect ContainerRect{1, 129, 595, 602};
constexpr QRect TitleRect{14, 108, 200, 20};
// Lies right of the title, which ends at x 213; the note is right-aligned within x 220 to 599.
constexpr QRect PendingNoteRect{220, 110, 380, 17};

// Appended to m_driveRoot, which ends with '/': a root of X:/ gives X:/Config/setting.ini.
const QString SettingIni = QStringLiteral("Config/setting.ini");
const QString SettingPcmIni = QStringLiteral("Config/setting_pcm.ini");

// A file whose password alone could not be decoded still holds the camera's configuration.
bool WasRead(int readResult) {
    // Any other result leaves that file's LoadedFile bit clear.
    return readResult == SettingsReadResult::Read ||
           readResult == SettingsReadResult::PasswordUndecodable;
}

// Called only after both files were read; equal times count as not newer, and the pages then show
// setting.ini.
bool IsNewer(const QString& path, const QString& than) {
    return QFileInfo(path).lastModified() > QFileInfo(than).lastModified();
}

} // namespace

SettingsDialog::SettingsDialog(CardSettings& settings, const QString& driveRoot, QWidget* owner,
                               CardFormatter* formatter, FormatSteps steps)
    : SkinDialog(owner), m_settings(settings), m_driveRoot(driveRoot), m_formatter(formatter),
      m_formatSteps(std::move(steps)) {
    setWindowTitle(LoadLangString(StringId::AppTitle));
    // Placed at the origin first, then centred on the owner: the top-left is the owner's centre
    // minus 307 and 333, half of Width and Height.
    setGeometry(0, 0, Width, Height);
    if (owner)
        move(owner->mapToGlobal(owner->rect().center()) - QPoint(Width / 2, Height / 2));
    CreateButtons();
    // Without a root no page, tab or title is created; m_pages stays all null, which CollectPages
    // and OnCloseSettings check.
    if (m_driveRoot.isEmpty())
        return;

    // setting_pcm.ini sets its bit first and setting.ini then adds its own; the two bits differ,
    // so reading both gives 3.
    if (WasRead(m_settings.Read(SettingsSlot::Second, m_driveRoot + SettingPcmIni)))
        m_loadedFiles = LoadedFile::SettingPcmIni;
    if (WasRead(m_settings.Read(SettingsSlot::First, m_driveRoot + SettingIni)))
        m_loadedFiles += LoadedFile::SettingIni;

    // Runs before the record copy below, so the information page reads both records as they came
    // from the card.
    CreatePages();
    // The first tab starts checked and the title shows Tabs[0]'s text; OnTab is not called for
    // this first tab.
    m_tabs[DateTimeTab]->SetCheck(1);
    m_title = new SkinLabel(this, PageTitle, TitleRect, LoadLangString(Tabs[0].titleId));
    m_title->textColour = SkinColour::Signal;
    m_title->SetFontHeight(17);
    m_title->SetFontWeight(700);

    // The camera takes setting_pcm.ini on its next start and writes setting.ini anew; until then
    // the saved changes are what the card holds, and showing setting.ini would make them look
    // lost (and a second Save would write the old values back over them).
    if (m_loadedFiles == (LoadedFile::SettingIni | LoadedFile::SettingPcmIni) &&
        IsNewer(m_driveRoot + SettingPcmIni, m_driveRoot + SettingIni)) {
        // Also the reference that Save and Close compare the pages with.
        m_settings.Record(SettingsSlot::First) = m_settings.Record(SettingsSlot::Second);
        // Kept for ChangesWaiting; set only here.
        m_changesWaiting = true;
        auto* note = new SkinLabel(this, PendingChangesNote, PendingNoteRect,
                                   LoadLangString(StringId::ChangesWaitingForCamera));
        note->textColour = SkinColour::Signal;
        note->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    // With setting.ini read, the first record is shown, and after the copy above it holds
    // setting_pcm.ini's values. With only setting_pcm.ini read, the second record is shown while
    // the first stays the reference. With neither, the user is told and the pages take their
    // defaults.
    if (m_loadedFiles & LoadedFile::SettingIni) {
        LoadPages(m_settings.Record(SettingsSlot::First));
    } else if (m_loadedFiles & LoadedFile::SettingPcmIni) {
        LoadPages(m_settings.Record(SettingsSlot::Second));
    } else {
        MessageBox::Tell(this, LoadLangString(StringId::InitializeAllSettings));
        InitializePages();
    }
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::CreateButtons() {
    // Save spans x 530 to 565 and Close begins at 566, so the two buttons touch.
    auto* save = new SkinButton(this, Save, {530, 12, 36, 28});
    save->SetImages(ButtonLook::SettingsSave);
    save->SetTip(QStringLiteral("Save"));
    auto* close = new SkinButton(this, Close, {566, 12, 37, 28});
    close->SetImages(ButtonLook::SettingsClose);
    close->SetTip(QStringLiteral("Close"));
    connect(save, &SkinButton::command, this, &SettingsDialog::OnSave);
    connect(close, &SkinButton::command, this, &SettingsDialog::OnCloseSettings);
}

void SettingsDialog::CreatePages() {
    // Runs over all six tabs; each is created at the origin with TabSize, and CreatePages itself
    // gives it no place.
    for (size_t position = 0; position < m_tabs.size(); ++position) {
        auto* tab = new SkinButton(this, Tabs[position].id, QRect(QPoint(), TabSize),
                                   SkinButton::RadioButton);
        tab->SetImages(Tabs[position].looks);
        // Captures the position, not the control ID, so OnTab can index Tabs and m_tabs directly.
        connect(tab, &SkinButton::command, this, [this, position] { OnTab(int(position)); });
        m_tabs[position] = tab;
    }
    // Only the first tab starts a group, so the six tabs form one radio group and checking one
    // unchecks the rest.
    m_tabs[0]->SetGroupStart(true);

    m_container = new SkinTabWidget(this);
    // Created in the order of their resources, added in the order of their tabs.
    m_pages[DateTimeTab] = new DateTimePage(m_container);
    m_pages[VideoTab] = new VideoPage(m_container);
    m_pages[RecordingTab] = new RecordingPage(m_container);
    m_pages[AudioTab] = new AudioPage(m_container);
    m_pages[DeviceTab] = new DevicePage(m_container);
    auto* info = new InformationPage(m_container,
                                     ReadCardInformation(m_driveRoot,
                                                         m_settings.Record(SettingsSlot::Second),
                                                         m_settings.Record(SettingsSlot::First)),
                                     {m_driveRoot, m_formatter, &m_settings, m_formatSteps});
    connect(info, &InformationPage::initializeSettings, this, &SettingsDialog::InitializePages);
    // Keeps later saves on the card's new root.
    connect(info, &InformationPage::cardMoved, this,
            [this](const QString& root) { m_driveRoot = root; });
    m_pages[InfoTab] = info;
    // Texts are fitted before each page is added, once every page exists.
    for (size_t position = 0; position < m_pages.size(); ++position) {
        m_pages[position]->KeepTextsClearOfControls();
        m_container->AddPage(m_pages[position], m_tabs[position]);
    }
    // Geometry is set before both layouts, which run only after all six pages and tabs were added.
    m_container->setGeometry(ContainerRect);
    m_container->LayoutButtons();
    m_container->LayoutPages();
    m_container->show();
}

void SettingsDialog::LoadPages(const SettingsRecord& record) {
    // The information page is skipped. These pages are dereferenced without a null check, so
    // LoadPages and InitializePages need CreatePages to have run first.
    for (int position : {DateTimeTab, VideoTab, AudioTab, RecordingTab, DeviceTab})
        m_pages[position]->LoadPage(record, m_loadedFiles);
}

SettingsRecord SettingsDialog::CollectPages() const {
    SettingsRecord record;
    for (int position : {DateTimeTab, VideoTab, AudioTab, RecordingTab, DeviceTab})
        if (m_pages[position])
            m_pages[position]->CollectPage(record);
    // Every collected record carries the program's version string.
    record.pcm_version = LoadLangString(StringId::ProgramVersion);
    return record;
}

void SettingsDialog::InitializePages() {
    for (int position : {DateTimeTab, VideoTab, AudioTab, RecordingTab, DeviceTab})
        m_pages[position]->SetDefaults();
}

int SettingsDialog::SaveSettings() {
    // Checked before the pages, so a window without a card asks none of them.
    if (m_driveRoot.isEmpty())
        return SaveSettingsResult::NoCard;
    // Pages are asked in tab order; the first refusal stops the save before anything is collected
    // or written.
    for (SettingsPage* page : m_pages)
        if (page && !page->AcceptInput())
            return SaveSettingsResult::Refused;
    // No return lies between here and the restore, so the wait cursor is always undone.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString path = m_driveRoot + SettingPcmIni;
    SettingsRecord collected = CollectPages();
    int result = SaveSettingsResult::NothingWritten;
    // The write is tried only when the pages differ from the reference; a failed write leaves the
    // reference as it was and the result NothingWritten.
    if (RecordsDiffer(collected, m_settings.Record(SettingsSlot::First)) &&
        collected.Write(path) == SettingsWriteResult::Written) {
        // The reference now holds what the card holds, so a second Save with unchanged pages
        // writes nothing.
        m_settings.Read(SettingsSlot::First, path);
        result = SaveSettingsResult::Saved;
    }
    QApplication::restoreOverrideCursor();
    return result;
}

void SettingsDialog::OnTab(int position) {
    // position runs from 0 to 5, as the tab's lambda gives it.
    m_container->OnCommand(m_tabs[position]);
    m_title->setText(LoadLangString(Tabs[position].titleId));
    m_title->RefreshBackground();
    update();
}

void SettingsDialog::OnSave() {
    // Every result but Saved is negative. With no card, no change, a failed write or a refusal,
    // the window stays open without this message.
    if (SaveSettings() < 0)
        return;
    MessageBox::Tell(this, LoadLangString(StringId::Saved));
    accept();
}

void SettingsDialog::OnCloseSettings() {
    // A window that found no card has no pages to ask about.
    if (m_pages[DateTimeTab] &&
        RecordsDiffer(CollectPages(), m_settings.Record(SettingsSlot::First)) &&
        MessageBox::AskOkCancel(this, LoadLangString(StringId::SaveSettingsQuestion)) &&
        SaveSettings() == SaveSettingsResult::Refused)
        return; // open, with the page showing what to mend
    // Calls the base reject, not the override, which would call back here.
    SkinDialog::reject();
}

void SettingsDialog::reject() {
    // Escape and the window's close thus ask the same question as the Close button.
    OnCloseSettings();
}

void SettingsDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The whole window is one bitmap; pages draw no background, so it shows through them.
    painter.drawPixmap(0, 0, SkinBitmap(BitmapId::SettingsBackground));
}

void SettingsDialog::mousePressEvent(QMouseEvent* event) {
    // The window has no title bar: its free surface drags it.
    if (event->button() == Qt::LeftButton && windowHandle())
        windowHandle()->startSystemMove();
    // The base class still receives the press.
    SkinDialog::mousePressEvent(event);
}
