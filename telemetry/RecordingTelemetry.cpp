/*
 * Loads one recording's GPS fixes and G-sensor samples from the telemetry files found beside it,
 * and looks up fixes by playback position. A file that is missing or fails to read leaves an empty
 * result, so Load always replaces both lists.
 */
#include "telemetry/RecordingTelemetry.h"

#include "common/LogCategories.h"
#include "common/WholeFileReader.h"
#include "telemetry/GpsFile.h"
#include "telemetry/GsfFile.h"
#include "telemetry/TelemetryFiles.h"

#include <QBuffer>

namespace {

// What `read` makes of the telemetry file; nothing when the file is missing or unreadable.
template <typename Reader>
auto ReadTelemetryFile(const QString& recordingPath, QLatin1StringView ending, Reader read) {
    const QString path = FindTelemetryFile(recordingPath, ending);
    QBuffer file;
    if (path.isEmpty()) {
        qCInfo(lcTelemetry, "%s: no telemetry file ending in %s", qUtf8Printable(recordingPath),
               ending.data());
        // decltype(read(file))() is the reader's own result type, default-constructed, so each
        // reader gets an empty value of its own kind.
        return decltype(read(file))();
    }
    Result<QByteArray> bytes = ReadWholeFile(path, TelemetryFileLimit);
    if (!bytes) {
        qCInfo(lcTelemetry, "%s", qUtf8Printable(bytes.Reason()));
        return decltype(read(file))();
    }
    // The buffer reads the local byte array in place, and the reader runs before that array goes
    // out of scope.
    file.setBuffer(&*bytes);
    file.open(QIODevice::ReadOnly);
    return read(file);
}

} // namespace

void RecordingTelemetry::Load(const QString& recordingPath) {
    m_fixes = ReadTelemetryFile(recordingPath, GpsEnding, ReadGpsFixes);
    m_samples = ReadTelemetryFile(recordingPath, GsfEnding, ReadGsfSamples);
}

// This returns the index of the first fix in stored order whose offset has reached the position,
// or nothing when every fix lies before it.
std::optional<int> RecordingTelemetry::FindFix(quint32 positionMs) const {
    for (int index = 0; index < m_fixes.size(); ++index)
        if (quint32(m_fixes[index].offset) >= positionMs)
            return index;
    return std::nullopt;
}
