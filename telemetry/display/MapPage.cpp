/*
 * Builds the local file URL of the map page, passing the user-interface language and the localized
 * wording for a map without tiles as query items.
 */
#include "telemetry/display/MapPage.h"

#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrlQuery>

namespace MapPage {

QString LanguageCode(quint16 language) {
    switch (language) {
    case 1041:
        return QStringLiteral("ja");
    case 1049:
        return QStringLiteral("ru");
    case 1042:
        return QStringLiteral("ko");
    default:
        return QStringLiteral("en");
    }
}

QString PageFile() {
    // cleanPath folds the ".." step, so the result names the share folder directly.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../share/karvenna/MapView.htm"));
}

QUrl PageUrl(quint16 language) {
    QString offline = StringTable::Lookup(language, StringId::MapTilesOffline);
    // An empty lookup means the language has no such string, and the English wording is used
    // instead.
    if (offline.isEmpty())
        offline = StringTable::Lookup(StringTable::English, StringId::MapTilesOffline);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("language"), LanguageCode(language));
    query.addQueryItem(QStringLiteral("offline"), offline);
    QUrl url = QUrl::fromLocalFile(PageFile());
    url.setQuery(query);
    return url;
}

} // namespace MapPage
