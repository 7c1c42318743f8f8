#pragma once

// One-line helpers of the section windows: questions to the administrator,
// one-shot server calls, server-side paths and text files chosen through a
// file dialog that remembers its folder. GUI thread only; every box and
// file dialog goes through UtDialogs.

#include "Path.h"

#include <QFileDevice>
#include <QString>
#include <QVariantList>

class DBConn;
class QLineEdit;
class QTextEdit;
class QWidget;

// Shows `problem` followed by "Do you want to correct the problem?" with Yes
// and No. False only for No: Yes, Escape and closing the box give true.
// `problem` is the caller's rich text; outside text in it must be escaped.
bool vpbUtWantCorrect(QWidget *parent, const QString &problem);
// True when the edit's validator accepts its text. Otherwise asks
// vpbUtWantCorrect with `message` (a null one: the standard text); on true
// the edit gets the focus and the result is false (the caller stops).
bool vpbUtCheckMailAddress(QWidget *parent, QLineEdit *edit, const QString &message = QString());
// True when the edit's text has at most `maxLength` characters. Otherwise
// shows `message` in a warning box, selects everything from position
// `maxLength` to the end, focuses the edit and returns false.
bool vpbUtCheckTextEditLength(QTextEdit *edit, int maxLength, QWidget *parent,
                              const QString &message);
// Asks whether to apply the pending changes (a null `question`: the standard
// text). Yes applies them through the central window (utKontFWindow, its
// callApply()) and returns its result; No, or no central window, returns false.
bool vpbUtSavePreviousChanges(QWidget *parent, const QString &question = QString());

// The server clock in seconds ("CurrentTime" of "Info"); 0 on failure, which
// is shown in a box while the connection stands (with `showError`).
int vpbUtCurrentTime(DBConn *conn, bool showError = true);
// Runs a procedure call without arguments ("run_pop3()") on the one
// connection and reads the integer "result" of its first row into *result
// (when given). False for a failed call (reported with `showError` while
// connected) or an answer without a row; *failed (when given) is true only
// for the failed call.
bool vpbUtRunFunction(const QString &call, int *result, bool showError = true, bool *failed = nullptr);
// The same for `name` with arguments: a text argument is written between
// double quotes and escaped, a whole-number argument (int, long long,
// unsigned) as a plain decimal. The result is name("a", 5). Use this form for
// any argument that comes from outside (queue ids, patterns, names).
bool vpbUtRunFunction(const QString &name, const QVariantList &args, int *result,
                      bool showError = true);
// The call text the argument form sends.
QString vpbUtFunctionCall(const QString &name, const QVariantList &args);

// `path` in the server's form: "/" becomes "\" when "osversion" is 0, "\"
// becomes "/" for any other value. An unset "osversion" reads as 0.
QString vpbUtNormalizeSlashes(const QString &path);
// The path rules of the server's system: Windows ones (either separator,
// letter case ignored) when "osversion" is 0 or unset, Linux ones otherwise.
vardo::mail::PathType vpbUtServerPathType();
// Whether two server paths name the same directory under those rules
// (repeated and trailing separators do not count); compared in UTF-8.
bool vpbUtSameServerPath(const QString &a, const QString &b);

// Lets the administrator choose a file (the folder last used under the
// settings key `settingsKey` first) and writes `data` into it as UTF-8,
// replacing the file only when everything was written. `permissions`, when
// not 0, are given to the new file (owner-only for private keys). True only
// when the file was written.
bool vpbUtSaveDataToFile(const QString &settingsKey, const QString &filter, const QString &fileName,
                         const QString &data, QWidget *parent,
                         QFileDevice::Permissions permissions = {});
// Lets the administrator choose a file to read and returns its text up to the
// first zero byte: UTF-8, or Latin-1 when the bytes are not valid UTF-8. A
// null text when cancelled or unreadable, an empty one for an empty file.
QString vpbUtGetDataFromFile(const QString &settingsKey, const QString &filter,
                             const QString &caption, QWidget *parent);
