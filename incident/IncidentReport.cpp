/*
 * Lays out the incident report as a PDF. WriteIncidentReport takes the span's GPS readings and
 * G-sensor samples from the telemetry and reads the card's settings file when there is a card. It
 * then walks a ReportPage from top to bottom through fixed sections: when, where, recordings,
 * events and stills; then, on a new page, the track map and curves; then, on another page, the
 * camera settings and file hashes. ReportPage keeps a vertical cursor in device units and starts a
 * new page when a block would run past the bottom. Helpers that paint directly advance that cursor
 * themselves. CameraClockOffset turns camera times into UTC wherever the report shows both clocks.
 */
#include "incident/IncidentReport.h"

#include "incident/ReportCharts.h"
#include "resources/StringTable.h"
#include "settings/CardSettings.h"
#include "settings/SettingsDescription.h"
#include "telemetry/TelemetryExport.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

namespace {

// At 150 dpi, an A4 page less 15 mm margins is about 1063 by 1577 units; every coordinate below is
// in these units.
constexpr int Resolution = 150; // dots per inch of the page's drawing
constexpr double KilometresPerMile = 1.609344;

// Formats a signed second count as sign and HH:MM:SS from its absolute value: -3725 becomes
// -01:02:05. Hours are not capped at 24.
QString SignedDuration(qint64 seconds) {
    const qint64 whole = std::abs(seconds);
    return QStringLiteral("%1%2:%3:%4")
        .arg(seconds < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(whole / 3600, 2, 10, QLatin1Char('0'))
        .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString Place(const GpsFix& fix) {
    return QStringLiteral("%1, %2")
        .arg(DecimalDegrees(fix.latitude), 0, 'f', 5)
        .arg(DecimalDegrees(fix.longitude), 0, 'f', 5);
}

// The card's time-zone setting in minutes east of UTC; nullopt when its file does not say it.
std::optional<int> CardZoneMinutes(const CardSettings& settings, const QSet<QByteArray>& held) {
    // The record has a value even for keys the file lacked, so only a key found in held counts as
    // set.
    if (!held.contains("vk_gps_timezone"))
        return std::nullopt;
    const int code = settings.Record(SettingsSlot::First).vk_gps_timezone;
    const int sign = code < 0 ? -1 : 1;
    // The code packs hours and minutes as hhmm with a sign, as this arithmetic reads it: -530
    // gives -(5 × 60 + 30) = -330 minutes.
    return sign * (std::abs(code) / 100 * 60 + std::abs(code) % 100);
}

class ReportPage {
public:
    // The painter starts on the writer here, so the writer's page setup must be done before a
    // ReportPage is made. Width and height are read once as the drawable area.
    explicit ReportPage(QPdfWriter& writer) : m_writer(writer), m_painter(&writer) {
        m_width = writer.width();
        m_height = writer.height();
        SetFont(11, false);
    }
    bool Active() const { return m_painter.isActive(); }
    QPainter& Painter() { return m_painter; }
    double Width() const { return m_width; }
    // Returned by reference so that helpers painting directly can move the cursor down afterwards.
    double& Top() { return m_top; }

    // Hashes are set in a fixed-pitch font; no text gets ligatures, which would change what a
    // reader copies out of the page ("ff" of a hash).
    void SetFont(int points, bool bold, bool fixedPitch = false) {
        QFont font(fixedPitch ? QStringLiteral("Noto Sans Mono") : QStringLiteral("Noto Sans"));
        font.setStyleHint(fixedPitch ? QFont::Monospace : QFont::SansSerif);
        font.setStyleStrategy(QFont::PreferNoShaping);
        font.setPointSize(points);
        font.setBold(bold);
        m_painter.setFont(font);
    }
    // Starts a new page unless `height` fits below what is drawn.
    void MakeRoom(double height) {
        // At the top of a page (m_top 0) nothing moves, so a block taller than a page is drawn
        // anyway instead of producing empty pages.
        if (m_top > 0 && m_top + height > m_height)
            NewPage();
    }
    // A line of text, wrapped at the page's width.
    void Line(const QString& text) {
        // The wrapped height is measured before drawing so MakeRoom can move the whole line. A gap
        // of 0.15 line heights follows each line.
        const double height =
            m_painter.boundingRect(QRectF(0, 0, m_width, m_height), Qt::TextWordWrap, text)
                .height();
        MakeRoom(height);
        m_painter.setPen(Qt::black);
        m_painter.drawText(QRectF(0, m_top, m_width, height), Qt::TextWordWrap, text);
        m_top += height + m_painter.fontMetrics().height() * 0.15;
    }
    void Heading(const QString& text) {
        // Half a line of space above the heading is taken in the outgoing font, before the heading
        // font is set.
        m_top += m_painter.fontMetrics().height() * 0.5;
        SetFont(13, true);
        // A heading does not stand alone at a page's foot.
        MakeRoom(m_painter.fontMetrics().height() * 4);
        Line(text);
        // Body text after a heading is 10 point, not the 11 the page starts with.
        SetFont(10, false);
    }
    void NewPage() {
        m_writer.newPage();
        // Resetting the cursor is what lets MakeRoom skip its check at a page's top.
        m_top = 0;
    }

private:
    QPdfWriter& m_writer;
    QPainter m_painter;
    double m_width = 0;
    double m_height = 0;
    double m_top = 0;
};

const QString DayTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString Seconds(qint64 ms) {
    // One decimal of seconds: 12340 ms prints 12.3.
    return QString::number(ms / 1000.0, 'f', 1);
}

QString Speed(double kmh, SpeedUnit unit) {
    // Rounds to whole units, unlike the overlay, which truncates: 49.6 km/h reads 50 km/h here but
    // 49 on the picture.
    return unit == SpeedUnit::MilesPerHour
               ? QStringLiteral("%1 mph").arg(kmh / KilometresPerMile, 0, 'f', 0)
               : QStringLiteral("%1 km/h").arg(kmh, 0, 'f', 0);
}

// A stretch of camera time on both clocks; UTC where a dated fix tells the camera's offset.
QString BothClocks(const QDateTime& from, const QDateTime& to, std::optional<qint64> offset) {
    QString text =
        QStringLiteral("%1 to %2 camera time").arg(from.toString(DayTime), to.toString(DayTime));
    // offset is camera time minus UTC in seconds, so UTC is the camera time less the offset.
    if (offset)
        text += QStringLiteral(", %1 to %2 UTC")
                    .arg(from.addSecs(-*offset).toString(DayTime),
                         to.addSecs(-*offset).toString(DayTime));
    else
        text += QStringLiteral(", UTC unknown");
    return text;
}

void WriteWhen(ReportPage& page, const ReportContents& contents, std::optional<qint64> offset,
               std::optional<int> zoneMinutes) {
    page.Heading(QStringLiteral("When"));
    page.Line(QStringLiteral("Camera time: %1 to %2 (%3 s)")
                  .arg(contents.from.toString(DayTime), contents.to.toString(DayTime))
                  .arg(contents.from.secsTo(contents.to)));
    if (offset) {
        page.Line(QStringLiteral("GPS time (UTC): %1 to %2")
                      .arg(contents.from.addSecs(-*offset).toString(DayTime),
                           contents.to.addSecs(-*offset).toString(DayTime)));
        page.Line(QStringLiteral("Camera clock minus GPS time: %1").arg(SignedDuration(*offset)));
        // Taking the camera's zone out of the offset leaves the clock's own error: an offset of
        // +09:00:12 with a zone of 540 minutes gives +00:00:12. chopped(3) drops the seconds, so
        // the zone reads +09:00.
        if (zoneMinutes)
            page.Line(QStringLiteral("Time zone set on the camera: %1, so the camera clock's "
                                     "error was %2")
                          .arg(SignedDuration(qint64(*zoneMinutes) * 60).chopped(3),
                               SignedDuration(*offset - qint64(*zoneMinutes) * 60)));
    } else {
        page.Line(QStringLiteral("GPS time: no dated GPS fix in the span"));
    }
    // The clip holds only what was recorded: the span's gaps are said, never filled.
    const QList<SpanGap> gaps = FindSpanGaps(contents.recordings, contents.from, contents.to);
    // The clip holds only the recorded parts, so its length can fall short of the span; each gap
    // is then listed on both clocks.
    page.Line(QStringLiteral("Recorded: %1 s of the span, the clip's length; %2")
                  .arg(Seconds(ClipLengthMs(contents.recordings)))
                  .arg(gaps.isEmpty()
                           ? QStringLiteral("no gap")
                           : QStringLiteral("%1 gap(s) the clip passes over").arg(gaps.size())));
    for (const SpanGap& gap : gaps)
        page.Line(
            QStringLiteral("Not recorded: %1 (%2 s)")
                .arg(BothClocks(gap.from, gap.to, offset), Seconds(gap.from.msecsTo(gap.to))));
}

void WriteWhere(ReportPage& page, const QList<TimedFix>& fixes) {
    page.Heading(QStringLiteral("Where"));
    if (fixes.isEmpty()) {
        page.Line(QStringLiteral("no GPS position in the span"));
    } else {
        page.Line(QStringLiteral("Start: %1").arg(Place(fixes.first().fix)));
        page.Line(QStringLiteral("End: %1").arg(Place(fixes.last().fix)));
    }
}

void WriteRecordings(ReportPage& page, const QList<SpanRecording>& recordings,
                     const QStringList& unreadable) {
    page.Heading(QStringLiteral("Recordings"));
    // Each entry is split at its first ": " into a name and a reason; an entry without that
    // separator gets an empty reason.
    for (const QString& recording : unreadable)
        page.Line(QStringLiteral("%1 cannot be read, so the clip lacks its time: %2")
                      .arg(recording.section(QStringLiteral(": "), 0, 0),
                           recording.section(QStringLiteral(": "), 1)));
    for (const SpanRecording& recording : recordings) {
        page.Line(QStringLiteral("%1   %2 s, starts %3, shown from %4 s to %5 s")
                      .arg(QFileInfo(recording.path).fileName(), Seconds(recording.lengthMs),
                           recording.start.toString(DayTime), Seconds(recording.fromMs),
                           Seconds(recording.toMs)));
        if (!recording.repairNote.isEmpty())
            page.Line(QStringLiteral("      rebuilt from an MP4 the camera never finished: %1")
                          .arg(recording.repairNote));
    }
}

QString EventText(const SpanEvent& event, SpeedUnit unit) {
    QString text = QStringLiteral("%1 (clip %2 s)  %3, strength %4")
                       .arg(event.cameraTime.toString(QStringLiteral("HH:mm:ss.zzz")),
                            Seconds(event.clipMs), DrivingEventKindName(event.event.kind))
                       .arg(event.event.strength);
    // Speeds appear when at least one side has a GPS value; a side without one reads "no GPS".
    if (event.event.speedBeforeKmh || event.event.speedAfterKmh)
        text += QStringLiteral(", speed %1 before, %2 after")
                    .arg(event.event.speedBeforeKmh ? Speed(*event.event.speedBeforeKmh, unit)
                                                    : QStringLiteral("no GPS"),
                         event.event.speedAfterKmh ? Speed(*event.event.speedAfterKmh, unit)
                                                   : QStringLiteral("no GPS"));
    return text;
}

void WriteEvents(ReportPage& page, const ReportContents& contents) {
    page.Heading(QStringLiteral("Events (from the G-sensor, as the program finds them)"));
    if (contents.events.isEmpty())
        page.Line(QStringLiteral("none in the span"));
    for (const SpanEvent& event : contents.events)
        page.Line(EventText(event, contents.unit));
}

void DrawStills(ReportPage& page, const ReportContents& contents) {
    page.Heading(contents.events.isEmpty()
                     ? QStringLiteral("Pictures of the clip, at the middle of each quarter")
                     : QStringLiteral("Pictures of the clip, one at each event"));
    // Two stills per row, each half of the width less a gap of a 60th: on a 1063-unit page, the
    // gap is about 17.7 and each still about 522.6 wide.
    const double gap = page.Width() / 60;
    const double width = (page.Width() - gap) / 2;
    // An event's caption takes two lines under a picture half the page wide.
    const double captionHeight = page.Painter().fontMetrics().height() * 2.4;
    for (int i = 0; i < contents.stills.size(); i += 2) {
        double rowHeight = 0;
        for (int j = i; j < std::min<int>(i + 2, contents.stills.size()); ++j) {
            const QImage& still = contents.stills[j].picture;
            // The row takes the height of its taller still scaled to that width; max(1, …) keeps
            // an empty image from dividing by zero.
            rowHeight = std::max(rowHeight, width * still.height() / std::max(1, still.width()));
        }
        // A whole row moves to a new page together with its captions.
        page.MakeRoom(rowHeight + captionHeight + gap);
        for (int j = i; j < std::min<int>(i + 2, contents.stills.size()); ++j) {
            const ClipStill& still = contents.stills[j];
            const double left = (j % 2) * (width + gap);
            page.Painter().drawImage(
                QRectF(left, page.Top(), width,
                       width * still.picture.height() / std::max(1, still.picture.width())),
                still.picture);
            // A still is captioned with the event of the same index. With no events, every still
            // shows its camera time instead.
            const QString caption = j < contents.events.size()
                                        ? EventText(contents.events[j], contents.unit)
                                        : still.cameraTime.toString(QStringLiteral("HH:mm:ss.zzz"));
            page.Painter().setPen(Qt::black);
            page.Painter().drawText(QRectF(left, page.Top() + rowHeight, width, captionHeight),
                                    Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, caption);
        }
        // The cursor is moved here because the pictures were painted directly rather than through
        // Line.
        page.Top() += rowHeight + captionHeight + gap;
    }
}

// What the card's file holds, in the settings window's words; a key the file lacks is not
// shown, since the camera's own value for it is not known.
void WriteSettings(ReportPage& page, const SettingsRecord& record, const QSet<QByteArray>& held) {
    QString pageTitle;
    // A title line is printed whenever the setting's page changes, so settings appear under one
    // title only as long as DescribeSettings lists each page's settings together.
    for (const ShownSetting& setting : DescribeSettings(record, held, StringTable::English)) {
        if (setting.page != pageTitle) {
            pageTitle = setting.page;
            page.SetFont(11, true);
            page.Line(pageTitle);
            page.SetFont(10, false);
        }
        page.Line(QStringLiteral("    %1: %2").arg(setting.label, setting.value));
    }
}

void WriteFileHashes(ReportPage& page, const QList<FileHash>& files) {
    page.Heading(QStringLiteral("Files of the pack (SHA-256)"));
    // Hashes are set in 8-point fixed pitch so that the 64-character lines stay aligned; the body
    // font is restored afterwards.
    page.SetFont(8, false, true);
    for (const FileHash& file : files)
        page.Line(QStringLiteral("%1  %2").arg(file.sha256, file.name));
    page.SetFont(10, false);
    page.Line(
        QStringLiteral("SHA256SUMS holds these and the hash of this report. Its own SHA-256,"));
    page.Line(QStringLiteral("printed when the pack is written and when it is checked, is the "
                             "pack's fingerprint:"));
    page.Line(QStringLiteral("compare it with the one the sender gave you."));
}

void DrawCurves(ReportPage& page, const ReportContents& contents, const QList<TimedFix>& fixes,
                const QList<TimedSample>& samples) {
    // Every curve plots milliseconds from the span's start on x, with the span's length passed as
    // the common x range.
    const qint64 spanMs = contents.from.msecsTo(contents.to);
    const bool miles = contents.unit == SpeedUnit::MilesPerHour;
    Curve speed{miles ? QStringLiteral("Speed (mph)") : QStringLiteral("Speed (km/h)"),
                {},
                QColor(200, 40, 20),
                QStringLiteral("no GPS in the span")};
    for (const TimedFix& timed : fixes)
        speed.points.append({double(contents.from.msecsTo(timed.cameraTime)),
                             miles ? timed.fix.speed / KilometresPerMile : timed.fix.speed});
    const QString noSamples = QStringLiteral("no G-sensor values in the span");
    Curve axes[] = {{QStringLiteral("G-sensor x"), {}, QColor(187, 45, 9), noSamples},
                    {QStringLiteral("G-sensor y"), {}, QColor(30, 110, 40), noSamples},
                    {QStringLiteral("G-sensor z"), {}, QColor(30, 60, 170), noSamples}};
    for (const TimedSample& timed : samples) {
        const double x = double(contents.from.msecsTo(timed.cameraTime));
        axes[0].points.append({x, double(timed.sample.x)});
        axes[1].points.append({x, double(timed.sample.y)});
        axes[2].points.append({x, double(timed.sample.z)});
    }
    page.Heading(QStringLiteral("Speed and G-sensor over the span"));
    // Each curve is a seventh of the page width high, with an eighth of that as the gap below it:
    // about 152 and 19 units on a 1063-wide page.
    const double height = page.Width() / 7;
    const double gap = height / 8;
    for (const Curve& curve : {speed, axes[0], axes[1], axes[2]}) {
        page.MakeRoom(height);
        DrawCurve(page.Painter(), QRectF(0, page.Top(), page.Width(), height), curve, spanMs);
        page.Top() += height + gap;
    }
}

} // namespace

std::optional<qint64> CameraClockOffset(const QList<TimedFix>& fixes) {
    QList<qint64> offsets;
    for (const TimedFix& timed : fixes)
        if (const std::optional<QDateTime> utc = FixUtc(timed.fix))
            offsets.append(qRound64(utc->msecsTo(timed.cameraTime) / 1000.0));
    if (offsets.isEmpty())
        return std::nullopt;
    std::sort(offsets.begin(), offsets.end());
    // The median, taking the upper middle for an even count, outweighs a few readings with bad
    // dates: 3600, 3601 and 9999 give 3601.
    return offsets[offsets.size() / 2];
}

Result<void> WriteIncidentReport(const ReportContents& contents, const QString& path) {
    const QList<TimedFix> fixes = contents.telemetry->Fixes(contents.from, contents.to);
    const QList<TimedSample> samples = contents.telemetry->Samples(contents.from, contents.to);
    CardSettings settings;
    QSet<QByteArray> keysHeld;
    // Only CannotRead counts as a failure, and keysHeld records which keys the file had. In folder
    // mode the card root is empty, so nothing is read and keysHeld stays empty.
    const bool settingsRead =
        !contents.cardRoot.isEmpty() &&
        settings.Read(SettingsSlot::First,
                      QDir(contents.cardRoot).filePath(QStringLiteral("Config/setting.ini")),
                      &keysHeld) != SettingsReadResult::CannotRead;
    {
        // page is declared after writer, so the painter ends before the writer closes the file.
        // Both go at the end of this block, before the size check.
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setResolution(Resolution);
        writer.setTitle(QStringLiteral("Incident report"));
        writer.setCreator(QStringLiteral("VESKA Karvenna"));
        ReportPage page(writer);
        // An inactive painter means the writer could not open the file.
        if (!page.Active())
            return Failure{QStringLiteral("cannot write %1").arg(path)};
        page.SetFont(18, true);
        page.Line(QStringLiteral("Incident report"));
        WriteWhen(page, contents, CameraClockOffset(fixes), CardZoneMinutes(settings, keysHeld));
        WriteWhere(page, fixes);
        WriteRecordings(page, contents.recordings, contents.unreadable);
        WriteEvents(page, contents);
        DrawStills(page, contents);
        page.NewPage();
        page.Heading(QStringLiteral("Track"));
        const double side = page.Width() * 0.6;
        // The map is a square 0.6 of the page width, and the cursor is moved past it by hand.
        DrawTrackMap(page.Painter(), QRectF(0, page.Top(), side, side), fixes);
        page.Top() += side;
        DrawCurves(page, contents, fixes, samples);
        page.NewPage();
        page.Heading(QStringLiteral("Camera settings (Config/setting.ini)"));
        if (contents.cardRoot.isEmpty())
            page.Line(QStringLiteral("unknown: the recordings came from a folder, not a card"));
        else if (!settingsRead)
            page.Line(QStringLiteral("the card holds no readable settings file"));
        // Settings are listed even after either note. With nothing read, keysHeld is empty, and
        // keys the file lacks are not shown.
        WriteSettings(page, settings.Record(SettingsSlot::First), keysHeld);
        WriteFileHashes(page, contents.files);
    }
    // A file of size zero after the writer has closed means no PDF was written, even though the
    // painting raised no error.
    if (QFileInfo(path).size() == 0)
        return Failure{QStringLiteral("cannot write %1").arg(path)};
    return {};
}
