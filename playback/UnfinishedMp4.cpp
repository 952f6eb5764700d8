/*
 * Decides whether an MP4 is a recording the camera stopped before writing its moov box, and says
 * why. The stream overload walks the top-level boxes from an ftyp. It gives an empty string when
 * they do not read as boxes, when a whole moov is present, or when a size-0 box is no mdat ending
 * an unfinished file. Otherwise it returns a sentence: no moov, plus where the file was cut. A
 * moov or an mdat after a leading moov that runs past the file's end is also reported.
 */
#include "playback/UnfinishedMp4.h"

#include "common/Mp4BoxType.h"
#include "common/NativePath.h"
#include "playback/Mp4Boxes.h"

#include <QFile>

namespace {

// Top-level boxes are few (ftyp, free, mdat, moov, udta); more means this is no box structure.
constexpr int MaxTopLevelBoxes = 1000;

} // namespace

QString UnfinishedMp4Reason(QIODevice& file) {
    const qint64 fileSize = file.size();
    QString cut;
    bool first = true;
    bool afterMdat = false, seenMdat = false;
    bool moovFirst = false; // a moov box before the samples, as a file made to stream has
    // A box header needs at least 8 bytes, so a tail shorter than that ends the walk; after 1000
    // boxes the file is judged on what was seen.
    for (qint64 at = 0, boxes = 0; at + 8 <= fileSize && boxes < MaxTopLevelBoxes; ++boxes) {
        const std::optional<Mp4BoxHeader> box = ReadBoxHeader(file, at);
        if (!box)
            return {};
        if (first && box->type != "ftyp")
            return {};
        first = false;
        // A box right after an mdat whose type no MP4 box has means the mdat's stated size was
        // short and its samples go on past it.
        if (afterMdat && !PlausibleMp4BoxType(box->type.constData())) {
            cut = QStringLiteral("its mdat box's size ends at byte %1, where its samples go on")
                      .arg(at);
            break;
        }
        // Size 0 means the box runs to the file's end: a moov of that size, or any such box after
        // a leading moov, is no unfinished recording.
        if (box->size == 0) {
            if (box->type == "moov" || moovFirst)
                return {};
            break; // the mdat's size a camera writes when it stops
        }
        if (box->size < box->headerSize)
            return {};
        // A box whose stated size runs past the file's end marks where the file was cut.
        if (box->RunsPast(at, fileSize)) {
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
        // A moov after the samples makes a finished file; one before them is remembered and judged
        // at the end.
        if (box->type == "moov") {
            if (seenMdat)
                return {};
            moovFirst = true;
        }
        afterMdat = box->type == "mdat";
        seenMdat = seenMdat || afterMdat;
        at += box->size;
    }
    // No box read, or a whole moov before the samples: nothing is missing.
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
