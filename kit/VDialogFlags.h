#pragma once

#include <Qt>

// The window decoration of the programs' dialogs: a title bar with the
// system menu and a close button; no context help, no minimise or maximise.
inline constexpr Qt::WindowFlags vDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint
    | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
