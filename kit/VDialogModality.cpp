#include "VDialogModality.h"

#include <utility>

VDialogModality::VDialogModality() = default;

VDialogModality::~VDialogModality() = default;

VDialogModality* VDialogModality::getInstance()
{
    static VDialogModality instance;
    return &instance;
}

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
    if (m_answer)
        return m_answer(request);

    QMessageBox box(request.icon, request.caption, request.text, request.buttons,
                    getParent(request.parent));
    box.setTextFormat(request.textFormat);
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    beforeExec();
    const int result = box.exec();
    afterExec();
    return static_cast<QMessageBox::StandardButton>(result);
}

QMessageBox::StandardButton VDialogModality::messageBox(QWidget* parent, QMessageBox::Icon icon,
                                                        const QString& caption, const QString& text,
                                                        Qt::TextFormat textFormat,
                                                        QMessageBox::StandardButtons buttons,
                                                        QMessageBox::StandardButton defaultButton)
{
    return messageBox(MessageBoxRequest{parent, icon, caption, text, textFormat, buttons, defaultButton});
}

VDialogModality::MessageBoxAnswer VDialogModality::setMessageBoxAnswer(MessageBoxAnswer answer)
{
    return std::exchange(m_answer, std::move(answer));
}
