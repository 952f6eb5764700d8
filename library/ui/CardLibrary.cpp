/*
 * Keeps the file list in step with a library root (a card's root or a chosen folder) and with the
 * kind and day filters that the buttons hold. Refreshes go through RefreshList, which checks one
 * kind button, fetches rows from ListRecordings and emits listRefreshed. m_libraryRoot is what is
 * listed, m_folderMode says whether it is a folder, and m_cardRoot remembers the card so that
 * unchecking the folder button can go back to it. A label left of the calendar button shows the
 * chosen day, placed and shown by ShowSelectedDay whenever the button toggles, moves, shows or
 * hides.
 */
#include "library/ui/CardLibrary.h"

#include "common/ChosenFolders.h"
#include "container/RecordingStartTime.h"
#include "library/DriveProvider.h"
#include "library/RecordingCatalogue.h"
#include "library/ui/CalendarDialog.h"
#include "library/ui/DriveDialog.h"
#include "library/ui/FileListView.h"
#include "resources/LocalizedStrings.h"
#include "resources/StringIds.h"
#include "skin/MessageBox.h"
#include "skin/SkinColours.h"
#include "skin/SkinLabel.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFileDialog>

namespace {

// The label's width and its gap from the nearer button, in pixels of the buttons' parent.
constexpr int SelectedDayWidth = 100;
constexpr int SelectedDayGap = 6;
constexpr int SelectedDayFontHeight = 14;

// The days the recordings' names start with; a name that starts with no date marks none.
QList<QDate> RecordedDays(const QList<RecordingEntry>& recordings) {
    QList<QDate> days;
    for (const RecordingEntry& recording : recordings) {
        const QDate day = RecordingStartTime(recording.name).date();
        // Only a day equal to the last one appended is skipped, so runs of one day in name order
        // collapse to a single entry.
        if (day.isValid() && (days.isEmpty() || days.constLast() != day))
            days.append(day);
    }
    return days;
}

// Right-aligned just left of the calendar and folder buttons, on their line.
QRect SelectedDayPlace(const LibraryButtons& buttons) {
    const QRect calendar = buttons.calendar->geometry();
    // The leftmost of the two buttons' left edges, less the gap, is the label's right edge:
    // calendar at x=500 and folder at x=460 give a label from 354 to 454.
    const int right = std::min(calendar.left(), buttons.folder->geometry().left()) - SelectedDayGap;
    return {right - SelectedDayWidth, calendar.top(), SelectedDayWidth, calendar.height()};
}

} // namespace

// The label is a child of the calendar button's parent, so the button's geometry is already in the
// label's coordinates.
CardLibrary::CardLibrary(const DriveProvider& drives, const QString& cardRoot, FileListView& list,
                         LibraryButtons buttons, QWidget* dialogParent)
    : QObject(dialogParent), m_drives(drives), m_list(list), m_buttons(buttons),
      m_dialogParent(dialogParent), m_commandLineCard(cardRoot),
      m_selectedDay(new SkinLabel(buttons.calendar->parentWidget(), SelectedDayId, {})) {
    m_selectedDay->SetFontHeight(SelectedDayFontHeight);
    m_selectedDay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_selectedDay->textColour = SkinColour::Signal;
    // The full-screen panel's toggle sets this one too; either way the day follows the filter.
    connect(buttons.calendar, &QAbstractButton::toggled, this, &CardLibrary::ShowSelectedDay);
    buttons.calendar->installEventFilter(this);
    ShowSelectedDay();
}

// The first checked kind button's position, added to KindAll, is the filter; with none checked, as
// after a drive is removed, callers either skip the refresh or use KindAll.
std::optional<KindFilter> CardLibrary::CurrentKind() const {
    for (size_t button = 0; button < m_buttons.kinds.size(); ++button)
        if (m_buttons.kinds[button]->isChecked())
            return KindFilter(KindAll + int(button));
    return std::nullopt;
}

bool CardLibrary::DateFilterOn() const {
    return m_buttons.calendar->isChecked();
}

void CardLibrary::ShowSelectedDay() {
    m_selectedDay->setGeometry(SelectedDayPlace(m_buttons));
    // The text is set even with no day chosen (m_selectedDate 0, seconds since the epoch
    // otherwise); visibility alone hides it.
    m_selectedDay->setText(QDateTime::fromSecsSinceEpoch(m_selectedDate)
                               .date()
                               .toString(QStringLiteral("yyyy.MM.dd")));
    m_selectedDay->setVisible(DateFilterOn() && m_selectedDate != 0 &&
                              !m_buttons.calendar->isHidden());
}

bool CardLibrary::eventFilter(QObject*, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Move || type == QEvent::Show || type == QEvent::Hide)
        ShowSelectedDay();
    return false;
}

void CardLibrary::RefreshList(KindFilter kind, bool dateFilter) {
    m_list.DeleteAllItems();
    // A kind outside KindAll..KindMotion falls back to the first button, so the rows are never
    // filtered by a kind that no checked button shows.
    const int checked = kind >= KindAll && kind <= KindMotion ? kind - KindAll : 0;
    for (size_t button = 0; button < m_buttons.kinds.size(); ++button)
        m_buttons.kinds[button]->setChecked(int(button) == checked);
    m_list.SetRows(ListRecordings(m_libraryRoot, m_folderMode, KindFilter(KindAll + checked),
                                  dateFilter, m_selectedDate));
    emit listRefreshed();
}

void CardLibrary::RefreshWithCurrentFilters() {
    if (const auto kind = CurrentKind())
        RefreshList(*kind, DateFilterOn());
}

bool CardLibrary::SelectCardDrive() {
    DriveDialog dialog(m_drives.RemovableDrives(), m_dialogParent);
    return dialog.exec() == QDialog::Accepted && TakeRoot(dialog.ChosenRoot());
}

// False when no removable drive exists or the user declines one; a listed root counts as on the
// card when DriveRootOf gives a listed drive's root.
bool CardLibrary::EnsureCardDrive() {
    const QList<DriveCandidate> drives = m_drives.RemovableDrives();
    if (drives.isEmpty()) {
        MessageBox::Tell(m_dialogParent, LoadLangString(StringId::NoCardDrive));
        return false;
    }
    if (m_libraryRoot.isEmpty() && (!SelectCardDrive() || m_libraryRoot.isEmpty()))
        return false;
    const QString driveRoot = m_drives.DriveRootOf(m_libraryRoot);
    const bool onRemovable = std::any_of(
        drives.cbegin(), drives.cend(), [&](const auto& drive) { return drive.root == driveRoot; });
    if (!onRemovable) {
        if (!SelectCardDrive())
            return false;
        // TakeRoot has ended folder mode, so the folder button is unchecked to match.
        m_buttons.folder->setChecked(false);
    }
    return true;
}

void CardLibrary::ScanDrives() {
    if (!m_commandLineCard.isEmpty())
        TakeRoot(m_commandLineCard);
    else if (!m_drives.RemovableDrives().isEmpty())
        SelectCardDrive();
}

// Taking the root already listed does nothing and returns false; a new root is always a card,
// listed with every kind and no date filter.
bool CardLibrary::TakeRoot(const QString& root) {
    if (root == m_libraryRoot)
        return false;
    m_libraryRoot = root;
    m_cardRoot = root;
    m_folderMode = false;
    RefreshList(KindAll, false);
    return true;
}

// The remembered card is dropped whenever it is the removed drive, even while a folder elsewhere
// is listed, so that unchecking the folder button cannot return to it.
bool CardLibrary::ForgetRemovedDrive(const QString& removedRoot) {
    if (removedRoot.isEmpty())
        return false;
    if (removedRoot == m_cardRoot)
        m_cardRoot.clear();
    if (!LiesOnDrive(removedRoot))
        return false;
    m_libraryRoot.clear();
    m_list.DeleteAllItems();
    for (QAbstractButton* button : m_buttons.kinds)
        button->setChecked(false);
    emit listRefreshed();
    return true;
}

void CardLibrary::FollowMovedCard(const QString& oldRoot, const QString& newRoot) {
    if (m_cardRoot == oldRoot)
        m_cardRoot = newRoot;
    if (!LiesOnDrive(oldRoot))
        return;
    // A folder chosen on the old file system is gone with it.
    m_buttons.folder->setChecked(false);
    TakeRoot(newRoot);
}

// A '/' is added so that a folder at the drive's own root matches: /media/card becomes
// /media/card/ and matches the drive root /media/card/, while /media/card2/ does not.
bool CardLibrary::LiesOnDrive(const QString& driveRoot) const {
    if (!m_folderMode)
        return m_libraryRoot == driveRoot;
    // A chosen folder names no trailing '/', a drive's root always does.
    const QString folder =
        m_libraryRoot.endsWith(u'/') ? m_libraryRoot : m_libraryRoot + QLatin1Char('/');
    return folder.startsWith(driveRoot);
}

// If the drive dialog takes a drive here, TakeRoot lists every kind first and the next lines
// refresh again with the chosen kind.
void CardLibrary::OnKindButton(KindFilter kind) {
    m_buttons.checkAll->setChecked(false);
    for (size_t button = 0; button < m_buttons.kinds.size(); ++button)
        m_buttons.kinds[button]->setChecked(KindAll + int(button) == kind);
    if (m_libraryRoot.isEmpty() && !SelectCardDrive())
        return;
    if (!m_libraryRoot.isEmpty())
        RefreshList(kind, DateFilterOn());
}

void CardLibrary::OnCalendarToggle() {
    if (!m_buttons.calendar->isChecked()) {
        if (const auto kind = CurrentKind())
            RefreshList(*kind, false);
        return;
    }
    // The calendar offers the days of the current kind's recordings, listed without a date filter;
    // a cancel keeps the earlier day in m_selectedDate.
    CalendarDialog dialog(RecordedDays(ListRecordings(m_libraryRoot, m_folderMode,
                                                      CurrentKind().value_or(KindAll), false, 0)),
                          m_dialogParent);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    if (chosen)
        m_selectedDate = dialog.ChosenDay();
    m_buttons.calendar->setChecked(chosen);
    if (!chosen)
        return;
    // The button was already checked, so setChecked emitted no toggled signal; the label takes the
    // new day here.
    ShowSelectedDay();
    if (const auto kind = CurrentKind())
        RefreshList(*kind, true);
}

void CardLibrary::OnFolderToggle() {
    if (!m_buttons.folder->isChecked()) {
        m_folderMode = false;
        // Back to the card, when there is one to go back to; otherwise the list shows nothing
        // rather than a folder that is no longer chosen.
        m_libraryRoot = m_cardRoot;
        if (m_libraryRoot.isEmpty())
            m_list.DeleteAllItems();
        else
            RefreshList(CurrentKind().value_or(KindAll), DateFilterOn());
        return;
    }
    QFileDialog browser(m_dialogParent, LoadLangString(StringId::SelectFolder));
    browser.setFileMode(QFileDialog::Directory);
    browser.setOption(QFileDialog::ShowDirsOnly);
    browser.setDirectory(ChosenFolders::StartFolder(ChosenFolders::Dialog::ListFolder));
    // A cancelled browser unchecks the button and leaves the listed root as it was.
    if (browser.exec() != QDialog::Accepted || browser.selectedFiles().isEmpty()) {
        m_folderMode = false;
        m_buttons.folder->setChecked(false);
        return;
    }
    m_libraryRoot = browser.selectedFiles().constFirst();
    ChosenFolders::Remember(ChosenFolders::Dialog::ListFolder, m_libraryRoot);
    m_folderMode = true;
    RefreshList(CurrentKind().value_or(KindAll), DateFilterOn());
}

void CardLibrary::OnCheckAll() {
    const bool checked = m_buttons.checkAll->isChecked();
    for (int row = 0; row < m_list.ItemCount(); ++row)
        m_list.SetChecked(row, checked);
}
