#pragma once

#include "TDlgSettings.h"
#include "UtRegional.h"

#include <QList>

// The launcher's options: the two preferred languages, the console's splash
// screen and whether the bookmarks window stays open while programs run.
class DlgSettings : public TDlgSettings
{
    Q_OBJECT

public:
    explicit DlgSettings(QWidget *parent);

    // The code of list entry index ("" for "Automatic").
    QString getLanguageName(int index) const;
    // The first entry with the code, or 0 ("Automatic").
    int getLanguageId(const QString &code) const;
    const QList<UtRegional::LANG> &languages() const { return m_langs; }

public Q_SLOTS:
    void accept() override;

private:
    // The code stored for a combo: the picked entry's, or the stored code
    // the combo could not show when the user left "Automatic" as it was.
    QString chosenCode(const QComboBox *combo, const QString &stored, bool picked) const;

    QList<UtRegional::LANG> m_langs;
    QString m_stored1;
    QString m_stored2;
    bool m_picked1 = false;
    bool m_picked2 = false;
};
