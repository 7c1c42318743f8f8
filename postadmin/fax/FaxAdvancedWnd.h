#pragma once

#include "TFaxAdvancedWnd.h"
#include "VpbSettingsPage.h"
#include "VpbShownAmount.h"

#include <QStringList>

class DBTable;
class QComboBox;
class QLineEdit;

// The "Advanced" page: the font the server renders text faxes in (changed
// in FaxFontDlg, shown with the server's sample), the delivery queue times
// and the ISDN numbers that are answered ("FAX:General" columns of its
// own, "FAX:Font" and the font's description "FAX:FontInfo()").
class FaxAdvancedWnd : public VpbSettingsPage<TFaxAdvancedWnd>
{
    Q_OBJECT

public:
    explicit FaxAdvancedWnd(QWidget *parent);

    DBTable *general() const { return m_general; }
    DBTable *font() const { return m_font; }
    DBTable *fontInfo() const { return m_fontInfo; }

    bool toForm() override;
    void fromForm() override;
    void resetChanges() override;

    // Shows a server picture (hexadecimal text) as the sample.
    void drawSample(const QString &hex);
    void timeUnitsChanged(QComboBox *unit, QLineEdit *edit);

public slots:
    void slotFontChange() override;
    void slotRetryTimeUnitsChanged() override;
    void slotBounceTimeUnitsChanged() override;

protected:
    // An applied font change is what the font's description now holds.
    void applied() override;

private:
    // A queue time in a unit drops the remainder of the stored seconds: the
    // stored seconds are written back until its number or unit is edited.
    struct FaxQueueTime
    {
        QLineEdit *edit;
        QComboBox *unit;
        const char *column;
        VpbShownAmount shown;
    };

    DBTable *m_general;
    DBTable *m_font;
    DBTable *m_fontInfo;
    FaxQueueTime m_times[2];
    // The font chosen in the dialog and not applied yet: its description
    // ("FAX:FontInfo()" columns), empty when none is pending.
    QStringList m_pendingFont;
};
