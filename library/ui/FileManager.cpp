#include "library/ui/FileManager.h"

#include "common/NativePath.h"
#include "resources/LocalizedStrings.h"
#include "resources/StringIds.h"
#include "skin/MessageBox.h"

#include <QPointer>
#include <QProcess>

void ShowInFileManager(QWidget* window, const QString& folder) {
    // Without a parent: a file manager that xdg-open keeps in the foreground must outlive the
    // window, and a QProcess ends its process when it goes.
    auto* opener = new QProcess;
    const auto fail = [window = QPointer<QWidget>(window), folder] {
        if (window)
            MessageBox::Tell(window,
                             LoadLangString(StringId::NoFileManager).arg(DisplayName(folder)));
    };
    QObject::connect(opener, &QProcess::errorOccurred, opener,
                     [opener, fail](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         opener->deleteLater();
                         fail();
                     });
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, fail](int exitCode, QProcess::ExitStatus status) {
                         opener->deleteLater();
                         if (status != QProcess::NormalExit || exitCode != 0)
                             fail();
                     });
    opener->start(QStringLiteral("xdg-open"), {folder});
}
