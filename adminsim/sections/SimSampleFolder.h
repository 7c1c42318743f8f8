#pragma once

#include <QByteArray>
#include <QString>

// The data folder as sample steps see it: every path is relative to it and
// must stay inside it (no absolute paths, no ".." parts, no way out through
// a link).
class SimSampleFolder
{
public:
    explicit SimSampleFolder(const QString &root);

    QString root() const { return m_root; }
    // The absolute path of a file or folder inside the data folder; empty
    // (with the reason) for a path that would leave it.
    QString filePath(const QString &relative, QString *error = nullptr) const;
    // Creates the folder (and its parents, 0700).
    bool makeFolder(const QString &relative, QString *error = nullptr) const;
    // Writes the file (0600), creating its folder.
    bool writeFile(const QString &relative, const QByteArray &bytes, QString *error = nullptr) const;

private:
    bool insideRoot(const QString &absolute) const;

    QString m_root;
};
