#pragma once

#include "UtApplicationBase.h"

#include <QFont>
#include <QString>

// An application class T (QApplication, or the launcher's single-instance
// application) with the shared base.
template <class T>
class UtApplication : public T, public UtApplicationBase
{
public:
    using T::T;

    // Remembers the font of the description (see fontFromDescription). The
    // font is not applied to the application.
    void setApplicationFont(const QString &description)
    {
        m_applicationFont = fontFromDescription(description);
    }
    QFont applicationFont() const { return m_applicationFont; }
    QFont getDefaultGuiFont() const { return defaultGuiFont(); }

private:
    QFont m_applicationFont = defaultGuiFont();
};
