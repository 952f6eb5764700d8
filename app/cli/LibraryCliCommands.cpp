/*
 * Runs the `drives`, `list` and `save` subcommands over a card's recordings. drives prints the
 * removable drives found through the global --card option. list prints the catalogue's rows as
 * tab-separated text, filtered by kind and day, and reports on standard error each MP4 that
 * UnfinishedMp4Reason flags. save copies the named recordings from the card's catalogue folder
 * into a folder, with ScriptSave answering clashes without asking.
 */
#include "app/Language.h"
#include "app/cli/CliCommand.h"
#include "common/NativePath.h"
#include "container/UnfinishedMp4.h"
#include "library/LinuxDriveProvider.h"
#include "library/RecordingCatalogue.h"
#include "library/RecordingSave.h"
#include "resources/LocalizedStrings.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

KindFilter ToKindFilter(const QString& text) {
    static const QHash<QString, KindFilter> kinds = {{QStringLiteral("all"), KindAll},
                                                     {QStringLiteral("normal"), KindNormal},
                                                     {QStringLiteral("event"), KindEvent},
                                                     {QStringLiteral("motion"), KindMotion}};
    const auto kind = kinds.constFind(text);
    // A word outside the table is a usage error.
    if (kind == kinds.constEnd())
        throw UsageError{};
    return *kind;
}

// Noon of the local day, a time that every day has whatever its clock changes.
qint64 ToSelectedDate(const QString& text) {
    static const QRegularExpression eightDigits(QStringLiteral("^\\d{8}$"));
    const QDate date = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
    // Both checks must pass. "20130521" gives noon of 21 May 2013 in local time, and "20130230"
    // fails as a date.
    if (!eightDigits.match(text).hasMatch() || !date.isValid())
        throw UsageError{};
    return QDateTime(date, QTime(12, 0)).toSecsSinceEpoch();
}

int PrintDrives(const QStringList& args) {
    ExpectPositional(args, 0);
    // The UI language is set from the configured value and the system locale before EntryText
    // builds each drive's text.
    SetUILanguage(ChooseUILanguage(ConfiguredLanguageValue(), QLocale::system()));
    for (const DriveCandidate& drive : LinuxDriveProvider(CardOption()).RemovableDrives())
        PrintLine(drive.root + u'\t' + drive.EntryText());
    return 0;
}

// The CLI takes a card's root with or without its final '/'.
QString AsLibraryRoot(const QString& root, bool folderMode) {
    // A folder-mode root stays as given. Otherwise "/media/card" becomes "/media/card/".
    return folderMode || root.endsWith(u'/') ? root : root + u'/';
}

int PrintRecordings(const QStringList& argsIn) {
    QStringList args = argsIn;
    const KindFilter kind =
        ToKindFilter(TakeOption(args, QStringLiteral("--kind"), QStringLiteral("all")));
    // --date has no fallback, so its presence is checked first, and the date stays 0 when it is
    // not used.
    const bool dateFilter = args.contains(QStringLiteral("--date"));
    const qint64 selectedDate =
        dateFilter ? ToSelectedDate(TakeOption(args, QStringLiteral("--date"))) : 0;
    const bool folderMode = TakeFlag(args, QStringLiteral("--folder"));
    ExpectPositional(args, 1);
    const QString root = AsLibraryRoot(PathArgument(args[0]), folderMode);
    for (const RecordingEntry& row :
         ListRecordings(root, folderMode, kind, dateFilter, selectedDate)) {
        PrintLine(row.Texts().join(u'\t'));
        // The list stays as the window shows it; a recording that cannot play is told apart.
        if (row.path.right(3).toUpper() == QLatin1String("MP4"))
            if (const QString unfinished = UnfinishedMp4Reason(row.path); !unfinished.isEmpty())
                PrintError(row.path + QStringLiteral(": ") + unfinished);
    }
    return 0;
}

// Scripts get no question: an existing file is replaced with --replace, else reported as failed.
class ScriptSave : public SaveObserver {
public:
    explicit ScriptSave(bool replace) : m_replace(replace) {}

    void Progress(qint64, qint64, const QString&) override {}
    // With --replace every clash is answered ReplaceAll. Otherwise the target is remembered and
    // skipped.
    ClashAnswer Clash(const SaveFile& file) override {
        if (m_replace)
            return ClashAnswer::ReplaceAll;
        m_refused.append(file.target);
        return ClashAnswer::Skip;
    }
    // A script's save is never cancelled.
    bool CancelRequested() override { return false; }

    const QStringList& Refused() const { return m_refused; }

private:
    bool m_replace;
    QStringList m_refused;
};

int SaveRecordings(const QStringList& argsIn) {
    QStringList args = argsIn;
    const QString destination = TakePathOption(args, QStringLiteral("--to"));
    const bool replace = TakeFlag(args, QStringLiteral("--replace"));
    // An empty destination covers an absent --to as well. At least a root and one name are needed.
    if (destination.isEmpty() || args.size() < 2)
        throw UsageError{};
    const QString folder =
        CatalogueFolder(AsLibraryRoot(PathArgument(args.takeFirst()), false), false);
    if (!IsNativeFolder(destination)) {
        PrintError(destination + QStringLiteral(": not a folder"));
        return 1;
    }
    QList<MarkedRecording> recordings;
    int failures = 0;
    for (const QString& name : args) {
        const QString path = folder + u'/' + name;
        // A name with '/' is refused, so each name stays a file directly inside the catalogue
        // folder. Each refusal counts as a failure.
        if (name.contains(u'/') || !IsNativeFile(path)) {
            PrintError(name + QStringLiteral(": no such recording"));
            ++failures;
            continue;
        }
        recordings.append({path, name});
    }
    ScriptSave observer(replace);
    // PlanSave maps the recordings to targets, and SaveFiles copies them and asks the observer
    // about clashes.
    const SaveReport report = SaveFiles(PlanSave(recordings, destination), observer);
    for (const SaveOutcome& outcome : report.outcomes) {
        if (outcome.status == SaveOutcome::Failed) {
            PrintError(outcome.error);
            ++failures;
        }
    }
    // Each refused target counts as a failure as well, so any refusal makes the exit code 1.
    for (const QString& target : observer.Refused()) {
        PrintError(target + QStringLiteral(": exists (--replace replaces it)"));
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}

} // namespace

// The usage text of `drives` shows the global --card option placed before the command.
const CliCommand LibraryCliCommands[] = {
    {"drives", "[--card PATH] drives", PrintDrives},
    {"list", "list ROOT [--kind all|normal|event|motion] [--date YYYYMMDD] [--folder]",
     PrintRecordings},
    {"save", "save ROOT NAME... --to DIR [--replace]", SaveRecordings},
};
const int LibraryCliCommandCount = std::size(LibraryCliCommands);
