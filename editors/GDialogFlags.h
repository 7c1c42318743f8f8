#pragma once

#include <Qt>

// The window decoration of the definition editors' dialogs: title bar,
// system menu and close button, no context help, no minimise or maximise.
inline constexpr Qt::WindowFlags gDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint
                                                | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                                | Qt::WindowCloseButtonHint;
