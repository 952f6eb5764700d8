#pragma once

#include "common/Result.h"

#include <QString>

// The hidden folder a pack is built in, beside its target (".karvenna-pack-XXXXXX"), locked as
// long as its builder runs: a builder first removes the folders that killed builders left beside
// the target, never one still being built. The folder goes unless it took the target's name.
class PackBuildFolder {
public:
    explicit PackBuildFolder(const QString& target);
    ~PackBuildFolder();
    PackBuildFolder(const PackBuildFolder&) = delete;
    PackBuildFolder& operator=(const PackBuildFolder&) = delete;

    // Why the folder could not be made; empty when it was.
    const QString& Error() const { return m_error; }
    const QString& Path() const { return m_path; }

    // Makes the folder readable by all and gives it the target's name.
    Result<void> Commit();

private:
    QString m_target;
    QString m_path;
    QString m_error;
    int m_lock = -1;
};
