#pragma once

#include "UtDebugFile.h"

// A debug output into an HTML document: a head with one style rule per
// message class, one coloured line per message, and a tail written when the
// device is destroyed. The text builders also serve the copy of list rows.
class UtDebugHTMLFile : public UtDebugFile
{
public:
    explicit UtDebugHTMLFile(const QString &path, int mode = QIODevice::WriteOnly);
    ~UtDebugHTMLFile() override;

    int deviceType() const override { return UtDebugObject::LevelHtmlFile; }

    static QString getHtmlBegin();
    static QString getHtmlEnd();
    // A span of the type's class around `fragment`, which is taken as it is.
    static QString getHtmlMessage(UtDebugObject::MessageType type, const QString &fragment);
    // The class name of a type; "database" for values outside 0 to 9.
    static QString className(UtDebugObject::MessageType type);
    // & < > as character entities.
    static QString escape(const QString &text);

protected:
    void writeBegin(QFile &file) override;
    void writeMessage(QFile &file, UtDebugObject::MessageType type, const QString &text,
                      const QDateTime &time) override;
    void writeEnd(QFile &file);
};
