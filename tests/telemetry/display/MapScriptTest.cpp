/*
 * Tests the map script helpers. ParseScriptCall splits a "javascript:" call text into a function
 * name and argument tokens. DecimalDegrees turns ddmm.mmmm values into decimal degrees.
 * MapFixIndex picks the fix for a playback position, and DrawCurrentText formats that fix.
 * TrackSource builds the DrawTrack call for a trip's pieces, and MapPage::PageUrl names the page's
 * language in its query. TelemetryFixture writes a .gps file and loads it into RecordingTelemetry,
 * which is the data that MapFixIndex and TrackSource read.
 */
#include "telemetry/display/MapScript.h"

#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "telemetry/display/MapPage.h"
#include "tests/telemetry/display/TelemetryFixture.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

using namespace MapScript;

// The cases pin down the parser. Text before "javascript:" is skipped and spaces around the name
// are trimmed. Arguments split on commas, semicolons, whitespace and quotes, and empty tokens are
// dropped. Text with no parenthesis has no function, and its words come back as arguments. A
// second "javascript:" after the call is not a new call, so it becomes tokens. Backslashes stay as
// they are.
TEST(MapScript, ReadsTheFunctionAndItsArgumentsFromTheScriptText) {
    const struct {
        QString text;
        QString function;
        QStringList arguments;
    } cases[] = {
        {"javascript:DrawCurrent('126.976130', '37.552057','9')",
         "DrawCurrent",
         {"126.976130", "37.552057", "9"}},
        {"", "", {}},
        {"  Mark ( a;b\t\"c\" ,, )", "Mark", {"a", "b", "c"}},
        {"Clear()", "Clear", {}},
        {"no call here", "", {"no", "call", "here"}},
        {"x javascript:F(1)javascript:G(2)", "F", {"1", "javascript:G", "2"}},
        {"javascript: Say (x\\y)", "Say", {"x\\y"}},
    };
    for (const auto& c : cases) {
        const ScriptCall call = ParseScriptCall(c.text);
        EXPECT_EQ(call.function, c.function) << c.text.toStdString();
        EXPECT_EQ(call.arguments, c.arguments) << c.text.toStdString();
    }
}

TEST(MapScript, ConvertsDegreesAndMinutesToDecimalDegrees) {
    // 3733.1234 is 37 degrees and 33.1234 minutes, so the result is 37 + 33.1234 / 60 =
    // 37.5520567. A negative input keeps its sign.
    EXPECT_NEAR(DecimalDegrees(3733.1234), 37.5520567, 1e-7);
    EXPECT_NEAR(DecimalDegrees(-3733.1234), -37.5520567, 1e-7);
    EXPECT_NEAR(DecimalDegrees(12658.5678), 126.9761300, 1e-7);
    EXPECT_EQ(DecimalDegrees(0.0), 0.0);
}

// Fixes lie at 1000 ms (north, east) and 2000 ms (south, west). A position maps to the first fix
// at or after it: 0 and 1000 give the first fix, 1001 and 2000 the second, and 2001 is past the
// last fix, so it gives none. The text puts longitude before latitude, to six decimals, and south
// and west come out negative.
TEST(MapScript, SendsTheFixOfThePosition) {
    TelemetryFixture fixture;
    fixture.WriteGps(TelemetryFixture::Fix(1000, "3733.1234,N,12658.5678,E") +
                     TelemetryFixture::Fix(2000, "3733.1234,S,12658.5678,W"));
    const RecordingTelemetry telemetry = fixture.Load();
    const struct {
        quint32 positionMs;
        const char* text;
    } cases[] = {
        {0, "javascript:DrawCurrent('126.976130', '37.552057','9')"},
        {1000, "javascript:DrawCurrent('126.976130', '37.552057','9')"},
        {1001, "javascript:DrawCurrent('-126.976130', '-37.552057','9')"},
        {2000, "javascript:DrawCurrent('-126.976130', '-37.552057','9')"},
        {2001, nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<int> index = MapFixIndex(telemetry, c.positionMs);
        if (!c.text) {
            EXPECT_FALSE(index) << c.positionMs;
            continue;
        }
        ASSERT_TRUE(index) << c.positionMs;
        EXPECT_EQ(DrawCurrentText(telemetry.Fixes()[*index]), c.text) << c.positionMs;
    }
    TelemetryFixture empty;
    EXPECT_FALSE(MapFixIndex(empty.Load(), 0));
}

// Each track point is [latitude, longitude, ms on the trip, piece index]. A piece's start offset
// is added to its fixes' times, so 3000 in the piece starting at 60000 becomes 63000. The last
// argument is the current piece. The typeof guard keeps the call harmless on a page without
// DrawTrack.
TEST(MapScript, HandsThePageTheWholeTrackOnTheTripsTime) {
    TelemetryFixture fixture;
    fixture.WriteGps(TelemetryFixture::Fix(1000, "3600.0000,N,12600.0000,E") +
                     TelemetryFixture::Fix(3000, "3600.0000,S,12600.0000,W"));
    const QList<GpsFix> fixes = fixture.Load().Fixes();
    EXPECT_EQ(
        TrackSource({{fixes, 0}}, 0).toStdString(),
        "typeof DrawTrack === 'function' && DrawTrack([[36,126,1000,0],[-36,-126,3000,0]], 0)");
    EXPECT_EQ(TrackSource({{fixes, 0}, {fixes.mid(1), 60000}}, 1).toStdString(),
              "typeof DrawTrack === 'function' && "
              "DrawTrack([[36,126,1000,0],[-36,-126,3000,0],[-36,-126,63000,1]], 1)");
}

// 2052 has no page language of its own, so it falls back to "en" and to the offline words of 1033.
// The offline text is compared fully decoded, because the query carries it percent-encoded.
TEST(MapPage, NamesTheLanguageAndTheWordsForAMapWithoutTilesInTheQuery) {
    const struct {
        quint16 language;
        const char* code;
        quint16 wordsIn;
    } cases[] = {{1041, "ja", 1041},
                 {1049, "ru", 1049},
                 {1042, "ko", 1042},
                 {1033, "en", 1033},
                 {2052, "en", 1033}};
    for (const auto& c : cases) {
        const QUrl url = MapPage::PageUrl(c.language);
        const QUrlQuery query(url);
        EXPECT_EQ(query.queryItemValue("language"), c.code) << c.language;
        EXPECT_EQ(query.queryItemValue("offline", QUrl::FullyDecoded),
                  StringTable::Lookup(c.wordsIn, StringId::MapTilesOffline))
            << c.language;
        EXPECT_TRUE(url.path().endsWith("/MapView.htm")) << url.path().toStdString();
    }
}

} // namespace
