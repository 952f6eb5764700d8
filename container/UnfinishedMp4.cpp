/*
 * Walks the top-level boxes of an MP4 once with Mp4BoxReader to tell a recording the camera never
 * finished, meaning it has no moov box after its samples, from a whole file or one that is no MP4.
 * The device overload does all the work. The path overload only opens the file unbuffered and
 * passes it on. It returns an empty string when there is nothing to report, and otherwise a reason
 * that may add where the file was cut off.
 */
#include "container/UnfinishedMp4.h"

#include "common/NativePath.h"
#include "container/Mp4Boxes.h"

#include <QFile>

QString UnfinishedMp4Reason(QIODevice& file) {
    const qint64 fileSize = file.size();
    QString cut;
    bool first = true;
    bool afterMdat = false, seenMdat = false;
    bool moovFirst = false; // a moov box before the samples, as a file made to stream has
    Mp4BoxReader boxes(file);
    while (const std::optional<Mp4BoxHeader> box = boxes.Next()) {
        if (first && box->type != "ftyp")
            return {};
        first = false;
        // When the box after an mdat has no plausible type, the mdat's written size ended while
        // its samples went on.
        if (afterMdat && !box->PlausibleType()) {
            cut = QStringLiteral("its mdat box's size ends at byte %1, where its samples go on")
                      .arg(box->at);
            break;
        }
        // A size of 0 runs to the file's end. On a moov, or after a moov that came before the
        // samples, the file is still whole.
        if (box->size == 0) {
            if (box->type == "moov" || moovFirst)
                return {};
            break; // the mdat's size a camera writes when it stops
        }
        if (box->Broken())
            return {};
        if (box->RunsPast(fileSize)) {
            cut = QStringLiteral("the file ends at byte %1, inside its %2 box of %3 bytes")
                      .arg(fileSize)
                      .arg(QString::fromLatin1(box->type))
                      .arg(box->size);
            if (box->type == "moov")
                return cut;
            if (moovFirst && box->type == "mdat")
                return cut + QStringLiteral(": its moov box lists samples the file does not hold");
            break;
        }
        // A moov after the samples is a finished camera file. A moov before them marks a file made
        // to stream.
        if (box->type == "moov") {
            if (seenMdat)
                return {};
            moovFirst = true;
        }
        afterMdat = box->type == "mdat";
        seenMdat = seenMdat || afterMdat;
    }
    // When first is still set, no box was read at all, so the input is no MP4.
    if (first || moovFirst)
        return {};
    const QString unfinished =
        QStringLiteral("the camera did not finish this recording: it has no moov box");
    return cut.isEmpty() ? unfinished : unfinished + QStringLiteral("; ") + cut;
}

QString UnfinishedMp4Reason(const QString& path) {
    QFile file;
    if (!OpenNativeForReading(file, path, QIODevice::Unbuffered))
        return {};
    return UnfinishedMp4Reason(file);
}
