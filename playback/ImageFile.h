#pragma once

#include "common/Result.h"

#include <QImage>
#include <QString>

// A picture saved whole or not at all (common/WholeFileWriter.h) in the format named ("JPEG",
// "PNG").
Result<void> WriteImageFile(const QString& path, const QImage& image, const char* format);
