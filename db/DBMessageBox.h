#pragma once

#include <QObject>
#include <QString>

class QWidget;

// The global warning box any thread may ask for. The one instance is made
// after the application object and destroyed before it; while it exists it
// is s_object. Boxes are shown on the GUI thread through the program's
// message-box seam (UtDialogs).
class DBMessageBox : public QObject
{
    Q_OBJECT

public:
    DBMessageBox();
    ~DBMessageBox() override;

    // Any thread. Nothing for an empty text or without the instance;
    // otherwise the box is queued to the instance.
    static void warning(QWidget *parent, const QString &title, const QString &text);

    static DBMessageBox *s_object;

protected:
    bool event(QEvent *event) override;
};
