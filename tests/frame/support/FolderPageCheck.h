#pragma once

#include <QStringList>

class QListWidget;

// The names of a folder page's icons that its view cannot show whole: each
// must wrap onto at most two lines inside the text area its item is drawn in.
QStringList cutFolderPageNames(QListWidget *view);
