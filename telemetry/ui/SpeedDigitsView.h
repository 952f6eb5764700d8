#pragma once

#include "telemetry/display/SpeedReadout.h"

#include <QPixmap>
#include <QWidget>

// The speed read-out beside the map buttons: three skin digits, three dashes with "no GPS" on
// hover where no fix tells the speed, or nothing before the first reading is drawn.
class SpeedDigitsView : public QWidget {
    Q_OBJECT
public:
    explicit SpeedDigitsView(QWidget* parent);

    void DrawSpeed(const SpeedReadout::SpeedReading& reading);
    void Clear();
    // The digits shown ("---" without a speed), "" while there are none.
    const QString& Text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QPixmap m_digits;
};
