/*
 * Offers, after a save, a repaired copy of each saved MP4 that IsUnfinishedRecording reports
 * unfinished. It asks for each file in turn, writes the copy beside the saved target, and reports
 * success or failure in a message box. RepairedCopyName gives the copy's path.
 */
#include "app/RepairOffer.h"

#include "container/RepairedMp4File.h"
#include "container/UnfinishedRecording.h"
#include "resources/LocalizedStrings.h"
#include "resources/StringIds.h"
#include "skin/MessageBox.h"

#include <QFileInfo>

// For example, "/x/a.b.MP4" gives "/x/a.b_REPAIRED.MP4": completeBaseName drops only the last
// suffix, and the suffix keeps its case.
QString RepairedCopyName(const QString& target) {
    const QFileInfo file(target);
    return file.path() + u'/' + file.completeBaseName() + QStringLiteral("_REPAIRED.") +
           file.suffix();
}

void OfferRepairedCopies(QWidget* window, const SaveReport& report) {
    for (const SaveOutcome& outcome : report.outcomes) {
        const QString& source = outcome.file.source;
        // Skipped: outcomes that were not saved, sources whose suffix is not MP4 in any letter
        // case, and finished recordings.
        if (outcome.status != SaveOutcome::Saved ||
            QFileInfo(source).suffix().compare(QStringLiteral("MP4"), Qt::CaseInsensitive) != 0 ||
            !IsUnfinishedRecording(source))
            continue;
        const QString copy = RepairedCopyName(outcome.file.target);
        if (!MessageBox::AskOkCancel(
                window, LoadLangString(StringId::OfferRepairedCopy)
                            .arg(QFileInfo(source).fileName(), QFileInfo(copy).fileName())))
            continue;
        // The offer named the copy: a copy of an earlier save is replaced.
        const RepairedCopy repaired = SaveRepairedMp4(source, {}, copy, true);
        // The success text is the saved line, then the recovered line, then one line per telemetry
        // entry.
        const QStringList saved =
            QStringList{LoadLangString(StringId::RepairedCopySaved).arg(copy), repaired.recovered} +
            repaired.telemetry;
        // Any error replaces the whole success text with the failure message.
        MessageBox::Tell(window,
                         repaired.error.isEmpty()
                             ? saved.join(u'\n')
                             : LoadLangString(StringId::RepairedCopyFailed).arg(repaired.error));
    }
}
