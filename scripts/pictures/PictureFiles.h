// Writing the pictures a drawing program makes: one PNG file each, and the
// Qt resource file that lists them under the prefix "/images". Shared by the
// drawing programs of scripts/pictures (one per area).
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <utility>

namespace pictures {

// The output folder a drawing program is called with (PROGRAM OUTPUT_FOLDER
// QRC_FILE), made if missing; empty after a usage message.
inline QString outputFolder(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER QRC_FILE\n", argv[0]);
        return {};
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(folder);
    return folder;
}

// Saves the image as FOLDER/NAME (PNG) and adds NAME to *names.
inline bool save(const QImage &image, const QString &folder, const QString &name, QStringList *names)
{
    if (!image.save(folder + QLatin1Char('/') + name, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(folder + QLatin1Char('/') + name));
        return false;
    }
    names->append(name);
    return true;
}

// Writes the resource file listing the pictures of the folder by name.
inline bool writeQrc(const QString &qrcPath, const QString &folder, QStringList names)
{
    QFile qrc(qrcPath);
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(qrcPath));
        return false;
    }
    const QString relative = QDir(QFileInfo(qrc.fileName()).absolutePath()).relativeFilePath(folder);
    QTextStream out(&qrc);
    out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/images\">\n";
    names.sort();
    for (const QString &name : std::as_const(names))
        out << "    <file alias=\"" << name << "\">" << relative << '/' << name << "</file>\n";
    out << "  </qresource>\n</RCC>\n";
    return true;
}

// A drawing program's whole run (PROGRAM OUTPUT_FOLDER QRC_FILE): each
// picture saved under its file name, then the resource file listing them.
// The program's exit code.
inline int writeAll(int argc, char **argv, const QList<std::pair<QString, QImage>> &pictures)
{
    const QString folder = outputFolder(argc, argv);
    if (folder.isEmpty())
        return 2;
    QStringList names;
    for (const auto &[name, image] : pictures) {
        if (!save(image, folder, name, &names))
            return 1;
    }
    return writeQrc(QString::fromLocal8Bit(argv[2]), folder, names) ? 0 : 1;
}

} // namespace pictures
