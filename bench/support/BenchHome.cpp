/*
 * Redirects HOME and XDG_CONFIG_HOME to a temporary folder.
 */
#include "BenchHome.h"

BenchHome::BenchHome()
{
    qputenv("HOME", m_dir.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (m_dir.path() + QStringLiteral("/.config")).toLocal8Bit());
}
