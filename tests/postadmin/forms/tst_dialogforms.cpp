#include "TestMain.h"

#include "FormCheck.h"
#include "TAntivirDlg.h"
#include "TAntivirEditValueDlg.h"
#include "TAntivirUpdateInfoDlg.h"
#include "TAntivirWnd.h"
#include "TAttachmentFilterDlg.h"
#include "TAttachmentFilterWnd.h"
#include "TDeliveryQueueOptionsWnd.h"
#include "TDeliveryQueueSmtpWnd.h"
#include "TDomainAddDlg.h"
#include "TDomainAdvancedDlg.h"
#include "TDomainDlg.h"
#include "TDomainWnd.h"
#include "TEtrnOptionsWnd.h"
#include "TEtrnServersDlg.h"
#include "TEtrnServersWnd.h"
#include "TFDlgAbout.h"
#include "TFDlgConnect.h"
#include "TFDlgLogEvent.h"
#include "TFDlgLogRegExp.h"
#include "TFDlgLogRegExpEdit.h"
#include "TFDlgLogSearch.h"
#include "TFDlgLogSettings.h"
#include "TFDlgLogView.h"
#include "TFindUserDlg.h"
#include "TGDlgIPs.h"
#include "TGDlgTimeInt.h"
#include "TInternetConnGeneralWnd.h"
#include "TInternetConnPriorityWnd.h"
#include "TMailAddressDlg.h"
#include "TPop3AccountsDlg.h"
#include "TPop3AccountsWnd.h"
#include "TPop3RulesDlg.h"
#include "TSchedulingDlg.h"
#include "TSectionPlaceholderWnd.h"
#include "TSelectGroupDlg.h"
#include "TServiceDlg.h"
#include "TServicePortDlg.h"
#include "TServiceRestartDlg.h"
#include "TServiceWnd.h"
#include "TSmtpServerRelayWnd.h"
#include "TSmtpServerSecurityWnd.h"
#include "TSpamFilterActionWnd.h"
#include "TSpamFilterBlacklistDlg.h"
#include "TSpamFilterBlacklistWnd.h"
#include "TSpamFilterCallerIDWnd.h"
#include "TSpamFilterRatingDlg.h"
#include "TSpamFilterRatingRemoveDlg.h"
#include "TSpamFilterRatingWnd.h"
#include "TSpamFilterSpamwareWnd.h"
#include "TSpamFilterSPFWnd.h"
#include "TUserLdapDlg.h"
#include "TVDlgColumns.h"

#include <functional>
#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_dialogforms {

namespace {

// A generated window form with the behaviour its window class adds left
// out: the form alone.
template <class T>
class Built : public T
{
public:
    Built() : T(nullptr, nullptr) {}
    void loadData(bool) override {}
    bool applyChanges() override { return true; }
    void resetChanges() override {}
    void setChanges() override {}
    bool toForm() override { return true; }
    void dataLoaded() override {}
    void dataError(const QString &) override {}
    bool slotApplyExec(bool *ok) override
    {
        if (ok)
            *ok = true;
        return true;
    }
    void slotResetExec() override {}
    void slotUpdateViewExec() override {}
};

// Every generated form of the sections and the foundation, and the
// foundation's hand-written dialogs, built on their own.
const QList<std::pair<const char *, std::function<QWidget *()>>> forms = {
    {"TAntivirDlg", [] { return static_cast<QWidget *>(new TAntivirDlg); }},
    {"TAntivirEditValueDlg", [] { return static_cast<QWidget *>(new TAntivirEditValueDlg); }},
    {"TAntivirUpdateInfoDlg", [] { return static_cast<QWidget *>(new TAntivirUpdateInfoDlg); }},
    {"TAntivirWnd", [] { return static_cast<QWidget *>(new Built<TAntivirWnd>); }},
    {"TAttachmentFilterDlg", [] { return static_cast<QWidget *>(new TAttachmentFilterDlg); }},
    {"TAttachmentFilterWnd", [] { return static_cast<QWidget *>(new Built<TAttachmentFilterWnd>); }},
    {"TDeliveryQueueOptionsWnd", [] { return static_cast<QWidget *>(new Built<TDeliveryQueueOptionsWnd>); }},
    {"TDeliveryQueueSmtpWnd", [] { return static_cast<QWidget *>(new Built<TDeliveryQueueSmtpWnd>); }},
    {"TDomainAddDlg", [] { return static_cast<QWidget *>(new TDomainAddDlg); }},
    {"TDomainAdvancedDlg", [] { return static_cast<QWidget *>(new TDomainAdvancedDlg); }},
    {"TDomainDlg", [] { return static_cast<QWidget *>(new TDomainDlg); }},
    {"TDomainWnd", [] { return static_cast<QWidget *>(new Built<TDomainWnd>); }},
    {"TEtrnOptionsWnd", [] { return static_cast<QWidget *>(new Built<TEtrnOptionsWnd>); }},
    {"TEtrnServersDlg", [] { return static_cast<QWidget *>(new TEtrnServersDlg); }},
    {"TEtrnServersWnd", [] { return static_cast<QWidget *>(new Built<TEtrnServersWnd>); }},
    {"TFDlgAbout", [] { return static_cast<QWidget *>(new TFDlgAbout); }},
    {"TFDlgConnect", [] { return static_cast<QWidget *>(new TFDlgConnect); }},
    {"TFDlgLogEvent", [] { return static_cast<QWidget *>(new TFDlgLogEvent); }},
    {"TFDlgLogRegExp", [] { return static_cast<QWidget *>(new TFDlgLogRegExp); }},
    {"TFDlgLogRegExpEdit", [] { return static_cast<QWidget *>(new TFDlgLogRegExpEdit); }},
    {"TFDlgLogSearch", [] { return static_cast<QWidget *>(new TFDlgLogSearch); }},
    {"TFDlgLogSettings", [] { return static_cast<QWidget *>(new TFDlgLogSettings); }},
    {"TFDlgLogView", [] { return static_cast<QWidget *>(new TFDlgLogView); }},
    {"TFindUserDlg", [] { return static_cast<QWidget *>(new TFindUserDlg); }},
    {"TGDlgIPs", [] { return static_cast<QWidget *>(new TGDlgIPs); }},
    {"TGDlgTimeInt", [] { return static_cast<QWidget *>(new TGDlgTimeInt); }},
    {"TInternetConnGeneralWnd", [] { return static_cast<QWidget *>(new Built<TInternetConnGeneralWnd>); }},
    {"TInternetConnPriorityWnd", [] { return static_cast<QWidget *>(new Built<TInternetConnPriorityWnd>); }},
    {"TMailAddressDlg", [] { return static_cast<QWidget *>(new TMailAddressDlg); }},
    {"TPop3AccountsDlg", [] { return static_cast<QWidget *>(new TPop3AccountsDlg); }},
    {"TPop3AccountsWnd", [] { return static_cast<QWidget *>(new Built<TPop3AccountsWnd>); }},
    {"TPop3RulesDlg", [] { return static_cast<QWidget *>(new TPop3RulesDlg); }},
    {"TSchedulingDlg", [] { return static_cast<QWidget *>(new TSchedulingDlg); }},
    {"TSectionPlaceholderWnd", [] { return static_cast<QWidget *>(new Built<TSectionPlaceholderWnd>); }},
    {"TSelectGroupDlg", [] { return static_cast<QWidget *>(new TSelectGroupDlg); }},
    {"TServiceDlg", [] { return static_cast<QWidget *>(new TServiceDlg); }},
    {"TServicePortDlg", [] { return static_cast<QWidget *>(new TServicePortDlg); }},
    {"TServiceRestartDlg", [] { return static_cast<QWidget *>(new TServiceRestartDlg); }},
    {"TServiceWnd", [] { return static_cast<QWidget *>(new Built<TServiceWnd>); }},
    {"TSmtpServerRelayWnd", [] { return static_cast<QWidget *>(new Built<TSmtpServerRelayWnd>); }},
    {"TSmtpServerSecurityWnd", [] { return static_cast<QWidget *>(new Built<TSmtpServerSecurityWnd>); }},
    {"TSpamFilterActionWnd", [] { return static_cast<QWidget *>(new Built<TSpamFilterActionWnd>); }},
    {"TSpamFilterBlacklistDlg", [] { return static_cast<QWidget *>(new TSpamFilterBlacklistDlg); }},
    {"TSpamFilterBlacklistWnd", [] { return static_cast<QWidget *>(new Built<TSpamFilterBlacklistWnd>); }},
    {"TSpamFilterCallerIDWnd", [] { return static_cast<QWidget *>(new Built<TSpamFilterCallerIDWnd>); }},
    {"TSpamFilterRatingDlg", [] { return static_cast<QWidget *>(new TSpamFilterRatingDlg); }},
    {"TSpamFilterRatingRemoveDlg", [] { return static_cast<QWidget *>(new TSpamFilterRatingRemoveDlg); }},
    {"TSpamFilterRatingWnd", [] { return static_cast<QWidget *>(new Built<TSpamFilterRatingWnd>); }},
    {"TSpamFilterSPFWnd", [] { return static_cast<QWidget *>(new Built<TSpamFilterSPFWnd>); }},
    {"TSpamFilterSpamwareWnd", [] { return static_cast<QWidget *>(new Built<TSpamFilterSpamwareWnd>); }},
    {"TUserLdapDlg", [] { return static_cast<QWidget *>(new TUserLdapDlg); }},
    {"TVDlgColumns", [] { return static_cast<QWidget *>(new TVDlgColumns); }},
};

} // namespace

class TestDialogForms : public QObject
{
    Q_OBJECT

private slots:
    // Every label with a shortcut letter is tied to its field, every field
    // has a name for the screen reader, no two fields of a form share one
    // unless one label names both, and no shortcut letter stands twice.
    void labelsAndNames_data()
    {
        QTest::addColumn<int>("form");
        for (int i = 0; i < forms.size(); ++i)
            QTest::newRow(forms.at(i).first) << i;
    }
    void labelsAndNames()
    {
        QFETCH(int, form);
        const std::unique_ptr<QWidget> w(forms.at(form).second());
        const QStringList faults = FormCheck::namingFaults(w.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

VARDO_TEST_MAIN(TestDialogForms)

} // namespace tst_dialogforms

#include "tst_dialogforms.moc"
