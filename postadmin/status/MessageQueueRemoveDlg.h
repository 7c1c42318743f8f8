#pragma once

#include "TMessageQueueRemoveDlg.h"
#include "VDialog.h"

// The sender and recipient wildcard patterns of a queue removal. Both
// fields accept only the characters of an address pattern, so that a
// pattern never holds a quote, a backslash or a blank; a default they do
// not accept leaves its field empty.
class MessageQueueRemoveDlg : public VDialog<TMessageQueueRemoveDlg>
{
    Q_OBJECT

public:
    MessageQueueRemoveDlg(QWidget *parent, const QString &fromDefault, const QString &toDefault);

    QString fromPattern() const;
    QString toPattern() const;

    // The expression both fields are held to.
    static const char *const patternExpression;
};
