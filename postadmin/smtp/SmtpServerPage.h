#pragma once

#include "VpbSettingsPage.h"

// The pages of the SMTP server window share the settings-page base.
template <class T>
using SmtpServerPage = VpbSettingsPage<T>;
