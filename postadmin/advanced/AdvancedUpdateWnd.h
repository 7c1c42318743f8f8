#pragma once

#include <QString>

class QWidget;

// The update checker of the advanced options. For now it offers only the
// test for a newer server version that the information page uses.
class AdvancedUpdateWnd
{
public:
    // Selects "UpdateInfo()" synchronously. True when the first row's
    // "Result" is 1; then the description is kept (see description()) and
    // the two links are copied into the given out-parameters. A failing
    // select shows its error in a warning box over `parent` while the
    // connection is up, and gives false.
    static bool isNewVersionAvailable(const QWidget *parent, QString *downloadUrl, QString *infoUrl);

    // The description of the newer version found last.
    static QString description();

private:
    static QString s_description;
};
