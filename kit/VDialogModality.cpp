/*
 * Passes dialog parents through unchanged and shows message boxes between the two notices
 * beforeExec() and afterExec(). The overload with single arguments packs them into a request for
 * the other one, so escaping and notices are handled in one place.
 */
#include "VDialogModality.h"

#include "UtDialogs.h"

VDialogModality::VDialogModality() = default;

VDialogModality::~VDialogModality() = default;

QWidget* VDialogModality::getParent(QWidget* parent)
{
    return parent;
}

void VDialogModality::beforeExec()
{
}

void VDialogModality::afterExec()
{
}

QMessageBox::StandardButton VDialogModality::messageBox(const MessageBoxRequest& request)
{
    QString text = request.text;
    // The text format isn't handed on to UtDialogs::message(), so plain text is escaped here to
    // keep its characters from being read as markup.
    if (request.textFormat == Qt::PlainText)
        text = UtDialogs::escape(text);
    beforeExec();
    const QMessageBox::StandardButton result =
        UtDialogs::message(getParent(request.parent), request.icon, request.caption, text,
                           request.buttons, request.defaultButton);
    afterExec();
    return result;
}

QMessageBox::StandardButton VDialogModality::messageBox(QWidget* parent, QMessageBox::Icon icon,
                                                        const QString& caption, const QString& text,
                                                        Qt::TextFormat textFormat,
                                                        QMessageBox::StandardButtons buttons,
                                                        QMessageBox::StandardButton defaultButton)
{
    return messageBox(MessageBoxRequest{parent, icon, caption, text, textFormat, buttons, defaultButton});
}

