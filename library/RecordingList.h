#pragma once

#include "library/RecordingEntry.h"

// The list of recordings as playback walks it: its rows in list order, the one selected, and the
// row of the playing recording drawn apart. The window's file list is one (FileListView).
class RecordingList {
public:
    virtual ~RecordingList() = default;

    virtual int ItemCount() const = 0;
    // Null outside the rows.
    virtual const RecordingEntry* Row(int row) const = 0;
    // -1 when none is selected.
    virtual int FirstSelectedRow() const = 0;
    // Makes `row` the only selected one and scrolls it into view.
    virtual void ShowRow(int row) = 0;
    // Paints the rows again, for a playing row that changed.
    virtual void RepaintRows() = 0;
};
