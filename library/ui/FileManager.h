#pragma once

class QString;
class QWidget;

// Shows `folder` in the desktop's file manager, through xdg-open. Where none can show it (no
// file manager installed, or no xdg-open), says so over `window`.
void ShowInFileManager(QWidget* window, const QString& folder);
