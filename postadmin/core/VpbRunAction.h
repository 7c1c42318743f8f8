#pragma once

#include <QString>

class QWidget;

// Asks the server to run an action at once through a procedure without
// arguments ("run_pop3()") and tells the administrator how it went: a
// non-zero "result" gives "Action started." (its results go to the log
// window); 0, an answer without a row or a refused call (whose error box
// comes first) give the warning "Action failed.". True when it started.
bool vpbUtRunAction(QWidget *parent, const QString &call);
