#include "container/CutMp4.h"
#include "container/Mp4Reference.h"
#include "container/UnfinishedMp4.h"
#include "fuzz/FuzzCheck.h"

#include <QBuffer>
#include <QtEndian>

// The rebuild of a cut MP4: the mdat walk with a reference's setup and the moov built from what it
// found. The input is a 2-byte length, a finished MP4 of that length as the reference (none: the
// cut file's own moov box serves, as one before its samples does), then the cut MP4. A rebuilt
// file must read whole and be a finished MP4 whose setup reads again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const qsizetype referenceSize = qFromBigEndian<quint16>(data);
    if (qsizetype(size) - 2 < referenceSize)
        return 0;
    QByteArray referenceBytes(reinterpret_cast<const char*>(data) + 2, referenceSize);
    QByteArray cutBytes(reinterpret_cast<const char*>(data) + 2 + referenceSize,
                        qsizetype(size) - 2 - referenceSize);
    QBuffer referenceFile(&referenceBytes);
    QBuffer cut(&cutBytes);
    referenceFile.open(QIODevice::ReadOnly);
    cut.open(QIODevice::ReadOnly);
    const Result<Mp4Reference> reference =
        ReadMp4Reference(referenceSize > 0 ? referenceFile : cut);
    UnfinishedMp4Reason(cut);
    if (!reference)
        return 0;
    const std::atomic<bool> never = false;
    const Mp4RepairCheck check = RepairCutMp4(cut, *reference, never);
    if (!check.repair)
        return 0;
    const Mp4Repair& repair = *check.repair;
    FUZZ_CHECK(repair.keptBytes <= cutBytes.size());
    FUZZ_CHECK(repair.pictures > 0);
    QByteArray view(repair.Size(), '\0');
    FUZZ_CHECK(repair.Read(cut, 0, view.data(), view.size()) == view.size());
    QBuffer repaired(&view);
    repaired.open(QIODevice::ReadOnly);
    FUZZ_CHECK(bool(ReadMp4Reference(repaired)));
    return 0;
}
