#pragma once

#include <QObject>

// Stands in for the central window: the Apply and Reset signals views
// connect to.
class FormWindowDouble : public QObject
{
    Q_OBJECT

signals:
    void signalApply(bool *ok);
    void signalReset();
};
