/*
 * Asks for the two wildcard patterns of a removal, with one validator limiting both fields. The
 * constructor fills in the defaults, and the caller reads the patterns after accepting.
 */
#include "MessageQueueRemoveDlg.h"

#include "VDialogFlags.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

// Every part may be empty, so "*" matches through the first part alone; at most 67 characters may
// follow the single optional "@".
const char *const MessageQueueRemoveDlg::patternExpression =
    "[0-9a-zA-Z?*&'+-./=^_{}~]*[@]{0,1}[*?0-9a-zA-Z-]{0,1}[?*.0-9a-zA-Z-]{0,66}";

MessageQueueRemoveDlg::MessageQueueRemoveDlg(QWidget *parent, const QString &fromDefault, const QString &toDefault)
    : VDialog<TMessageQueueRemoveDlg>(parent, nullptr, true, vDialogFlags)
{
    auto *validator =
        new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(patternExpression)), this);
    const auto put = [validator](QLineEdit *edit, const QString &text) {
        edit->setValidator(validator);
        QString copy = text;
        int pos = 0;
        // Checked by hand because setText() does not apply the validator.
        if (validator->validate(copy, pos) == QValidator::Acceptable)
            edit->setText(text);
    };
    put(m_edFromPattern, fromDefault);
    put(m_edToPattern, toDefault);
}

QString MessageQueueRemoveDlg::fromPattern() const
{
    return m_edFromPattern->text();
}

QString MessageQueueRemoveDlg::toPattern() const
{
    return m_edToPattern->text();
}
