/*
 * Checks the built-in string table. Every language must hold exactly the camera's ids and the
 * program's own ids, translations must keep the %1 and %2 placeholders of the program's texts, and
 * a lookup must match the language exactly. ParseTable's escapes and its skipping of bad lines are
 * checked too. The last test drives the UI-language setting, which is shared state, and leaves it
 * set to English.
 */
#include "resources/StringTable.h"

#include "resources/LocalizedStrings.h"

#include <gtest/gtest.h>

namespace {

// The last of the program's own texts.
constexpr int LastProgramString = 642;

// The four languages the table holds; every test loops over all of them.
const quint16 Languages[] = {StringTable::English, StringTable::Japanese, StringTable::Korean,
                             StringTable::Russian};

// The check runs in both directions. Each id from 320 to 463 and from 600 to 642 must give text,
// while the ids just outside each range, 0, and the two neighbours of 57344 must give nothing.
TEST(StringTable, EveryLanguageHoldsEveryIdAndNothingElse) {
    for (quint16 language : Languages) {
        // The camera's table, then the program's own texts.
        for (const auto& [first, last] : {std::pair{320, 463}, {600, LastProgramString}})
            for (int id = first; id <= last; ++id)
                EXPECT_FALSE(StringTable::Lookup(language, id).isEmpty())
                    << "language " << language << " id " << id;
        EXPECT_EQ(StringTable::Lookup(language, 57344), QStringLiteral("VESKA Karvenna"));
        for (int missing : {0, 319, 464, 500, 599, LastProgramString + 1, 57343, 57345})
            EXPECT_TRUE(StringTable::Lookup(language, missing).isEmpty()) << missing;
    }
}

TEST(StringTable, EveryLanguageKeepsThePlaceholdersOfTheProgramsOwnTexts) {
    // English is the reference: every language, English included, must hold as many %1 and as many
    // %2 as the English text of the same id.
    for (int id = 600; id <= LastProgramString; ++id) {
        const QString english = StringTable::Lookup(StringTable::English, id);
        for (quint16 language : Languages)
            for (const char* placeholder : {"%1", "%2"})
                EXPECT_EQ(StringTable::Lookup(language, id).count(placeholder),
                          english.count(placeholder))
                    << "language " << language << " id " << id << ' ' << placeholder;
    }
}

TEST(StringTable, LooksUpByExactLanguage) {
    const struct {
        quint16 language;
        const char* text;
    } cases[] = {
        {StringTable::English, "Can't play a file."},
        {StringTable::Japanese, "ファイルを再生することができません."},
        {StringTable::Korean, "파일을 재생할 수 없습니다."},
        {StringTable::Russian, "Невозможно воспроизвести файл."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringTable::Lookup(c.language, 447), QString::fromUtf8(c.text));
    // No fall-back to English for a language the table does not hold.
    EXPECT_TRUE(StringTable::Lookup(2057, 447).isEmpty());
    EXPECT_TRUE(StringTable::Lookup(0, 447).isEmpty());
}

TEST(StringTable, KeepsLineBreaksAndBlanks) {
    EXPECT_EQ(StringTable::Lookup(StringTable::English, 330), QStringLiteral("Driving\nRecording"));
    EXPECT_EQ(StringTable::Lookup(StringTable::English, 423), QStringLiteral(" "));
    EXPECT_EQ(StringTable::Lookup(StringTable::English, 408),
              QStringLiteral("Total Storage Space : "));
    for (quint16 language : Languages) {
        // Id 424 has three lines in every language, and its last line is the same in all of them.
        const QStringList lines = StringTable::Lookup(language, 424).split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 3) << language;
        EXPECT_EQ(lines[2], QStringLiteral("(https://ffmpeg.org/download.html)"));
    }
}

TEST(StringTable, ParsesEscapesAndSkipsMalformedLines) {
    const auto table =
        StringTable::ParseTable("1\ta\\nb\n2\tback\\\\slash\nnot a line\n\tno id\n3\t\n");
    // The input holds a backslash-n and a doubled backslash as plain text, and ParseTable turns
    // them into a newline and a single backslash.
    EXPECT_EQ(table.value(1), QStringLiteral("a\nb"));
    EXPECT_EQ(table.value(2), QStringLiteral("back\\slash"));
    // A line with no tab, or with nothing before its tab, is skipped. An id followed by an empty
    // text is still kept, which gives three entries.
    EXPECT_TRUE(table.contains(3));
    EXPECT_EQ(table.size(), 3);
}

TEST(LocalizedStrings, FollowTheUiLanguage) {
    // The UI language is process-wide state that changes what LoadLangString returns. English is
    // set again at the end so that later tests start from it.
    SetUILanguage(StringTable::Korean);
    EXPECT_EQ(GetUILanguage(), StringTable::Korean);
    EXPECT_EQ(LoadLangString(447), QString::fromUtf8("파일을 재생할 수 없습니다."));
    // 500 lies between the two ranges, so it is empty in Korean as well.
    EXPECT_TRUE(LoadLangString(500).isEmpty());
    SetUILanguage(StringTable::English);
    EXPECT_EQ(LoadLangString(426), QStringLiteral("Select Drive"));
}

} // namespace
