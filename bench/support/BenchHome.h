#pragma once

#include <QString>
#include <QTemporaryDir>

// A benchmark's own home folder, so that it neither reads nor writes the
// user's settings. Made before the application object; it lasts as long
// as the program.
class BenchHome
{
public:
    BenchHome();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
