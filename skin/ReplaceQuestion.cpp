/*
 * Builds the replace question from one table of choices, dropping the several-file choices for a
 * single file, and maps the pressed standard button back to its answer.
 */
#include "skin/ReplaceQuestion.h"

#include "resources/LocalizedStrings.h"
#include "resources/StringIds.h"
#include "skin/MessageBox.h"

ClashAnswer AskReplace(QWidget* owner, const QString& fileName, bool severalFiles) {
    // Standard buttons under the program's words: Escape and the window's close mean Cancel.
    static const struct {
        MessageBox::Button button;
        int text;
        ClashAnswer answer;
        bool severalOnly;
    } choices[] = {
        {QMessageBox::Yes, StringId::Replace, ClashAnswer::Replace, false},
        {QMessageBox::No, StringId::Skip, ClashAnswer::Skip, true},
        {QMessageBox::YesToAll, StringId::ReplaceAll, ClashAnswer::ReplaceAll, true},
        {QMessageBox::Cancel, StringId::Cancel, ClashAnswer::Cancel, false},
    };
    QList<MessageBox::Choice> offered;
    // The table's order is the order offered: Replace, then Skip and Replace all for several
    // files, then Cancel.
    for (const auto& choice : choices)
        if (severalFiles || !choice.severalOnly)
            offered.append({choice.button, LoadLangString(choice.text)});
    const MessageBox::Button pressed =
        MessageBox::Ask(owner, LoadLangString(StringId::FileExistsReplace).arg(fileName), offered);
    for (const auto& choice : choices)
        if (choice.button == pressed)
            return choice.answer;
    // Any button outside the table counts as Cancel.
    return ClashAnswer::Cancel;
}
