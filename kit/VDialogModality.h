#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>

#include "UtSingleton.h"


class QWidget;

// The one place that decides dialog parents and modality. Its message boxes
// go through the program's dialog seam (UtDialogs).
class VDialogModality : public UtSingleton<VDialogModality>
{
    friend class UtSingleton<VDialogModality>;

public:
    struct MessageBoxRequest
    {
        QPointer<QWidget> parent;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString caption;
        QString text;
        Qt::TextFormat textFormat = Qt::AutoText;
        QMessageBox::StandardButtons buttons = QMessageBox::Ok;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    };

    ~VDialogModality() override;

    // The parent a dialog is given; in this system the one asked for.
    virtual QWidget* getParent(QWidget* parent);
    // Notices around every modal dialog; they do nothing here.
    virtual void beforeExec();
    virtual void afterExec();

    // Shows a modal message box and returns the button chosen.
    QMessageBox::StandardButton messageBox(const MessageBoxRequest& request);
    QMessageBox::StandardButton messageBox(QWidget* parent, QMessageBox::Icon icon,
                                           const QString& caption, const QString& text,
                                           Qt::TextFormat textFormat = Qt::AutoText,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                           QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

protected:
    VDialogModality();
};
