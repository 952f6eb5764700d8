#pragma once

#include "common/BackgroundJob.h"
#include "library/CardScan.h"

#include <QObject>
#include <memory>
#include <optional>

// Runs a card's scan (trips and driving events) in the background, so that a card of thousands
// of recordings leaves the window free; the cache makes a second scan of the same card quick. A
// new start or the scanner's end cancels the scan under way, which then says nothing more.
class CardScanner : public QObject {
    Q_OBJECT
public:
    explicit CardScanner(QObject* parent = nullptr);

    void Start(const QString& libraryRoot, bool folderMode, const EventRules& rules);

signals:
    // On the scanner's thread (the window's), with the figures of the scan under way.
    void progress(int done, int total);
    void scanned(const CardScan& scan);

private:
    BackgroundJob m_job;
    // What the scan under way found, once it has ended.
    std::shared_ptr<std::optional<CardScan>> m_scan;
};
